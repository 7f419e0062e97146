// The editor library's global state in one structure: the dispatcher's variables,
// the window records, the status bar's memory, the menu table and the hooks the
// shell installs. The names the rest of the code uses are references to its fields.
// Each group has its own reset; ResetEditorState puts all of it back.
#pragma once

#include <cstdint>

#include "editor/menu_table.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"

struct DispatcherState {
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
};

struct WindowRecordsState {
  WindowRecord PageWindowTable[MAX_PAGE_WINDOWS] = {};
  WindowRecord statusRecord = {};
  WindowRecord pageViewRecord = {};
  WindowRecord structureRecord = {};
  WindowRecord spareRecord = {};
  WindowRecord* WindowList = nullptr;
  bool creatingWindow = false;
  int16_t childCounter = 0;  // numbers the child windows made so far
};

struct StatusState {
  StatusShown statusShown = {-1, -1, -1, -1, ""};
  int32_t statusDrawCount = 0;
};

struct MenuTableState {
  int16_t MenuTable[MENU_LAST + 1][MENU_POSITIONS] = {};
  bool menuBarChanged = false;
  // The state of each menu of the bar as last set: 1 enabled, 0 greyed, -1 unknown.
  int8_t menuEnabled[MENU_LAST + 1] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

struct EditorState {
  DispatcherState dispatcher;
  WindowRecordsState windows;
  StatusState status;
  MenuTableState menus;
  Rect frameClient = {0, 0, 0, 0};
  void (*eventDispatcher)() = nullptr;
  int16_t (*groupMemberCounter)() = nullptr;
};

extern EditorState g_editor;
