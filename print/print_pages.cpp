// Printing the diagram: the pages in range, each as one sheet or as tiles, scaled
// to fit or not, with the template page drawn over every sheet.
#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/events.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "graphics/port.h"
#include "pages/pages.h"
#include "print/print.h"
#include "print/printer_internal.h"
#include "render/render.h"
#include "store/store.h"
#include "text/text.h"

bool (*drawStructurePageHook)() = nullptr;

namespace {

// An object's own text, without making a record for an object that has none.
const uint8_t* ObjectText(BlockNum object, int16_t* length) {
  const Handle record = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  *length = record ? TextLength(record) : 0;
  return record && *length > 0 ? TextBytes(record) : nullptr;
}

void ReplaceObjectText(BlockNum object, const uint8_t* bytes, int16_t length) {
  const Handle record = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  if (!record) return;
  SetTextSelection(0, TextLength(record), record);
  TextInsert(bytes, length, record);
}

}  // namespace

TemplateTextHooks templateTextHooks = {ObjectText, ReplaceObjectText};

namespace {

constexpr int16_t kTemplatePageNumber = 10000;
constexpr int16_t kTileOverlap = 12;
constexpr int16_t kHighResBase = 25;

int16_t PageNumber(BlockNum page) {
  return static_cast<int16_t>(GetBlockField(page, SEL_PAGE_NUMBER));
}

Fixed Ratio(int32_t a, int32_t b) {
  return static_cast<Fixed>(int64_t{a} * FIXED_ONE / b);
}

bool HasWindow(BlockNum page) {
  for (const WindowRecord& r : PageWindowTable)
    if (r.window && r.page == page) return true;
  return false;
}

std::vector<BlockNum> DiagramPages() {
  std::vector<BlockNum> pages;
  for (BlockNum p = FirstChild(RootStub(PAGE_LIST)); p; p = NextSibling(p))
    pages.push_back(p);
  return pages;
}

// The saved window fields of a page without a window, cleared while it prints.
struct SavedWindowFields {
  int32_t topLeft, bottomRight, scroll;
};
SavedWindowFields ClearWindowFields(BlockNum page) {
  SavedWindowFields saved = {GetBlockField(page, SEL_PAGE_FRAME_TOPLEFT),
                             GetBlockField(page, SEL_PAGE_FRAME_BOTRIGHT),
                             GetBlockField(page, SEL_PAGE_SCROLL)};
  SetBlockField(page, SEL_PAGE_FRAME_TOPLEFT, 0);
  SetBlockField(page, SEL_PAGE_FRAME_BOTRIGHT, 0);
  SetBlockField(page, SEL_PAGE_SCROLL, 0);
  return saved;
}
void RestoreWindowFields(BlockNum page, const SavedWindowFields& saved) {
  SetBlockField(page, SEL_PAGE_FRAME_TOPLEFT, saved.topLeft);
  SetBlockField(page, SEL_PAGE_FRAME_BOTRIGHT, saved.bottomRight);
  SetBlockField(page, SEL_PAGE_SCROLL, saved.scroll);
}

void SetNoOutline(BlockNum page, bool on) {
  int32_t flags = GetBlockField(page, SEL_FLAGS);
  SetBlockField(page, SEL_FLAGS, on ? flags | FLAG_NO_OUTLINE : flags & ~FLAG_NO_OUTLINE);
}

// --- The template page's fields ---------------------------------------------------------

struct FieldText {
  BlockNum object;
  std::vector<uint8_t> before;
};
struct FieldSearch {
  const TemplateValues* values;
  bool done[TEMPLATE_FIELD_COUNT];
  std::vector<FieldText> changed;
};

// Puts each field's value into the first text holding it, remembering what was there.
void ReplaceFieldText(BlockNum object, void* context) {
  auto* search = static_cast<FieldSearch*>(context);
  int16_t length = 0;
  const uint8_t* bytes = templateTextHooks.bytes(object, &length);
  const int16_t field = FindTemplateField(bytes, length);
  if (field < 0 || search->done[field]) return;
  search->done[field] = true;
  search->changed.push_back({object, std::vector<uint8_t>(bytes, bytes + length)});
  const char* value = search->values->values[field];
  templateTextHooks.replace(object, reinterpret_cast<const uint8_t*>(value),
                            static_cast<int16_t>(strlen(value)));
}

void DrawTemplateOver(BlockNum templ, BlockNum page, const TemplateValues& dateTime) {
  FieldSearch search = {nullptr, {}, {}};
  TemplateValues values = dateTime;
  if (templateTextHooks.bytes && templateTextHooks.replace) {
    MakePageFieldValues(PageNumber(page), page, &values);
    search.values = &values;
    // Every object of the template, depth first in the order they are drawn.
    std::vector<BlockNum> pending = {FirstChild(templ)};
    while (!pending.empty()) {
      const BlockNum b = pending.back();
      pending.pop_back();
      if (!b) continue;
      ReplaceFieldText(b, &search);
      pending.push_back(NextSibling(b));
      pending.push_back(FirstChild(b));
    }
  }
  DrawPage(templ);
  for (FieldText& f : search.changed)
    templateTextHooks.replace(f.object, f.before.data(), static_cast<int16_t>(f.before.size()));
}

// --- One page -------------------------------------------------------------------------------

struct JobContext {
  BlockNum templ = 0;
  TemplateValues dateTime;
  bool deviceHighRes = false;  // the record's device is of the high-resolution type
  int16_t scale = 1;           // pages drawn this many times larger (high resolution)
};

// A page drawn scaled up for a job, and what puts it back: the objects are scaled
// back by the exact inverse (the scale is a power of two), the page's own size and
// scale fields are restored as they were.
struct ScaledPage {
  int16_t scale;
  int32_t width, height, scaleX, scaleY;
};
ScaledPage ScalePageUp(BlockNum page, int16_t scale) {
  ScaledPage s = {scale, GetBlockField(page, SEL_WIDTH), GetBlockField(page, SEL_HEIGHT),
                  GetBlockField(page, SEL_SCALE_X), GetBlockField(page, SEL_SCALE_Y)};
  if (scale <= 1) return s;
  ScaleObjectTree(page, Ratio(scale, 1));
  SetBlockField(page, SEL_WIDTH, s.width * scale);
  SetBlockField(page, SEL_HEIGHT, s.height * scale);
  SetBlockField(page, SEL_SCALE_X, s.scaleX * scale);
  SetBlockField(page, SEL_SCALE_Y, s.scaleY * scale);
  return s;
}
void RestoreScaledPage(BlockNum page, const ScaledPage& s) {
  if (s.scale <= 1) return;
  ScaleObjectTree(page, Ratio(1, s.scale));
  SetBlockField(page, SEL_WIDTH, s.width);
  SetBlockField(page, SEL_HEIGHT, s.height);
  SetBlockField(page, SEL_SCALE_X, s.scaleX);
  SetBlockField(page, SEL_SCALE_Y, s.scaleY);
}

// Enlarges the area symmetrically along its shorter direction to the page's shape.
Rect FitToPageShape(Rect area, int32_t pageWidth, int32_t pageHeight) {
  int64_t w = int64_t{area.right} - area.left, h = int64_t{area.bottom} - area.top;
  if (w <= 0 || h <= 0) return area;
  if (w * pageHeight < h * pageWidth) {  // too tall: widen
    int64_t extra = (h * pageWidth / pageHeight - w) / 2;
    area.left = static_cast<int16_t>(std::max<int64_t>(INT16_MIN, area.left - extra));
    area.right = static_cast<int16_t>(std::min<int64_t>(INT16_MAX, area.right + extra));
  } else if (w * pageHeight > h * pageWidth) {
    int64_t extra = (w * pageHeight / pageWidth - h) / 2;
    area.top = static_cast<int16_t>(std::max<int64_t>(INT16_MIN, area.top - extra));
    area.bottom = static_cast<int16_t>(std::min<int64_t>(INT16_MAX, area.bottom + extra));
  }
  return area;
}

// Prints one diagram page; false when the run must stop.
bool PrintOnePage(BlockNum page, int16_t index, int16_t count, const JobContext& job) {
  const int16_t form =
      pageDefaults.outputForm == 0 ? int16_t{FORM_NORMAL} : pageDefaults.outputForm;
  const bool windowed = HasWindow(page);
  SavedWindowFields saved = {};
  if (!windowed) saved = ClearWindowFields(page);
  // Every object of a high-resolution device's page is drawn through the drawing
  // offset, which also lets scaled texts grow past the screen's largest size.
  const DrawOffset savedOffset = drawOffset;
  if (job.deviceHighRes) drawOffset = {true, 0, 0};
  const ScaledPage scaled = ScalePageUp(page, job.scale);
  CleanupPage(page);
  const bool hadNoOutline = (GetBlockField(page, SEL_FLAGS) & FLAG_NO_OUTLINE) != 0;
  if (omitPageBorders) SetNoOutline(page, true);

  // The sheet in page units: the printable Rect, times the scale of a scaled page.
  const Rect printable = PrintableRect();
  const int16_t width = static_cast<int16_t>(job.scale * (printable.right - printable.left));
  const int16_t height = static_cast<int16_t>(job.scale * (printable.bottom - printable.top));
  Rect area = {static_cast<int16_t>(-height / 2), static_cast<int16_t>(-width / 2),
               static_cast<int16_t>(height - height / 2), static_cast<int16_t>(width - width / 2)};
  if (form != FORM_NORMAL) {
    Rect bounds = {0, 0, 0, 0};
    TreeBounds(page, &bounds);
    if (!RectIsEmpty(bounds)) RectUnion(area, bounds, &area);
  }
  const Rect pageRect = {static_cast<int16_t>(-height / 2), static_cast<int16_t>(-width / 2),
                         static_cast<int16_t>(height - height / 2),
                         static_cast<int16_t>(width - width / 2)};
  const bool fit = form == FORM_SCALE_TO_FIT;
  if (fit && memcmp(&area, &pageRect, sizeof area) != 0) area = FitToPageShape(area, width, height);

  bool go = true;
  for (const Rect& tile : PrintTiles(area, width, height, form)) {
    if (!BeginPrintPage(PageNumber(page), index, count, false, fit ? &area : nullptr)) {
      ReportPrintError(117, printError);
      go = false;
      break;
    }
    SetPortOrigin(tile.left, tile.top);
    if (fit)
      updateRect = area;
    else
      updateRect = printPort.portArea;
    DrawPage(page);
    if (job.templ) DrawTemplateOver(job.templ, page, job.dateTime);
    EndPrintPage();
    if (printError != PRINT_ERROR_NONE) {
      go = false;
      break;
    }
  }

  RestoreScaledPage(page, scaled);
  drawOffset = savedOffset;
  SetNoOutline(page, hadNoOutline);
  if (!windowed) RestoreWindowFields(page, saved);
  return go;
}

bool DeviceIsHighRes() {
  return ((PrintSettingsWord(PRINT_DEVICE_WORD) >> 8) & 0xFF) == PRINT_DEVICE_HIGH_RES;
}

bool InRange(int16_t n, int16_t first, int16_t last, const std::vector<int16_t>* list) {
  if (list) return std::find(list->begin(), list->end(), n) != list->end();
  return first <= n && n <= last;
}

void PrintPages(const std::vector<BlockNum>& pages, int16_t first, int16_t last,
                const std::vector<int16_t>* list, const JobContext& job) {
  std::vector<BlockNum> chosen;
  for (BlockNum p : pages)
    if (InRange(PageNumber(p), first, last, list) &&
        (GetBlockField(p, SEL_FLAGS) & FLAG_PALETTE_PAGE) == 0)
      chosen.push_back(p);
  const int16_t count = static_cast<int16_t>(chosen.size());
  for (int16_t i = 0; i < count; ++i)
    if (!PrintOnePage(chosen[static_cast<size_t>(i)], static_cast<int16_t>(i + 1), count, job))
      return;
}

// Device type 3 with an output percentage of 50 or more prints at four times the
// detail; false (message 116) when the printer does not keep the setting.
bool CheckHighResolution(JobContext* job) {
  job->deviceHighRes = DeviceIsHighRes();
  const int16_t percent = PrintSettingsWord(PRINT_OUTPUT_PERCENT);
  if (!job->deviceHighRes || percent < 50) return true;
  SetPrintSettingsWord(PRINT_OUTPUT_PERCENT, kHighResBase);
  if (PrintSettingsWord(PRINT_DPI_X) != PrinterResolution()) ReadPrinterDefaults();
  if (PrintSettingsWord(PRINT_OUTPUT_PERCENT) != kHighResBase) {
    ShowAlert(116);
    return false;
  }
  // Re-read defaults describe an ordinary device: nothing to scale.
  job->deviceHighRes = DeviceIsHighRes();
  if (!job->deviceHighRes) return true;
  // Pages are drawn p / 25 times larger, rounded down to a power of two of at most
  // 4, so that scaling back restores every coordinate exactly and the page stays
  // within 16-bit coordinates; the sheet maps the larger units onto the same paper.
  job->scale = percent >= 100 ? 4 : 2;
  // A printable Rect from a file can be too large for that: the sheet's units must
  // stay 16-bit.
  const Rect printable = PrintableRect();
  const int32_t side = std::max<int32_t>(int32_t{printable.right} - printable.left,
                                         int32_t{printable.bottom} - printable.top);
  while (job->scale > 1 && job->scale * side > INT16_MAX)
    job->scale = static_cast<int16_t>(job->scale / 2);
  return true;
}

}  // namespace

std::vector<Rect> PrintTiles(const Rect& area, int16_t pageWidth, int16_t pageHeight,
                             int16_t form) {
  std::vector<Rect> tiles;
  if (form != FORM_TILE && form != FORM_TILE_OVERLAP) {
    tiles.push_back({area.top, area.left, static_cast<int16_t>(area.top + pageHeight),
                     static_cast<int16_t>(area.left + pageWidth)});
    return tiles;
  }
  const int32_t overlap = form == FORM_TILE_OVERLAP ? kTileOverlap : 0;
  const int32_t stepX = std::max<int32_t>(1, pageWidth - overlap);
  const int32_t stepY = std::max<int32_t>(1, pageHeight - overlap);
  for (int32_t x = area.left;; x += stepX) {
    for (int32_t y = area.top;; y += stepY) {
      tiles.push_back({static_cast<int16_t>(y), static_cast<int16_t>(x),
                       static_cast<int16_t>(std::min<int32_t>(INT16_MAX, y + pageHeight)),
                       static_cast<int16_t>(std::min<int32_t>(INT16_MAX, x + pageWidth))});
      if (!(y + stepY + overlap < area.bottom)) break;
    }
    if (!(x + stepX + overlap < area.right)) break;
  }
  return tiles;
}

void PrintDiagram(int16_t mode) {
  const bool changed = DiagramChanged;

  if (PrintSettingsWord(PRINT_DPI_X) != PrinterResolution()) {
    ReadPrinterDefaults();
    PageSetup();
    RemakePageView();
  }
  JobContext job;
  bool go = CheckHighResolution(&job);
  if (go && printError != PRINT_ERROR_NONE) {
    ReportPrintError(117, printError);
    go = false;
  }
  if (go && mode == PRINT_ASK && !RunPrintJobDialog()) go = false;
  if (!go) {
    DiagramChanged = changed;
    return;
  }
  int16_t first = PrintSettingsWord(PRINT_FIRST_PAGE);
  int16_t last = std::min<int16_t>(PrintSettingsWord(PRINT_LAST_PAGE), 9999);
  std::vector<int16_t> list;
  if (mode == PRINT_CURRENT_PAGE && currentPage) list.push_back(PageNumber(currentPage));
  SetPrintSettingsWord(PRINT_FIRST_PAGE, 1);
  SetPrintSettingsWord(PRINT_LAST_PAGE, 9999);

  DrawPort* port = CurrentPort();
  printing = true;
  if (BeginPrintJob()) {
    printJob.scale = job.scale;
    std::vector<BlockNum> pages = DiagramPages();
    const bool descending = job.deviceHighRes;
    std::stable_sort(pages.begin(), pages.end(), [descending](BlockNum a, BlockNum b) {
      return descending ? PageNumber(a) > PageNumber(b) : PageNumber(a) < PageNumber(b);
    });
    // The template page is drawn over every sheet of a Normal job.
    BlockNum templ = 0;
    bool templNoOutline = false;
    SavedWindowFields templSaved = {};
    ScaledPage templScaled = {1, 0, 0, 0, 0};
    const bool templWindowed = false;
    if (pageDefaults.outputForm == FORM_NORMAL || pageDefaults.outputForm == 0) {
      for (BlockNum p : pages)
        if (PageNumber(p) == kTemplatePageNumber) templ = p;
    }
    if (templ) {
      templNoOutline = (GetBlockField(templ, SEL_FLAGS) & FLAG_NO_OUTLINE) != 0;
      SetNoOutline(templ, true);
      if (!HasWindow(templ)) {
        templSaved = ClearWindowFields(templ);
        if (GetBlockField(templ, SEL_PAGE_CLEANED) == 0) CleanupPage(templ);
      }
      templScaled = ScalePageUp(templ, job.scale);
      job.templ = templ;
      MakeDateTimeValues(&job.dateTime);
    }
    PrintPages(pages, first, last, mode == PRINT_CURRENT_PAGE ? &list : nullptr, job);
    if (templ) {
      RestoreScaledPage(templ, templScaled);
      SetNoOutline(templ, templNoOutline);
      if (!templWindowed && !HasWindow(templ)) RestoreWindowFields(templ, templSaved);
    }
    printJob.scale = 1;  // the structure is drawn as it is
    if (printStructure && printError == PRINT_ERROR_NONE && drawStructurePageHook) {
      if (BeginPrintPage(0, 1, 1, true, nullptr)) {
        if (drawStructurePageHook()) EndPrintPage();
      }
    }
  }
  EndPrintJob();
  printJob.scale = 1;
  ReportPrintError(117, printError);
  // Reported once: the next job starts afresh.
  printError = PRINT_ERROR_NONE;

  printing = false;
  SelectPort(port);
  for (const WindowRecord& r : PageWindowTable)
    if (r.window && r.page) CleanupPage(r.page);
  DiagramChanged = changed;
}
