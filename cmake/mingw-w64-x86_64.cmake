# Cross build of tlz.exe for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix,
# whose threads are the POSIX ones that std::thread needs). The programs are linked statically, so
# that tlz.exe needs only KERNEL32 and msvcrt; the tests run under wine (wine64 called directly, a
# prefix of the build's own, no debug output).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian puts wine64 beside wineserver under /usr/lib/wine, outside PATH.
find_program(TLZ_WINE64 wine64 PATHS /usr/lib/wine NO_CACHE)
if(TLZ_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all ${TLZ_WINE64})
endif()
