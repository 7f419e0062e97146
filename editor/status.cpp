// The status bar: the normal status (kind of the current object, text display,
// page scale) and the prompts that replace it until it is drawn again.
#include "editor/status.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "editor/state.h"
#include "editor/windows.h"
#include "graphics/port.h"
#include "objects/nodes.h"  // the node slots the kind text reads (constants only)
#include "platform/scoped_change.h"
#include "platform/window.h"

namespace {

// Clears the status bar (its port current) to white, in the system font.
void ClearStatusBar() {
  SelectReplacing(GetStockObject(STOCK_SYSTEM_FONT));
  const Rect& area = statusRecord.port.portArea;
  FillRectWith(statusRecord.port.dc, area.left, area.top, area.right, area.bottom,
               GetStockObject(STOCK_WHITE_BRUSH));
}

void DrawStatusPiece(const char* text) {
  uint8_t counted[256];
  MakeCountedString(text, counted);
  DrawCountedString(reinterpret_cast<const char*>(counted));
}

// The kind text of the normal status.
int16_t KindMessage() {
  if (groupMode) return 21;
  switch (GetBlockField(currentObject, SEL_KIND)) {
    case KIND_PAGE:
      return 18;
    case KIND_CONNECTOR:
      return 16;
    case KIND_REGION:
      return 17;
    case KIND_NODE: {
      if (GetBlockField(currentObject, SEL_PORT_OF) != 0) return 29;
      BlockNum subpage = GetBlockField(currentObject, SEL_SUBPAGE);
      if (subpage != 0 && GetBlockField(subpage, SEL_KIND) == KIND_PAGE)
        return GetBlockField(currentObject, SEL_ATTACHMENT) != 0 ? 28 : 27;
      return 15;
    }
    default:
      return 19;
  }
}

// Formats with 32-bit arguments: each conversion takes the next argument as a
// 32-bit value whatever its length modifier says, so "%ld" and "%d" read the same.
// Conversions other than integers and characters show nothing. The result is cut
// to fit `size` bytes.
void FormatArguments(const char* format, const int32_t* args, int count, char* out, size_t size) {
  size_t n = 0;
  int next = 0;
  const char* p = format;
  while (*p && n + 1 < size) {
    if (*p != '%') {
      out[n++] = *p++;
      continue;
    }
    ++p;
    if (*p == '%') {
      out[n++] = '%';
      ++p;
      continue;
    }
    char directive[24];
    size_t k = 0;
    directive[k++] = '%';
    auto keep = [&](char c) {
      if (k < sizeof directive - 2) directive[k++] = c;
    };
    while (*p && strchr("-+ #0", *p))
      keep(*p++);
    while (isdigit(static_cast<unsigned char>(*p)))
      keep(*p++);
    if (*p == '.') {
      keep(*p++);
      while (isdigit(static_cast<unsigned char>(*p)))
        keep(*p++);
    }
    while (*p && strchr("hlLqjzt*", *p))
      ++p;
    char conversion = *p;
    if (!conversion) break;
    ++p;
    int32_t value = next < count ? args[next] : 0;
    ++next;
    if (!strchr("diouxXc", conversion)) continue;
    directive[k++] = conversion;
    directive[k] = 0;
    int written = strchr("ouxX", conversion)
                      ? snprintf(out + n, size - n, directive, static_cast<unsigned>(value))
                      : snprintf(out + n, size - n, directive, static_cast<int>(value));
    if (written > 0) n += static_cast<size_t>(written) < size - n ? written : size - n - 1;
  }
  out[n] = 0;
}

}  // namespace

void UpdateStatus(bool force) {
  if (!EnsureStatusWindow()) return;
  const ScopedSetting port(CurrentPort(), SelectPort);
  SelectPort(&statusRecord.port);

  char kind[sizeof statusShown.kindText];
  snprintf(kind, sizeof kind, "%s", MessageText(KindMessage()));
  int32_t scale = currentPage ? GetBlockField(currentPage, SEL_SCALE_X) : -1;
  int16_t count = groupMemberCounter ? groupMemberCounter() : 0;
  int16_t group = groupMode ? 1 : 0;
  int16_t text = textMode ? 1 : 0;

  bool changed = group != statusShown.groupMode || scale != statusShown.pageScale ||
                 count != statusShown.groupCount || text != statusShown.textMode ||
                 strcmp(kind, statusShown.kindText) != 0;
  if (force || changed) {
    ClearStatusBar();
    // Shown only when hidden, so that drawing the bar often does not count the pen
    // level up.
    if (CurrentPort()->penVisible < 0) PenOn();
    PenMoveTo(210, 1);
    DrawStatusPiece(MessageText(textMode ? 22 : 23));
    PenMoveTo(2, 1);
    DrawStatusPiece(MessageText(20));
    DrawStatusPiece(kind);
    if (groupMode) {
      char of[MESSAGE_BUFFER_SIZE];
      snprintf(of, sizeof of, " %s %d ", MessageText(24), count);
      DrawStatusPiece(of);
      DrawStatusPiece(MessageText(221));
    }
    if (currentPage) {
      PenMoveTo(420, 1);
      DrawStatusPiece(MessageText(26));
      char percent[16];
      snprintf(percent, sizeof percent, "%ld%%", static_cast<long>((scale * 100) >> 8));
      DrawStatusPiece(percent);
    }
    ++statusDrawCount;
    statusShown.groupMode = group;
    statusShown.pageScale = scale;
    statusShown.groupCount = count;
    statusShown.textMode = text;
    snprintf(statusShown.kindText, sizeof statusShown.kindText, "%s", kind);
  }
}

void ShowStatusMessage(int16_t number) {
  ShowStatusText(MessageText(number));
}

void ShowStatusFormat(int16_t number, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                      int32_t a6) {
  char format[MESSAGE_BUFFER_SIZE];
  snprintf(format, sizeof format, "%s", MessageText(number));
  const int32_t args[] = {a1, a2, a3, a4, a5, a6};
  char text[MESSAGE_BUFFER_SIZE];
  FormatArguments(format, args, 6, text, sizeof text);
  ShowStatusText(text);
}

void RestoreStatus() {
  UpdateStatus(true);
}

void ShowStatusText(const char* message) {
  if (!EnsureStatusWindow()) return;
  // A copy: the text may stand in the shared message buffer, which drawing the
  // normal status reloads.
  char text[256];
  snprintf(text, sizeof text, "%s", message ? message : "");
  // A paint still owed to the bar (it was just made, say) comes first, so it does not
  // wipe the prompt.
  UpdateWindow(statusRecord.window);
  const ScopedSetting previous(CurrentPort(), SelectPort);
  DrawPort* port = &statusRecord.port;
  SelectPort(port);
  ClearStatusBar();
  int16_t width = static_cast<int16_t>(port->portArea.right - 10 - 2);
  StatusBreak lines = BreakStatusText(text, width, MeasureChar);
  Rect inside = port->portArea;
  RectInset(&inside, 1, 1);
  EraseRectShape(inside);
  PenOn();
  PenMoveTo(2, 1);
  DrawTextAtPen(text, 0, lines.firstEnd);
  if (lines.secondStart >= 0) {
    int16_t length = static_cast<int16_t>(strlen(text));
    PenMoveTo(2, 13);
    DrawTextAtPen(text, lines.secondStart, static_cast<int16_t>(length - lines.secondStart));
  }
  PenOff();
}

StatusBreak BreakStatusText(const char* text, int16_t width, int16_t (*measure)(char c)) {
  int16_t length = static_cast<int16_t>(strnlen(text, 255));
  int32_t x = 0;
  int16_t lastBlank = -1;
  for (int16_t i = 0; i < length; ++i) {
    char c = text[i];
    if (c == '\r') return {i, static_cast<int16_t>(i + 1)};
    x += measure(c);
    bool fits = x <= width;
    if (c == ' ' && fits) lastBlank = i;
    if (!fits) {
      if (lastBlank >= 0) return {lastBlank, lastBlank};
      return {static_cast<int16_t>(i + 1), static_cast<int16_t>(i + 1)};
    }
  }
  return {length, -1};
}
