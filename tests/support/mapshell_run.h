// The built mapshell run as a child process in a folder, with its input, output and messages
// in files, as the browser and a user's batch files run it.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace mapbrowser::testing {

struct MapshellStart {
  std::vector<std::string> arguments;  // mapshell's own: {"/C", "text"}, or none for the prompt
  std::filesystem::path folder;        // where it starts
  // Where its input, output and messages are kept: not the folder, whose files the tests check.
  std::filesystem::path scratch;
  // Its whole environment: a PATH that holds no program of the tests' names, unless changed.
  std::vector<std::string> environment{"PATH=/usr/bin:/bin"};
  std::string input;
  // Output and messages in one file, in the order they reach one screen (all in `output`).
  bool messagesWithOutput = false;
  // Past this it is killed (a batch file that loops for ever) and its status is -1.
  std::chrono::milliseconds timeLimit = std::chrono::seconds(10);
  // Stands in for a full disk: with SIGXFSZ ignored, a write past it fails as on a full disk.
  rlim_t fileSizeLimit = RLIM_INFINITY;
};

struct MapshellRun {
  int status = -1;  // -1 when it did not end by itself within the time allowed
  std::string output;
  std::string errors;
};

MapshellRun run_mapshell(const MapshellStart& start);

}  // namespace mapbrowser::testing
