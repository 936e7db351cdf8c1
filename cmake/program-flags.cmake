# Flags for the four programs, per compiler family. By default: the platform's usual hardening,
# each part found by a check that builds and links code that uses it. A user's or a
# distribution's own flags (CMAKE_CXX_FLAGS, CMAKE_EXE_LINKER_FLAGS) that already say something
# about a part are left to win, so that part is not added.
#
# Sets FIRST_STEPS_WARNINGS, FIRST_STEPS_COMPILE_OPTIONS, FIRST_STEPS_COMPILE_DEFINITIONS,
# FIRST_STEPS_LINK_OPTIONS, FIRST_STEPS_PIE, and FIRST_STEPS_HARDENING: the parts the built
# programs carry, for the tests.
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

set(FIRST_STEPS_COMPILE_OPTIONS "")
set(FIRST_STEPS_COMPILE_DEFINITIONS "")
set(FIRST_STEPS_LINK_OPTIONS "")
set(FIRST_STEPS_HARDENING "")
set(FIRST_STEPS_PIE OFF)

if(CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
    # MSVC's defaults already carry /GS, /DYNAMICBASE, /HIGHENTROPYVA and /NXCOMPAT.
    set(FIRST_STEPS_WARNINGS /W4 /permissive-)
    return()
endif()

set(FIRST_STEPS_WARNINGS -Wall -Wextra -Wpedantic -Wformat=2)
if(FIRST_STEPS_STRICT)
    list(APPEND FIRST_STEPS_WARNINGS -Wconversion)
endif()
set(user_flags " ${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS} ")

# Link only the libraries a program uses: clang++ would otherwise have every start load
# libstdc++, libm and libgcc_s for nothing.
check_linker_flag(CXX "LINKER:--as-needed" FIRST_STEPS_HAVE_AS_NEEDED)
if(FIRST_STEPS_HAVE_AS_NEEDED)
    list(APPEND FIRST_STEPS_LINK_OPTIONS "LINKER:--as-needed")
endif()

if(FIRST_STEPS_SANITIZE)
    set(sanitize -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    list(APPEND FIRST_STEPS_COMPILE_OPTIONS ${sanitize})
    list(APPEND FIRST_STEPS_LINK_OPTIONS ${sanitize})
    return()
endif()

# MinGW's runtime is linked in, so that the .exe runs where no MinGW is installed.
if(FIRST_STEPS_STATIC OR MINGW)
    # Plain -static, not a static PIE: randomising the addresses of a program that takes no
    # input buys nothing, and relocating itself would cost every start.
    list(APPEND FIRST_STEPS_LINK_OPTIONS -static)
    if(NOT WIN32)
        list(APPEND FIRST_STEPS_HARDENING static)
    endif()
elseif(NOT WIN32 AND NOT user_flags MATCHES " -(f(no-)?(pie|PIE)|(no-)?pie) ")
    check_pie_supported(LANGUAGES CXX)
    if(CMAKE_CXX_LINK_PIE_SUPPORTED)
        set(FIRST_STEPS_PIE ON)
        list(APPEND FIRST_STEPS_HARDENING pie)
    endif()
endif()

# The guard needs a local array to be emitted, and its failure handler may live in a library of
# its own (libssp on MinGW), which only a link finds missing.
if(NOT user_flags MATCHES " -f(no-)?stack-protector")
    set(CMAKE_REQUIRED_FLAGS -fstack-protector-strong)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fstack-protector-strong)
    check_cxx_source_compiles([[
        #include <cstdio>
        #include <cstring>
        int main(int argc, char **argv)
        {
            char copy[64];
            std::strncpy(copy, argv[0], sizeof copy - 1);
            copy[sizeof copy - 1] = 0;
            return std::puts(copy) < 0 ? argc : 0;
        }
    ]] FIRST_STEPS_HAVE_STACK_PROTECTOR)
    unset(CMAKE_REQUIRED_FLAGS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(FIRST_STEPS_HAVE_STACK_PROTECTOR)
        list(APPEND FIRST_STEPS_COMPILE_OPTIONS -fstack-protector-strong)
        list(APPEND FIRST_STEPS_LINK_OPTIONS -fstack-protector-strong)
    endif()
endif()

if(NOT user_flags MATCHES "_FORTIFY_SOURCE")
    set(CMAKE_REQUIRED_FLAGS -O2)
    set(CMAKE_REQUIRED_DEFINITIONS -D_FORTIFY_SOURCE=2)
    check_cxx_source_compiles([[
        #include <cstdio>
        #if !defined(__USE_FORTIFY_LEVEL) || __USE_FORTIFY_LEVEL < 2
        #error the C library has no checked functions
        #endif
        int main() { return std::printf("%d", 1) < 0; }
    ]] FIRST_STEPS_HAVE_FORTIFY)
    unset(CMAKE_REQUIRED_FLAGS)
    unset(CMAKE_REQUIRED_DEFINITIONS)
    if(FIRST_STEPS_HAVE_FORTIFY)
        # The checked functions exist only where the compiler optimises.
        set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
        list(APPEND FIRST_STEPS_COMPILE_DEFINITIONS "$<${optimised}:_FORTIFY_SOURCE=2>")
        # The C library's checked printf needs a GCC builtin, so only there can a test see it.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            list(APPEND FIRST_STEPS_HARDENING "$<${optimised}:fortify>")
        endif()
    endif()
endif()

if(WIN32)
    # Address-space randomisation, also above 4 GiB, and no code run from data pages.
    foreach(part IN ITEMS dynamicbase high-entropy-va nxcompat)
        string(MAKE_C_IDENTIFIER "FIRST_STEPS_HAVE_${part}" have)
        if(NOT user_flags MATCHES "-${part}")
            check_linker_flag(CXX "LINKER:--${part}" ${have})
            if(${have})
                list(APPEND FIRST_STEPS_LINK_OPTIONS "LINKER:--${part}")
                list(APPEND FIRST_STEPS_HARDENING ${part})
            endif()
        endif()
    endforeach()
    return()
endif()
if(APPLE)
    return()
endif()

if(NOT user_flags MATCHES "relro")
    check_linker_flag(CXX "LINKER:-z,relro" FIRST_STEPS_HAVE_RELRO)
    if(FIRST_STEPS_HAVE_RELRO)
        list(APPEND FIRST_STEPS_LINK_OPTIONS "LINKER:-z,relro")
        list(APPEND FIRST_STEPS_HARDENING relro)
    endif()
endif()
# A static program binds nothing at run time.
if(NOT FIRST_STEPS_STATIC AND NOT user_flags MATCHES "-z[ ,](now|lazy)")
    check_linker_flag(CXX "LINKER:-z,now" FIRST_STEPS_HAVE_NOW)
    if(FIRST_STEPS_HAVE_NOW)
        list(APPEND FIRST_STEPS_LINK_OPTIONS "LINKER:-z,now")
        list(APPEND FIRST_STEPS_HARDENING now)
    endif()
endif()
