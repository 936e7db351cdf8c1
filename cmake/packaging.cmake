# `cpack` in a build folder makes the packages: a .tar.gz and a .deb on Linux, a .zip of the
# .exe files for Windows, a .tar.gz elsewhere.
set(CPACK_PACKAGE_NAME first-steps)
set(CPACK_PACKAGE_VENDOR first-steps)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
elseif(APPLE)
    set(CPACK_GENERATOR TGZ)
else()
    set(CPACK_GENERATOR TGZ DEB)
endif()

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "first-steps maintainers <maintainers@first-steps.invalid>"
    CACHE STRING "The Maintainer field of the .deb")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# CPack would take this machine's architecture, which a cross build's is not.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
        set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
    elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
        set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
    endif()
endif()
# The dependency on the C library comes from what the programs really link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
