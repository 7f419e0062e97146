// Page Setup in the running editor: the Print Preview window follows a new setup,
// whether Page Setup was chosen or shown by Print for a changed printer, and the
// Control Panel button runs the printer settings program by its path.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "editor/windows.h"
#include "tests/print/job_fixture.h"

namespace {

using namespace print_job;

class PageSetupTest : public PrintJobTest {
 protected:
  PixelBuffer View() { return GrabWindowClient(pageViewRecord.window); }
  bool ViewCentreDark() {
    const PixelBuffer b = View();
    return b.width > 0 && IsDark(b.At(b.width / 2, b.height / 2));
  }
};

// A black box fills the view when the preview shows the objects' bounds (Scale To
// Fit); the page's own centre, shown otherwise, is white.
TEST_F(PageSetupTest, ThePreviewIsFilledAgainAfterPageSetup) {
  const BlockNum page = NewPage(1);
  AddBox(page, 100, 50, 40, 20, FILL_BLACK);
  ASSERT_NE(OpenPageWindow(0, page, "One"), nullptr);
  ASSERT_TRUE(Run());
  ASSERT_TRUE(ChooseMenuItem(0, "Print Preview"));
  ASSERT_TRUE(Run());
  ASSERT_TRUE(IsWindowVisible(pageViewRecord.window));
  EXPECT_FALSE(ViewCentreDark());

  // The printer now answers another resolution: Print re-reads it and shows Page
  // Setup, whose new form the preview shows before the job goes on.
  PrinterCaps caps;
  caps.dpiX = caps.dpiY = 144;
  caps.pageWidth = 1224;
  caps.pageHeight = 1584;
  SetTestPrinter("Letter", caps);
  AnswerNextDialog({[](DialogHandle) { EXPECT_EQ(TestDialogCaption(), "Trelliform Page Setup"); },
                    Click(kScaleToFit), Click(1)});
  bool darkDuringJob = false;
  AnswerNextDialog({[this, &darkDuringJob](DialogHandle) {
                      EXPECT_EQ(TestDialogCaption(), " Print Job ");
                      darkDuringJob = ViewCentreDark();
                    },
                    Click(kAll), Click(1)});
  // The menu offers Print while a page is current, which the preview in front is
  // not: the command is given as the menu gives it.
  PrintDiagram(PRINT_ASK);
  ASSERT_TRUE(Run());
  EXPECT_EQ(pageDefaults.outputForm, FORM_SCALE_TO_FIT);
  EXPECT_EQ(PrintSettingsWord(PRINT_DPI_X), 144);
  EXPECT_TRUE(darkDuringJob);
  EXPECT_TRUE(ViewCentreDark());
  EXPECT_TRUE(Alerts().empty());

  // File > Page Setup back to Normal: the preview shows the page again.
  AnswerNextDialog({Click(31), Click(1)});
  ASSERT_TRUE(ChooseMenuItem(0, "Page Setup..."));
  ASSERT_TRUE(Run());
  EXPECT_EQ(pageDefaults.outputForm, FORM_NORMAL);
  EXPECT_FALSE(ViewCentreDark());
  EXPECT_EQ(TopWindow(), &pageViewRecord);
}

// The button runs the program by its path when it is there and is greyed when not;
// the program is the desktop's printer settings.
TEST_F(PageSetupTest, ControlPanelRunsThePrinterSettingsProgram) {
  EXPECT_STREQ(printerSettingsProgram, "/usr/bin/system-config-printer");
  TempDir dir;
  const fs::path program = dir / "printer-settings";
  const fs::path ran = dir / "ran";
  WriteFile(program, "#!/bin/sh\necho \"$0\" > '" + ran.string() + "'\n");
  fs::permissions(program, fs::perms::owner_all);
  const std::string path = program.string();
  SetPrinterSettingsProgram(path.c_str());
  AnswerNextDialog({[](DialogHandle) { EXPECT_TRUE(Shown(37).enabled); }, Click(37), Click(2)});
  ASSERT_TRUE(ChooseMenuItem(0, "Page Setup..."));
  ASSERT_TRUE(Run());
  for (int i = 0; i < 100 && !fs::exists(ran); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ReadFile(ran), path + "\n");

  // Not there: greyed, and a click does nothing.
  fs::remove(ran);
  fs::remove(program);
  AnswerNextDialog({[](DialogHandle) { EXPECT_FALSE(Shown(37).enabled); }, Click(37), Click(2)});
  ASSERT_TRUE(ChooseMenuItem(0, "Page Setup..."));
  ASSERT_TRUE(Run());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(ran));
}

}  // namespace
