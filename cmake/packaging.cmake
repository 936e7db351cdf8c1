# What is installed beside the programs, and the packages: `cpack` in a build folder makes a
# .tar.gz and a .deb on Linux, a .zip of the .exe files for Windows, a .tar.gz elsewhere.
set(docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/first-steps)

# Gzips SOURCE into the build folder as OUTPUT, as distributions ship pages and changelogs: -n
# keeps the name and the time out of the file, so that it is the same every time.
find_program(FIRST_STEPS_GZIP gzip)
function(first_steps_gzip source output)
    get_filename_component(folder ${PROJECT_BINARY_DIR}/${output} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    add_custom_command(OUTPUT ${output}
        COMMAND ${FIRST_STEPS_GZIP} -9n -c ${source} > ${output}
        DEPENDS ${source} VERBATIM)
endfunction()

# The manual pages; Windows has no man.
if(NOT WIN32)
    set(pages "")
    foreach(program IN LISTS FIRST_STEPS_PROGRAMS ITEMS first-steps-check)
        set(page ${PROJECT_SOURCE_DIR}/${program}/${program}.1)
        if(program STREQUAL "first-steps-check")
            set(page ${PROJECT_SOURCE_DIR}/check/${program}.1)
        endif()
        if(FIRST_STEPS_GZIP)
            first_steps_gzip(${page} man/${program}.1.gz)
            set(page ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
        endif()
        list(APPEND pages ${page})
    endforeach()
    add_custom_target(manual-pages ALL DEPENDS ${pages})
    install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The licence: LICENSE in the archives, Debian's own copyright file and changelog in the .deb.
if(WIN32)
    install(FILES LICENSE DESTINATION . COMPONENT license)
else()
    install(FILES LICENSE DESTINATION ${docdir} COMPONENT license)
endif()
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND FIRST_STEPS_GZIP)
    first_steps_gzip(${PROJECT_SOURCE_DIR}/cmake/debian/changelog debian/changelog.gz)
    add_custom_target(debian-changelog ALL DEPENDS debian/changelog.gz)
    install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz cmake/debian/copyright
            DESTINATION ${docdir} COMPONENT debian)
endif()

set(CPACK_PACKAGE_NAME first-steps)
set(CPACK_PACKAGE_VENDOR first-steps)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Teaching material for the first steps of console programming in C++. Each
program is one source file that writes a fixed text to standard output:
profile shows an integer, a float, a character and a text behind labels,
profile-const shows a precision and a named constant, logic shows the
logical operators and, or and not, and greeting is the smallest program.
Their texts are in Portuguese, written without accents. first-steps-check
judges a learner's own versions of them, as an online judge would.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
elseif(APPLE)
    set(CPACK_GENERATOR TGZ)
else()
    set(CPACK_GENERATOR TGZ DEB)
endif()
# Chooses each package's parts and its files' time, when cpack runs.
configure_file(cmake/cpack-options.cmake.in cpack-options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack-options.cmake)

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
