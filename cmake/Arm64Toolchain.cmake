# Cross-builds for 64-bit Arm (a Raspberry Pi with Debian 12 or Raspberry Pi OS) with Debian's
# cross compiler (crossbuild-essential-arm64) against a folder holding Debian's arm64 libraries
# and headers (tools/cross/make_sysroot.sh fills it; ./dev does both). Qt's own build tools (moc,
# rcc, uic) are the machine's; the programs built here run under qemu-aarch64-static, which finds
# their libraries in the same folder.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/Arm64Toolchain.cmake -DBRIVEL_SYSROOT=<folder> ...
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# Debian's name for the architecture, which the package carries.
set(BRIVEL_DEBIAN_ARCH arm64)

# The compiler's checks configure projects of their own: they get the folder too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRIVEL_SYSROOT)
if(NOT BRIVEL_SYSROOT)
  message(FATAL_ERROR "set BRIVEL_SYSROOT to the folder of arm64 libraries (tools/cross/make_sysroot.sh)")
endif()
set(CMAKE_SYSROOT ${BRIVEL_SYSROOT})
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries, headers and CMake packages come from the folder only; programs (python3, msgfmt,
# lintian) are the machine's.
set(CMAKE_FIND_ROOT_PATH ${BRIVEL_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR} "${BRIVEL_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${BRIVEL_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${BRIVEL_SYSROOT})

# Qt's tools run on this machine: Qt6 finds them through the machine's own Qt.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

# Programs built here run under qemu, with no binfmt registration: CTest, the test discovery and
# the build's own asset tools put this in front of them.
# The loader of the folder, which lists a program's libraries as ldd does.
set(BRIVEL_TARGET_LOADER ${BRIVEL_SYSROOT}/lib/ld-linux-aarch64.so.1)

# qemu shows the folder's files at their own paths to the loader, yet not to Qt's check that its
# plugin folder exists: Qt is told where its plugins are.
find_program(BRIVEL_QEMU qemu-aarch64-static REQUIRED)
find_program(BRIVEL_ENV env REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRIVEL_ENV} QT_PLUGIN_PATH=${BRIVEL_SYSROOT}/usr/lib/aarch64-linux-gnu/qt6/plugins
    ${BRIVEL_QEMU} -L ${BRIVEL_SYSROOT})
