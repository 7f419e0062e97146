// The procedure of page windows and the auxiliary windows.
#include "editor/cursors.h"
#include "editor/events.h"
#include "editor/preferences.h"
#include "editor/windows.h"
#include "pages/pages.h"
#include "platform/keyboard.h"
#include "render/scrollbars.h"
#include "shell/dispatch.h"

namespace {

// Kinds from 0 to MAX_PAGE_WINDOWS - 1 are page windows; any other window word, negative ones
// included, marks an auxiliary window.
bool IsPageKind(int16_t kind) {
  return kind >= 0 && kind < MAX_PAGE_WINDOWS;
}

// The character a navigation key types, 0 for a key that is ignored, -1 for a key
// that gets the default handling.
int16_t NavigationCharacter(uint16_t key, bool editing) {
  // The codes are those that HandleKey understands. Left gives 28 outside editing, which scrolls
  // sideways by the scroll rate, but 2 while editing, which goes to the text. Page Up and Page
  // Down give 25 and 26 either way.
  bool control = KeyHeld(KEY_CONTROL);
  bool shiftAndControl = control && KeyHeld(KEY_SHIFT);
  switch (key) {
    case KEY_PAGE_UP:
      return 25;
    case KEY_PAGE_DOWN:
      return 26;
    case KEY_END:
      return editing && control ? 5 : 24;
    case KEY_HOME:
      return editing && control ? 1 : 23;
    case KEY_LEFT:
      return editing ? 2 : 28;
    case KEY_UP:
      return editing ? 16 : 30;
    case KEY_RIGHT:
      return editing ? 6 : 29;
    case KEY_DOWN:
      return editing ? 14 : 31;
    case KEY_COMMA:
      if (!editing) return -1;
      // While editing, only Control and Shift together type the bracket; otherwise the 0 ends the
      // key press without an event.
      return shiftAndControl ? '<' : 0;
    case KEY_PERIOD:
      if (!editing) return -1;
      return shiftAndControl ? '>' : 0;
    default:
      return -1;
  }
}

// Characters after which the text caret is shown again at once.
bool CaretMovingCharacter(int16_t c) {
  switch (c) {
    case 1:
    case 2:
    case 5:
    case 6:
    case 14:
    case 16:
      return true;
    default:
      return c >= 23 && c <= 26;
  }
}

// Turns a navigation key into a character event. It goes straight to the dispatcher, not back
// through PAGEWNDPROC, so the follow-up done there for MSG_CHAR does not happen and is decided
// here. The editing state is taken before the dispatch and used after it.
int32_t KeyDown(WindowHandle window, uint16_t wParam, int32_t lParam) {
  bool editing = textEditing != 0;
  int16_t c = NavigationCharacter(wParam, editing);
  if (c < 0) return DefWindowProc(window, MSG_KEY_DOWN, wParam, lParam);
  if (c == 0) return 0;
  DispatchMessageEvent(window, MSG_CHAR, static_cast<uint16_t>(c), lParam);
  if (editing && CaretMovingCharacter(c)) DispatchFollowUpNull(window);
  return 0;
}

// A page window moved or changed size: its record follows.
void PageWindowMoved(WindowHandle window) {
  WindowRecord* record = RecordOfWindow(window);
  if (!record) return;
  WinRect outer = GetWindowRectOnScreen(window);
  DevPoint topLeft = {outer.left, outer.top};
  DevPoint bottomRight = {outer.right, outer.bottom};
  ScreenToFrame(&topLeft);
  ScreenToFrame(&bottomRight);
  RectSet(&record->frameRect, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  WinRect client = GetClientRect(window);
  Rect& area = record->port.portArea;
  // The area keeps its left and top and takes only its size from the client rectangle, whose
  // origin is 0,0: with left at 10 and a client width of 300, right becomes 310.
  RectSet(&area, area.left, area.top, static_cast<int16_t>(area.left + client.right),
          static_cast<int16_t>(area.top + client.bottom));
  PlacePortBounds(record);
  if (windowScrollBars) ScrollBarsAfterResize(record);
}

void CloseCommand(WindowHandle window) {
  // Set before the dispatch so that whatever handles the close event finds it already true.
  closeFlag = true;
  DispatchMessageEvent(window, MSG_CLOSE, 0, 0);
}

// The Show Page, page structure and spare windows: the user neither moves nor
// sizes them, and what they show is drawn by the commands that show them. Gives
// false for messages that they handle as page windows do.
bool AuxiliaryMessage(WindowHandle window, int16_t kind, uint16_t message, uint16_t wParam,
                      int32_t lParam, int32_t* result) {
  *result = 0;
  // True means the message is finished and *result is the procedure's answer; false lets it go on
  // to the switch for page windows, as a spare window's paint does.
  switch (message) {
    case MSG_PAINT:
      if (kind == WK_SPARE) return false;
      if (kind == WK_STRUCTURE) PaintPageStructure();
      // Marks the whole window as painted; without it the system would keep sending paint
      // messages, since this path has no BeginPaint.
      ValidateRect(window, nullptr);
      return true;
    case MSG_NC_LBUTTON_DOWN:
      return true;
    case MSG_LBUTTON_DOWN:
      BringWindowToTop(window);
      return true;
    case MSG_ERASE_BACKGROUND:
      return true;
    case MSG_NC_LBUTTON_DOUBLE:
      if (wParam != HIT_SYSMENU) return false;
      DispatchMessageEvent(window, message, wParam, lParam);
      pageClicksBlocked = false;
      *result = 1;
      return true;
    case MSG_SYS_COMMAND:
      // The system uses the low four bits of a system command itself, so they are masked off
      // before comparing.
      if ((wParam & 0xFFF0) != SYSCMD_CLOSE) return false;
      if (kind == WK_PAGE_VIEW) pageClicksBlocked = false;
      CloseCommand(window);
      *result = 1;
      return true;
    default:
      return false;
  }
}

}  // namespace

int32_t PAGEWNDPROC(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam) {
  // Comes before the window word is read, so messages sent during creation are not sorted by kind.
  if (creatingWindow) return DefWindowProc(window, message, wParam, lParam);
  int16_t kind = GetWindowWord(window, 0);
  if (!IsPageKind(kind)) {
    int32_t result = 0;
    if (AuxiliaryMessage(window, kind, message, wParam, lParam, &result)) return result;
  }

  switch (message) {
    case MSG_SET_FOCUS: {
      WindowHandle losing = wParam;
      // The activation pair is sent only when the focus comes from another window inside the
      // frame, the loser first, so that the deactivation is handled before the new window becomes
      // active.
      if (losing && frameWindow && IsChildOf(frameWindow, losing)) {
        DispatchMessageEvent(losing, MSG_ACTIVATE, 0, 0);
        DispatchMessageEvent(window, MSG_ACTIVATE, 1, 0);
      }
      break;
    }
    case MSG_PAINT:
      if (drawingSuppressed) {
        // Drops the pending paint: the area counts as painted though nothing was drawn, so the
        // window stays as it is until something invalidates it again.
        ValidateRect(window, nullptr);
        break;
      }
      DispatchMessageEvent(window, message, wParam, lParam);
      DispatchFollowUpNull(window);
      return 0;
    case MSG_NC_ACTIVATE:
      return 0;
    case MSG_NC_LBUTTON_DOWN:
      if (pageClicksBlocked) return 0;
      if (wParam == HIT_CAPTION || wParam == HIT_SIZEBOX) {
        // Both events are handled before the default handling starts, so the window is already
        // active when the user begins to move or size it.
        titleBarFlag = true;
        DispatchMessageEvent(window, message, wParam, lParam);
        DispatchMessageEvent(window, MSG_ACTIVATE, 1, 0);
      }
      break;  // the default handling moves or sizes the window
    case MSG_NC_LBUTTON_DOUBLE:
      if (wParam != HIT_SYSMENU) break;
      DispatchMessageEvent(window, message, wParam, lParam);
      return 1;
    case MSG_KEY_DOWN:
      return KeyDown(window, wParam, lParam);
    case MSG_CHAR:
      DispatchMessageEvent(window, message, wParam, lParam);
      if (!textEditing) DispatchFollowUpNull(window);
      return 0;
    case MSG_SYS_CHAR:
      // Menu mnemonics belong to the frame.
      PostMessage(frameWindow, message, wParam, lParam);
      return 0;
    case MSG_SYS_COMMAND:
      if ((wParam & 0xFFF0) != SYSCMD_CLOSE) break;
      CloseCommand(window);
      return 1;  // the dispatcher decides what closing means
    case MSG_HSCROLL:
    case MSG_VSCROLL:
      DispatchMessageEvent(window, message, wParam, lParam);
      DispatchFollowUpNull(window);
      return 0;
    case MSG_MOUSE_MOVE:
      // While another window is active, the pointer only gets the arrow and no event is made.
      if (GetActiveWindow() == frameWindow) {
        DispatchMessageEvent(window, message, wParam, lParam);
        return 0;
      }
      SetCursorShape(CURSOR_ARROW);
      break;
    case MSG_LBUTTON_DOWN:
    case MSG_LBUTTON_DOUBLE:
      if (pageClicksBlocked) return 0;
      doubleClick = message == MSG_LBUTTON_DOUBLE;  // the flag tells of the last press
      buttonDown = true;
      // Made and dispatched in two steps, unlike the other messages, so that the capture can be
      // taken in between. The capture keeps mouse messages coming to this window when the pointer
      // leaves it during a drag.
      MakeEvent(window, message, wParam, lParam);
      // Tools that follow the mouse poll while the press is dispatched.
      SetCapture(window);
      DispatchEvent();
      ReleaseCapture();
      return 0;
    case MSG_LBUTTON_UP:
      buttonDown = false;
      DispatchMessageEvent(window, message, wParam, lParam);
      ReleaseCapture();
      // A move at the point of release follows, with the button already marked as up, so the
      // dispatcher sees the pointer there without waiting for the mouse to move.
      DispatchMessageEvent(window, MSG_MOUSE_MOVE, wParam, lParam);
      return 0;
    case MSG_MOVE:
    case MSG_SIZE:
      // Auxiliary windows reach this case too, because AuxiliaryMessage passes moves and sizes on;
      // their records are left alone.
      if (IsPageKind(kind)) PageWindowMoved(window);
      break;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}
