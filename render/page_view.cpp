// The Show Page and Print Preview window: the whole page, or what will be printed,
// mapped onto the window.
#include <algorithm>

#include "editor/state.h"
#include "editor/windows.h"
#include "pages/pages.h"
#include "platform/narrow.h"
#include "platform/scoped_change.h"
#include "platform/window.h"
#include "print/print.h"
#include "render/render.h"
#include "resources/resources.h"

namespace {

constexpr int16_t kShowPageTitle = 30;
constexpr int16_t kPrintPreviewTitle = 31;

Rect CentredOnOrigin(int32_t width, int32_t height) {
  return {Clamp16(-(height / 2)), Clamp16(-(width / 2)), Clamp16(height / 2), Clamp16(width / 2)};
}

// The page to show: the current one, else (while this window is in front, which
// leaves no page current) the page of the front page window.
BlockNum ViewedPage() {
  if (currentPage) return currentPage;
  for (WindowRecord* r = WindowList; r; r = r->next)
    if (PageWindowSlot(r) >= 0 && r->window && r->page) return r->page;
  return 0;
}

int32_t PageScale(BlockNum page) {
  return page ? GetBlockField(page, SEL_SCALE_X) : 256;
}

// The page area the window shows, in page coordinates.
Rect ViewArea(int16_t showPage, BlockNum page) {
  Coord width, height;
  PrinterPageSize(&width, &height);
  if (showPage) {
    const int64_t scale = PageScale(page);
    auto scaled = [scale](Coord c) {
      return CoordToInt(
          static_cast<Coord>(std::clamp<int64_t>(c / 256 * scale, INT32_MIN, INT32_MAX)));
    };
    return CentredOnOrigin(scaled(width), scaled(height));
  }
  if (pageDefaults.outputForm == FORM_SCALE_TO_FIT) {
    Rect bounds = {0, 0, 0, 0};
    TreeBounds(page, &bounds);
    // A page with nothing on it has nothing to fit: it shows its page instead.
    if (!RectIsEmpty(bounds)) return bounds;
  }
  return CentredOnOrigin(CoordToInt(width), CoordToInt(height));
}

// Maps `area` onto the whole client area of the window behind `dc`.
void MapOntoClient(DcHandle dc, const Rect& area, WindowHandle window) {
  const WinRect client = GetClientRect(window);
  SetMapMode(dc, MAP_ANISOTROPIC);
  SetWindowOrg(dc, area.left, area.top);
  SetWindowExt(dc, std::max<int16_t>(1, Clamp16(int32_t{area.right} - area.left)),
               std::max<int16_t>(1, Clamp16(int32_t{area.bottom} - area.top)));
  SetViewportOrg(dc, 0, 0);
  SetViewportExt(dc, std::max<int16_t>(1, client.right), std::max<int16_t>(1, client.bottom));
}

// Back to one unit a pixel, with the port's own origin.
void ResetMapping(DcHandle dc, const DrawPort& port) {
  SetMapMode(dc, MAP_TEXT);
  SetWindowOrg(dc, port.portArea.left, port.portArea.top);
  SetViewportOrg(dc, 0, 0);
}

void OpenPageView(int16_t showPage) {
  if (!pageViewRecord.window) return;
  // Brought to the front before clicks are blocked: while blocked, raising the
  // window in front changes nothing.
  RaiseWindowRecord(&pageViewRecord);
  pageClicksBlocked = true;
  ShowPageView(showPage);
}

}  // namespace

void ShowPageView(int16_t showPage) {
  WindowRecord& view = pageViewRecord;
  if (!view.window || !view.port.dc) return;
  DrawPort* previousPort = CurrentPort();
  WindowRecord* previousWindow = CurrentWindow;
  pageViewDrawing = true;
  SelectPort(&view.port);

  const BlockNum page = ViewedPage();
  const Rect area = ViewArea(showPage, page);
  if (!showPage) {
    previewUnscaledFont =
        !useScreenFonts && (pageDefaults.outputForm == FORM_SCALE_TO_FIT || PageScale(page) != 256);
  }

  SetWindowTitle(view.window, ResourceString(showPage ? kShowPageTitle : kPrintPreviewTitle));
  const DcHandle dc = view.port.dc;
  MapOntoClient(dc, area, view.window);
  FillRectWith(dc, area.left, area.top, area.right, area.bottom, GetStockObject(STOCK_WHITE_BRUSH));

  {
    const ScopedChange viewArea(updateRect, area);
    DrawPage(page);
  }

  ResetMapping(dc, view.port);
  pageViewDrawing = false;
  previewUnscaledFont = false;
  CurrentWindow = previousWindow;
  SelectPort(previousPort);
}

void ShowPageCommand() {
  OpenPageView(1);
}

void PrintPreviewCommand() {
  OpenPageView(0);
}
