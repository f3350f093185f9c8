# Linux on 64-bit ARM, cross-compiled with Debian's g++-aarch64-linux-gnu. Test programs run
# under user-mode emulation (qemu-user-static) over the cross toolchain's own libraries.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(HERD_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER   ${HERD_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${HERD_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${HERD_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# A program under user-mode emulation cannot execute itself again (the system cannot run it
# without the emulator), so GoogleTest's death tests fork instead; CTest runs each case in a
# process of its own, so the child still starts fresh.
set(CMAKE_CROSSCOMPILING_EMULATOR env GTEST_DEATH_TEST_STYLE=fast qemu-aarch64-static -L /usr/${HERD_TRIPLE})
