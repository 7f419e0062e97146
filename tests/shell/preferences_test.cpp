// File > Preferences through its controls: the values shown and stored, the scroll
// rate bar's limits, Reset applying nothing until OK, the page windows' bars turned
// off and on, and the fonts rebuilt only when Use Screen Fonts changes.
#include <gtest/gtest.h>

#include "editor/cursors.h"
#include "editor/preferences.h"
#include "graphics/port.h"
#include "print/print.h"
#include "render/scrollbars.h"
#include "tests/shell/shell_fixture.h"

namespace {

// Drives the Preferences dialog by control number and compares what its controls show with the
// global settings behind them. A test hands a list of steps to Preferences, which queues them,
// opens the dialog from the menu and runs the editor; the steps click and read controls while the
// dialog is open, and the settings are checked after it closes. Values changed in the dialog reach
// the settings through OK. The numbers below identify the dialog's controls, so they must match
// the dialog's own numbering.
enum : uint16_t {
  kOk = 1,
  kCancel = 2,
  kReset = 3,
  kOverlayPalettes = 4,
  kScrollBars = 5,
  kRemoveFile = 6,
  kLineCompatibility = 7,
  kAutomaticScrolling = 8,
  kTree = 10,
  kOutline = 11,
  kRate = 13,
  kScreenFonts = 19,
};

class PreferencesTest : public ShellTest {
 protected:
  // Pins the printer's page to 576 wide and 756 high, so that the scroll ranges expected below do
  // not depend on the host's printer. The rectangle's last two words take the height before the
  // width, while SetPrinterPageSize takes the width first.
  void SetUp() override {
    ShellTest::SetUp();
    SetPrintSettingsWord(PRINT_DEVICE_WORD, PRINT_DEVICE_WORD_OWN);
    SetPrintSettingsWord(PRINT_PRINTABLE_RECT, 0);
    SetPrintSettingsWord(PRINT_PRINTABLE_RECT + 2, 0);
    SetPrintSettingsWord(PRINT_PRINTABLE_RECT + 4, 756);
    SetPrintSettingsWord(PRINT_PRINTABLE_RECT + 6, 576);
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
  }

  // Opens the dialog from the menu and runs the steps in it.
  bool Preferences(std::vector<DialogStep> steps) {
    // The steps have to be waiting before the menu command is chosen, because that command opens
    // the dialog they answer.
    AnswerNextDialog(std::move(steps));
    return ChooseMenuItem(0, "Preferences...") && Run();
  }

  // A control that cannot be read records a failure but does not stop the test; the caller then
  // gets the item as it was initialised.
  static TestDialogItem Item(uint16_t control) {
    TestDialogItem item;
    EXPECT_TRUE(ReadTestDialogItem(control, &item)) << control;
    return item;
  }
  static int Checked(uint16_t control) { return Item(control).check; }
  static int Rate() { return Item(kRate).scrollValue; }
  static void Click(uint16_t control) { EXPECT_TRUE(TestClickDialogItem(control)) << control; }

  static bool Shown(const WindowRecord* r) {
    return IsScrollBarShown(r->window, BAR_HORZ) && IsScrollBarShown(r->window, BAR_VERT);
  }
  // Not the negation of Shown: with one bar up and the other down both are false, so a
  // half-updated window fails either check.
  static bool Hidden(const WindowRecord* r) {
    return !IsScrollBarShown(r->window, BAR_HORZ) && !IsScrollBarShown(r->window, BAR_VERT);
  }
  // Gives the top of the bar's range; the lower end is read because the call needs it and is then
  // dropped.
  static int16_t Maximum(const WindowRecord* r, int16_t bar) {
    int16_t min = 0, max = 0;
    EXPECT_TRUE(GetScrollRange(r->window, bar, &min, &max));
    return max;
  }
};

TEST_F(PreferencesTest, ShowsTheValuesInForceAndStoresThemOnOk) {
  // At start (as in a new diagram) palettes are avoided: the box is unchecked.
  ASSERT_TRUE(Preferences({[](DialogHandle) {
    EXPECT_EQ(TestDialogCaption(), "Preferences");
    EXPECT_EQ(Checked(kOverlayPalettes), 0);
    EXPECT_EQ(Checked(kScrollBars), 1);
    EXPECT_EQ(Checked(kRemoveFile), 0);
    EXPECT_EQ(Checked(kLineCompatibility), 0);
    EXPECT_EQ(Checked(kAutomaticScrolling), 0);
    EXPECT_EQ(Checked(kScreenFonts), 0);
    EXPECT_EQ(Checked(kTree), 1);
    EXPECT_EQ(Checked(kOutline), 0);
    EXPECT_EQ(Rate(), 24);
    EXPECT_TRUE(Item(kOk).focused);
    // Switches four boxes that were just seen unchecked, so each stored value checked after OK
    // differs from the one at the start.
    for (uint16_t box : {kOverlayPalettes, kRemoveFile, kLineCompatibility, kAutomaticScrolling})
      Click(box);
    Click(kOutline);
    Click(kOk);
  }}));
  // The box and the variable have opposite senses: checking Overlay Palettes stores 0 in
  // avoidPalettes.
  EXPECT_EQ(avoidPalettes, 0);
  EXPECT_EQ(removeFileBeforeSave, 1);
  EXPECT_EQ(lineCompatibility, 1);
  EXPECT_EQ(automaticScrolling, 1);
  EXPECT_EQ(structureOutline, 1);
  EXPECT_EQ(scrollRate, 24);

  // Shown again as stored; Cancel keeps nothing.
  ASSERT_TRUE(Preferences({[](DialogHandle) {
    EXPECT_EQ(Checked(kOverlayPalettes), 1);
    EXPECT_EQ(Checked(kOutline), 1);
    // These clicks would clear the box and return to the tree, so the values staying at 1
    // afterwards show that Cancel drops them.
    Click(kRemoveFile);
    Click(kTree);
    Click(kCancel);
  }}));
  EXPECT_EQ(removeFileBeforeSave, 1);
  EXPECT_EQ(structureOutline, 1);
}

TEST_F(PreferencesTest, TheRateBarKeepsItsLimitsAndResetAppliesNothingUntilOk) {
  // Starts from values other than the defaults. The rate sits at its lower end, where the down
  // arrow must do nothing, and Reset has something visible to change.
  SetPreference(Preference::ScrollRate, 1);
  SetPreference(Preference::LineCompatibility, 1);
  // A step ends with its input and the next one reads the result, so the dialog has handled the
  // click by then.
  ASSERT_TRUE(Preferences({[](DialogHandle) {
                             EXPECT_EQ(Rate(), 1);
                             EXPECT_TRUE(TestClickDialogScrollArrow(kRate, false));
                           },
                           [](DialogHandle) {
                             EXPECT_EQ(Rate(), 1);
                             EXPECT_TRUE(TestClickDialogScrollArrow(kRate, true));
                           },
                           [](DialogHandle) {
                             EXPECT_EQ(Rate(), 2);
                             Click(kReset);
                           },
                           [](DialogHandle) {
                             EXPECT_EQ(Rate(), 24);
                             EXPECT_EQ(Checked(kLineCompatibility), 0);
                             EXPECT_TRUE(Item(kOk).focused);
                             // Nothing applied yet.
                             EXPECT_EQ(scrollRate, 1);
                             // The controls already show the defaults, but the settings keep the
                             // old values until the click on OK below.
                             EXPECT_EQ(lineCompatibility, 1);
                             Click(kOk);
                           }}));
  EXPECT_EQ(scrollRate, 24);
  EXPECT_EQ(lineCompatibility, 0);

  // The areas beside the thumb go half the way to the end, rounded down.
  ASSERT_TRUE(
      Preferences({[](DialogHandle) { EXPECT_TRUE(TestClickDialogScrollPage(kRate, true)); },
                   [](DialogHandle) {
                     // From 24 the way up to 500 is 476, and half of it is 238, which gives 262.
                     EXPECT_EQ(Rate(), 24 + 476 / 2);
                     EXPECT_TRUE(TestClickDialogScrollPage(kRate, false));
                   },
                   [](DialogHandle) {
                     // From 262 the way down to 1 is 261, and half of it rounded down is 130,
                     // which gives 132.
                     EXPECT_EQ(Rate(), 262 - 261 / 2);
                     Click(kOk);
                   }}));
  EXPECT_EQ(scrollRate, 132);

  // The thumb sets the rate where it is left; the top end stays 500.
  SetPreference(Preference::ScrollRate, 499);
  // Static so that the step, a lambda that captures nothing, can write it and the checks after the
  // dialog can still read it.
  static int shown = 0;
  ASSERT_TRUE(Preferences({[](DialogHandle) {
                             // From 499 the first click reaches 500 and the second must change
                             // nothing.
                             EXPECT_TRUE(TestClickDialogScrollArrow(kRate, true));
                             EXPECT_TRUE(TestClickDialogScrollArrow(kRate, true));
                           },
                           [](DialogHandle) {
                             EXPECT_EQ(Rate(), 500);
                             EXPECT_TRUE(TestDragDialogScrollThumb(kRate, -40));
                           },
                           [](DialogHandle) {
                             shown = Rate();
                             Click(kOk);
                           }}));
  // Where the thumb lands depends on the bar's size on screen, so the test asks only that it moved
  // off both ends and that OK stored the value shown.
  EXPECT_GT(shown, 1);
  EXPECT_LT(shown, 500);
  EXPECT_EQ(scrollRate, shown);
}

TEST_F(PreferencesTest, BarsTurnedOffAndOnComeBackOnTheFrontWindowWithTheirPositions) {
  WindowRecord* back = nullptr;
  WindowRecord* front = nullptr;
  ASSERT_NE(ShowNewPage(&back), 0);
  ASSERT_NE(ShowNewPage(&front), 0);
  // The scale is written straight into the page block, so the ranges have to be recomputed by hand
  // before scrolling.
  SetBlockField(front->page, SEL_SCALE_X, 512);
  SetScrollRanges();
  ScrollPageWindow(front, -100, -50);
  ASSERT_TRUE(Run());
  ASSERT_TRUE(Shown(front));
  // Only the front window carries bars, so the back one has to stay bare both before and after the
  // preference is switched.
  ASSERT_TRUE(Hidden(back));

  ASSERT_TRUE(Preferences({[](DialogHandle) {
    Click(kScrollBars);
    Click(kOk);
  }}));
  EXPECT_EQ(windowScrollBars, 0);
  EXPECT_TRUE(Hidden(front));
  EXPECT_TRUE(Hidden(back));
  // The view moves on while the bars are off.
  ScrollPageWindow(front, -30, -20);
  ASSERT_TRUE(Run());

  ASSERT_TRUE(Preferences({[](DialogHandle) {
    EXPECT_EQ(Checked(kScrollBars), 0);
    Click(kScrollBars);
    Click(kOk);
  }}));
  ASSERT_TRUE(Run());
  EXPECT_EQ(windowScrollBars, 1);
  ASSERT_TRUE(Shown(front));
  EXPECT_TRUE(Hidden(back));
  // At 512 the range is twice that of the page at 256; the positions put the page
  // origin in the middle of it.
  EXPECT_EQ(Maximum(front, BAR_HORZ), 2 * 4608);
  EXPECT_EQ(Maximum(front, BAR_VERT), 2 * 6048);
  const Rect& a = front->port.portArea;
  // Half of the doubled range is 4608 across and 6048 down, which are 8 times the page's 576 and
  // 756. The centre of the port area is added to that, so the scrolling done while the bars were
  // off must show in the restored positions.
  EXPECT_EQ(GetScrollPos(front->window, BAR_HORZ), (a.left + a.right) / 2 + 4608);
  EXPECT_EQ(GetScrollPos(front->window, BAR_VERT), (a.top + a.bottom) / 2 + 6048);
}

TEST_F(PreferencesTest, UseScreenFontsRebuildsTheFontsOnlyWhenItChanges) {
  // A mark in the table shows whether it was built again.
  constexpr int16_t kMark = 77;
  SetDefaultFontEntry(kMark);
  ASSERT_FALSE(useScreenFonts);
  ASSERT_TRUE(Preferences({[](DialogHandle) { Click(kOk); }}));
  EXPECT_EQ(fontTable.defaultEntry, kMark);
  EXPECT_FALSE(useScreenFonts);

  ASSERT_TRUE(Preferences({[](DialogHandle) {
    Click(kScreenFonts);
    Click(kOk);
  }}));
  EXPECT_TRUE(useScreenFonts);
  // The choice is also written to the print settings, so both copies must agree.
  EXPECT_EQ(PrintSettingsWord(PRINT_USE_SCREEN_FONTS), 1);
  EXPECT_NE(fontTable.defaultEntry, kMark);
  EXPECT_GT(fontTable.count, 0);
  // The pointer must be the arrow again once the fonts are rebuilt.
  EXPECT_EQ(CurrentCursorShape(), CURSOR_ARROW);

  // Reset keeps the value in force.
  SetDefaultFontEntry(kMark);
  // Unlike the other controls, this box is not put back by Reset: it stays checked. OK therefore
  // finds no change and leaves the mark in the table.
  ASSERT_TRUE(Preferences({[](DialogHandle) { Click(kReset); },
                           [](DialogHandle) {
                             EXPECT_EQ(Checked(kScreenFonts), 1);
                             Click(kOk);
                           }}));
  EXPECT_TRUE(useScreenFonts);
  EXPECT_EQ(fontTable.defaultEntry, kMark);
}

}  // namespace
