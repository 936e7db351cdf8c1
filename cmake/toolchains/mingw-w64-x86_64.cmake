# 64-bit Windows programs from Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix), tested under
# Wine (wine64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)

find_program(CMAKE_CXX_COMPILER NAMES ${triple}-g++-posix ${triple}-g++ REQUIRED)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(FIRST_STEPS_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(FIRST_STEPS_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${FIRST_STEPS_WINE})
endif()
