// Test support for the frame: start it on the offscreen platform, feed it a user's
// mouse and keys through the Qt window (the path real input takes), run the queue
// as a main loop would, and grab what is shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
// Press then release at one point.
void TestClick(int x, int y);
// Whether the frame holds Qt's mouse grab.
bool IsMouseGrabbed();
// Qt's numbers of a few named keys; printable keys are their upper-case character.
enum : int {
  HOST_KEY_ESCAPE = 0x01000000,
  HOST_KEY_TAB = 0x01000001,
  HOST_KEY_RETURN = 0x01000004,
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
const std::vector<HostMessageBox>& HostMessageBoxes();
void ClearHostMessageBoxes();
