// Test support for the frame: start it on the offscreen platform, feed it a user's
// mouse and keys through the Qt window (the path real input takes), run the queue
// as a main loop would, and grab what is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "platform/window.h"
#include "platform/window_input.h"

// Pixels as 0xFFRRGGBB, rows first.
struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Starts Qt (offscreen unless it runs already, 96 dpi) and opens the frame for a
// new top-level window of the class "TestFrame" with a client area of the given
// size, kept fixed. The class is registered with `proc` (nullptr: DefWindowProc)
// unless it exists. Gives the frame window, 0 on failure.
WindowHandle StartTestFrame(WindowProc proc = nullptr, int16_t width = 1024, int16_t height = 768);
// Closes the frame and forgets all windows, classes and queued messages.
void StopTestFrame();

// Modifier bits of TestMouse and TestHostKey.
enum : uint32_t {
  HOST_SHIFT = 1,
  HOST_CONTROL = 2,
  HOST_ALT = 4,
};

// A left-button action at a point of the frame's client area (it may lie outside
// the frame), with the modifiers held, delivered to the frame's Qt window.
void TestMouse(MouseAction action, int x, int y, uint32_t modifiers = 0);
// The window system's close request for the frame (its close box).
void TestCloseFrame();
// Press then release at one point.
void TestClick(int x, int y);
// Whether the frame's view has the keyboard focus (keys reach the program).
bool FrameHasKeyboardFocus();
// Whether the frame holds Qt's mouse grab.
bool IsMouseGrabbed();
// Qt's numbers of a few named keys; printable keys are their upper-case character.
enum : int {
  HOST_KEY_ESCAPE = 0x01000000,
  HOST_KEY_TAB = 0x01000001,
  HOST_KEY_BACKSPACE = 0x01000003,
  HOST_KEY_RETURN = 0x01000004,
  HOST_KEY_INSERT = 0x01000006,
  HOST_KEY_DELETE = 0x01000007,
  HOST_KEY_LEFT = 0x01000012,
  HOST_KEY_SHIFT = 0x01000020,
  HOST_KEY_CONTROL = 0x01000021,
  HOST_KEY_CAPS_LOCK = 0x01000024,
};
// A Qt key event (press or release) as the host would send it: Qt's key number, the
// modifiers held, the native scan code (X11 key code; 0 for none) and the typed
// text in UTF-8.
void TestHostKey(int qtKey, uint32_t modifiers, uint32_t nativeScanCode, const char* text,
                 bool down);

// Takes and dispatches messages (translating key presses into characters) until
// none is waiting, paint messages included.
void RunUntilIdle();

// Runs `action` once, the next time the queue would wait for input (as inside the
// move and size loops); it may grab and inject input. nullptr cancels.
void WhenQueueWaits(void (*action)());

// The frame's client area as presented, and one window's client image.
PixelBuffer GrabFrame();
PixelBuffer GrabWindowClient(WindowHandle window);
bool SavePng(const PixelBuffer& buffer, const char* path);
// Reads an image file with Qt's image reader (any format it knows); false when it
// cannot.
bool LoadImageFile(const char* path, PixelBuffer* out);
// Bytes of pixels the window's client image holds: none until it is first drawn
// into or shown.
int64_t WindowImageBytes(WindowHandle window);

// The system-menu popup: whether it is open, and choosing one of its items by its
// text with a click on it. False when it is not open or has no such item.
bool IsSystemMenuOpen();
bool ChooseSystemMenuItem(const char* text);

// The frame's menu bar: a click on the popup at `menu` (its position in the bar),
// then on its item with this text (as shown, without "&" and the "\t" part). False
// when the popup does not open (greyed) or has no such item; a greyed item is
// clicked but does nothing.
bool ChooseMenuItem(int16_t menu, const char* text);
// Whether the popup at that position of the bar is open.
bool IsMenuPopupOpen(int16_t menu);

// Message boxes shown by the frame's Qt backend, as the user saw them (UTF-8).
struct HostMessageBox {
  std::string caption;
  std::string text;
  int icon = 0;                      // 0 none, BOX_ICONWARNING or BOX_ICONQUESTION
  std::vector<std::string> buttons;  // in the order they were added, without "&"
  std::string defaultButton;
  std::string clicked;  // the button the test clicked
};
// The next box is answered with a click on its button with this text (without "&").
// Answers queue up, one for each box. On the offscreen platform a box with no
// answer waiting is answered with its default button, since nobody could see it.
void AnswerNextMessageBox(const char* buttonText);
// The same, clicked only after the box has been open for that long.
void AnswerNextMessageBoxAfter(const char* buttonText, int milliseconds);
const std::vector<HostMessageBox>& HostMessageBoxes();
void ClearHostMessageBoxes();

// System messages (see sysmsg.h). A request of the session manager to save, as
// Qt delivers it; `allowsInteraction` is the manager's answer to that question.
struct TestSessionAnswer {
  bool delivered = false;  // the frame's procedure got the shutdown message
  bool cancelled = false;  // the session's end was cancelled
};
TestSessionAnswer TestSessionRequest(bool allowsInteraction = true);
// Writes WIN.INI (in place, or as a new file renamed over it), then lets Qt run
// until the watcher reports (at most two seconds). False when it did not.
bool TestTouchWinIni(const char* text, bool byRename = false);
// The system's font set changed, as Qt announces it.
void TestFontDatabaseChange();

// Dialogs. The next dialog shown is answered by these steps, run one at a time from
// its loop whenever it is idle (everything the previous step caused delivered to the
// procedure). On the offscreen platform a dialog still up after its last step (or
// shown without steps) ends with -1, since nobody could see it.
using DialogStep = std::function<void(DialogHandle dialog)>;
void AnswerNextDialog(std::vector<DialogStep> steps);
void ClearDialogScripts();  // scripts no dialog took
// Input to the dialog at the front, through its Qt window as the user gives it. False
// when there is no such item (or no dialog).
// A left click where a user clicks the item (the box and text of check boxes and
// radio buttons, the centre of anything else).
bool TestClickDialogItem(uint16_t control);
// A click on the button showing this text (UTF-8, without "&").
bool TestClickDialogButtonText(const char* text);
// Clicks the field, selects all of it (Ctrl+A) when `replace`, else goes to its end,
// then types the text (UTF-8) key by key.
bool TestTypeDialogText(uint16_t control, const char* text, bool replace = true);
// A press and release of a key (Qt's number, HOST_KEY_ above) at the focus.
void TestDialogKey(int qtKey);
// The window system's close request (the close box).
void TestCloseDialog();
// A click, or a double click, on a list entry.
bool TestChooseDialogListEntry(uint16_t control, int index, bool doubleClick);
// A click on a scroll-bar control's arrow (`down`: right or down), or a drag of its
// thumb by `pixels` along the bar.
bool TestClickDialogScrollArrow(uint16_t control, bool down);
// A click in the middle of the bar's area beside the thumb (`down`: right or below
// it); false when that area is empty.
bool TestClickDialogScrollPage(uint16_t control, bool down);
bool TestDragDialogScrollThumb(uint16_t control, int pixels);

// What the dialog at the front shows (UTF-8).
struct TestDialogItem {
  std::string text;  // as shown, without "&"
  int check = 0;     // 0, 1 or 2 (indeterminate)
  bool enabled = false;
  bool focused = false;
  std::vector<std::string> entries;  // list boxes
  int selection = -1;
  int scrollValue = 0;  // what a scroll-bar control shows
};
std::string TestDialogCaption();
// The item of the dialog at the front as shown on the screen (control 0: the whole
// dialog), 0xFFRRGGBB rows first. False when there is no such item.
bool GrabTestDialogItem(uint16_t control, int* width, int* height, std::vector<uint32_t>* pixels);
bool ReadTestDialogItem(uint16_t control, TestDialogItem* item);

// How the dialog at the front lays out an item, in pixels of the dialog's client
// area, measured in the item's own font and with the style's own margins.
struct TestDialogItemLayout {
  uint16_t control = 0;
  DialogItemKind kind = DITEM_STATIC_LEFT;
  bool visible = false;
  WinRect rect{};  // the item
  // Where its text (or image) can be drawn without being cut: inside a button's
  // bevel, beside a box's indicator, inside an edit field's frame, a group's title.
  WinRect room{};
  int textWidth = 0, textHeight = 0;  // what it takes there (a static: all its lines)
  WinRect indicator{};                // check boxes and radio buttons: the box or circle
  WinRect inside{};                   // group boxes: within the frame and below the title
};
struct TestDialogLayout {
  int width = 0, height = 0;                // the client area
  std::vector<TestDialogItemLayout> items;  // template order
};
bool ReadTestDialogLayout(TestDialogLayout* layout);
// Where the character at `index` of a one-line static's text is drawn: x in the
// dialog's client area; -1 when there is no such item or character.
int TestDialogTextX(uint16_t control, int index);

// Runs `action` every time the host is pumped (each time the queue is looked at or
// waited on, as inside a tracking loop that polls), until called with nullptr. The
// action may inject input.
void WhilePumping(void (*action)());

// Another program's side of the desktop clipboard: putting data of a MIME type there
// (replacing everything), and reading what a type holds now (empty when none).
void TestPutOutsideClipboard(const std::vector<std::pair<std::string, std::string>>& data);
std::string TestReadClipboard(const char* mime);
