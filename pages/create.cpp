// Making pages and opening their windows: New Page, showing a page, and the
// attributes new pages receive.
#include <cstdio>

#include "edit/edit.h"
#include "editor/preferences.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "pages/pages_internal.h"
#include "render/render.h"
#include "render/scrollbars.h"
#include "text/text.h"

namespace {

// Makes page blocks and the windows that show them. CreatePage builds the block with its stubs,
// and MakePageWindow opens a window for it in a given slot. OpenPage and ShowPage bring up pages
// that may already exist, while NewPageCommand runs both steps itself so that it can take back the
// page if the window fails. The attributes for new pages and the printer's page size live in
// g_pages and are reached through the references bound to it.
constexpr int16_t kLinePattern = 7;
constexpr int16_t kPenMode = 9;
constexpr int16_t kShape = 12;

// Without a printer the page is 576 points wide and 756 high.
constexpr Coord kDefaultPageWidth = 576 << 15;
// The shift by 15 stores half the point value as a 16.16 number, so 756 points are held as 378.0.
constexpr Coord kDefaultPageHeight = 756 << 15;

// Gives newPageAttributes its value at start-up and again in ResetPagesState.
PageTemplate StartAttributes() {
  PageTemplate t = {};
  t.at(SEL_KIND) = KIND_PAGE;
  t.at(kLinePattern) = 1;  // solid, thickness 0
  t.at(kPenMode) = 8;      // copy
  t.at(kShape) = 1;
  t.at(SEL_HEIGHT) = kDefaultPageHeight;
  t.at(SEL_WIDTH) = kDefaultPageWidth;
  return t;
}

// The page's window in the slot: placed, titled, scrolled to its saved origin or
// to the border's top-left corner, and in front.
WindowRecord* MakePageWindow(BlockNum page, int16_t slot, Rect frame) {
  // The slot is stored plus one so that 0 can mean no window: slot 0 is kept as 1. It is put back
  // to 0 if the window cannot be made.
  SetBlockField(page, SEL_PAGE_WINDOW, slot + 1);
  DiscardUndo();
  PlacePageWindow(&frame, avoidPalettes != 0);
  char title[128];
  FormatPageTitle(page, title, sizeof title);
  uint8_t counted[256];
  MakeCountedString(title, counted);
  WindowRecord* record = CreateWindowRecord(&PageWindowTable[slot], frame, counted, true,
                                            WINDOW_TYPE_PAGE, slot, true, 1, 1, 0, page);
  if (!record) {
    SetBlockField(page, SEL_PAGE_WINDOW, 0);
    return nullptr;
  }
  // The saved origin is used up by this opening, and 0 stands for none saved.
  int32_t scroll = GetBlockField(page, SEL_PAGE_SCROLL);
  SetBlockField(page, SEL_PAGE_SCROLL, 0);
  Point origin;
  if (scroll != 0) {
    origin = UnpackPoint(scroll);
  } else {
    // Page positions are measured from the page's centre, so its top-left corner lies at minus
    // half the size: a width of 576 gives -288.
    origin.h = static_cast<int16_t>(-(CoordToInt(GetBlockField(page, SEL_WIDTH)) / 2));
    origin.v = static_cast<int16_t>(-(CoordToInt(GetBlockField(page, SEL_HEIGHT)) / 2));
  }
  // SetPortOrigin names no port, so the record's port has to be selected first.
  SelectPort(&record->port);
  SetPortOrigin(origin.h, origin.v);
  PlacePortBounds(record);
  SetPageTextWindows(page, WindowRecordId(record));
  if (windowScrollBars) AddScrollBars(record);
  RaiseWindowRecord(record);
  return record;
}

// Takes the first page window in WindowList that is really open, or gives 0 when there is none.
BlockNum FrontPageWindowPage() {
  for (WindowRecord* r = WindowList; r; r = r->next)
    if (PageWindowSlot(r) >= 0 && r->window) return r->page;
  return 0;
}

// The pages library's global state: what New Page starts from and the printer's
// page it follows.
struct PagesState {
  PageTemplate newPageAttributes = StartAttributes();
  Coord printerPageWidth = kDefaultPageWidth;
  Coord printerPageHeight = kDefaultPageHeight;
  PageStructure structureTable = {};
  int16_t structureMark = -1;
  bool structureInUse = false;
  bool useAttachGrammar = false;
};

PagesState g_pages;

}  // namespace

// The references stay bound to the members of g_pages, so a reset has to assign into that object
// and not replace it.
PageTemplate& newPageAttributes = g_pages.newPageAttributes;
Coord& printerPageWidth = g_pages.printerPageWidth;
Coord& printerPageHeight = g_pages.printerPageHeight;
PageStructure& structureTable = g_pages.structureTable;
int16_t& structureMark = g_pages.structureMark;
bool& structureInUse = g_pages.structureInUse;
bool& useAttachGrammar = g_pages.useAttachGrammar;

// pageDefaults lies outside g_pages and needs its own reset.
void ResetPagesState() {
  g_pages = {};
  ResetPageDefaults(&pageDefaults);
}

// Any failure shows an alert, destroys what was built and returns 0. The page returned has no
// window, and its number is left to the caller.
BlockNum CreatePage(const PageTemplate& pageTemplate) {
  BlockNum list = RootStub(PAGE_LIST);
  BlockNum page = list ? NewBlock(list, POS_LAST) : 0;
  if (page == 0) {
    ShowAlert(107);
    return 0;
  }
  // Each stub is appended, so the loop index is also its position among the page's children.
  for (int16_t i = 0; i < 4; ++i) {
    BlockNum stub = NewBlock(page, POS_LAST);
    if (stub == 0) {
      DestroyBlock(page);
      ShowAlert(108);
      return 0;
    }
    if (i == NODE_STUB || i == CONNECTOR_STUB) {
      for (int16_t h = 0; h < 4; ++h)
        SetBlockField(stub, static_cast<int16_t>(SEL_HISTORY + h), 1);
    }
  }
  SetBlockField(page, SEL_KIND, KIND_PAGE);
  // Copies selectors 7 to 12, which relies on kLinePattern and kShape being the ends of that run.
  for (int16_t selector = kLinePattern; selector <= kShape; ++selector)
    SetBlockField(page, selector, pageTemplate.at(selector));
  SetBlockField(page, SEL_HEIGHT, pageTemplate.at(SEL_HEIGHT));
  SetBlockField(page, SEL_WIDTH, pageTemplate.at(SEL_WIDTH));
  SetBlockFlag(page, FLAG_HAS_DATA, 0);
  SetBlockField(page, SEL_PAGE_NAME, 0);
  SetBlockField(page, SEL_DATA, 0);
  if (GetBlockField(page, SEL_KIND) != KIND_PAGE) {
    DestroyBlock(page);
    ShowAlert(109);
    return 0;
  }
  if (!RecordInHistory(list, page)) {
    DestroyBlock(page);
    ShowAlert(104);
    return 0;
  }
  return page;
}

// The template matters only when page is 0. Flag 0x0001 stops before any window is opened, and
// 0x0100 brings the page window that was in front back to the front afterwards.
BlockNum OpenPage(const PageTemplate& pageTemplate, BlockNum page, int16_t flags) {
  // Read before anything opens, since MakePageWindow raises the new window.
  BlockNum wasInFront = FrontPageWindowPage();
  if (page == 0) {
    page = CreatePage(pageTemplate);
    if (page == 0) return 0;
  } else if (!IsPage(page)) {
    return 0;
  }
  // Duplicate numbers are repaired whenever a page is shown.
  int16_t number = static_cast<int16_t>(GetBlockField(page, SEL_PAGE_NUMBER));
  if (number == 0 || !IsPageNumberFree(page, number))
    SetBlockField(page, SEL_PAGE_NUMBER, NextFreePageNumber());
  if (flags & 0x0001) return page;
  if (PageWindowOf(page)) return page;

  // A slot is reclaimed only when none is free.
  int16_t slot = FindFreeWindowSlot();
  if (slot < 0) slot = ReclaimWindowSlot();
  if (slot < 0) return 0;
  Rect saved;
  StorePageWindowState(page, 2, &saved);
  if (!MakePageWindow(page, slot, saved)) return 0;
  // A page that was never cleaned up (read from a file) gets its geometry now.
  if (GetBlockField(page, SEL_PAGE_CLEANED) == 0) CleanupPage(page);
  if (flags & 0x0100) {
    if (WindowRecord* front = PageWindowOf(wasInFront)) RaiseWindowRecord(front);
  }
  return page;
}

// Returns null for a page outside the page list or when no window can be had. A page with a window
// is only raised.
WindowRecord* ShowPage(BlockNum page) {
  if (!IsListedPage(page)) return nullptr;
  if (WindowRecord* record = PageWindowOf(page)) {
    RaiseWindowRecord(record);
    return record;
  }
  // A window number that names no window of this page means none.
  if (GetBlockField(page, SEL_PAGE_WINDOW) > 0) SetBlockField(page, SEL_PAGE_WINDOW, 0);
  PageTemplate own;
  ReadBlockSlots(page, SLOTS_6_17, own.slots);
  if (!OpenPage(own, page, 0)) return nullptr;
  return PageWindowOf(page);
}

BlockNum NewPageCommand() {
  // The slot is secured before the page is made, so a failure here leaves nothing to take back.
  int16_t slot = FindFreeWindowSlot();
  if (slot < 0) slot = ReclaimWindowSlot();
  if (slot < 0) {
    ShowAlert(168);
    return 0;
  }
  BlockNum page = CreatePage(newPageAttributes);
  if (page == 0) {
    ShowAlert(168);
    return 0;
  }
  char name[64];
  // The message is passed as an argument, so a percent sign in it is plain text; names are cut to
  // 63 bytes.
  std::snprintf(name, sizeof name, "%s", MessageText(32));
  SetPageNameAndNumber(page, name, NextFreePageNumber());
  Rect none = {};
  if (!MakePageWindow(page, slot, none)) {
    DestroyBlock(page);
    ShowAlert(168);
    return 0;
  }
  ClearGroup();
  // The window is already up, so SetCurrentPage finds it and only raises it.
  SetCurrentPage(page, 0);
  // Negative flags set the current object directly, without the selection, text or scrolling
  // steps.
  SetCurrentObject(0, -1);
  return page;
}

// Only the size and two flags are reset; the line and pen attributes stay as they were.
void ResetNewPageAttributes() {
  newPageAttributes.at(SEL_WIDTH) = printerPageWidth;
  newPageAttributes.at(SEL_HEIGHT) = printerPageHeight;
  newPageAttributes.at(SEL_FLAGS) &= ~(FLAG_NO_OUTLINE | FLAG_PALETTE_PAGE);
}

void PrinterPageExtent(Coord* width, Coord* height) {
  *width = printerPageWidth;
  *height = printerPageHeight;
}

// Changes what later pages start from; existing pages keep their size.
void SetPrinterPageSize(Coord width, Coord height) {
  printerPageWidth = width;
  printerPageHeight = height;
  newPageAttributes.at(SEL_WIDTH) = width;
  newPageAttributes.at(SEL_HEIGHT) = height;
}
