// Dialogs built from the program's own templates, shown as Qt dialogs and driven by
// dialog procedures.
//
// The procedure runs only from the dialog's loop (or the main loop for a modeless
// dialog), never from inside a Qt event or signal handler: the widgets only queue
// notifications, and the loop delivers them. While a modal dialog is up its loop
// also dispatches the paint messages of the layer's windows, so they keep
// repainting; every other message stays queued for after the dialog.
//
// Texts are Windows-1252 bytes. Rectangles are in dialog units: x * average
// character width / 4 and y * character height / 8 of the dialog font, the average
// width being that of the letters A to Z and a to z.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/queue.h"
#include "platform/window.h"

using DialogHandle = uint16_t;  // 0 = none

using DialogProc = int16_t (*)(DialogHandle dialog, uint16_t message, uint16_t wParam,
                               int32_t lParam);

enum DialogItemKind : uint8_t {
  DITEM_PUSH_BUTTON,
  DITEM_DEFAULT_PUSH_BUTTON,
  DITEM_CHECK_BOX,          // the procedure sets its state
  DITEM_AUTO_CHECK_BOX,     // a click toggles it
  DITEM_THREE_STATE,        // states 0, 1 and 2 (indeterminate), set by the procedure
  DITEM_AUTO_THREE_STATE,   // a click goes 0 -> 1 -> 2 -> 0
  DITEM_RADIO_BUTTON,       // the procedure checks it
  DITEM_AUTO_RADIO_BUTTON,  // a click checks it and clears its group
  DITEM_GROUP_BOX,
  DITEM_STATIC_LEFT,
  DITEM_STATIC_CENTER,
  DITEM_STATIC_RIGHT,
  DITEM_ICON,  // text: "WARNING", "QUESTION" or "INFORMATION"
  DITEM_EDIT,
  DITEM_LIST_BOX,  // single selection, notifies the procedure
  DITEM_HORZ_SCROLL_BAR,
  DITEM_VERT_SCROLL_BAR,
  // A button showing a registered icon (text: its name). A click only notifies; the
  // procedure checks one of a row with CheckRadioButton, and the checked one is framed.
  DITEM_ICON_BUTTON,
  DITEM_BLACK_RECT,  // static filled rectangles
  DITEM_WHITE_RECT,
};

// Item styles.
enum : uint32_t {
  DITEM_DISABLED = 0x0001,
  DITEM_GROUP = 0x0002,  // starts a new group of automatic radio buttons
  DITEM_HIDDEN = 0x0004,
  // The text in the fixed-pitch font of the dialog font's size, so that blanks in
  // lines of one column line up what follows them.
  DITEM_FIXED_PITCH = 0x0008,
};

struct DialogItemTemplate {
  uint16_t control;  // the control number the procedure sees
  DialogItemKind kind;
  const char* text;  // nullptr: empty
  WinRect rect;      // dialog units, in the dialog's client area
  uint32_t style;
};

// Appends an item, its rectangle given as left, top, right, bottom in dialog units.
inline void AddDialogItem(std::vector<DialogItemTemplate>* items, int control, DialogItemKind kind,
                          const char* text, int left, int top, int right, int bottom,
                          uint32_t style = 0) {
  items->push_back({static_cast<uint16_t>(control),
                    kind,
                    text,
                    {static_cast<int16_t>(left), static_cast<int16_t>(top),
                     static_cast<int16_t>(right), static_cast<int16_t>(bottom)},
                    style});
}

struct DialogTemplate {
  const char* caption;
  WinRect rect;  // dialog units: position on the owner's client area, client size
  uint32_t style;
  std::vector<DialogItemTemplate> items;
};

// Notification codes in the high word of MSG_COMMAND's long parameter.
enum : int16_t {
  NOTIFY_CLICKED = 0,
  NOTIFY_LIST_SELECTION = 1,
  NOTIFY_LIST_DOUBLE_CLICK = 2,
  NOTIFY_EDIT_CHANGE = 0x0300,
};

// The cancel control: Escape and the close box send its command.
constexpr uint16_t kDialogCancel = 2;

// Runs the dialog modal over `owner` (0: the frame) until the procedure calls
// EndDialog, and gives the result passed there; -1 when the dialog cannot be shown.
// The procedure first gets MSG_INIT_DIALOG (word: the control with the default
// focus, long: `param`; answer non-zero to keep that focus), then MSG_COMMAND (word:
// control, high word of long: NOTIFY_ code) and MSG_HSCROLL / MSG_VSCROLL from
// scroll-bar controls (word: SCROLL_ code, long: position low, control high).
// Enter sends the command of the default push button (1 when there is none),
// Escape and the close box the command of control 2. A quit message posted while it
// is up waits in the queue until it ends.
int16_t DialogBox(const DialogTemplate& dialogTemplate, WindowHandle owner, DialogProc proc,
                  int32_t param);
// Ends the dialog once the procedure returns.
void EndDialog(DialogHandle dialog, int16_t result);
bool IsDialog(DialogHandle dialog);
// Whether any dialog, modal or modeless, is open.
bool AnyDialogOpen();

// --- Items -----------------------------------------------------------------------------
bool SetDialogItemText(DialogHandle dialog, uint16_t control, const char* bytes);
// Copies at most size - 1 bytes and a zero; gives the number copied.
int16_t GetDialogItemText(DialogHandle dialog, uint16_t control, char* bytes, int16_t size);
// The most bytes the user can type into an edit field.
bool LimitDialogItemText(DialogHandle dialog, uint16_t control, int16_t limit);
bool SetDialogItemInt(DialogHandle dialog, uint16_t control, int32_t value, bool isSigned);
// Optional spaces, a sign (signed only) and digits, in 16-bit range; anything else
// gives 0 with `translated` false.
int32_t GetDialogItemInt(DialogHandle dialog, uint16_t control, bool* translated, bool isSigned);
bool CheckDialogButton(DialogHandle dialog, uint16_t control, int16_t state);  // 0, 1 or 2
int16_t IsDialogButtonChecked(DialogHandle dialog, uint16_t control);
// Checks `checked` and clears the other radio buttons numbered first..last.
bool CheckRadioButton(DialogHandle dialog, uint16_t first, uint16_t last, uint16_t checked);
bool EnableDialogItem(DialogHandle dialog, uint16_t control, bool enable);
bool IsDialogItemEnabled(DialogHandle dialog, uint16_t control);
bool SetDialogFocus(DialogHandle dialog, uint16_t control);
uint16_t GetDialogFocus(DialogHandle dialog);  // 0 when no item has it

// Scroll-bar controls: range 0..100 at first; the position changes only here.
bool SetDialogScrollRange(DialogHandle dialog, uint16_t control, int16_t min, int16_t max);
int16_t SetDialogScrollPos(DialogHandle dialog, uint16_t control, int16_t pos);  // the old one
int16_t GetDialogScrollPos(DialogHandle dialog, uint16_t control);

// List boxes. Setting the selection from here sends no notification.
int16_t AddDialogListString(DialogHandle dialog, uint16_t control, const char* bytes);  // index
bool ResetDialogList(DialogHandle dialog, uint16_t control);
int16_t GetDialogListCount(DialogHandle dialog, uint16_t control);
int16_t GetDialogListSelection(DialogHandle dialog, uint16_t control);              // -1: none
bool SetDialogListSelection(DialogHandle dialog, uint16_t control, int16_t index);  // -1 clears
// The entry's bytes (at most size - 1 and a zero); -1 for no such entry.
int16_t GetDialogListText(DialogHandle dialog, uint16_t control, int16_t index, char* bytes,
                          int16_t size);

// --- Icons -------------------------------------------------------------------------------
// Gives DITEM_ICON and DITEM_ICON_BUTTON items an image by name: width x height pixels,
// 0xAARRGGBB rows first (alpha 0 lets the dialog show through). A name registered again
// takes the new image; "WARNING", "QUESTION" and "INFORMATION" are built in. An item
// shows its image scaled down to fit, never up. False for an empty name or size.
bool RegisterDialogIcon(const char* name, int16_t width, int16_t height, const uint32_t* pixels);

// --- Directory lists ---------------------------------------------------------------------
enum : uint16_t {
  DIRLIST_DIRECTORIES = 0x0010,  // "[NAME]", and "[..]" below a root
  DIRLIST_DRIVES = 0x4000,       // "[-C-]" for every mapped drive
  DIRLIST_EXCLUSIVE = 0x8000,    // no files
};
// `pattern` is a DOS name whose last part may hold "*" and "?" ("C:\DIAGRAMS\*.DSD",
// "*.DSD", a directory name). A directory part becomes the current directory and
// `pattern` keeps only the last part ("*.*" for a directory name or an empty
// pattern; the buffer holds at least that). Fills the list with the
// matching files, then directories and drives as the attributes ask, upper-cased
// and sorted, and sets `staticControl` (0: none) to the current directory. False,
// with nothing changed, when the directory does not exist.
bool DialogDirectoryList(DialogHandle dialog, uint16_t listControl, uint16_t staticControl,
                         char* pattern, uint16_t attributes);
// What the selected entry names: a file's name, "NAME\" for a directory, ".." for
// the parent and "X:" for a drive. True for directories and drives; false (with an
// empty text) when nothing is selected or for a file.
bool DialogDirectorySelection(DialogHandle dialog, uint16_t listControl, char* bytes, int16_t size);
// The process's current directory in DOS form ("C:\DIAGRAMS"), at first the host's
// current directory (C:\ when no drive holds it). Setting checks that it exists.
std::string DialogCurrentDirectory();
bool SetDialogCurrentDirectory(const std::string& dosName);

// --- Modeless ----------------------------------------------------------------------------
// One modeless dialog at a time: shown at once, its notifications wait until the
// main loop passes its messages through IsDialogMessage. Gives 0 when one is open.
DialogHandle CreateModelessDialog(const DialogTemplate& dialogTemplate, WindowHandle owner,
                                  DialogProc proc, int32_t param);
void DestroyModelessDialog(DialogHandle dialog);
// Delivers what the modeless dialog's controls reported; true when the message was
// the dialog's own wake-up (the caller then skips it).
bool IsDialogMessage(const QueuedMessage& message);
