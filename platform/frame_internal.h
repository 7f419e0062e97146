// What the frame's parts (host window, presentation, non-client drawing, input,
// caret, cursors, test support) share. Not for use outside platform/.
#pragma once

#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/damage.h"
#include "platform/window.h"

class QMainWindow;
class QMessageBox;
class QAction;
class QMenu;
class QWidget;
class QKeyEvent;
class QMouseEvent;

namespace frame_internal {

struct Outline {
  WindowHandle parent;
  WinRect rect;  // in the parent's client coordinates
};

struct FrameState {
  WindowHandle window = 0;
  QMainWindow* main = nullptr;
  QWidget* view = nullptr;               // presents the frame's client area
  QImage composed;                       // the client area as last shown
  bool dirty = true;                     // all of it must be composed again
  DamageList damage;                     // the parts that must, in its client coordinates
  bool syncing = false;                  // the host's geometry is being applied
  std::map<WindowHandle, DcHandle> dcs;  // client images made here
  std::vector<Outline> outlines;         // of the move and size loops
  QMenu* sysMenu = nullptr;
  WindowHandle sysMenuWindow = 0;
  QAction* sysMenuSize = nullptr;
  bool grabbing = false;       // the view holds Qt's mouse grab for the layer's capture
  void (*onWait)() = nullptr;  // tests: instead of the next wait
};
FrameState& State();
// Something changed that moves or uncovers windows: all of the frame is composed again.
void MarkDirty();

// --- present.cpp
// The frame's client area is composed of its own image, then every visible child
// from back to front with its non-client parts and caret, then the tracking outlines.
// Composes what changed (the drawing in every window's image included) into the
// kept image and shows it; `all` composes everything.
void Present(bool all);
// Parts that must be composed again: in the frame's client coordinates, in a
// window's client coordinates, a window's outer rectangle (its non-client parts), a
// tracking outline's frame.
void DamageFrameArea(const QRect& area);
void DamageClientArea(WindowHandle window, const WinRect& area);
void DamageWindow(WindowHandle window);
void DamageOutline(const Outline& outline);

// --- nonclient.cpp
// Draws a child's non-client parts with its outer top-left at `origin`.
void DrawNonClient(QPainter& painter, WindowHandle window, QPoint origin);
// Title bytes (Windows-1252) drawn from the left of `area`, centred vertically.
void DrawCaptionText(QPainter& painter, const std::string& bytes, const QRect& area, QRgb color);

// --- caret.cpp
// Inverts the window's caret (if shown) with its client origin at `origin`.
void DrawCaret(QPainter& painter, WindowHandle window, QPoint origin, const QRect& clip);
// When the shown carets changed their blink phase since the last call, marks them
// to be composed again.
void DamageBlinkedCarets();
// Milliseconds until a shown caret changes its blink phase, or -1 when none blinks.
int32_t MillisecondsToNextBlink();
void ForgetCaret(WindowHandle window);
void ForgetAllCarets();

// --- frame_input.cpp
// Qt's key number and the native scan code to a virtual key; 0 for keys the layer
// does not know.
uint8_t VirtualKeyFor(int qtKey, uint32_t nativeScanCode);
// The PC scan code for a native one (X11 and evdev key codes), 0 when unknown.
uint8_t ScanCodeFor(uint32_t nativeScanCode);
void HandleKey(QKeyEvent* event, bool down);
void HandleMouse(QMouseEvent* event);
// After a warp the host could not carry out: the host's mouse positions are shifted
// so that they continue from `screen`, up to the button event that ends the drag.
void StartVirtualPointer(WinPoint screen);
void EndVirtualPointer();
void ReleaseHeldModifiers();
// Releases the held Shift, Ctrl and Alt keys that are not in `held`.
void ReleaseModifiersNotIn(Qt::KeyboardModifiers held);

// --- frame.cpp
// Blocks until the host has an event for the program, or until the next layer timer
// or caret blink falls due; an idle program takes no processor time.
void WaitForHostEvents();
// Windows-1252 bytes as the host shows them.
QString AnsiToQString(const char* bytes);
void ShowSystemMenu(WindowHandle window, WinPoint screen);
// Holds Qt's mouse grab on the view exactly while the layer's capture is set (and
// no popup or modal dialog needs the mouse), so input outside the host window
// still reaches the capture window.
void SyncMouseGrab();
// After a box or dialog closed: the frame is the active window again and its view
// has the keyboard, so keys reach the program without a click first.
void RestoreFrameFocus();

// --- menu.cpp
// Whether the key is Alt (alone) with the mnemonic of an enabled popup of the bar.
bool IsMenuMnemonic(const QKeyEvent* event);

// --- msgbox_qt.cpp
// The message-box backend OpenFrame installs: a QMessageBox run in a loop that
// dispatches the queue's paint messages until it is answered.
int16_t ShowHostMessageBox(const char* text, const char* caption, uint16_t style);
// Tests: the box shown now; it answers a pending click (see testing.h).
void AnswerShownBox(QMessageBox* box);

// Lets procedures that run from inside a host event pump the host again for as long
// as it lives, so that a dialog or box they open still gets its input.
class NestedPumpScope {
 public:
  NestedPumpScope();
  ~NestedPumpScope();
  NestedPumpScope(const NestedPumpScope&) = delete;
  NestedPumpScope& operator=(const NestedPumpScope&) = delete;

 private:
  bool saved_;
};

}  // namespace frame_internal
