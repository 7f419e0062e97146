// The editor's entry: the command line names a diagram to open, or a tool to run
// (--export, --check, --help).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/command_line.h"
#include "shell/startup.h"

namespace {

// Without a display Qt would fall back to its offscreen platform, where nobody
// could see or use the editor; that is only for tests, which ask for it.
bool HasDisplay() {
  return getenv("DISPLAY") || getenv("WAYLAND_DISPLAY") || getenv("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
  bool tool = false;
  int code = RunCommandLineTool(argc, argv, &tool);
  if (tool) return code;
  if (!HasDisplay()) {
    fprintf(stderr,
            "vezeze needs a display (X11 or Wayland); without one, run it under xvfb-run.\n");
    return 1;
  }
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  bool secondInstance = false;
  if (!StartEditor(commandLine.c_str(), &secondInstance)) return secondInstance ? 0 : 1;
  return RunMainLoop();
}
