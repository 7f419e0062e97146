// The print settings record: a new record's bytes, its words, the page size it
// gives, and the check made after a diagram was read.
#include <array>
#include <string>

#include "tests/print/print_fixture.h"

namespace {

// Checks the print settings record as raw bytes, as 16-bit words, as a page size, and as
// CheckSettings leaves it. The tests of CheckSettings set a device line and a printer, build a
// record such as a file could bring, run the check, then see whether the record was kept,
// converted or read again from the printer. The paper Rect serves as the marker: its odd values
// survive unless the defaults were re-read.
class SettingsTest : public PrintTest {
 protected:
  // A record as a file could bring it: device type, resolution, printable Rect.
  static void FileRecord(int16_t deviceWord, int16_t dpiX, int16_t top, int16_t left,
                         int16_t bottom, int16_t right) {
    // Comes first, so that words not set below have a new record's values and nothing carries over
    // from an earlier row.
    ResetPrintSettings();
    SetPrintSettingsWord(PRINT_DEVICE_WORD, deviceWord);
    SetPrintSettingsWord(PRINT_DPI_X, dpiX);
    SetRect(PRINT_PRINTABLE_RECT, top, left, bottom, right);
    SetRect(PRINT_PAPER_RECT, 0, 0, 1111, 2222);  // changes only when re-read
  }
};

TEST_F(SettingsTest, ANewRecordIsZeroButTypeOnePercentPagesAndCopies) {
  std::array<uint8_t, PRINT_SETTINGS_SIZE> expected = {};
  expected[24] = 0x06;  // device word 0x0106: type 1 in the high byte
  expected[25] = 0x01;
  // The words are little endian, so values below 256 show only in their low byte.
  expected[51] = 25;
  expected[64] = 1;
  expected[66] = 0xE7;  // 999
  expected[67] = 0x03;
  expected[68] = 1;
  static_assert(sizeof printSettings.bytes == PRINT_SETTINGS_SIZE);
  // Dirties a byte that must be zero, so the test fails if the reset sets just its non-zero
  // fields.
  printSettings.bytes[7] = 0xFF;
  ResetPrintSettings();
  EXPECT_EQ(std::vector<uint8_t>(printSettings.bytes, printSettings.bytes + PRINT_SETTINGS_SIZE),
            std::vector<uint8_t>(expected.begin(), expected.end()));
}

TEST_F(SettingsTest, WordsAreLittleEndianAtAnyOffsetAndStayInsideTheRecord) {
  // Stored at bytes 37 and 38, low byte first: -2 is 0xFFFE.
  SetPrintSettingsWord(PRINT_OLD_RESOLUTION, -2);  // an odd offset
  EXPECT_EQ(printSettings.bytes[37], 0xFE);
  EXPECT_EQ(printSettings.bytes[38], 0xFF);
  EXPECT_EQ(PrintSettingsWord(PRINT_OLD_RESOLUTION), -2);
  SetPrintSettingsWord(121, 0x0102);  // the last whole word
  EXPECT_EQ(printSettings.bytes[121], 0x02);
  EXPECT_EQ(printSettings.bytes[122], 0x01);
  // A word at 122 would need byte 123, past the end. Such writes are ignored whole, without
  // changing even the byte that is inside, and such reads give 0.
  SetPrintSettingsWord(122, 0x7777);
  SetPrintSettingsWord(-1, 0x7777);
  EXPECT_EQ(printSettings.bytes[122], 0x01);
  EXPECT_EQ(PrintSettingsWord(122), 0);
  EXPECT_EQ(PrintSettingsWord(-1), 0);
}

// The sizes are 32-bit because a Rect of 16-bit edges can span more than 32767.
struct PageSizeCase {
  int16_t deviceWord;
  std::array<int16_t, 4> rect;  // top, left, bottom, right
  int32_t width, height;
};

TEST_F(SettingsTest, PrinterPageSizeIsTheRectReducedByFourForTypeThree) {
  // The type is the high byte of the device word, so 0x106 counts as type 1. Type 3 loses 4 each
  // way: 576 - 4 = 572. The last row gives 32767 + 32768 - 4 = 65531, which would overflow 16-bit
  // arithmetic.
  const PageSizeCase cases[] = {
      {0x100, {0, 0, 792, 576}, 576, 792},
      {0x300, {0, 0, 792, 576}, 572, 788},
      {0x106, {0, 0, 752, 576}, 576, 752},
      {0x100, {10, 20, 800, 600}, 580, 790},
      {0x300, {-32768, -32768, 32767, 32767}, 65531, 65531},
  };
  for (const PageSizeCase& c : cases) {
    SCOPED_TRACE(c.deviceWord);
    SetPrintSettingsWord(PRINT_DEVICE_WORD, c.deviceWord);
    SetRect(PRINT_PRINTABLE_RECT, c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
    Coord width = 0, height = 0;
    PrinterPageSize(&width, &height);
    // Compared as Coord, so a stray fraction would not be lost in a conversion to whole points.
    EXPECT_EQ(width, CoordFromInt(c.width));
    EXPECT_EQ(height, CoordFromInt(c.height));
  }
}

TEST_F(SettingsTest, AnOldTypeOneRecordIsConvertedAndKeptForA72DpiPrinter) {
  SetDeviceLine("Old,TEST,LPT1:");
  SetTestPrinter("Old", Caps(72, 72, 612, 792));
  // Type 1 at 300 dpi is converted to 72 dpi with a 576 by 752 page. That matches the printer's
  // 72, so nothing is re-read; a re-read would have given a height of 792 and replaced the paper
  // Rect.
  FileRecord(0x100, 300, 0, 0, 792, 612);
  CheckSettings();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(PrintSettingsWord(PRINT_DPI_X), 72);
  EXPECT_EQ(PrintSettingsWord(PRINT_DEVICE_WORD), 0x106);
  EXPECT_EQ(PrintSettingsWord(37), 72);
  EXPECT_EQ(PrintSettingsWord(43), 752);
  EXPECT_EQ(PrintSettingsWord(45), 576);
  EXPECT_EQ(RecordRect(PRINT_PRINTABLE_RECT), (std::vector<int16_t>{0, 0, 752, 576}));
  EXPECT_EQ(RecordRect(PRINT_PAPER_RECT), (std::vector<int16_t>{0, 0, 1111, 2222}));
  EXPECT_EQ(PageSize(), std::make_pair(576, 752));
}

TEST_F(SettingsTest, AnotherResolutionReReadsThePrintersDefaults) {
  SetDeviceLine("Laser,TEST,LPT1:");
  SetTestPrinter("Laser", Caps(300, 300, 2550, 3300));
  // The second row claims the printer's own 300 dpi, but its type 1 is converted to 72 before the
  // comparison, so it differs after all.
  struct {
    const char* what;
    int16_t deviceWord, dpiX;
  } cases[] = {
      {"a high-resolution record of 600 dpi", 0x300, 600},
      {"a converted record (72 dpi)", 0x100, 300},
      {"a record of no printer", 0x300, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FileRecord(c.deviceWord, c.dpiX, 0, 0, 500, 400);
    CheckSettings();
    EXPECT_EQ(PrintSettingsWord(PRINT_DPI_X), 300);
    EXPECT_EQ(PrintSettingsWord(PRINT_DEVICE_WORD), PRINT_DEVICE_WORD_OWN);
    EXPECT_EQ(RecordRect(PRINT_PAPER_RECT), (std::vector<int16_t>{0, 0, 3300, 2550}));
    // No 4 points are taken off here, so the device word written by the re-read is not of type 3.
    EXPECT_EQ(PageSize(), std::make_pair(576, 792));
  }
  EXPECT_TRUE(Boxes().empty());
}

// A printable Rect from a file that cannot be printed on is replaced: by the
// printer's page, or by the no-printer page.
TEST_F(SettingsTest, AnUnprintableRectFromAFileIsReplaced) {
  // Both sides must exceed 12 points. The last row is 600 wide but exactly 112 - 100 = 12 high, so
  // one short side is enough to reject it.
  const std::array<int16_t, 4> unusable[] = {
      {0, 0, 0, 0},        // empty
      {0, 0, -792, -576},  // inverted
      {800, 600, 0, 0},    // inverted, from a non-zero corner
      {0, 0, 792, 12},     // no wider than 12
      {0, 0, 12, 576},     // no higher than 12
      {100, 100, 112, 700},
  };
  for (bool withPrinter : {true, false}) {
    SCOPED_TRACE(withPrinter ? "printer" : "no printer");
    SetDeviceLine(withPrinter ? "Laser,TEST,LPT1:" : "");
    SetTestPrinter("Laser", Caps(300, 300, 2550, 3300));
    int16_t dpi = withPrinter ? 300 : 0;  // the same as the printer's
    for (const auto& r : unusable) {
      SCOPED_TRACE(testing::PrintToString(r));
      ClearShownMessageBoxes();
      // With matching resolutions the Rect is the only reason left for a re-read.
      FileRecord(0x300, dpi, r[0], r[1], r[2], r[3]);
      CheckSettings();
      if (withPrinter) {
        EXPECT_EQ(RecordRect(PRINT_PRINTABLE_RECT), (std::vector<int16_t>{0, 0, 792, 576}));
        EXPECT_TRUE(Boxes().empty());
      } else {
        EXPECT_EQ(RecordRect(PRINT_PRINTABLE_RECT), (std::vector<int16_t>{0, 0, 756, 576}));
        EXPECT_EQ(Boxes(), std::vector<std::string>{"No printer specified in WIN.INI"});
      }
    }
    // Just over 12 points each way is kept as it is, like the paper Rect.
    ClearShownMessageBoxes();
    FileRecord(0x300, dpi, 0, 0, 13, 13);
    CheckSettings();
    EXPECT_EQ(RecordRect(PRINT_PRINTABLE_RECT), (std::vector<int16_t>{0, 0, 13, 13}));
    EXPECT_EQ(RecordRect(PRINT_PAPER_RECT), (std::vector<int16_t>{0, 0, 1111, 2222}));
    // 13 less the 4 of type 3 is 9.
    EXPECT_EQ(PageSize(), std::make_pair(9, 9));
    // Holds without a printer too: a record that is kept never leads to opening one, so no message
    // appears.
    EXPECT_TRUE(Boxes().empty());
  }
}

TEST_F(SettingsTest, UseScreenFontsFollowsWordZero) {
  SetDeviceLine("Laser,TEST,LPT1:");
  SetTestPrinter("Laser", Caps(300, 300, 2550, 3300));
  FileRecord(0x300, 300, 0, 0, 792, 576);
  SetPrintSettingsWord(PRINT_USE_SCREEN_FONTS, 0x0100);  // any non-zero value
  CheckSettings();
  EXPECT_TRUE(useScreenFonts);
  EXPECT_NE(fontTable.count, 0);
  SetPrintSettingsWord(PRINT_USE_SCREEN_FONTS, 0);
  CheckSettings();
  EXPECT_FALSE(useScreenFonts);
}

}  // namespace
