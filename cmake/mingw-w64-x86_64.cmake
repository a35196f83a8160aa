# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiles for 64-bit Windows with Debian's MinGW-w64. Use it for Qt itself
# (scripts/windows-qt.sh) and for programs built against that Qt:
#   cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH=<Qt for Windows> -DQT_HOST_PATH=/usr ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_quilltag_mingw x86_64-w64-mingw32)
# The -posix compilers, never the win32 ones: only the posix thread model has std::thread,
# std::mutex and friends, which Qt 6 needs.
set(CMAKE_C_COMPILER ${_quilltag_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_quilltag_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_quilltag_mingw}-windres)
# Binutils by their target names, in case CMake guesses the host's from the compiler's path.
set(CMAKE_AR ${_quilltag_mingw}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_quilltag_mingw}-ranlib CACHE FILEPATH "")

# Windows' headers and libraries, plus Qt for Windows when its prefix is given, either as
# QUILLTAG_QT_WINDOWS or through CMAKE_PREFIX_PATH, so that the ONLY modes below find it.
# As Qt's own toolchain file does, the prefix is a root and its lib/cmake the search path:
# CMake re-roots a search path equal to a root into a path that does not exist.
set(CMAKE_FIND_ROOT_PATH /usr/${_quilltag_mingw})
if(NOT DEFINED QUILLTAG_QT_WINDOWS AND DEFINED ENV{QUILLTAG_QT_WINDOWS})
    set(QUILLTAG_QT_WINDOWS "$ENV{QUILLTAG_QT_WINDOWS}")
endif()
foreach(_quilltag_prefix IN LISTS QUILLTAG_QT_WINDOWS CMAKE_PREFIX_PATH)
    if(EXISTS "${_quilltag_prefix}/lib/cmake/Qt6/qt.toolchain.cmake")
        list(APPEND CMAKE_FIND_ROOT_PATH "${_quilltag_prefix}")
        list(PREPEND CMAKE_PREFIX_PATH "${_quilltag_prefix}/lib/cmake")
    endif()
endforeach()
# Try-compiles (Qt's configure runs many) read this file again and need the same roots.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUILLTAG_QT_WINDOWS)

# Tools run on this machine (moc, rcc, uic come from the host's Qt through QT_HOST_PATH);
# libraries and headers only ever Windows' ones. Packages stay in the roots as well, but for
# Qt's host tools, which Qt itself looks up under QT_HOST_PATH.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config would hand out the host's Linux libraries; there are no Windows .pc files here.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${_quilltag_mingw}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
