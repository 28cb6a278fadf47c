# Cross build for the phone's processor (arm64-v8a) with clang, the phone's compiler, against a
# sysroot of Debian's arm64 packages (tools/test-arm64.sh makes one), linked by Debian's aarch64
# binutils. Programs the build and the tests run, the content generator among them, go through
# qemu-user.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DGAME_ARM64_SYSROOT=<dir> ...
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

if(NOT GAME_ARM64_SYSROOT)
  set(GAME_ARM64_SYSROOT $ENV{GAME_ARM64_SYSROOT})
endif()
if(NOT GAME_ARM64_SYSROOT OR NOT EXISTS ${GAME_ARM64_SYSROOT}/usr/include)
  message(FATAL_ERROR "GAME_ARM64_SYSROOT must name an arm64 sysroot (tools/test-arm64.sh makes one)")
endif()
# try_compile projects read this file again and need the sysroot too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GAME_ARM64_SYSROOT)

set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_SYSROOT ${GAME_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${GAME_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64;-L;${GAME_ARM64_SYSROOT})

# pkg-config looks at the sysroot's .pc files alone, and puts the sysroot before their paths.
set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR}
    "${GAME_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${GAME_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${GAME_ARM64_SYSROOT})
