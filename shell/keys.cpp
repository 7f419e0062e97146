// Keys and idle events: typed characters go to the text being edited or scroll the
// current window; a null event sets the cursor shape; a cancel ends the tool.
#include "editor/cursors.h"
#include "editor/preferences.h"
#include "editor/windows.h"
#include "objects/objects.h"
#include "render/render.h"
#include "resources/commands.h"
#include "shell/dispatch.h"
#include "text/text.h"

namespace {

constexpr uint8_t kBackspace = 8;

// Seven eighths of a size, in 16-bit arithmetic.
int16_t SevenEighths(int16_t size) {
  return static_cast<int16_t>(static_cast<int16_t>(size * 7) >> 3);
}

// Home, End, Page Up and Page Down move by most of the window; the arrows by the
// scroll rate. A positive amount shows more of the left or top of the page.
bool ScrollByKey(uint8_t c) {
  WindowRecord* w = CurrentWindow;
  if (!w) return false;
  const Rect& area = w->port.portArea;
  int16_t width = static_cast<int16_t>(area.right - area.left);
  int16_t height = static_cast<int16_t>(area.bottom - area.top);
  int16_t dh = 0;
  int16_t dv = 0;
  switch (c) {
    case 23:
      dh = SevenEighths(width);
      break;
    case 24:
      dh = static_cast<int16_t>(-SevenEighths(width));
      break;
    case 25:
      dv = SevenEighths(height);
      break;
    case 26:
      dv = static_cast<int16_t>(-SevenEighths(height));
      break;
    case 28:
      dh = scrollRate;
      break;
    case 29:
      dh = static_cast<int16_t>(-scrollRate);
      break;
    case 30:
      dv = scrollRate;
      break;
    case 31:
      dv = static_cast<int16_t>(-scrollRate);
      break;
    default:
      return false;
  }
  ScrollPageWindow(w, dh, dv);
  scrolledFlag = true;
  return true;
}

bool IsPageKey(uint8_t c) {
  return c >= 23 && c <= 26;
}

Point LocalPoint() {
  Point p = inputEvent.pos;
  GlobalToPort(&p);
  return p;
}

int16_t ToolShape(int16_t tool, Point local) {
  switch (tool / 100) {
    case 4:
      if (textEditing && tool == TOOL_LABEL && PointInEditedText(local)) return CURSOR_TEXT_BEAM;
      return RememberedMode;
    case 5:
    case 7:
      return RememberedMode;
    default:
      return -1;  // the cursor stays as it is
  }
}

}  // namespace

void HandleKey() {
  uint8_t c = static_cast<uint8_t>(inputEvent.detail & 0xFF);
  if (inputEvent.mods & MOD_ALT) {
    ShowSelection(currentObject, 0);
    if (c == '.') CancelMode();
    return;
  }
  if (TopWindow() != CurrentWindow) return;
  if (!textEditing) {
    if (c == kBackspace) {
      if (inputEvent.type == EV_KEY_DOWN) {
        ShowSelection(currentObject, 0);
        DoCommand(CMD_CLEAR, 3);
      }
      return;
    }
    ScrollByKey(c);
    return;
  }
  if (IsPageKey(c) && !(inputEvent.mods & MOD_CONTROL)) {
    ScrollByKey(c);
    return;
  }
  TextKeyTyped(c);
}

void IdleEvent() {
  int16_t tool = GetMode();
  // In group mode the marker is the group's marks, current object or not.
  if (currentPage && (currentObject || groupMode) && !tool) ShowSelection(currentObject, 1);

  WindowRecord* w = nullptr;
  int16_t part = FindWindowPart(&w);
  if (!currentPage || !w || w != CurrentWindow || part != PART_CONTENT) {
    if (part != 2) SetCursorShape(CURSOR_ARROW);
    return;
  }
  SelectPort(&w->port);
  Point local = LocalPoint();
  if (!RectContainsPoint(local, w->port.portArea)) {
    SetCursorShape(CURSOR_ARROW);
    return;
  }
  if (tool) {
    int16_t shape = ToolShape(tool, local);
    if (shape >= 0) SetCursorShape(shape);
  } else if (textEditing) {
    SetCursorShape(PointInEditedText(local) ? CURSOR_TEXT_BEAM : CURSOR_TEXT);
  } else if (groupMode) {
    SetCursorShape(textMode ? CURSOR_GROUP_TEXT : CURSOR_GROUP);
  } else {
    SetCursorShape(CURSOR_CROSS_HAIR);
  }
}

void CancelMode() {
  if (mode == TOOL_LABEL) {
    EndTextEditing();
    textMode = false;
    ResetLabelToolState();  // text display is off now, whatever it was before the tool
  }
  ClearMode();
  DiscardPickedObject();
}
