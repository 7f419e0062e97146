// The editor's dispatcher state: the current event, the current page and object,
// the tool, and the flags that the window procedures, the dispatcher and the
// commands pass to one another. One thread uses all of it.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"
#include "platform/queue.h"
#include "store/store.h"

struct WindowRecord;

// --- The input event -------------------------------------------------------------
enum : int16_t {
  EV_NULL = 0,
  EV_MOUSE_DOWN = 1,
  EV_MOUSE_UP = 2,
  EV_KEY_DOWN = 3,
  EV_KEY_UP = 4,
  EV_AUTO_KEY = 5,
  EV_UPDATE = 6,
  EV_ACTIVATE = 8,
};

enum : uint16_t {
  MOD_ALT = 0x0100,
  MOD_SHIFT = 0x0200,
  MOD_CAPS_LOCK = 0x0400,
  MOD_CONTROL = 0x0800,
};

// Event masks of PollEvent and PeekEvent.
enum : uint16_t {
  MASK_MOUSE_DOWN = 0x02,
  MASK_MOUSE_UP = 0x04,
  MASK_KEY_DOWN = 0x08,
  MASK_KEY_UP = 0x10,
};

struct InputEvent {
  int16_t type;
  uint32_t detail;  // keys: character | scan code << 8; update, activate: the record
  uint32_t time;    // never filled
  Point pos;        // frame-global coordinates
  uint16_t mods;    // MOD_ bits; activate events: 1 activated, 0 deactivated
};

// The current event. `detail` of update and activate events is an index, not an
// address: WindowRecordFromDetail turns it back into the record.
extern InputEvent& inputEvent;

// --- Window kinds (the window word) and window parts -------------------------------
enum : int16_t {
  WK_FRAME = -1,
  WK_STATUS = -2,
  WK_NOWHERE = -3,
  WK_PAGE_VIEW = -4,
  WK_STRUCTURE = -5,
  WK_SPARE = -6,
};

enum : int16_t {
  PART_NOWHERE = 0,
  PART_MENU = 1,
  PART_CONTENT = 3,
  PART_DRAG = 4,
  PART_GROW = 5,
  PART_CLOSE = 6,
  PART_ZOOM_IN = 7,
  PART_ZOOM_OUT = 8,
};

// --- The message being translated -------------------------------------------------
// The window, number and parameters of the message MakeEvent works on; for a menu
// command, the whole message the main loop last took (its time and cursor position
// say where the command was chosen).
struct CurrentMessage {
  WindowHandle window;
  uint16_t message;
  uint16_t wParam;
  int32_t lParam;
  uint32_t time;
  WinPoint point;  // screen
};
extern CurrentMessage& currentMessage;
// The copy the main loop keeps of every message it takes.
extern QueuedMessage& lastLoopMessage;

// --- Dispatcher state ---------------------------------------------------------------
extern BlockNum& currentPage;
extern BlockNum& currentObject;
extern WindowRecord*& CurrentWindow;

extern int16_t& mode;  // the tool: the number of the command that chose it, 0 none
extern int16_t& RememberedMode;
void SetMode(int16_t command);
int16_t GetMode();
void ClearMode();
extern int16_t& CommandGroup;    // hundreds digit of the command now running
extern int16_t& runningCommand;  // while DoCommand runs, else 0
extern bool& DiagramChanged;
// Marks the diagram as changed since it was last saved (or, false, as saved), as
// every operation that changes it does.
void SetDiagramChanged(bool changed);
// Set what the current display is: text display on, the text record being edited
// (0 none). The commands that change them redraw and update the menus beside; these
// set the state alone, for what only reads it. (Group mode has its own operation,
// SetGroupMode, with the group list.)
void SetTextMode(bool on);
void SetTextEditing(Handle textRecord);
// What the event being handled tells beside: its press was a double click, and the
// modifier keys (MOD_*) held with it. The input path sets them from each message.
void SetDoubleClick(bool on);
void SetEventModifiers(uint16_t mods);

extern bool& menuCommandPending;
extern int16_t& pendingCommand;  // the command number kept with it
extern bool& titleBarFlag;
extern bool& closeFlag;
extern bool& buttonDown;
extern bool& doubleClick;
extern bool& scrolledFlag;

extern bool& textMode;          // text display is on
extern bool& groupMode;         // a group is the current selection
extern Handle& textEditing;     // the text record being edited, 0 none
extern BlockNum& PickedObject;  // taken from a palette page, waiting to be dropped
extern BlockNum& PickedSource;  // the palette node it came from

// Show Page or Print Preview is up: presses in page windows are ignored.
extern bool& pageClicksBlocked;
// Page windows' contents are not drawn (their paint requests are only validated).
extern bool& drawingSuppressed;

// The frame window and the frame's client origin on the screen.
extern WindowHandle& frameWindow;

// Puts all of the above back to its start values (tests and a fresh start).
void ResetDispatcherState();
// Puts all of the editor library's state back: the above, the window records, the
// status bar's memory, the menu table, the frame's client rectangle, the hooks and
// the preferences.
void ResetEditorState();
