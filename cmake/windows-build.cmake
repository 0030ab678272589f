# The Windows settings: native Win32 console programs cross-built with mingw-w64
# (cmake/mingw-w64.cmake) and tested under wine. The console, system and browser layers are the
# ones Linux builds; only the back-end pair is Windows' own.

# ctest and custom commands run the programs under wine, in a wine prefix of the build's own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run ${CMAKE_BINARY_DIR}/wine-prefix)

# Both programs stand alone: the C and C++ runtimes and winpthread linked in, no DLL to ship.
add_link_options(-static)
# Wide-character Win32 calls throughout; no min/max macros from windows.h.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
