// The Page Defaults dialog: its range messages, values kept as they pass, Reset.
#include "tests/pages/pages_fixture.h"

namespace {

// These tests drive the Page Defaults dialog through the Page menu and compare what it shows with
// the global pageDefaults record. Each test passes Defaults a list of steps that type text and
// click buttons by control number: 1 accepts, 2 closes without accepting, 666 resets. A step that
// leaves the dialog open needs another step to close it. Since pageDefaults outlives a test, it is
// reset both before and after each one.
class PageDefaultsTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    ResetPageDefaults(&pageDefaults);
    MakePages(1);
  }
  void TearDown() override {
    ResetPageDefaults(&pageDefaults);
    PagesTest::TearDown();
  }

  // The steps are queued before the menu choice because the dialog takes its answers from that
  // queue while Run is working. A failed ASSERT here ends only this helper, not the calling test.
  void Defaults(std::vector<DialogStep> steps) {
    AnswerNextDialog(std::move(steps));
    ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Defaults..."));
    ASSERT_TRUE(Run());
  }

  // Reads from the dialog now open, so it is called from inside a step.
  static std::string Field(uint16_t control) {
    TestDialogItem item;
    ReadTestDialogItem(control, &item);
    return item.text;
  }
};

TEST_F(PageDefaultsTest, StartValuesAreShown) {
  std::vector<std::string> shown;
  Defaults({[&](DialogHandle) {
    for (uint16_t c : {100, 101, 102, 103, 104, 110, 111, 112, 113, 120, 121, 126, 127, 128})
      shown.push_back(Field(c));
    TestClickDialogItem(2);
  }});
  EXPECT_EQ(shown, (std::vector<std::string>{"40", "40", "40", "40", "10", "10000", "{", "}", "30",
                                             "{", "}", "begin", "end", ""}));
  // Shown 40 is stored as 0x140000 and shown 10 as 0x50000, so one shown unit is 0x8000.
  EXPECT_EQ(pageDefaults.boxWidth, 0x140000);  // 20.0 as a Fixed
  EXPECT_EQ(pageDefaults.roundedCurvature, 0x50000);
}

TEST_F(PageDefaultsTest, AFieldOutOfRangeShowsItsMessage) {
  struct Case {
    uint16_t control;
    const char* text;
    const char* message;
  } cases[] = {
      {100, "0", "Box Width must be from 1 to 1000"},
      {100, "1001", "Box Width must be from 1 to 1000"},
      {100, "-1", "Box Width must be from 1 to 1000"},  // 65535 as unsigned
      {100, "abc", "Non-numeric characters in numeric field"},
      {101, "2000", "Box Height must be from 1 to 1000"},
      {102, "0", "Ellipse Width must be from 1 to 1000"},
      {103, "1001", "Ellipse Height must be from 1 to 1000"},
      {104, "0", "Rounded Box Curvature must be from 1 to 1000"},
      {110, "32513", "Block Size must be from 1 to 32512"},
      {110, "12a", "Non-numeric characters in numeric field"},
      {113, "32513", "Minimum Chars/Block must be from 0 to 32512"},
  };
  for (const Case& k : cases) {
    // Without this, BoxTexts would also return the messages of earlier cases.
    ClearHostMessageBoxes();
    bool stillOpen = false;
    Defaults({[&](DialogHandle) {
                TestTypeDialogText(k.control, k.text);
                TestClickDialogItem(1);
              },
              [&](DialogHandle) {
                // The refused value must leave the same dialog up, so its caption is checked
                // before closing it.
                stillOpen = TestDialogCaption() == "Page Defaults";
                TestClickDialogItem(2);
              }});
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{k.message})) << k.control << " " << k.text;
    EXPECT_TRUE(stillOpen) << k.control << " " << k.text;
  }
}

TEST_F(PageDefaultsTest, ValuesBeforeTheFailingFieldStayStored) {
  Defaults({[&](DialogHandle) {
              TestTypeDialogText(100, "50");
              TestTypeDialogText(101, "2000");
              TestClickDialogItem(1);
            },
            [&](DialogHandle) { TestClickDialogItem(2); }});
  // Width 50 passed before height 2000 failed, and closing with 2 does not take it back.
  EXPECT_EQ(pageDefaults.boxWidth, CoordFromInt(50));
  EXPECT_EQ(pageDefaults.boxHeight, CoordFromInt(40));

  // All fields passing: every value is stored, min chars/block 0 included.
  Defaults({[&](DialogHandle) {
    TestTypeDialogText(103, "7");
    TestTypeDialogText(104, "1000");
    TestTypeDialogText(110, "32512");
    TestTypeDialogText(111, "<<");
    TestTypeDialogText(113, "0");
    TestTypeDialogText(128, "BEGINNING");
    TestClickDialogItem(1);
  }});
  EXPECT_EQ(pageDefaults.ellipseHeight, CoordFromInt(7));
  EXPECT_EQ(pageDefaults.roundedCurvature, CoordFromInt(1000));
  EXPECT_EQ(pageDefaults.blockSize, 32512);
  EXPECT_STREQ(pageDefaults.openDelimiter, "<<");
  EXPECT_EQ(pageDefaults.minCharsPerBlock, 0);
  EXPECT_STREQ(pageDefaults.brackets[8], "BEGINNING");
  // The second dialog left the width field untouched, so the earlier 50 survives being accepted
  // again.
  EXPECT_EQ(pageDefaults.boxWidth, CoordFromInt(50));
}

TEST_F(PageDefaultsTest, ResetShowsWhatIsStored) {
  // 77 differs from the start value 40, which tells a reset to the stored values from one to the
  // built-in ones.
  pageDefaults.boxWidth = CoordFromInt(77);
  std::vector<std::string> shown;
  Defaults({[&](DialogHandle) {
              TestTypeDialogText(100, "5");
              TestTypeDialogText(121, "]]]");
              TestClickDialogItem(666);
            },
            [&](DialogHandle) {
              shown = {Field(100), Field(121)};
              TestClickDialogItem(2);
            }});
  EXPECT_EQ(shown, (std::vector<std::string>{"77", "}"}));
  // The typed 5 never reached the record.
  EXPECT_EQ(pageDefaults.boxWidth, CoordFromInt(77));
}

}  // namespace
