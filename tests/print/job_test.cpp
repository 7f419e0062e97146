// Print jobs in the running editor: File > Print through its dialogs onto a PDF
// printer, what goes onto the sheets, Page Setup, cancelling and failing devices.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scoped_change.h"
#include "tests/print/job_fixture.h"
#include "tests/print/vector_match.h"

namespace {

using namespace print_job;

TEST_F(PrintJobTest, RangesArePutInOrderAndStartAtOne) {
  if (!HaveProgram("pdfinfo")) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  for (int n = 1; n <= 6; ++n)
    AddBox(NewPage(n), 0, 0, 50, 30, FILL_NONE);
  const struct {
    const char* first;
    const char* last;
    int pages;
  } cases[] = {{"5", "2", 4}, {"0", "3", 3}, {"40", "50", 0}, {"6", "6", 1}};
  for (const auto& c : cases) {
    fs::remove(Output());
    PrintWith({Click(kFrom), Type(kFirst, c.first), Type(kLast, c.last)});
    // No page in range: no sheet at all, not a blank one.
    if (c.pages == 0)
      EXPECT_FALSE(fs::exists(Output()));
    else
      EXPECT_EQ(PdfPages(Output()), c.pages) << c.first << " to " << c.last;
    EXPECT_TRUE(Alerts().empty());
  }
  // The dialog remembers "From" and the range typed last.
  fs::remove(Output());
  AnswerNextDialog({[](DialogHandle) {
                      EXPECT_EQ(CheckedAmong(kAll, kFrom), kFrom);
                      EXPECT_EQ(Shown(kFirst).text, "6");
                      EXPECT_TRUE(Shown(kFirst).enabled);
                    },
                    Click(kAll), Click(1)});
  ASSERT_TRUE(ChooseMenuItem(0, "Print..."));
  ASSERT_TRUE(Run());
  EXPECT_EQ(PdfPages(Output()), 6);
  // A blank range is not remembered as such: the record's range (all, after a job)
  // is offered next.
  fs::remove(Output());
  PrintWith({Click(kFrom), Type(kFirst, ""), Type(kLast, "")});
  EXPECT_EQ(PdfPages(Output()), 1);  // 0 to 0: from page 1, to 0, swapped
  AnswerNextDialog({[](DialogHandle) {
                      EXPECT_EQ(Shown(kFirst).text, "1");
                      EXPECT_EQ(Shown(kLast).text, "9999");
                    },
                    Click(2)});
  ASSERT_TRUE(ChooseMenuItem(0, "Print..."));
  ASSERT_TRUE(Run());
}

TEST_F(PrintJobTest, TheTemplatePageIsDrawnOnEverySheetAndNeverAlone) {
  if (!HaveProgram("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  AddBox(NewPage(1), -200, 0, 40, 40, FILL_NONE);
  AddBox(NewPage(2), 200, 0, 40, 40, FILL_NONE);
  // A black box at the top left of the template page.
  AddBox(NewPage(10000), -250, -350, 40, 20, FILL_BLACK);
  PrintWith({Click(kAll)});
  ASSERT_EQ(PdfPages(Output()), 2);
  TempDir dir;
  for (int page = 1; page <= 2; ++page) {
    PixelBuffer sheet = RenderPdfPage(Output(), page, 72, dir.path());
    ASSERT_EQ(sheet.width, 612);
    // The page is centred on (0, 0) at (288, 396) of the sheet.
    EXPECT_TRUE(IsDark(sheet.At(288 - 250, 396 - 350))) << "page " << page;
  }
}

// The images of a PDF as pdfimages lists them: "page width height" each.
std::vector<std::string> PdfImages(const fs::path& pdf) {
  std::vector<std::string> images;
  std::string list = RunCommand("pdfimages -list '" + pdf.string() + "' 2>/dev/null");
  std::istringstream lines(list);
  std::string line;
  for (int n = 0; std::getline(lines, line); ++n) {
    if (n < 2) continue;  // the heading and its rule
    std::istringstream fields(line);
    std::string page, num, type, width, height;
    fields >> page >> num >> type >> width >> height;
    images.push_back(page + " " + width + " " + height);
  }
  return images;
}

// The sheet is vectors but for the box drawn in not-xor, which goes out as one
// image of about its own size; rendered by poppler it matches the screen's
// drawing of the page within the stated tolerance (tests/print/vector_match.h).
TEST_F(PrintJobTest, APrintedPageMatchesTheScreenDrawing) {
  if (!HaveProgram("pdftoppm") || !HaveProgram("pdfimages"))
    GTEST_SKIP() << "pdftoppm or pdfimages (poppler-utils) is not installed";
  BlockNum page = NewPage(1);
  const BlockNum grey = AddBox(page, -100, -100, 120, 80, FILL_GREY);
  AddBox(page, 60, 40, 90, 140, FILL_FORWARD);
  AddBox(page, 0, 250, 200, 30, FILL_BLACK);
  // A texted box joined to the grey one by a connector.
  const BlockNum texted = AddBox(page, -150, 120, 160, 60, FILL_NONE);
  const char words[] = "Printed words";
  TextInsert(reinterpret_cast<const uint8_t*>(words), 13, TextForObject(texted));
  ASSERT_NE(CreateConnector(&pageDefaults, page, grey, texted), 0);
  // Over the grey box: black on grey in not-xor leaves grey's complement.
  AddBox(page, -60, -80, 60, 60, FILL_BLACK, PEN_XOR);
  PrintWith({Click(kAll)});
  const std::vector<std::string> images = PdfImages(Output());
  ASSERT_EQ(images.size(), 1u);
  std::istringstream image(images[0]);
  int sheet = 0, width = 0, height = 0;
  image >> sheet >> width >> height;
  EXPECT_EQ(sheet, 1);
  // The box's 60 x 60 with the pen's reach and the 8-dot grid, far from the sheet.
  EXPECT_GE(width, 60);
  EXPECT_LE(width, 100);
  EXPECT_GE(height, 60);
  EXPECT_LE(height, 100);

  TempDir dir;
  // Rendered at four times the sheet's resolution, then read at the middle of
  // each 4 x 4 block.
  PixelBuffer rendered = RenderPdfPage(Output(), 1, 288, dir.path());
  ASSERT_EQ(rendered.width, 4 * 612);

  // The same page drawn at 100 % into an image, as a page window draws it.
  DcHandle dc = CreateBitmapDc(576, 792);
  DrawPort port = {};
  port.dc = dc;
  DrawPort* previous = CurrentPort();
  InitDrawPort(&port);
  port.portArea = {0, 0, 792, 576};
  port.bounds = port.portArea;
  SetPortOrigin(-288, -396);
  DrawPageWithin(page, port.portArea);
  SelectPort(previous);
  int w = 0, h = 0, stride = 0;
  const uint32_t* screen = DcPixels(dc, &w, &h, &stride);
  ASSERT_NE(screen, nullptr);
  const VectorMatch m = MatchVectorPage(
      576, 792, [&](int x, int y) { return rendered.At(4 * x + 2, 4 * y + 2) & 0xFFFFFF; },
      [&](int x, int y) { return screen[y * stride + x] & 0xFFFFFF; });
  EXPECT_EQ(m.outside, 0);
  EXPECT_LT(m.differing, m.compared / 200);
  // The comparison takes in the words: the texted box's inside has them on both.
  int onScreen = 0, printedWords = 0;
  for (int y = 288 + 120 - 22 + 108; y < 288 + 120 + 22 + 108; ++y)
    for (int x = 288 - 150 - 72; x < 288 - 150 + 72; ++x) {
      if (IsDark(screen[y * stride + x])) ++onScreen;
      if (IsDark(rendered.At(4 * x + 2, 4 * y + 2))) ++printedWords;
    }
  EXPECT_GT(onScreen, 30);
  EXPECT_NEAR(printedWords, onScreen, onScreen / 4);
  // The not-xor box shows on the sheet as on the screen: grey's complement.
  EXPECT_EQ(rendered.At(4 * (288 - 60) + 2, 4 * (396 - 80) + 2) & 0xFFFFFF,
            screen[(396 - 80) * stride + 288 - 60] & 0xFFFFFF);
  DeleteDc(dc);
}

// What the template's texts were set to while the job ran, in order.
std::vector<std::string> g_templateTexts;
void (*g_replace)(BlockNum, const uint8_t*, int16_t) = nullptr;
void NoteReplace(BlockNum object, const uint8_t* bytes, int16_t length) {
  g_templateTexts.emplace_back(reinterpret_cast<const char*>(bytes), length);
  g_replace(object, bytes, length);
}

// Objects carry no drawn text yet, so the fields are seen where they are put: each
// sheet's template drawing has the page's number and name in the texts holding the
// fields, and the texts are put back after each sheet.
TEST_F(PrintJobTest, TheTemplateFieldsTakeEachPagesValues) {
  SetPageNameAndNumber(NewPage(3), "Intro", 3);
  NewPage(5);
  BlockNum templ = NewPage(10000);
  auto textNode = [templ](int y, const std::string& s) {
    BlockNum node = AddBox(templ, -200, y, 120, 40, FILL_NONE);
    const Rect box = {static_cast<int16_t>(y - 15), -255, static_cast<int16_t>(y + 15), -145};
    Handle text = NewTextRecord(box, box);
    SetBlockField(node, SEL_TEXT, static_cast<int32_t>(text));
    TextInsert(reinterpret_cast<const uint8_t*>(s.data()), static_cast<int16_t>(s.size()), text);
    return text;
  };
  Handle number = textNode(-300, "\xABPage Number\xBB");
  textNode(-200, "\xABn\xBB");
  textNode(-100, "\xABp\xBB");  // a second number field: only the first one found changes
  g_templateTexts.clear();
  g_replace = templateTextHooks.replace;
  const ScopedChange hook(templateTextHooks.replace, NoteReplace);
  PrintWith({Click(kAll)});
  EXPECT_EQ(g_templateTexts,
            (std::vector<std::string>{"3", "Intro", "\xABPage Number\xBB", "\xABn\xBB", "5", "",
                                      "\xABPage Number\xBB", "\xABn\xBB"}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(TextBytes(number)), TextLength(number)),
            "\xABPage Number\xBB");
}

TEST_F(PrintJobTest, TileOverlapStartsASecondColumnOnlyForMore) {
  const Rect onePage = {-396, -288, 396, 288};
  std::vector<Rect> tiles = PrintTiles(onePage, 576, 792, FORM_TILE_OVERLAP);
  EXPECT_EQ(tiles.size(), 1u);
  const Rect wider = {-396, -288, 396, 289};
  tiles = PrintTiles(wider, 576, 792, FORM_TILE_OVERLAP);
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[1].left, tiles[0].right - 12);
  EXPECT_EQ(tiles[1].top, tiles[0].top);
  // Plain Tile does not overlap, and columns come first, top to bottom.
  const Rect big = {-396, -288, 397, 289};
  tiles = PrintTiles(big, 576, 792, FORM_TILE);
  ASSERT_EQ(tiles.size(), 4u);
  EXPECT_EQ(tiles[1].top, tiles[0].bottom);
  EXPECT_EQ(tiles[1].left, tiles[0].left);
  EXPECT_EQ(tiles[2].left, tiles[0].right);
  EXPECT_EQ(PrintTiles(big, 576, 792, FORM_SCALE_TO_FIT).size(), 1u);
}

TEST_F(PrintJobTest, PageSetupKeepsTheFormUnlessConfirmed) {
  SetOutputForm(FORM_TILE);
  AnswerNextDialog({Click(kScaleToFit), Click(2)});
  ASSERT_TRUE(ChooseMenuItem(0, "Page Setup..."));
  ASSERT_TRUE(Run());
  EXPECT_EQ(pageDefaults.outputForm, FORM_TILE);
  AnswerNextDialog({[](DialogHandle) {
                      EXPECT_EQ(CheckedAmong(31, 34), kTile);
                      // The printer settings program is run by its full path, or not at all.
                      EXPECT_EQ(Shown(37).enabled, ProgramAvailable(PRINTER_SETTINGS_PROGRAM));
                    },
                    Click(kScaleToFit), Click(35), Click(1)});
  ASSERT_TRUE(ChooseMenuItem(0, "Page Setup..."));
  ASSERT_TRUE(Run());
  EXPECT_EQ(pageDefaults.outputForm, FORM_SCALE_TO_FIT);
  EXPECT_EQ(omitPageBorders, 1);
}

// What the user sees of the job while its first page goes out.
struct DuringJob {
  bool frameEnabled = true;
  int desFiles = 0;
  std::string progress;
};
DuringJob g_during;
const fs::path* g_drive = nullptr;

void NoteDuringJob() {
  g_during.frameEnabled = IsWindowEnabled(frameWindow);
  g_during.desFiles = 0;
  for (const auto& e : fs::directory_iterator(*g_drive))
    if (e.path().filename().string().rfind("~DES", 0) == 0) ++g_during.desFiles;
  TestDialogItem item;
  if (ReadTestDialogItem(9, &item)) g_during.progress = item.text;
}

void CancelDuringJob() {
  NoteDuringJob();
  TestClickDialogItem(2);
}

TEST_F(PrintJobTest, CancelInPrintingStopsWithoutAMessage) {
  NewPage(1);
  NewPage(2);
  const fs::path drive = drive_.path();
  g_drive = &drive;
  g_during = {};
  OnPrinterFrame(CancelDuringJob);
  PrintWith({Click(kAll)});
  EXPECT_FALSE(g_during.frameEnabled);
  EXPECT_EQ(g_during.desFiles, 1);
  EXPECT_EQ(g_during.progress, "Preparing page 1 (1 to go)");
  EXPECT_TRUE(Alerts().empty());
  EXPECT_TRUE(IsWindowEnabled(frameWindow));
  EXPECT_EQ(DesFiles(), 0);
  EXPECT_FALSE(fs::exists(Output()));
}

TEST_F(PrintJobTest, AFailingDeviceEndsTheJobAndSaysWhy) {
  NewPage(1);
  const struct {
    int16_t spooler;
    const char* message;
  } cases[] = {{SP_OUTOFDISK, "Error while printing. Print Manager Error =  -1"},
               {SP_OUTOFMEMORY, "Error while printing. Print Manager Error =  -108"},
               {SP_ERROR, "Error while printing. Print Manager Error =  -27"}};
  for (const auto& c : cases) {
    ClearHostMessageBoxes();
    FailPrinterFrames(1, c.spooler);
    PrintWith({Click(kAll)});
    EXPECT_EQ(Alerts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(IsWindowEnabled(frameWindow));
    EXPECT_EQ(DesFiles(), 0);
  }
  // A file that cannot be made fails when the document starts.
  ClearHostMessageBoxes();
  UseDeviceLine("Letter,PDF,C:\\NOWHERE\\OUT.PDF");
  PrintWith({Click(kAll)});
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Error while printing. Print Manager Error =  -27"});
  EXPECT_TRUE(IsWindowEnabled(frameWindow));
  EXPECT_EQ(DesFiles(), 0);
  EXPECT_FALSE(printing);
}

TEST_F(PrintJobTest, CopiesAFileCannotHoldAreSaidAndOneIsPrinted) {
  if (!HaveProgram("pdfinfo")) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  NewPage(1);
  PrintWith({Type(6, "3"), Click(kAll)});
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Letter doesn't support multiple copies"});
  EXPECT_EQ(PdfPages(Output()), 1);
  // No copies at all is one copy, without a word.
  ClearHostMessageBoxes();
  PrintWith({Type(6, "0"), Click(kAll)});
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(PrintSettingsWord(PRINT_COPIES), 1);
}

TEST_F(PrintJobTest, ScaleToFitAndTilesTakeInObjectsBeyondThePage) {
  if (!HaveProgram("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  // A black box whose right half lies beyond the page's right edge (288).
  BlockNum page = NewPage(1);
  AddBox(page, 300, 0, 100, 100, FILL_BLACK);
  OpenPageWindow(0, page, "One");
  ASSERT_TRUE(Run());
  SetOutputForm(FORM_SCALE_TO_FIT);
  PrintDiagram(PRINT_CURRENT_PAGE);
  ASSERT_TRUE(Run());
  TempDir dir;
  PixelBuffer sheet = RenderPdfPage(Output(), 1, 72, dir.path());
  ASSERT_EQ(sheet.width, 612);
  // The area runs from the page's left edge (-288) to the box's right (350): 638
  // points shown on 576, so the box's left edge (250) comes to 538 * 576 / 638,
  // where Normal would put it at 538.
  int leftmostDark = -1;
  for (int x = 300; x < 576 && leftmostDark < 0; ++x)
    if (IsDark(sheet.At(x, 396))) leftmostDark = x;
  EXPECT_NEAR(leftmostDark, 538 * 576 / 638, 3);  // the mapping rounds its extents

  SetOutputForm(FORM_TILE);
  PrintDiagram(PRINT_CURRENT_PAGE);
  ASSERT_TRUE(Run());
  EXPECT_EQ(PdfPages(Output()), 2);  // one column more, one row
}

TEST_F(PrintJobTest, APrinterOnFileAsksForTheFileWhenTheJobStarts) {
  if (!HaveProgram("pdfinfo")) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  UseDeviceLine("Letter,PDF,FILE:");
  OpenPageWindow(0, NewPage(1), "One");
  ASSERT_TRUE(Run());
  AnswerNextDialog({[](DialogHandle) { EXPECT_EQ(TestDialogCaption(), "Print To File"); },
                    Type(15, "C:\\ASKED.PDF"), Click(1)});
  PrintDiagram(PRINT_CURRENT_PAGE);
  ASSERT_TRUE(Run());
  EXPECT_EQ(PdfPages(drive_ / "ASKED.PDF"), 1);
  // Cancelling the name prints nothing and says nothing.
  AnswerNextDialog({Click(2)});
  PrintDiagram(PRINT_CURRENT_PAGE);
  ASSERT_TRUE(Run());
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(DesFiles(), 0);
}

TEST_F(PrintJobTest, ShiftPrintsTheCurrentPageWithoutAsking) {
  if (!HaveProgram("pdfinfo")) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  NewPage(1);
  OpenPageWindow(0, NewPage(2), "Two");
  ASSERT_TRUE(Run());
  SetDiagramChanged(false);
  PrintDiagram(PRINT_CURRENT_PAGE);
  ASSERT_TRUE(Run());
  EXPECT_EQ(PdfPages(Output()), 1);
  EXPECT_FALSE(DiagramChanged);
}

// A text being edited prints as text: no caret and no inverted range on paper, and
// it is edited again afterwards.
TEST_F(PrintJobTest, TheEditedTextPrintsWithoutItsHighlight) {
  if (!HaveProgram("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  BlockNum page = NewPage(1);
  BlockNum box = AddBox(page, 0, 0, 200, 60, FILL_NONE);
  OpenPageWindow(0, page, "One");
  ASSERT_TRUE(Run());
  SetTextMode(true);
  SetCurrentObject(box, 0);
  ASSERT_TRUE(Run());
  const Handle record = textEditing;
  ASSERT_NE(record, 0u);
  const char hello[] = "Hello world";
  TextInsert(reinterpret_cast<const uint8_t*>(hello), 11, record);
  SetTextSelection(0, 11, record);
  ASSERT_TRUE(Run());
  PrintDiagram(PRINT_CURRENT_PAGE);
  ASSERT_TRUE(Run());
  TempDir dir;
  PixelBuffer sheet = RenderPdfPage(Output(), 1, 72, dir.path());
  ASSERT_EQ(sheet.width, 612);
  // Inside the box's outline (the sheet's centre is the page's origin): the
  // glyphs' dots only, where an inverted range would darken a whole band.
  int dark = 0;
  for (int y = 396 - 25; y < 396 + 25; ++y)
    for (int x = 306 - 95; x < 306 + 95; ++x)
      if (IsDark(sheet.At(x, y))) ++dark;
  EXPECT_GT(dark, 0);
  EXPECT_LT(dark, 300);
  EXPECT_EQ(textEditing, record);
  EXPECT_NE(ActiveTextRecord(), 0u);
}

}  // namespace

namespace {

// With "Print Page Structure Window" the structure comes last, on a sheet of its own.
TEST_F(PrintJobTest, TheStructurePageComesLast) {
  if (!HaveProgram("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  NewPage(1);
  NewPage(2);
  printStructure = 1;
  PrintWith({Click(kAll)});
  ASSERT_EQ(PdfPages(Output()), 3);
  TempDir dir;
  PixelBuffer sheet = RenderPdfPage(Output(), 3, 72, dir.path());
  int dark = 0;
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x)
      dark += IsDark(sheet.At(x, y)) ? 1 : 0;
  EXPECT_GT(dark, 20);  // the labels "P 1" and "P 2" and their ticks
}

}  // namespace
