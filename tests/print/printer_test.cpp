// The printer of the WIN.INI device line: reading and splitting the line, filling
// the record from the printer's answers, and the printer's port.
#include <string>

#include "editor/status.h"
#include "platform/gdi.h"
#include "tests/print/print_fixture.h"

namespace {

// Compared with the whole list that Boxes() returns, so a second box or any other wording fails
// the test as well.
const std::string kNoPrinterText = "No printer specified in WIN.INI";

// Message 145 is expected with a space and the error number after it; the number is the same -27
// the tests then look for in printError.
std::string CannotInitialize() {
  return std::string(MessageText(145)) + " -27";
}

// One device line and what OpenPrinter must leave in printerState. For an unusable line all three
// strings are expected empty, so no half-split name or driver may remain.
struct DeviceLineCase {
  const char* line;
  bool usable;
  const char* name;
  const char* driver;
  const char* port;
};

class DeviceLineTest : public PrintTest {};

TEST_F(DeviceLineTest, LinesSplitIntoNameDriverAndPortOrCountAsNoPrinter) {
  // The name alone outruns the 64 characters that are read, so both commas are lost and the line
  // counts as having no printer.
  const std::string longName = std::string(70, 'L') + ",TEST,LPT1:";
  const std::string longPort = "Laser,TEST," + std::string(70, 'P');
  const DeviceLineCase cases[] = {
      {"Laser,TEST,LPT1:", true, "Laser", "TEST", "LPT1:"},
      {"Laser,TEST, LPT1:", true, "Laser", "TEST", "LPT1:"},  // ", " after the driver
      {"Laser, TEST,\tLPT1:", true, "Laser", "TEST", "LPT1:"},
      {"Laser,TEST,", true, "Laser", "TEST", ""},
      {"Laser,TEST,FILE:,more", true, "Laser", "TEST", "FILE:,more"},
      {"", false, "", "", ""},
      {"Laser", false, "", "", ""},
      {"Laser,TEST", false, "", "", ""},
      {",TEST,LPT1:", false, "", "", ""},
      {"Laser,,LPT1:", false, "", "", ""},
      // The line is read to 64 characters: a longer name leaves no comma.
      {longName.c_str(), false, "", "", ""},
  };
  // One printer serves every row, so a row that fails to open does so because of its line and not
  // for want of a printer.
  SetTestPrinter("Laser", Caps(300, 300, 2550, 3300));
  for (const DeviceLineCase& c : cases) {
    SCOPED_TRACE(c.line);
    SetDeviceLine(c.line);
    // Box records pile up across calls; without this a row would also see the box of the unusable
    // row before it.
    ClearShownMessageBoxes();
    EXPECT_EQ(OpenPrinter(), c.usable);
    EXPECT_EQ(noPrinter, !c.usable);
    EXPECT_STREQ(printerState.name, c.name);
    EXPECT_STREQ(printerState.driver, c.driver);
    EXPECT_STREQ(printerState.port, c.port);
    // An unusable line must show exactly one box, a usable one none.
    EXPECT_EQ(Boxes(),
              c.usable ? std::vector<std::string>{} : std::vector<std::string>{kNoPrinterText});
    ClosePrinter();
  }
  // A port running past the line's 64 characters is cut there.
  SetDeviceLine(longPort);
  ASSERT_TRUE(OpenPrinter());
  // "Laser,TEST," takes 11 of the 64 characters, which leaves 53 for the port.
  EXPECT_EQ(std::string(printerState.port), std::string(64 - 11, 'P'));
  ClosePrinter();
}

class PrinterDefaultsTest : public PrintTest {
 protected:
  // Values ReadPrinterDefaults must set in every case, and bytes it must keep.
  static void Scribble() {
    // Each value differs from what ExpectCommonFields wants after the read, so a field that
    // ReadPrinterDefaults fails to set shows up. The copies and the word at 30 are the opposite:
    // they must come through unchanged.
    SetPrintSettingsWord(PRINT_OUTPUT_PERCENT, 77);
    SetPrintSettingsWord(PRINT_FIRST_PAGE, 5);
    SetPrintSettingsWord(PRINT_LAST_PAGE, 9999);
    printSettings.bytes[PRINT_ZERO_BYTE] = 0x5A;
    SetPrintSettingsWord(PRINT_COPIES, 3);
    SetPrintSettingsWord(30, 0x1234);
  }
  // Holds for every outcome, with a printer, without one or after an error. It only proves
  // something when Scribble ran before the read.
  static void ExpectCommonFields() {
    EXPECT_EQ(PrintSettingsWord(PRINT_OUTPUT_PERCENT), 25);
    EXPECT_EQ(PrintSettingsWord(PRINT_FIRST_PAGE), 1);
    EXPECT_EQ(PrintSettingsWord(PRINT_LAST_PAGE), 999);
    EXPECT_EQ(printSettings.bytes[PRINT_ZERO_BYTE], 0);
    EXPECT_EQ(PrintSettingsWord(PRINT_COPIES), 3);
    EXPECT_EQ(PrintSettingsWord(30), 0x1234);
  }
};

TEST_F(PrinterDefaultsTest, NoDeviceLineGivesMessage224AndThe576By756Page) {
  Scribble();
  ReadPrinterDefaults();
  EXPECT_EQ(Boxes(), std::vector<std::string>{kNoPrinterText});
  EXPECT_TRUE(noPrinter);
  // Having no device line is not counted as a printer error; -27 is kept for a printer that is
  // named but cannot be used.
  EXPECT_EQ(printError, 0);
  // Rects are stored top, left, bottom, right, so the height 756 comes before the width 576, while
  // PageSize gives the width first.
  EXPECT_EQ(RecordRect(PRINT_PRINTABLE_RECT), (std::vector<int16_t>{0, 0, 756, 576}));
  EXPECT_EQ(PageSize(), std::make_pair(576, 756));
  ExpectCommonFields();
}

TEST_F(PrinterDefaultsTest, PdfDriverUsesTheLocalesPaperAt300Dpi) {
  // Pins the paper to that of the C locale, whatever the machine running the test uses; the old
  // value returns at the end of the scope.
  ScopedEnv locale("LC_ALL", "C");
  int32_t width = 0, height = 0;
  LocalePaperDots(300, &width, &height);
  ASSERT_GT(width, 300);
  ASSERT_GT(height, 300);
  SetDeviceLine("PDF,PDF,FILE:");
  Scribble();
  ReadPrinterDefaults();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(noPrinter);
  EXPECT_EQ(PrintSettingsWord(PRINT_DPI_X), 300);
  EXPECT_EQ(PrintSettingsWord(PRINT_DPI_Y), 300);
  EXPECT_EQ(RecordRect(PRINT_PAPER_RECT), (std::vector<int16_t>{0, 0, static_cast<int16_t>(height),
                                                                static_cast<int16_t>(width)}));
  // The division comes first and drops the part inch: A4 is about 8.27 by 11.69 inches, which
  // gives 8 * 72 = 576 by 11 * 72 = 792 points.
  EXPECT_EQ(RecordRect(PRINT_PRINTABLE_RECT),
            (std::vector<int16_t>{0, 0, static_cast<int16_t>(height / 300 * 72),
                                  static_cast<int16_t>(width / 300 * 72)}));
  EXPECT_EQ(PrintSettingsWord(PRINT_DEVICE_WORD), PRINT_DEVICE_WORD_OWN);
  ExpectCommonFields();
  // The C locale's paper is A4: 8 by 11 whole inches.
  EXPECT_EQ(PageSize(), std::make_pair(576, 792));
}

// Paper sizes in whole millimetres as locales give them; standard sizes keep their
// exact size, so Letter is 11 inches high and not 10.98.
TEST_F(PrinterDefaultsTest, PdfPaperOfTheLocaleInWholeInches) {
  // Dots are at 300 dpi, and the page is their whole inches times 72. For A3, 3508 / 300 gives 11
  // and 4963 / 300 gives 16, hence 792 by 1152. Letter taken as 10.98 inches would drop to 10 and
  // give 720 instead of 792.
  struct {
    int widthMm, heightMm;
    std::pair<int32_t, int32_t> dots, page;
  } cases[] = {
      {216, 279, {2550, 3300}, {576, 792}},   // Letter
      {216, 356, {2550, 4200}, {576, 1008}},  // Legal
      {297, 420, {3508, 4963}, {792, 1152}},  // A3 (842 by 1191 points)
  };
  SetDeviceLine("PDF,PDF,FILE:");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.widthMm);
    SetTestLocalePaper(c.widthMm, c.heightMm);
    int32_t width = 0, height = 0;
    LocalePaperDots(300, &width, &height);
    EXPECT_EQ(std::make_pair(width, height), c.dots);
    ReadPrinterDefaults();
    EXPECT_EQ(PageSize(), c.page);
  }
  SetTestLocalePaper(0, 0);
  EXPECT_TRUE(Boxes().empty());
}

struct PrinterCase {
  const char* what;
  PrinterCaps caps;
  bool usable;
  std::vector<int16_t> printable;
};

// Usable pages are cut to whole inches on each axis with that axis's own resolution: 2599 by 3299
// dots at 300 dpi give 8 by 10 inches, so 576 by 720 points. Offsets of 75 dots do not shrink the
// result. The refusals sit at limits: 299 dots is under one inch, 500 dots at 1 dpi would be 36000
// points, above 32767, and an offset of 1300 passes half of 2550. Each refusal falls back to the
// 576 by 756 page.
TEST_F(PrinterDefaultsTest, PrinterAnswersFillTheRecordOrGiveMessage145) {
  const PrinterCase cases[] = {
      {"letter at 300 dpi", Caps(300, 300, 2550, 3300, 75, 75), true, {0, 0, 792, 576}},
      {"whole inches only", Caps(300, 300, 2599, 3299), true, {0, 0, 720, 576}},
      {"two resolutions", Caps(600, 300, 5100, 3300), true, {0, 0, 792, 576}},
      {"zero resolution", Caps(0, 300, 2550, 3300), false, {0, 0, 756, 576}},
      {"zero vertical resolution", Caps(300, 0, 2550, 3300), false, {0, 0, 756, 576}},
      {"page below an inch", Caps(300, 300, 299, 3300), false, {0, 0, 756, 576}},
      {"page beyond 16 bits", Caps(300, 300, 2550, 40000), false, {0, 0, 756, 576}},
      {"points beyond 16 bits", Caps(1, 1, 500, 700), false, {0, 0, 756, 576}},
      {"offset past the middle", Caps(300, 300, 2550, 3300, 1300, 0), false, {0, 0, 756, 576}},
      {"negative offset", Caps(300, 300, 2550, 3300, 0, -1), false, {0, 0, 756, 576}},
  };
  SetDeviceLine("Laser,TEST,LPT1:");
  for (const PrinterCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Must come before Scribble, which it would otherwise undo. It also clears the resolution left
    // by the row before, so the zero checked for a refused printer is meaningful.
    ResetPrintSettings();
    SetTestPrinter("Laser", c.caps);
    ClearShownMessageBoxes();
    Scribble();
    ReadPrinterDefaults();
    EXPECT_EQ(RecordRect(PRINT_PRINTABLE_RECT), c.printable);
    EXPECT_EQ(noPrinter, !c.usable);
    ExpectCommonFields();
    if (c.usable) {
      EXPECT_TRUE(Boxes().empty());
      EXPECT_EQ(printError, 0);
      EXPECT_EQ(PrintSettingsWord(PRINT_DPI_X), c.caps.dpiX);
      EXPECT_EQ(PrintSettingsWord(PRINT_DPI_Y), c.caps.dpiY);
      EXPECT_EQ(RecordRect(PRINT_PAPER_RECT),
                (std::vector<int16_t>{0, 0, static_cast<int16_t>(c.caps.pageHeight),
                                      static_cast<int16_t>(c.caps.pageWidth)}));
    } else {
      EXPECT_EQ(Boxes(), std::vector<std::string>{CannotInitialize()});
      EXPECT_EQ(printError, -27);
      EXPECT_EQ(PrintSettingsWord(PRINT_DPI_X), 0);  // the record's own, untouched
    }
  }
}

TEST_F(PrinterDefaultsTest, APrinterTheHostDoesNotKnowGivesMessage145) {
  // No test printer is put in under this name, so the lookup fails although the line itself splits
  // well. The outcome is message 145, not the one for a missing device line.
  SetDeviceLine("NoSuchQueue-vezeze-test,CUPS,NoSuchQueue-vezeze-test");
  ReadPrinterDefaults();
  EXPECT_EQ(Boxes(), std::vector<std::string>{CannotInitialize()});
  EXPECT_TRUE(noPrinter);
  EXPECT_EQ(PageSize(), std::make_pair(576, 756));
}

// The printer's port measures in the printer's resolution, and follows a new one.
TEST_F(PrinterDefaultsTest, ThePrintPortIsAnInformationContextOfThePrinter) {
  SetDeviceLine("Laser,TEST,LPT1:");
  SetTestPrinter("Laser", Caps(600, 600, 5100, 6600));
  // Making or remaking the printer's port must not change which port drawing goes to, so this is
  // compared after both steps.
  DrawPort* before = CurrentPort();
  MakePrintPort();
  EXPECT_EQ(CurrentPort(), before);
  ASSERT_TRUE(IsDc(printPort.dc));
  EXPECT_EQ(DcDpiX(printPort.dc), 600);
  EXPECT_EQ(referenceDcHook(), printPort.dc);

  // Only ReadPrinterDefaults is called after the change, so it has to renew the port and the
  // reference hook itself; a port left from before would still answer 600.
  SetTestPrinter("Laser", Caps(300, 300, 2550, 3300));
  ReadPrinterDefaults();
  ASSERT_TRUE(IsDc(printPort.dc));
  EXPECT_EQ(DcDpiX(printPort.dc), 300);
  EXPECT_EQ(DcDpiY(printPort.dc), 300);
  EXPECT_EQ(referenceDcHook(), printPort.dc);
  EXPECT_EQ(CurrentPort(), before);

  SetDeviceLine("");  // quietly: the message comes with the defaults
  MakePrintPort();
  EXPECT_TRUE(Boxes().empty());
  // With no printer to open, the port still answers the resolution of the last one.
  EXPECT_EQ(DcDpiX(printPort.dc), 300);
}

}  // namespace
