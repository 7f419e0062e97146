// Printing with a record of the high-resolution device type (3), as a diagram made
// for such a printer carries it: the page is 4 points smaller each way, pages go
// out last first, and with an output percentage of 50 or more the page is drawn
// scaled up for finer detail. Each sheet must still show the page at its size,
// centred on the sheet.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/print/job_fixture.h"

namespace {

using namespace print_job;

class HighResolutionTest : public PrintJobTest {
 protected:
  void SetUp() override {
    PrintJobTest::SetUp();
    if (HasFatalFailure()) return;
    // A Letter printer of 1200 dpi: its sheets are drawn at 600.
    SetTestPrinter("Fine", Caps(1200, 10200, 13200));
    UseDeviceLine("Fine,PDF,C:\\OUT.PDF");
    ASSERT_TRUE(Run());  // the change of WIN.INI is seen before the record is set
  }

  static PrinterCaps Caps(int32_t dpi, int32_t width, int32_t height) {
    PrinterCaps caps;
    caps.dpiX = caps.dpiY = dpi;
    caps.pageWidth = width;
    caps.pageHeight = height;
    return caps;
  }

  // The record a diagram made for this printer on a high-resolution device holds,
  // checked as after reading the diagram.
  static void UseHighResolutionRecord(int16_t percent) {
    SetPrintSettingsWord(PRINT_DEVICE_WORD, static_cast<int16_t>(PRINT_DEVICE_HIGH_RES << 8));
    SetPrintSettingsWord(PRINT_OUTPUT_PERCENT, percent);
    CheckSettings();
  }

  static std::pair<int32_t, int32_t> PageSize() {
    Coord width = 0, height = 0;
    PrinterPageSize(&width, &height);
    return {CoordToInt(width), CoordToInt(height)};
  }

  // A page made by New Page (its border the printer's page) with a black box.
  BlockNum PageWithBox(int x, int y, int w, int h) {
    WindowRecord* record = nullptr;
    const BlockNum page = ShowNewPage(&record);
    EXPECT_NE(page, 0);
    AddBox(page, x, y, w, h, FILL_BLACK);
    return page;
  }

  // The darkness along a row or column of a sheet at 72 dpi (612 x 792).
  static std::vector<int> DarkColumns(const PixelBuffer& sheet, int y) {
    std::vector<int> xs;
    for (int x = 0; x < sheet.width; ++x)
      if (IsDark(sheet.At(x, y))) xs.push_back(x);
    return xs;
  }
};

TEST_F(HighResolutionTest, ThePageKeepsItsSizeAndPlaceOnTheSheet) {
  if (!HaveProgram("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  UseHighResolutionRecord(25);
  EXPECT_EQ(PageSize(), (std::pair<int32_t, int32_t>{572, 788}));
  const BlockNum page = PageWithBox(100, 50, 40, 20);
  // A text of 60 points: drawn four times larger, it must not be held to the
  // screen's largest size.
  const BlockNum texted = AddBox(page, -150, -200, 240, 100, FILL_NONE);
  const Handle text = TextForObject(texted);
  ASSERT_NE(text, 0u);
  TextInsert(reinterpret_cast<const uint8_t*>("HH"), 2, text);
  TextAttributes big = CurrentTextAttributes;
  big.size = 60;
  ApplyTextAttributes(text, big, texted);
  std::vector<int> inkHeights;
  for (int16_t percent : {25, 100, 50}) {
    SCOPED_TRACE(percent);
    SetPrintSettingsWord(PRINT_OUTPUT_PERCENT, percent);
    fs::remove(Output());
    PrintDiagram(PRINT_CURRENT_PAGE);
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Alerts().empty());
    TempDir dir;
    PixelBuffer sheet = RenderPdfPage(Output(), 1, 72, dir.path());
    ASSERT_EQ(sheet.width, 612);
    ASSERT_EQ(sheet.height, 792);
    // The printable area is 8 by 11 inches from the sheet's top left: the page's
    // origin at (288, 396), its border 286 and 394 points away, the box from
    // (80, 40) to (120, 60).
    const std::vector<int> row = DarkColumns(sheet, 396 + 50);
    ASSERT_FALSE(row.empty());
    EXPECT_NEAR(row.front(), 288 - 286, 1);
    EXPECT_NEAR(row.back(), 288 + 286 - 1, 1);
    int boxLeft = -1, boxRight = -1;
    for (int x : row)
      if (x > 288 && x < 288 + 200) {
        if (boxLeft < 0) boxLeft = x;
        boxRight = x;
      }
    EXPECT_NEAR(boxLeft, 288 + 80, 1);
    EXPECT_NEAR(boxRight, 288 + 120 - 1, 1);
    EXPECT_TRUE(IsDark(sheet.At(288 + 100, 396 + 41)));
    EXPECT_FALSE(IsDark(sheet.At(288 + 100, 396 + 38)));
    EXPECT_TRUE(IsDark(sheet.At(288 + 100, 396 - 394)));
    EXPECT_FALSE(IsDark(sheet.At(288 + 100, 396 - 394 + 3)));
    int top = sheet.height, bottom = -1;
    for (int y = 396 - 245; y < 396 - 155; ++y)
      for (int x = 288 - 265; x < 288 - 35; ++x)
        if (IsDark(sheet.At(x, y))) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    inkHeights.push_back(bottom - top);
    // The record's percentage is the device's 25 after the job.
    EXPECT_EQ(PrintSettingsWord(PRINT_OUTPUT_PERCENT), 25);
  }
  ASSERT_EQ(inkHeights.size(), 3u);
  EXPECT_GT(inkHeights[0], 30);  // the capitals of 60 points
  EXPECT_NEAR(inkHeights[1], inkHeights[0], 2);
  EXPECT_NEAR(inkHeights[2], inkHeights[0], 2);
}

// Pages go out last first; the template page is drawn at the pages' scale over
// each; every page's objects are put back exactly as they were.
TEST_F(HighResolutionTest, PagesComeLastFirstWithTheTemplateAndAreRestored) {
  if (!HaveProgram("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  UseHighResolutionRecord(100);
  const BlockNum first = PageWithBox(-200, 0, 40, 40);
  PageWithBox(200, 0, 40, 40);
  const BlockNum templ = NewPage(10000);
  AddBox(templ, -250, -350, 40, 20, FILL_BLACK);
  const BlockNum box = FirstChild(PageStub(first, NODE_STUB));
  Rect before;
  GetBlockRect(box, &before);
  const int32_t centre = GetBlockField(box, SEL_CENTER_X);
  const int32_t templWidth = GetBlockField(templ, SEL_WIDTH);
  PrintWith({Click(kAll)});
  EXPECT_TRUE(Alerts().empty());
  ASSERT_EQ(PdfPages(Output()), 2);
  TempDir dir;
  for (int sheetNumber = 1; sheetNumber <= 2; ++sheetNumber) {
    SCOPED_TRACE(sheetNumber);
    PixelBuffer sheet = RenderPdfPage(Output(), sheetNumber, 72, dir.path());
    ASSERT_EQ(sheet.width, 612);
    const bool second = sheetNumber == 1;  // page 2 comes first
    EXPECT_EQ(IsDark(sheet.At(288 + 200, 396)), second);
    EXPECT_EQ(IsDark(sheet.At(288 - 200, 396)), !second);
    EXPECT_TRUE(IsDark(sheet.At(288 - 250, 396 - 350)));
    EXPECT_FALSE(IsDark(sheet.At(288 - 250, 396 - 365)));
  }
  Rect after;
  GetBlockRect(box, &after);
  EXPECT_EQ(std::vector<int>({after.top, after.left, after.bottom, after.right}),
            std::vector<int>({before.top, before.left, before.bottom, before.right}));
  EXPECT_EQ(GetBlockField(box, SEL_CENTER_X), centre);
  EXPECT_EQ(GetBlockField(first, SEL_SCALE_X), 256);
  EXPECT_EQ(GetBlockField(templ, SEL_WIDTH), templWidth);
}

// A printable Rect from a file too large to draw four times larger in 16-bit
// units is drawn less enlarged, and the sheet is the same as without.
TEST_F(HighResolutionTest, AnOversizedPageIsEnlargedLessOrNotAtAll) {
  if (!HaveProgram("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  SetPrintSettingsWord(PRINT_PRINTABLE_RECT + 4, 12000);
  SetPrintSettingsWord(PRINT_PRINTABLE_RECT + 6, 12000);
  UseHighResolutionRecord(25);
  ASSERT_EQ(PageSize(), (std::pair<int32_t, int32_t>{11996, 11996}));
  PageWithBox(0, 0, 2000, 2000);
  std::vector<int> dark;
  for (int16_t percent : {25, 100}) {
    SetPrintSettingsWord(PRINT_OUTPUT_PERCENT, percent);
    PrintDiagram(PRINT_CURRENT_PAGE);
    ASSERT_TRUE(Run());
    TempDir dir;
    PixelBuffer sheet = RenderPdfPage(Output(), 1, 72, dir.path());
    ASSERT_EQ(sheet.width, 612);
    int n = 0;
    for (int y = 0; y < sheet.height; ++y)
      for (int x = 0; x < sheet.width; ++x)
        n += IsDark(sheet.At(x, y)) ? 1 : 0;
    dark.push_back(n);
    // 12000 points on 612 dots: the box of 2000 is 102 dots square at the centre.
    EXPECT_TRUE(IsDark(sheet.At(306, 306))) << percent;
  }
  EXPECT_GT(dark[0], 90 * 90);
  EXPECT_NEAR(dark[1], dark[0], dark[0] / 20);
}

}  // namespace
