// The command-line tools: exporting pages to PDF, PNG or SVG and checking a diagram
// file, without any window shown and beside a running editor.
#include "shell/command_line.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/files.h"
#include "graphics/port.h"
#include "pages/pages.h"
#include "platform/app.h"
#include "platform/export_image.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/narrow.h"
#include "platform/tempfile.h"
#include "render/render.h"
#include "shell/startup.h"
#include "store/store.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitUsage = 2;
constexpr int kDefaultDpi = 96;  // the screen's: one unit of the page is one pixel
constexpr int kMaxDpi = 1200;
constexpr int kOutlineMargin = 3;  // outlines reach this far outside a shape's bounds

const char kUsage[] =
    "Usage: vezeze [FILE.DSD]\n"
    "       vezeze --export OUT.pdf|OUT.png|OUT.svg [--page N | --all] [--dpi N] FILE.DSD\n"
    "       vezeze --check FILE.DSD|FILE.DSP\n"
    "       vezeze --help\n"
    "\n"
    "Without options the editor starts, opening FILE.DSD when it is given.\n"
    "\n"
    "  --export OUT   draws whole pages of the diagram into OUT, without a display:\n"
    "                 a PDF, a PNG or an SVG file by OUT's extension\n"
    "  --page N       the page numbered N (default: the lowest page number)\n"
    "  --all          every page: one PDF of several sheets, or for PNG and SVG one\n"
    "                 file per page, OUT's name followed by -N (the page number)\n"
    "  --dpi N        pixels per inch of the drawing (default 96: one pixel a point)\n"
    "  --check FILE   reads the diagram with every check and prints what is wrong,\n"
    "                 one line each\n"
    "\n"
    "Exit status: 0 success, 1 a file could not be read or written, 2 a wrong\n"
    "command line.\n";

enum class Format { kPdf, kPng, kSvg };

struct Request {
  bool check = false;
  std::string output;
  Format format = Format::kPdf;
  bool all = false;
  int page = -1;  // -1: the lowest number
  int dpi = kDefaultDpi;
  std::string input;
};

int Usage(const char* problem) {
  if (problem) fprintf(stderr, "vezeze: %s\n", problem);
  fputs("Try 'vezeze --help'.\n", stderr);
  return kExitUsage;
}

bool ParseNumber(const char* text, int low, int high, int* value) {
  if (!text || !*text) return false;
  char* end = nullptr;
  long n = strtol(text, &end, 10);
  if (*end != '\0' || n < low || n > high) return false;
  *value = static_cast<int>(n);
  return true;
}

bool FormatOf(const std::string& name, Format* format) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string ext = name.substr(dot + 1);
  if (strcasecmp(ext.c_str(), "pdf") == 0)
    *format = Format::kPdf;
  else if (strcasecmp(ext.c_str(), "png") == 0)
    *format = Format::kPng;
  else if (strcasecmp(ext.c_str(), "svg") == 0)
    *format = Format::kSvg;
  else
    return false;
  return true;
}

// 0 when parsed, else the exit code (a usage message shown).
int Parse(int argc, char** argv, Request* r) {
  bool pageGiven = false, dpiGiven = false, exportGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--export") {
      if (!next) return Usage("--export needs the name of the file to write");
      if (exportGiven || r->check) return Usage("give one of --export and --check, once");
      r->output = next;
      if (!FormatOf(r->output, &r->format))
        return Usage("the exported file's name must end in .pdf, .png or .svg");
      exportGiven = true;
      ++i;
    } else if (arg == "--check") {
      if (exportGiven || r->check) return Usage("give one of --export and --check, once");
      r->check = true;
    } else if (arg == "--page") {
      if (pageGiven || r->all) return Usage("give one of --page and --all, once");
      if (!ParseNumber(next, 0, 32767, &r->page)) return Usage("--page needs a page number");
      pageGiven = true;
      ++i;
    } else if (arg == "--all") {
      if (pageGiven || r->all) return Usage("give one of --page and --all, once");
      r->all = true;
    } else if (arg == "--dpi") {
      if (dpiGiven || !ParseNumber(next, 1, kMaxDpi, &r->dpi))
        return Usage("--dpi needs a number from 1 to 1200");
      dpiGiven = true;
      ++i;
    } else if (arg.rfind("--", 0) == 0) {
      return Usage(("unknown option " + arg).c_str());
    } else {
      if (!r->input.empty()) return Usage("give one diagram file");
      r->input = arg;
    }
  }
  if (r->input.empty()) return Usage("give the diagram file");
  if (r->check && (pageGiven || r->all || dpiGiven))
    return Usage("--page, --all and --dpi go with --export");
  return 0;
}

// Every message the editor would show goes to standard error, one line each.
int16_t MessageToStderr(const char* text, const char*, uint16_t) {
  std::string line = text ? text : "";
  std::replace(line.begin(), line.end(), '\n', ' ');
  fprintf(stderr, "%s\n", line.c_str());
  return ANSWER_OK;
}
int g_messages = 0;
int16_t CountedMessage(const char* text, const char* caption, uint16_t style) {
  ++g_messages;
  return MessageToStderr(text, caption, style);
}
int16_t Silent(const char*, const char*, uint16_t) {
  return ANSWER_OK;
}

std::vector<BlockNum> PagesByNumber() {
  std::vector<BlockNum> pages;
  for (BlockNum p = FirstChild(RootStub(PAGE_LIST)); p; p = NextSibling(p))
    pages.push_back(p);
  std::stable_sort(pages.begin(), pages.end(), [](BlockNum a, BlockNum b) {
    return GetBlockField(a, SEL_PAGE_NUMBER) < GetBlockField(b, SEL_PAGE_NUMBER);
  });
  return pages;
}

// The page's border, or the bounds of its objects where they reach beyond it,
// with room for the outlines.
Rect ExportArea(BlockNum page) {
  // A page read from a file and never shown gets its geometry first.
  if (GetBlockField(page, SEL_PAGE_CLEANED) == 0) CleanupPage(page);
  // The border as the page draws it: its size centred on the origin.
  const int32_t w = CoordToInt(GetBlockField(page, SEL_WIDTH));
  const int32_t h = CoordToInt(GetBlockField(page, SEL_HEIGHT));
  Rect area = {Clamp16(-(h / 2)), Clamp16(-(w / 2)), Clamp16(h / 2), Clamp16(w / 2)};
  Rect objects = {0, 0, 0, 0};
  TreeBounds(page, &objects);
  if (!RectIsEmpty(objects)) RectUnion(area, objects, &area);
  RectInset(&area, -kOutlineMargin, -kOutlineMargin);
  // Hatches are laid on the device's 8 x 8 grid: the area starts on that grid of
  // the page, as a page window scrolled to such a point shows it.
  area.left = static_cast<int16_t>(area.left - ((area.left % 8) + 8) % 8);
  area.top = static_cast<int16_t>(area.top - ((area.top % 8) + 8) % 8);
  return area;
}

}  // namespace

namespace {

// The export's size in device pixels; false when it does not fit a context.
bool ExportPixels(const Rect& area, int dpi, int* wide, int* high) {
  const int32_t width = int32_t{area.right} - area.left;
  const int32_t height = int32_t{area.bottom} - area.top;
  const int64_t pixelsWide = int64_t{width} * dpi / kDefaultDpi;
  const int64_t pixelsHigh = int64_t{height} * dpi / kDefaultDpi;
  if (width <= 0 || height <= 0 || pixelsWide < 1 || pixelsHigh < 1 || pixelsWide > INT16_MAX ||
      pixelsHigh > INT16_MAX)
    return false;
  *wide = static_cast<int>(pixelsWide);
  *high = static_cast<int>(pixelsHigh);
  return true;
}

// Draws the objects of `page` meeting `update` (page coordinates) into `dc`, whose
// device pixel (0, 0) is pixel (left, top) of the whole export of `area`.
void DrawExportPart(DcHandle dc, BlockNum page, int dpi, const Rect& area, int left, int top,
                    const Rect& update) {
  const int32_t width = int32_t{area.right} - area.left;
  const int32_t height = int32_t{area.bottom} - area.top;
  int wide = 0, high = 0;
  ExportPixels(area, dpi, &wide, &high);
  DrawPort* previous = CurrentPort();
  DrawPort port = {};
  port.dc = dc;
  InitDrawPort(&port);
  port.portArea = {0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
  port.bounds = port.portArea;
  if (dpi != kDefaultDpi) {
    SetMapMode(dc, MAP_ANISOTROPIC);
    SetWindowExt(dc, static_cast<int16_t>(width), static_cast<int16_t>(height));
    SetViewportExt(dc, static_cast<int16_t>(wide), static_cast<int16_t>(high));
  }
  SetViewportOrg(dc, static_cast<int16_t>(-left), static_cast<int16_t>(-top));
  SetPortOrigin(area.left, area.top);
  updateRect = update;
  DrawPage(page);
  SelectPort(previous);
}

}  // namespace

DcHandle DrawPageForExport(BlockNum page, int dpi, Rect* area) {
  *area = ExportArea(page);
  int wide = 0, high = 0;
  if (!ExportPixels(*area, dpi, &wide, &high)) return 0;
  const DcHandle dc = CreateBitmapDc(static_cast<int16_t>(wide), static_cast<int16_t>(high));
  if (!dc) return 0;
  DrawExportPart(dc, page, dpi, *area, 0, 0, *area);
  return dc;
}

namespace {

std::string NumberedName(const std::string& name, int32_t number) {
  const size_t dot = name.rfind('.');
  return name.substr(0, dot) + "-" + std::to_string(number) + name.substr(dot);
}

enum : int16_t { kWritten, kTooLarge, kNotWritten };

int16_t ExportPng(BlockNum page, int dpi, const std::string& name) {
  Rect area;
  const DcHandle dc = DrawPageForExport(page, dpi, &area);
  if (!dc) return kTooLarge;
  const bool ok = WriteDcPng(dc, name.c_str());
  DeleteDc(dc);
  return ok ? kWritten : kNotWritten;
}

// A PDF page (of `pdf`) or an SVG file drawn as vectors; the parts drawn with other
// raster operations are drawn again into images of their own and placed over them.
int16_t ExportSheet(BlockNum page, int dpi, PdfDocument* pdf, const std::string& name) {
  const Rect area = ExportArea(page);
  int wide = 0, high = 0;
  if (!ExportPixels(area, dpi, &wide, &high)) return kTooLarge;
  const double widthPt = int32_t{area.right} - area.left;
  const double heightPt = int32_t{area.bottom} - area.top;
  const DcHandle sheet = pdf ? BeginPdfSheet(pdf, widthPt, heightPt, wide, high)
                             : BeginSvgSheet(name.c_str(), widthPt, heightPt, wide, high);
  if (!sheet) return kNotWritten;
  DrawExportPart(sheet, page, dpi, area, 0, 0, area);
  for (const SheetArea& a : SheetRasterAreas(sheet)) {
    const DcHandle image = CreateBitmapDc(static_cast<int16_t>(a.right - a.left),
                                          static_cast<int16_t>(a.bottom - a.top));
    if (!image) continue;
    // Only the objects meeting the part (in page units, rounded outwards) are drawn.
    auto unit = [&](int pixel, int pixels, int32_t units, int16_t origin, int round) {
      return Clamp16(origin + (int64_t{pixel} * units + round * (pixels - 1)) / pixels + round);
    };
    const int32_t width = int32_t{area.right} - area.left;
    const int32_t height = int32_t{area.bottom} - area.top;
    const Rect update = {
        unit(a.top, high, height, area.top, -1), unit(a.left, wide, width, area.left, -1),
        unit(a.bottom, high, height, area.top, 1), unit(a.right, wide, width, area.left, 1)};
    DrawExportPart(image, page, dpi, area, a.left, a.top, update);
    PlaceSheetImage(sheet, image, a.left, a.top);
    DeleteDc(image);
  }
  return EndSheet(sheet) ? kWritten : kNotWritten;
}

int Export(const Request& r) {
  std::vector<BlockNum> pages = PagesByNumber();
  std::vector<BlockNum> chosen;
  for (BlockNum p : pages)
    if (r.all || (r.page < 0 && chosen.empty()) || GetBlockField(p, SEL_PAGE_NUMBER) == r.page)
      chosen.push_back(p);
  if (chosen.empty()) {
    if (r.page >= 0)
      fprintf(stderr, "There is no page %d in %s.\n", r.page, r.input.c_str());
    else
      fprintf(stderr, "There are no pages in %s.\n", r.input.c_str());
    return kExitFile;
  }
  if (!r.all) chosen.erase(chosen.begin() + 1, chosen.end());

  PdfDocument* pdf = nullptr;
  if (r.format == Format::kPdf) {
    pdf = OpenPdfDocument(r.output.c_str(),
                          std::filesystem::path(r.input).filename().string().c_str());
  }
  bool ok = r.format != Format::kPdf || pdf != nullptr;
  for (BlockNum page : chosen) {
    if (!ok) break;
    const std::string name = r.all && r.format != Format::kPdf
                                 ? NumberedName(r.output, GetBlockField(page, SEL_PAGE_NUMBER))
                                 : r.output;
    const int16_t status = r.format == Format::kPng ? ExportPng(page, r.dpi, name)
                                                    : ExportSheet(page, r.dpi, pdf, name);
    if (status == kTooLarge) {
      fprintf(stderr, "Page %d is too large to export at %d dpi.\n",
              GetBlockField(page, SEL_PAGE_NUMBER), r.dpi);
      ok = false;
      break;
    }
    ok = status == kWritten;
    if (!ok && r.format != Format::kPdf) fprintf(stderr, "Cannot write %s.\n", name.c_str());
  }
  if (pdf && !ClosePdfDocument(pdf)) ok = false;
  if (!ok && r.format == Format::kPdf) fprintf(stderr, "Cannot write %s.\n", r.output.c_str());
  return ok ? kExitOk : kExitFile;
}

}  // namespace

int RunCommandLineTool(int argc, char** argv, bool* handled) {
  *handled = false;
  if (argc < 2 || strncmp(argv[1], "--", 2) != 0) return 0;
  *handled = true;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--help") == 0) {
      fputs(kUsage, stdout);
      return kExitOk;
    }
  }
  Request r;
  if (int code = Parse(argc, argv, &r)) return code;
  if (!r.check && r.output.empty()) return Usage("give --export or --check");

  // Nobody sees these windows: Qt draws them offscreen, with or without a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QuietHostDiagnostics();
  // The object store's files are thrown away unsaved: no disk blocks are taken.
  SetTempFilesReserveSpace(false);
  if (!StartEditorForTools()) {
    fputs("vezeze: the editor could not be started.\n", stderr);
    return kExitFile;
  }
  // The start-up's own messages (a printer missing from WIN.INI) do not concern
  // the file.
  SetMessageBoxBackend(Silent);
  int status = 0;
  if (!RunEditorUntilIdle(&status)) return kExitFile;
  SetMessageBoxBackend(r.check ? CountedMessage : MessageToStderr);

  std::error_code error;
  const std::string input = std::filesystem::absolute(r.input, error).lexically_normal().string();
  g_messages = 0;
  // Nobody sees the pages: they are drawn without windows.
  readShowsPages = false;
  // A page file (.DSP) is read as Load Page reads it, into the empty diagram.
  const std::string extension = std::filesystem::path(input).extension().string();
  const bool pageFile = strcasecmp(extension.c_str(), ".dsp") == 0;
  // Load Page adds to an open diagram: it needs a page to go below.
  if (pageFile && NewPageCommand() == 0) return kExitFile;
  const int16_t read = LoadFromFile(input.c_str(), pageFile ? LOAD_PAGE_FILE : LOAD_OPEN_DIAGRAM);
  readShowsPages = true;
  int code = read == FILE_OK && g_messages == 0 ? kExitOk : kExitFile;
  if (code == kExitOk && !r.check) code = Export(r);

  SetMessageBoxBackend(Silent);
  StopEditorForTests();
  return code;
}
