// The dispatcher state and its start values, and the tool.
#include "editor/state.h"

InputEvent inputEvent = {};
CurrentMessage currentMessage = {};
QueuedMessage lastLoopMessage = {};

BlockNum currentPage = 0;
BlockNum currentObject = 0;
WindowRecord* CurrentWindow = nullptr;

int16_t mode = 0;
int16_t RememberedMode = 0;
int16_t CommandGroup = 0;
int16_t runningCommand = 0;
bool DiagramChanged = false;

bool menuCommandPending = false;
int16_t pendingCommand = 0;
bool titleBarFlag = false;
bool closeFlag = false;
bool buttonDown = false;
bool doubleClick = false;
bool scrolledFlag = false;

bool textMode = false;
bool groupMode = false;
Handle textEditing = 0;
BlockNum PickedObject = 0;
BlockNum PickedSource = 0;

bool pageClicksBlocked = false;
bool drawingSuppressed = false;

WindowHandle frameWindow = 0;

void SetMode(int16_t command) {
  mode = command;
  if (RememberedMode == 0) RememberedMode = command;
}

int16_t GetMode() {
  return mode;
}

void ClearMode() {
  mode = 0;
  RememberedMode = 0;
}

void ResetDispatcherState() {
  inputEvent = {};
  currentMessage = {};
  lastLoopMessage = {};
  currentPage = 0;
  currentObject = 0;
  CurrentWindow = nullptr;
  mode = 0;
  RememberedMode = 0;
  CommandGroup = 0;
  runningCommand = 0;
  DiagramChanged = false;
  menuCommandPending = false;
  pendingCommand = 0;
  titleBarFlag = false;
  closeFlag = false;
  buttonDown = false;
  doubleClick = false;
  scrolledFlag = false;
  textMode = false;
  groupMode = false;
  textEditing = 0;
  PickedObject = 0;
  PickedSource = 0;
  pageClicksBlocked = false;
  drawingSuppressed = false;
  frameWindow = 0;
}
