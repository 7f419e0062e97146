// An editor for the recovery tests, run as a process of its own: it starts on the
// drive map, TMP and state folder of its environment, makes a diagram of two pages
// (File > New, then Page > New Page), says "changed" on its standard output and
// runs its main loop, whose idle timer writes the recovery copy, until it is
// killed.
#include <cstdio>

#include "editor/state.h"
#include "resources/commands.h"
#include "shell/dispatch.h"
#include "shell/startup.h"

int main() {
  bool second = false;
  int code = 0;
  if (!StartEditor("", &second, true, 800, 600) || !RunEditorUntilIdle(&code)) return 1;
  DoCommand(CMD_NEW, 2);
  DoCommand(CMD_NEW_PAGE, 6);
  if (!RunEditorUntilIdle(&code) || !DiagramChanged) return 2;
  std::printf("changed\n");
  std::fflush(stdout);
  return RunMainLoop();
}
