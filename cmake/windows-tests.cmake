# The Windows tests, under wine: the layers' own tests, unchanged, and the Windows back ends'.

if(MAPBROWSER_TESTS)
  enable_testing()
  # GoogleTest from Debian's sources, built with the cross compiler; our warning flags are not
  # its concern.
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set_target_properties(gtest gtest_main PROPERTIES COMPILE_OPTIONS "")

  # One test program a group of folders, each run whole by ctest under wine (the emulator
  # below): listing the tests one by one would start wine for each at build time. A folder's
  # tests are taken whole; what only Linux can run lives in folders of its own (posix,
  # terminal), which this build never names.
  function(windows_tests name)
    set(sources "")
    foreach(dir ${ARGN})
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
      list(APPEND sources ${found})
    endforeach()
    if(sources)
      add_executable(${name} ${sources})
      target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
      target_link_libraries(${name} PRIVATE mb_host_display mb_host_system mb_browser
                            mb_system mb_console gtest_main)
      add_dependencies(${name} mapbrowser mapshell)
      add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${name} PROPERTIES TIMEOUT 300)
    endif()
  endfunction()

  # The console, system and shell layers' own tests, unchanged, and the Windows back ends' and
  # host/common's, which need a console: wine gives them one in a pseudo-terminal.
  windows_tests(windows_console_tests console)
  windows_tests(windows_system_tests system)
  windows_tests(windows_shell_tests shell)
  # The library's own tests make their folders as the browser's session does.
  target_link_libraries(windows_shell_tests PRIVATE mb_shell mb_windows_browser_session)
  windows_tests(windows_host_tests host/common host/windows host/windows_console)
  # The interpreter's program search on Windows' rules; the test folders' files of any name.
  target_link_libraries(windows_host_tests PRIVATE mb_shell mb_windows_browser_session)
  # The stand-in program that the process tests start, beside the test program that finds it.
  add_executable(argument_logger tests/host/windows/programs/argument_logger.cpp)
  target_link_libraries(argument_logger PRIVATE mb_host_system)
  target_compile_options(argument_logger PRIVATE -municode)
  target_link_options(argument_logger PRIVATE -municode)
  add_dependencies(windows_host_tests argument_logger)
  # The writer of a folder's notes that the store's tests end in the middle of its writes.
  add_executable(notes_writer tests/host/windows/programs/notes_writer.cpp)
  target_link_libraries(notes_writer PRIVATE mb_host_system)
  target_compile_options(notes_writer PRIVATE -municode)
  target_link_options(notes_writer PRIVATE -municode)
  add_dependencies(windows_host_tests notes_writer)
  set_target_properties(windows_host_tests PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_SOURCE_DIR}/scripts/wine-run;--console;${CMAKE_BINARY_DIR}/wine-prefix")

  # The whole browser in the test process, as on Linux: the session's Windows side starts
  # mapshell.exe and copies of a stand-in program in place of shell scripts.
  add_library(mb_windows_browser_session STATIC
    tests/support/browser_session.cpp tests/support/folder_work_comparison.cpp
    tests/support/map_file.cpp tests/support/temp_folder.cpp
    tests/support/windows/browser_session_windows.cpp
    tests/support/windows/temp_folder_windows.cpp)
  target_include_directories(mb_windows_browser_session PUBLIC ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(mb_windows_browser_session PUBLIC mb_browser mb_shell mb_host_system
                        mb_system mb_console gtest)
  add_executable(session_stand_in tests/support/windows/session_stand_in.cpp)
  target_link_libraries(session_stand_in PRIVATE mb_host_system)
  target_compile_options(session_stand_in PRIVATE -municode)
  target_link_options(session_stand_in PRIVATE -municode)
  windows_tests(windows_browser_tests browser)
  target_link_libraries(windows_browser_tests PRIVATE mb_windows_browser_session)
  add_dependencies(windows_browser_tests session_stand_in)
endif()
