// The installer's run: the fixed series of screens from the welcome to the end.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "setup/console.h"

struct SetupHost {
  Console* console = nullptr;
  // The host's current directory when the installer starts.
  std::string startDir;
  // Free bytes of the file system holding a host directory; nullopt when it cannot
  // be queried.
  std::function<std::optional<uint64_t>(const std::string& hostDir)> freeBytes;
  // Seeds the names of temporary files.
  std::function<uint64_t()> clock;
};

// Runs the installer to one of its ways out. Returns the exit code, which is 0 on
// every way out; *inputEnded (when given) tells whether the key source ran dry.
int RunSetup(const SetupHost& host, bool* inputEnded = nullptr);
