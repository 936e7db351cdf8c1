# `cpack` in a build folder makes a .tar.gz and a .deb of the four programs.
set(CPACK_PACKAGE_NAME first-steps)
set(CPACK_PACKAGE_VENDOR first-steps)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "first-steps maintainers <maintainers@first-steps.invalid>"
    CACHE STRING "The Maintainer field of the .deb")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The dependency on the C library comes from what the programs really link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
