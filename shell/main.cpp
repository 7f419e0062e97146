// The editor's entry: the command line names a diagram to open.
#include <string>

#include "shell/windows.h"

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  bool secondInstance = false;
  if (!StartEditor(commandLine.c_str(), &secondInstance)) return secondInstance ? 0 : 1;
  return RunMainLoop();
}
