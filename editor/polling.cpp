// Polling for events while a tool follows the mouse.
#include <vector>

#include "editor/events.h"
#include "editor/windows.h"

namespace {

// The window whose port is current: the one the tool tracks in (0 when it is gone).
WindowHandle TrackingWindow() {
  DrawPort* port = CurrentPort();
  WindowRecord* records[] = {&statusRecord, &pageViewRecord, &structureRecord, &spareRecord};
  for (WindowRecord& r : PageWindowTable)
    if (&r.port == port) return IsWindow(r.window) ? r.window : 0;
  for (WindowRecord* r : records)
    if (&r->port == port) return IsWindow(r->window) ? r->window : 0;
  return 0;
}

bool IsButtonMessage(uint16_t message) {
  return message == MSG_LBUTTON_DOWN || message == MSG_LBUTTON_UP || message == MSG_LBUTTON_DOUBLE;
}

bool IsPress(uint16_t message) {
  return message == MSG_LBUTTON_DOWN || message == MSG_LBUTTON_DOUBLE ||
         message == MSG_NC_LBUTTON_DOWN;
}

// A press meant for another window. While the tracking window holds the capture,
// every press comes to it, so the point decides.
bool PressOutside(const QueuedMessage& m, WindowHandle tracking) {
  if (m.window != tracking) return true;
  WinRect outer = GetWindowRectOnScreen(tracking);
  return m.point.x < outer.left || m.point.x >= outer.right || m.point.y < outer.top ||
         m.point.y >= outer.bottom;
}

// The cancel the tools stop on: '.' with Alt, as Escape gives it.
void CancelEvent(WindowHandle window) {
  MakeEvent(window, MSG_CHAR, 27, 0);
}

void NoteButton(uint16_t message) {
  doubleClick = message == MSG_LBUTTON_DOUBLE;
  buttonDown = message != MSG_LBUTTON_UP;
}

// The key event of a key message: its virtual key (7 bits) as the character, the
// release bit as the message's kind says.
void KeyEvent(WindowHandle window, const QueuedMessage& m) {
  uint32_t bits = static_cast<uint32_t>(m.lParam);
  if (m.message == MSG_KEY_UP) {
    bits |= KEY_BIT_RELEASE;
  } else {
    bits &= ~KEY_BIT_RELEASE;
  }
  MakeEvent(window, MSG_CHAR, m.wParam & 0x7F, static_cast<int32_t>(bits));
}

bool InMask(uint16_t message, uint16_t mask) {
  switch (message) {
    case MSG_KEY_DOWN:
      return (mask & MASK_KEY_DOWN) != 0;
    case MSG_KEY_UP:
      return (mask & MASK_KEY_UP) != 0;
    case MSG_LBUTTON_DOWN:
    case MSG_LBUTTON_DOUBLE:
      return (mask & MASK_MOUSE_DOWN) != 0;
    case MSG_LBUTTON_UP:
      return (mask & MASK_MOUSE_UP) != 0;
    default:
      return false;
  }
}

int16_t Finish(int16_t result, InputEvent* out) {
  if (out) *out = inputEvent;
  return result;
}

// Both polls; `remove` takes what they look at out of the queue (and puts back
// what is not theirs), without it the queue is left exactly as it was.
int16_t Poll(uint16_t mask, InputEvent* out, bool remove) {
  WindowHandle tracking = TrackingWindow();
  if (!tracking) {
    CancelEvent(frameWindow);
    return Finish(1, out);
  }
  WinPoint noted = ScreenToClient(tracking, GetCursorPos());
  int32_t notedLong = MakeLong(noted.x, noted.y);
  uint16_t flags = remove ? PEEK_REMOVE : PEEK_KEEP;
  QueuedMessage m;

  // The next message of the whole queue. A move is taken out; the tracking window's
  // own messages and keys stay where they are, so that a release waiting before the
  // next press (a fast double click, all of it queued) is still found first. What
  // another window leaves waiting (a timer's message, the release of the click that
  // ended an earlier pick) goes to the back, so that a press behind it is seen.
  if (PeekMessage(&m, 0, 0, 0, PEEK_KEEP) && m.message != MSG_PAINT) {
    if (IsPress(m.message) && PressOutside(m, tracking)) {
      if (remove) PeekMessage(&m, 0, 0, 0, PEEK_REMOVE | PEEK_NO_PUMP);  // the press cancels
      CancelEvent(tracking);
      return Finish(1, out);
    }
    bool move = m.message == MSG_MOUSE_MOVE || m.message == MSG_NC_MOUSE_MOVE;
    bool key = m.message == MSG_KEY_DOWN || m.message == MSG_KEY_UP;
    bool foreign = m.window != tracking && !key && !IsPress(m.message) && m.message != MSG_QUIT;
    if (remove && (move || foreign)) {
      PeekMessage(&m, 0, 0, 0, PEEK_REMOVE | PEEK_NO_PUMP);
      if (!move) RepostMessage(m);
    }
  }

  // Pending mouse moves of the tracking window; a button message among them is
  // noted and kept.
  if (remove) {
    std::vector<QueuedMessage> kept;
    while (PeekMessage(&m, tracking, MSG_MOUSE_FIRST, MSG_MOUSE_LAST, PEEK_REMOVE | PEEK_NO_PUMP)) {
      if (m.message == MSG_QUIT) {
        kept.push_back(m);
        break;
      }
      if (!IsButtonMessage(m.message)) continue;
      NoteButton(m.message);
      kept.push_back(m);
    }
    for (const QueuedMessage& k : kept)
      RepostMessage(k);
  } else if (PeekMessage(&m, tracking, MSG_LBUTTON_DOWN, MSG_LBUTTON_DOUBLE, PEEK_KEEP) &&
             m.message != MSG_QUIT) {
    NoteButton(m.message);
  }

  // A waiting key.
  if (PeekMessage(&m, 0, MSG_KEY_DOWN, MSG_KEY_UP, flags | PEEK_NO_PUMP)) {
    if (m.message == MSG_QUIT) {
      if (remove) RepostMessage(m);
    } else if (InMask(m.message, mask)) {
      KeyEvent(tracking, m);
      if (remove) PostMessage(tracking, MSG_MOUSE_MOVE, 0, notedLong);
      return Finish(1, out);
    }
  }

  // A waiting button message of the tracking window.
  if (PeekMessage(&m, tracking, MSG_LBUTTON_DOWN, MSG_LBUTTON_DOUBLE, flags | PEEK_NO_PUMP)) {
    if (m.message == MSG_QUIT) {
      if (remove) RepostMessage(m);
    } else if (InMask(m.message, mask)) {
      if (remove) NoteButton(m.message);  // the button taken is the one noted
      MakeEvent(tracking, m.message, m.wParam, m.lParam);
      if (remove) PostMessage(tracking, MSG_MOUSE_MOVE, 0, notedLong);
      return Finish(1, out);
    }
  }

  MakeEvent(tracking, MSG_MOUSE_MOVE, 0, notedLong);
  return Finish(0, out);
}

}  // namespace

int16_t PollEvent(uint16_t mask, InputEvent* out) {
  return Poll(mask, out, true);
}

int16_t PeekEvent(uint16_t mask, InputEvent* out) {
  return Poll(mask, out, false);
}

int16_t ButtonHeld() {
  WindowHandle tracking = TrackingWindow();
  if (!tracking) return 0;
  QueuedMessage m;
  while (PeekMessage(&m, tracking, MSG_MOUSE_FIRST, MSG_MOUSE_LAST, PEEK_REMOVE)) {
    if (m.message == MSG_QUIT) {
      RepostMessage(m);
      break;
    }
    if (IsButtonMessage(m.message)) {
      RepostMessage(m);
      buttonDown = m.message != MSG_LBUTTON_UP;
      return 0;
    }
  }
  return buttonDown ? 1 : 0;
}

void MousePosition(Point* out) {
  DevPoint p = {GetCursorPos().x, GetCursorPos().y};
  ScreenToFrame(&p);
  *out = {p.y, p.x};
  GlobalToPort(out);
}
