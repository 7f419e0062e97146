// Programs of the host the tests read their outputs with (poppler's tools, rsvg).
#pragma once

#include <cstdio>
#include <string>

// What `command` writes on its standard output, or "" when it cannot run.
inline std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe))
    out += buffer;
  pclose(pipe);
  return out;
}

// Whether `name` is a program on the PATH.
inline bool HaveProgram(const char* name) {
  return !RunCommand(std::string("command -v ") + name).empty();
}
