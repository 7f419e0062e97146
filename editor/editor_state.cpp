// The editor library's global state, the names that refer to its fields, and its
// resets.
#include "editor/editor_state.h"

#include "editor/not_built.h"
#include "editor/preferences.h"

// Keeps the editor's shared state in one object and binds plain names to its fields, so a write
// through either is seen through the other. The resets assign default values into that same
// object, which keeps the references and any pointers to its records valid.
EditorState g_editor;

InputEvent& inputEvent = g_editor.dispatcher.inputEvent;
CurrentMessage& currentMessage = g_editor.dispatcher.currentMessage;
QueuedMessage& lastLoopMessage = g_editor.dispatcher.lastLoopMessage;
BlockNum& currentPage = g_editor.dispatcher.currentPage;
BlockNum& currentObject = g_editor.dispatcher.currentObject;
// Refers to the pointer itself: assigning it changes which record is current, not what a record
// holds.
WindowRecord*& CurrentWindow = g_editor.dispatcher.CurrentWindow;
int16_t& mode = g_editor.dispatcher.mode;
int16_t& RememberedMode = g_editor.dispatcher.RememberedMode;
int16_t& CommandGroup = g_editor.dispatcher.CommandGroup;
int16_t& runningCommand = g_editor.dispatcher.runningCommand;
bool& DiagramChanged = g_editor.dispatcher.DiagramChanged;
bool& menuCommandPending = g_editor.dispatcher.menuCommandPending;
int16_t& pendingCommand = g_editor.dispatcher.pendingCommand;
bool& titleBarFlag = g_editor.dispatcher.titleBarFlag;
bool& closeFlag = g_editor.dispatcher.closeFlag;
bool& buttonDown = g_editor.dispatcher.buttonDown;
bool& doubleClick = g_editor.dispatcher.doubleClick;
bool& scrolledFlag = g_editor.dispatcher.scrolledFlag;
bool& textMode = g_editor.dispatcher.textMode;
bool& groupMode = g_editor.dispatcher.groupMode;
Handle& textEditing = g_editor.dispatcher.textEditing;
BlockNum& PickedObject = g_editor.dispatcher.PickedObject;
BlockNum& PickedSource = g_editor.dispatcher.PickedSource;
bool& pageClicksBlocked = g_editor.dispatcher.pageClicksBlocked;
bool& drawingSuppressed = g_editor.dispatcher.drawingSuppressed;
WindowHandle& frameWindow = g_editor.dispatcher.frameWindow;

// Bound to the whole array and not to its first element, so a range-for over the name still visits
// MAX_PAGE_WINDOWS records.
WindowRecord (&PageWindowTable)[MAX_PAGE_WINDOWS] = g_editor.windows.PageWindowTable;
WindowRecord& statusRecord = g_editor.windows.statusRecord;
WindowRecord& pageViewRecord = g_editor.windows.pageViewRecord;
WindowRecord& structureRecord = g_editor.windows.structureRecord;
WindowRecord& spareRecord = g_editor.windows.spareRecord;
WindowRecord*& WindowList = g_editor.windows.WindowList;
bool& creatingWindow = g_editor.windows.creatingWindow;
Rect& frameClient = g_editor.frameClient;

StatusShown& statusShown = g_editor.status.statusShown;
int32_t& statusDrawCount = g_editor.status.statusDrawCount;

int16_t (&MenuTable)[MENU_LAST + 1][MENU_POSITIONS] = g_editor.menus.MenuTable;
bool& menuBarChanged = g_editor.menus.menuBarChanged;

// A hook assigned through this name is stored in g_editor, so ResetEditorState puts it back to
// nullptr.
void (*&eventDispatcher)() = g_editor.eventDispatcher;
int16_t (*&groupMemberCounter)() = g_editor.groupMemberCounter;

void ResetDispatcherState() {
  g_editor.dispatcher = {};
}

void ResetWindowRecords() {
  // CurrentWindow belongs to the dispatcher's state and keeps its value here, even when it points
  // at one of the records just blanked.
  g_editor.windows = {};
}

void ResetStatus() {
  // The defaults are not all zero: the four numbers in statusShown go back to -1.
  g_editor.status = {};
}

void ResetEditorState() {
  // This empties the menu table too, so FindMenuCommand finds nothing until BuildMenuTable runs
  // again.
  g_editor = {};
  // The preferences and the recorded names live outside g_editor, so the assignment above does not
  // reach them.
  ResetPreferences();
  ResetNotBuiltNames();
}
