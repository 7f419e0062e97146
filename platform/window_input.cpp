// Host input turned into queued mouse and key messages.
#include "platform/window_input.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/keyboard.h"
#include "platform/window_internal.h"

using namespace window_internal;

namespace {

constexpr uint32_t kDefaultDoubleClickTime = 500;
constexpr int16_t kDefaultDoubleClickDistance = 4;

uint32_t gDoubleClickTime = kDefaultDoubleClickTime;
int16_t gDoubleClickDistance = kDefaultDoubleClickDistance;

// The last press that could begin a double click.
struct LastPress {
  WindowHandle window;
  int16_t hit;  // HIT_CLIENT for client presses
  uint32_t time;
  WinPoint screen;
};
LastPress gLastPress{};
// The window the held button was pressed in. The host keeps sending a held
// button's events to the frame wherever the pointer goes; a release outside the
// frame before anyone took the capture still ends the press where it began, so a
// tracking loop that starts late sees its button come up.
WindowHandle gPressWindow = 0;

// The front visible window at a point in `top`'s client coordinates, descending
// into children. A disabled window's input goes to its parent.
WindowHandle InputWindowAt(WindowHandle top, WinPoint point) {
  WindowHandle target = top;
  for (;;) {
    WindowHandle child = 0;
    // The first match in sibling order wins, so this relies on the front window coming first.
    for (WindowHandle c = GetFirstChild(target); c; c = GetNextSibling(c)) {
      if ((GetWindowStyle(c) & STYLE_VISIBLE) && RectContains(GetWindowRectInParent(c), point)) {
        child = c;
        break;
      }
    }
    // A disabled child still hides the siblings behind it: the search ends at its parent and does
    // not try them.
    if (!child || !IsWindowEnabled(child)) return target;
    WinRect r = GetWindowRectInParent(child);
    WindowLayout l = GetWindowLayout(child);
    // The point goes from the parent's client area to the child's window, then to the child's
    // client area. For (50, 40) and a child at (20, 10) it becomes (30, 30), less the client
    // origin.
    WinPoint inChild{static_cast<int16_t>(point.x - r.left), static_cast<int16_t>(point.y - r.top)};
    target = child;
    // On the child's frame the search stops, as grandchildren lie in the client area; the later
    // hit test names the frame part.
    if (!RectContains(l.client, inChild)) return target;
    point = {static_cast<int16_t>(inChild.x - l.client.left),
             static_cast<int16_t>(inChild.y - l.client.top)};
  }
}

bool IsDoubleClick(WindowHandle window, int16_t hit, uint32_t now, WinPoint screen) {
  if (!(GetWindowClassStyle(window) & CLASS_DOUBLE_CLICKS)) return false;
  const LastPress& p = gLastPress;
  // Unsigned subtraction stays right when the clock wraps: 100 - 0xFFFFFFF0 is 116. Both limits
  // are inclusive. A cleared record has window 0 and so matches no target.
  return p.window == window && p.hit == hit && now - p.time <= gDoubleClickTime &&
         std::abs(screen.x - p.screen.x) <= gDoubleClickDistance &&
         std::abs(screen.y - p.screen.y) <= gDoubleClickDistance;
}

uint16_t MouseKeys() {
  uint16_t keys = 0;
  if (AsyncKeyDown(KEY_LBUTTON)) keys |= MOUSE_KEY_LBUTTON;
  if (AsyncKeyDown(KEY_SHIFT)) keys |= MOUSE_KEY_SHIFT;
  if (AsyncKeyDown(KEY_CONTROL)) keys |= MOUSE_KEY_CONTROL;
  return keys;
}

}  // namespace

namespace window_internal {

void ResetInput() {
  gDoubleClickTime = kDefaultDoubleClickTime;
  gDoubleClickDistance = kDefaultDoubleClickDistance;
  gLastPress = {};
  gPressWindow = 0;
}

}  // namespace window_internal

void InjectMouse(WindowHandle topLevel, MouseAction action, int16_t x, int16_t y) {
  if (!IsWindow(topLevel) || GetParent(topLevel) != 0) return;
  WinPoint screen = ClientToScreen(topLevel, {x, y});
  SetCursorPosOnly(screen);
  // Recorded before MouseKeys is read, so a press carries the left button flag and a release does
  // not. It also happens when the event is dropped below.
  if (action != MOUSE_MOVE) NoteAsyncKey(KEY_LBUTTON, action == MOUSE_PRESS);

  WindowHandle target = GetCapture();
  // With a capture or press window as target no hit test is made, so the event goes out as a
  // client message even outside the client area.
  int16_t hit = HIT_CLIENT;
  const bool outside = !RectContains(GetClientRect(topLevel), {x, y});
  if (!target && action == MOUSE_RELEASE && outside && IsWindow(gPressWindow)) {
    target = gPressWindow;
  }
  // Cleared only after the check above has used it, and on releases that are dropped too.
  if (action == MOUSE_RELEASE) gPressWindow = 0;
  if (!target) {
    if (outside || !IsWindowEnabled(topLevel)) return;
    target = InputWindowAt(topLevel, {x, y});
    hit = HitTestWindow(target, screen);
  }
  bool client = hit == HIT_CLIENT;
  uint16_t message = 0;
  switch (action) {
    case MOUSE_MOVE:
      message = client ? MSG_MOUSE_MOVE : MSG_NC_MOUSE_MOVE;
      break;
    case MOUSE_RELEASE:
      message = client ? MSG_LBUTTON_UP : MSG_NC_LBUTTON_UP;
      break;
    case MOUSE_PRESS: {
      uint32_t now = CurrentTime();
      if (IsDoubleClick(target, hit, now, screen)) {
        message = client ? MSG_LBUTTON_DOUBLE : MSG_NC_LBUTTON_DOUBLE;
        gLastPress = {};  // a third press starts again
      } else {
        message = client ? MSG_LBUTTON_DOWN : MSG_NC_LBUTTON_DOWN;
        gLastPress = {target, hit, now, screen};
      }
      gPressWindow = hit == HIT_CLIENT ? target : 0;
      break;
    }
  }
  QueuedMessage m;
  if (client) {
    WinPoint p = ScreenToClient(target, screen);
    // A client message carries the key flags and client coordinates. A non-client one carries the
    // hit code and screen coordinates, which DefWindowProc unpacks for its loops.
    m = MakeMessage(target, message, MouseKeys(), MakeLong(p.x, p.y));
  } else {
    m = MakeMessage(target, message, static_cast<uint16_t>(hit), MakeLong(screen.x, screen.y));
  }
  m.inputFlags = INPUT_MOUSE | (AsyncKeyDown(KEY_SHIFT) ? INPUT_SHIFT : 0) |
                 (AsyncKeyDown(KEY_CONTROL) ? INPUT_CONTROL : 0) |
                 (AsyncKeyDown(KEY_ALT) ? INPUT_ALT : 0);
  // Stored separately because wParam of a non-client message is taken by the hit code.
  m.mouseKeys = MouseKeys();
  PostInput(m);
}

void InjectKey(uint8_t key, uint8_t scanCode, bool down, const char* text) {
  if (scanCode == 0) scanCode = DefaultScanCode(key);
  // The state is noted before a target is sought, so it stays current even when no window gets the
  // key. The previous state tells a repeat from a first press.
  bool wasDown = NoteAsyncKey(key, down);
  // When Alt itself is released its state is already up, so the key must be checked as well.
  bool alt = key == KEY_ALT || AsyncKeyDown(KEY_ALT);
  bool system = alt && !AsyncKeyDown(KEY_CONTROL);
  WindowHandle target = GetFocus() ? GetFocus() : GetActiveWindow();
  if (!target) return;
  uint32_t lParam = 1u | (static_cast<uint32_t>(scanCode) << KEY_SCAN_CODE_SHIFT);
  if (alt) lParam |= KEY_BIT_ALT_CONTEXT;
  if (wasDown) lParam |= KEY_BIT_PREVIOUS_DOWN;
  if (!down) lParam |= KEY_BIT_RELEASE;
  uint16_t message =
      system ? (down ? MSG_SYS_KEY_DOWN : MSG_SYS_KEY_UP) : (down ? MSG_KEY_DOWN : MSG_KEY_UP);
  QueuedMessage m = MakeMessage(target, message, key, static_cast<int32_t>(lParam));
  m.inputFlags = INPUT_TOGGLE_KNOWN | (AsyncKeyToggled(key) ? INPUT_TOGGLED : 0);
  if (down && text) {
    // Text longer than the buffer is cut. No terminator is stored, so readers must use textLength.
    size_t n = std::min(std::strlen(text), sizeof m.text);
    std::memcpy(m.text, text, n);
    m.textLength = static_cast<uint8_t>(n);
  }
  PostInput(m);
}

void InjectModifierKeys(bool shift, bool control, bool alt) {
  const struct {
    uint8_t key;
    bool down;
  } keys[] = {{KEY_SHIFT, shift}, {KEY_CONTROL, control}, {KEY_ALT, alt}};
  // This changes only the key state and queues no key messages.
  for (const auto& k : keys)
    NoteAsyncKey(k.key, k.down);
}

void SetDoubleClickLimits(uint32_t time, int16_t distance) {
  gDoubleClickTime = time;
  gDoubleClickDistance = distance;
}
