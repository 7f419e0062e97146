// Qt's mouse and key events turned into the layer's input: virtual keys (the
// punctuation keys by their physical position), scan codes and typed bytes; mouse
// positions shifted after a warp the host could not make.
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <algorithm>
#include <string>

#include "platform/app.h"
#include "platform/codepage.h"
#include "platform/frame_internal.h"
#include "platform/keyboard.h"
#include "platform/narrow.h"
#include "platform/queue.h"
#include "platform/window_input.h"
#include "platform/window_internal.h"

namespace frame_internal {

namespace {

// X11 and evdev-based platforms report the evdev key code plus 8; evdev codes of
// the main block are the PC set-1 scan codes.
constexpr uint32_t kNativeOffset = 8;
constexpr uint32_t kLastMainBlockCode = 88;  // F12
// Keys of other layouts that type text but have no place on a US keyboard.
constexpr uint8_t kOtherTypingKey = 0xDF;

// Keys whose virtual code follows their position on a US keyboard, by evdev code.
uint8_t KeyAtPosition(uint32_t evdev) {
  switch (evdev) {
    case 2:
      return '1';
    case 3:
      return '2';
    case 4:
      return '3';
    case 5:
      return '4';
    case 6:
      return '5';
    case 7:
      return '6';
    case 8:
      return '7';
    case 9:
      return '8';
    case 10:
      return '9';
    case 11:
      return '0';
    case 12:
      return KEY_MINUS;
    case 13:
      return KEY_EQUALS;
    case 26:
      return KEY_LBRACKET;
    case 27:
      return KEY_RBRACKET;
    case 39:
      return KEY_SEMICOLON;
    case 40:
      return KEY_QUOTE;
    case 41:
      return KEY_BACKQUOTE;
    case 43:
      return KEY_BACKSLASH;
    case 51:
      return KEY_COMMA;
    case 52:
      return KEY_PERIOD;
    case 53:
      return KEY_SLASH;
    default:
      return 0;
  }
}

// Without a native code: the character's key on a US keyboard, shifted or not.
uint8_t KeyOfCharacter(int c) {
  static const char kPlain[] = "1234567890-=[];'`\\,./";
  static const char kShifted[] = "!@#$%^&*()_+{}:\"~|<>?";
  static const uint8_t kKeys[] = {
      '1',          '2',          '3',           '4',       '5',           '6',
      '7',          '8',          '9',           '0',       KEY_MINUS,     KEY_EQUALS,
      KEY_LBRACKET, KEY_RBRACKET, KEY_SEMICOLON, KEY_QUOTE, KEY_BACKQUOTE, KEY_BACKSLASH,
      KEY_COMMA,    KEY_PERIOD,   KEY_SLASH};
  for (size_t i = 0; i < sizeof kKeys; ++i) {
    if (kPlain[i] == c || kShifted[i] == c) return kKeys[i];
  }
  return 0;
}

uint8_t NamedKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Backspace:
      return KEY_BACKSPACE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return KEY_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return KEY_RETURN;
    case Qt::Key_Shift:
      return KEY_SHIFT;
    case Qt::Key_Control:
      return KEY_CONTROL;
    case Qt::Key_Alt:
      return KEY_ALT;
    case Qt::Key_CapsLock:
      return KEY_CAPS_LOCK;
    case Qt::Key_Escape:
      return KEY_ESCAPE;
    case Qt::Key_Space:
      return KEY_SPACE;
    case Qt::Key_PageUp:
      return KEY_PAGE_UP;
    case Qt::Key_PageDown:
      return KEY_PAGE_DOWN;
    case Qt::Key_End:
      return KEY_END;
    case Qt::Key_Home:
      return KEY_HOME;
    case Qt::Key_Left:
      return KEY_LEFT;
    case Qt::Key_Up:
      return KEY_UP;
    case Qt::Key_Right:
      return KEY_RIGHT;
    case Qt::Key_Down:
      return KEY_DOWN;
    case Qt::Key_Insert:
      return KEY_INSERT;
    case Qt::Key_Delete:
      return KEY_DELETE;
    default:
      break;
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return KEY_F1 + (qtKey - Qt::Key_F1);
  return 0;
}

// The typed text as Windows-1252 bytes, without control characters (the layer
// makes those from the key itself). A character the set has no byte for is left
// out and `refused` set, so that the press can say so.
std::string AnsiText(const QString& text, bool* refused) {
  std::string bytes;
  for (QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) continue;
    int b = UnicodeToAnsiByte(c.unicode());
    if (b >= 0x20)
      bytes += static_cast<char>(b);
    else if (b < 0)
      *refused = true;
  }
  return bytes;
}

// Where the host cannot move its pointer (offscreen, Wayland), a warp leaves the
// host's pointer where it is; its later positions are shifted by the warp's
// offset, so relative motion goes on from the warped point and a drag tracks the
// same as where the warp is real.
struct VirtualPointer {
  bool active = false;
  bool heldAtWarp = false;  // the button was down: its release ends the shift
  int32_t dx = 0;
  int32_t dy = 0;
  WinPoint at{};  // where the shift put the queue's pointer last
};
VirtualPointer gVirtual;
WinPoint gHostPointer{};  // in screen coordinates, as the host last reported it
WinPoint gFromHost{};     // the point the last host event gave the queue

bool SamePoint(WinPoint a, WinPoint b) {
  return a.x == b.x && a.y == b.y;
}

// Whether the shift still holds for this event. It ends unused when the drag it
// served is over without its button event reaching us: the queue's pointer was
// set by someone else (input given to the layer directly, a reset), the host
// reports the button up, or a press comes while the button was held at the warp.
bool VirtualPointerHolds(MouseAction action, Qt::MouseButtons buttons) {
  if (!gVirtual.active) return false;
  bool stale = !SamePoint(GetCursorPos(), gVirtual.at);
  if (gVirtual.heldAtWarp) {
    stale = stale || action == MOUSE_PRESS || (action == MOUSE_MOVE && !(buttons & Qt::LeftButton));
  }
  if (stale) gVirtual = {};
  return gVirtual.active;
}

// Shifts a host position by the virtual pointer's offset. The button event that
// ends the drag (the release, or the press after a warp with the button up) is
// shifted too and ends the shift.
void ApplyVirtualPointer(MouseAction action, Qt::MouseButtons buttons, WindowHandle frame,
                         int16_t* x, int16_t* y) {
  if (!VirtualPointerHolds(action, buttons)) return;
  *x = Clamp16(*x + gVirtual.dx);
  *y = Clamp16(*y + gVirtual.dy);
  gVirtual.at = ClientToScreen(frame, {*x, *y});
  if (action != MOUSE_MOVE) gVirtual = {};
}

MouseAction ActionOf(const QMouseEvent* e, bool* known) {
  *known = true;
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      *known = e->button() == Qt::LeftButton;
      return MOUSE_PRESS;
    case QEvent::MouseButtonRelease:
      *known = e->button() == Qt::LeftButton;
      return MOUSE_RELEASE;
    case QEvent::MouseMove:
      return MOUSE_MOVE;
    default:
      *known = false;
      return MOUSE_MOVE;
  }
}

}  // namespace

void StartVirtualPointer(WinPoint screen) {
  // The host's pointer is where it last reported it, unless the queue's pointer has
  // been set since by other means (input given to the layer directly): then that
  // stands for it.
  WinPoint queue = GetCursorPos();
  bool fromHost = SamePoint(queue, gFromHost) || (gVirtual.active && SamePoint(queue, gVirtual.at));
  WinPoint host = fromHost ? gHostPointer : queue;
  gVirtual.active = true;
  gVirtual.heldAtWarp = window_internal::AsyncKeyDown(KEY_LBUTTON);
  gVirtual.dx = int32_t{screen.x} - host.x;
  gVirtual.dy = int32_t{screen.y} - host.y;
  gVirtual.at = screen;
}

void EndVirtualPointer() {
  gVirtual = {};
}

uint8_t VirtualKeyFor(int qtKey, uint32_t nativeScanCode) {
  if (uint8_t named = NamedKey(qtKey)) return named;
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<uint8_t>(qtKey);
  if (nativeScanCode > kNativeOffset) {
    if (uint8_t k = KeyAtPosition(nativeScanCode - kNativeOffset)) return k;
  }
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<uint8_t>(qtKey);
  if (qtKey > 0x20 && qtKey < 0x7F) return KeyOfCharacter(qtKey);
  return 0;
}

uint8_t ScanCodeFor(uint32_t nativeScanCode) {
  if (nativeScanCode <= kNativeOffset || nativeScanCode - kNativeOffset > kLastMainBlockCode) {
    return 0;
  }
  return static_cast<uint8_t>(nativeScanCode - kNativeOffset);
}

void HandleKey(QKeyEvent* e, bool down) {
  e->accept();
  if (!down && e->isAutoRepeat()) return;  // a held key repeats its press only
  bool refused = false;
  std::string text = AnsiText(e->text(), &refused);
  // A character the editor's texts cannot hold is refused with a beep.
  if (down && refused) MessageBeep(0);
  uint8_t key = VirtualKeyFor(e->key(), e->nativeScanCode());
  if (key == 0 && !text.empty()) key = kOtherTypingKey;
  if (key == 0) return;
  if (!down) text.clear();
  InjectKey(key, ScanCodeFor(e->nativeScanCode()), down, text.empty() ? nullptr : text.c_str());
}

void HandleMouse(QMouseEvent* e) {
  e->accept();
  FrameState& st = State();
  if (!st.window) return;
  int16_t x = Clamp16(e->position().x()), y = Clamp16(e->position().y());
  gHostPointer = ClientToScreen(st.window, {x, y});
  // The event's modifiers count even when the keys' own events went elsewhere.
  Qt::KeyboardModifiers mods = e->modifiers();
  InjectModifierKeys(mods & Qt::ShiftModifier, mods & Qt::ControlModifier, mods & Qt::AltModifier);
  bool known = false;
  MouseAction action = ActionOf(e, &known);
  if (!known) return;
  ApplyVirtualPointer(action, e->buttons(), st.window, &x, &y);
  gFromHost = ClientToScreen(st.window, {x, y});
  InjectMouse(st.window, action, x, y);
}

// Keys held when the frame loses the keyboard would otherwise stay down.
void ReleaseHeldModifiers() {
  ReleaseModifiersNotIn(Qt::NoModifier);
}

void ReleaseModifiersNotIn(Qt::KeyboardModifiers held) {
  const std::pair<uint8_t, Qt::KeyboardModifier> keys[] = {{KEY_SHIFT, Qt::ShiftModifier},
                                                           {KEY_CONTROL, Qt::ControlModifier},
                                                           {KEY_ALT, Qt::AltModifier}};
  for (const auto& [key, modifier] : keys) {
    if (!held.testFlag(modifier) && window_internal::AsyncKeyDown(key))
      InjectKey(key, 0, false, nullptr);
  }
}

}  // namespace frame_internal
