// Window messages turned into the input event, and the activation of the front
// window.
#include "editor/events.h"

#include "editor/windows.h"
#include "platform/keyboard.h"

namespace {

// The record that belongs to a window kind (nullptr for the frame and the rest).
WindowRecord* RecordOfKind(int16_t kind) {
  if (kind >= 0 && kind < MAX_PAGE_WINDOWS) return &PageWindowTable[kind];
  switch (kind) {
    case WK_STATUS:
      return &statusRecord;
    case WK_PAGE_VIEW:
      return &pageViewRecord;
    case WK_STRUCTURE:
      return &structureRecord;
    case WK_SPARE:
      return &spareRecord;
    default:
      return nullptr;
  }
}

uint16_t KeyboardModifiers() {
  uint16_t mods = 0;
  if (KeyHeld(KEY_ALT)) mods |= MOD_ALT;
  if (KeyHeld(KEY_SHIFT)) mods |= MOD_SHIFT;
  if (GetKeyState(KEY_CAPS_LOCK) & KEY_STATE_TOGGLED) mods |= MOD_CAPS_LOCK;
  if (KeyHeld(KEY_CONTROL)) mods |= MOD_CONTROL;
  return mods;
}

// A screen point in frame-global coordinates.
Point GlobalOfScreen(WinPoint screen) {
  DevPoint p = {screen.x, screen.y};
  ScreenToFrame(&p);
  return {p.y, p.x};
}

// A point in the window's client coordinates (the long parameter of client mouse
// messages) in frame-global coordinates.
Point GlobalOfClient(WindowHandle window, int32_t lParam) {
  return GlobalOfScreen(ClientToScreen(window, {LowWord(lParam), HighWord(lParam)}));
}

void CharacterEvent(uint16_t wParam, int32_t lParam) {
  uint8_t c = static_cast<uint8_t>(wParam & 0xFF);
  bool shiftAndControl = KeyHeld(KEY_SHIFT) && KeyHeld(KEY_CONTROL);
  if (c == 27) {
    // Escape is the cancel that the tools and HandleKey stop on: '.' with Alt.
    c = '.';
    inputEvent.mods |= MOD_ALT;
  } else if (c == '<' && shiftAndControl) {
    c = 171;
  } else if (c == '>' && shiftAndControl) {
    c = 187;
  }
  uint32_t bits = static_cast<uint32_t>(lParam);
  if (bits & KEY_BIT_ALT_CONTEXT) inputEvent.mods |= MOD_ALT;
  inputEvent.mods |= KeyboardModifiers();
  inputEvent.type = (bits & KEY_BIT_RELEASE) ? EV_KEY_UP : EV_KEY_DOWN;
  uint32_t scan = (bits >> KEY_SCAN_CODE_SHIFT) & 0xFF;
  inputEvent.detail = scan * 256 + c;
}

}  // namespace

void MakeEvent(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam) {
  currentMessage.window = window;
  currentMessage.message = message;
  currentMessage.wParam = wParam;
  currentMessage.lParam = lParam;
  inputEvent.mods = 0;
  inputEvent.time = 0;

  int16_t kind = WindowKindOf(window);
  if (kind == WK_FOREIGN) {
    inputEvent.type = EV_NULL;
    inputEvent.pos = {4, 4};
    return;
  }
  WindowRecord* record = RecordOfKind(kind);
  if (record) {
    record->window = window;
  } else if (kind == WK_FRAME) {
    frameWindow = window;
  }

  switch (message) {
    case MSG_LBUTTON_DOWN:
    case MSG_LBUTTON_DOUBLE:
      inputEvent.type = EV_MOUSE_DOWN;
      inputEvent.pos = GlobalOfClient(window, lParam);
      inputEvent.mods = KeyboardModifiers();
      break;
    case MSG_LBUTTON_UP:
      inputEvent.type = EV_MOUSE_UP;
      inputEvent.pos = GlobalOfClient(window, lParam);
      inputEvent.mods = KeyboardModifiers();
      break;
    case MSG_MOUSE_MOVE:
      inputEvent.type = EV_NULL;
      inputEvent.pos = GlobalOfClient(window, lParam);
      inputEvent.mods = KeyboardModifiers();
      break;
    case MSG_NC_LBUTTON_DOWN:
      inputEvent.type = EV_MOUSE_DOWN;
      inputEvent.mods = KeyboardModifiers();
      break;
    case MSG_NC_LBUTTON_DOUBLE:
      inputEvent.type = EV_MOUSE_DOWN;
      inputEvent.pos = GlobalOfClient(window, MakeLong(1, 1));
      break;
    case MSG_HSCROLL:
    case MSG_VSCROLL:
      inputEvent.type = EV_MOUSE_DOWN;
      inputEvent.pos = GlobalOfScreen(GetCursorPos());
      break;
    case MSG_COMMAND:
      // The frame's procedure has put the chosen command's time and point into
      // currentMessage already.
      inputEvent.type = EV_MOUSE_DOWN;
      inputEvent.pos = {1, 1};
      menuCommandPending = true;
      pendingCommand = static_cast<int16_t>(wParam);
      break;
    case MSG_CLOSE:
      inputEvent.type = EV_MOUSE_DOWN;
      break;
    case MSG_PAINT:
      inputEvent.type = EV_UPDATE;
      inputEvent.detail = WindowRecordId(record);
      break;
    case MSG_ACTIVATE:
      inputEvent.type = EV_ACTIVATE;
      inputEvent.detail = WindowRecordId(record);
      inputEvent.mods = wParam;
      break;
    case MSG_CHAR:
      CharacterEvent(wParam, lParam);
      break;
    default:
      inputEvent.type = EV_NULL;
      break;
  }
}

void ActivateFrontWindow() {
  WindowRecord* front = TopWindow();
  if (!front || PageWindowSlot(front) < 0 || !front->window) return;
  // The window was at the head of the list already, so bringing it to the front
  // framed nothing; and the focus came to it from the frame, which activates nothing.
  MarkActiveTitle(front->window);
  SetFocus(front->window);
  MakeEvent(front->window, MSG_ACTIVATE, 1, 0);
  if (eventDispatcher) eventDispatcher();
}

bool KeyHeld(uint8_t key) {
  return (GetKeyState(key) & KEY_STATE_DOWN) != 0;
}

bool IsCancel(const InputEvent& event) {
  return event.type == EV_KEY_DOWN && (event.detail & 0xFF) == '.' && (event.mods & MOD_ALT);
}
