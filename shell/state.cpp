// The shell's global state in one structure, the names that refer to its fields,
// its reset, and the setter of the event observer.
#include "shell/dispatch.h"
#include "shell/menus.h"
#include "shell/startup.h"

namespace {

struct ShellState {
  void (*eventObserver)(const InputEvent& event) = nullptr;
  void (*commandObserver)(int16_t command, int16_t group) = nullptr;
  WindowRecord* eventWindow = nullptr;
  MenuState lastMenuState = {};
  bool startDone = false;
  uint32_t lastInputTime = 0;
};

ShellState g_shell;

}  // namespace

void (*&eventObserver)(const InputEvent& event) = g_shell.eventObserver;
void (*&commandObserver)(int16_t command, int16_t group) = g_shell.commandObserver;
WindowRecord*& eventWindow = g_shell.eventWindow;
MenuState& lastMenuState = g_shell.lastMenuState;
bool& startDone = g_shell.startDone;
uint32_t& lastInputTime = g_shell.lastInputTime;

void ResetShellState() {
  g_shell = {};
  InvalidateMenuState();
}

void SetEventObserver(void (*observer)(const InputEvent& event)) {
  eventObserver = observer;
}
