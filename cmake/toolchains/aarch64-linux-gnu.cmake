# arm64 Linux programs from Debian's cross compiler (g++-aarch64-linux-gnu), tested under
# qemu-user with the cross C library (libc6-dev-arm64-cross).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triple aarch64-linux-gnu)

find_program(CMAKE_CXX_COMPILER NAMES ${triple}-g++ REQUIRED)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(FIRST_STEPS_QEMU NAMES qemu-aarch64 qemu-aarch64-static)
if(FIRST_STEPS_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${FIRST_STEPS_QEMU} -L /usr/${triple})
endif()
