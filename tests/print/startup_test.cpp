// The printer in the running editor: start-up reads its defaults and makes its
// port, and a change of WIN.INI reads them again.
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "print/print.h"
#include "tests/shell/shell_fixture.h"

namespace {

// The editor started as ShellTest starts it, over a WIN.INI whose device line
// this test writes, and with the record a freshly started program has (earlier
// tests of this process leave theirs behind).
class PrintStartupTest : public ShellTest {
 protected:
  void SetUp() override {
    ResetPrintSettings();
    WriteFile(drive_ / "WINDOWS/WIN.INI", "[Zozadi]\r\nCacheSize=0\r\n[windows]\r\ndevice=\r\n");
    ClearHostMessageBoxes();
    bool second = false;
    ASSERT_TRUE(StartEditor("", &second, true, 1024, 768));
    ASSERT_TRUE(Run());
    ASSERT_TRUE(startDone);
  }
};

TEST_F(PrintStartupTest, StartingWithoutADeviceLineSaysSoOnceAndUsesTheNoPrinterPage) {
  ASSERT_EQ(HostMessageBoxes().size(), 1u);
  EXPECT_EQ(HostMessageBoxes()[0].text, "No printer specified in WIN.INI");
  EXPECT_TRUE(noPrinter);
  Coord width = 0, height = 0;
  PrinterPageSize(&width, &height);
  EXPECT_EQ(CoordToInt(width), 576);
  EXPECT_EQ(CoordToInt(height), 756);
  EXPECT_TRUE(IsDc(printPort.dc));
}

TEST_F(PrintStartupTest, AProfileChangeReadsThePrinterOfTheNewDeviceLine) {
  ScopedEnv locale("LC_ALL", "C");
  ClearHostMessageBoxes();
  WriteFile(drive_ / "WINDOWS/WIN.INI",
            "[Zozadi]\r\nCacheSize=0\r\n[windows]\r\ndevice=PDF,PDF,FILE:\r\n");
  EXPECT_EQ(SendMessage(frameWindow, MSG_PROFILE_CHANGE, 0, 0), 1);
  EXPECT_TRUE(HostMessageBoxes().empty());
  EXPECT_FALSE(noPrinter);
  EXPECT_EQ(PrintSettingsWord(PRINT_DPI_X), PDF_PRINTER_DPI);
  int32_t paperWidth = 0, paperHeight = 0;
  LocalePaperDots(PDF_PRINTER_DPI, &paperWidth, &paperHeight);
  EXPECT_EQ(PrintSettingsWord(PRINT_PAPER_RECT + 6), paperWidth);
  EXPECT_EQ(DcDpiX(printPort.dc), PDF_PRINTER_DPI);
  EXPECT_TRUE(Run());
}

}  // namespace
