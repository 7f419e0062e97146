// The Regular Polygon Attributes dialog from the Create menu (sides and "Above
// Center?"), and the Wedge Angles dialog, which leaves the angles as they are.
#include <string>
#include <vector>

#include "objects/objects.h"
#include "tests/objects/dialog_steps.h"
#include "tests/pages/pages_fixture.h"

namespace {

constexpr int16_t kCreateMenu = 2;

// The tests drive the dialog through a list of steps handed over before it opens, then check the
// globals it stores into. Clicking control 1 accepts, clicking 2 leaves without storing, and
// clicking 3 resets the controls.
class PolyDialogTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    ASSERT_NE(MakePages(1)[0], 0);
  }

  // The steps have to be queued before the menu item opens the dialog, and the list must end with
  // a click that closes it. A failed ASSERT returns only from this helper, so the caller's own
  // checks still run.
  void SetPolygonAttributes(std::vector<DialogStep> steps) {
    AnswerNextDialog(std::move(steps));
    ASSERT_TRUE(ChooseMenuItem(kCreateMenu, "Set Polygon Attributes..."));
    ASSERT_TRUE(Run());
  }
};

// The last checked control among first..last, 0 for none.
uint16_t LastCheckedAmong(uint16_t first, uint16_t last) {
  // The scan doesn't stop at the first hit, so with 6 and 9 both checked it gives 9.
  uint16_t checked = 0;
  for (uint16_t id = first; id <= last; ++id) {
    if (Shown(id).check) checked = id;
  }
  return checked;
}

TEST_F(PolyDialogTest, OtherTakesTheTypedCountAndAButtonClearsIt) {
  TestDialogItem opened, other, cleared;
  std::string caption;
  // The lambdas run between the clicks, so opened, other and cleared hold the same field 13 at
  // three moments. They are checked only after the dialog has closed.
  SetPolygonAttributes({[&](DialogHandle) {
                          caption = TestDialogCaption();
                          opened = Shown(13);
                        },
                        Click(12), [&](DialogHandle) { other = Shown(13); }, Type(13, "5"),
                        Click(9), [&](DialogHandle) { cleared = Shown(13); }, Click(12),
                        Type(13, "7"), Click(18), Click(1)});
  EXPECT_EQ(caption, "Regular Polygon Attrubutes");
  EXPECT_FALSE(opened.enabled);
  EXPECT_TRUE(other.enabled);
  EXPECT_TRUE(other.focused);
  EXPECT_FALSE(cleared.enabled);
  EXPECT_EQ(cleared.text, "");
  EXPECT_EQ(regularPolygonSides, 7);
  EXPECT_EQ(regularPolygonVertexAbove, 0);
}

TEST_F(PolyDialogTest, CountsOutsideThreeToSixtyAreRefusedAndTheDialogStays) {
  for (const char* typed : {"61", "2", "ab", "-4"}) {
    SCOPED_TRACE(typed);
    // Without this, messages from the earlier inputs would still be listed and the comparison with
    // exactly one text would fail from the second input on.
    ClearHostMessageBoxes();
    bool stillOpen = false;
    SetPolygonAttributes(
        {Click(12), Type(13, typed), Click(1),
         [&](DialogHandle) { stillOpen = TestDialogCaption() == "Regular Polygon Attrubutes"; },
         Click(2)});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Polygon must be from 3 to 60"});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(regularPolygonSides, 3);
  }
  // 60 is the highest count taken, next to the refused 61.
  SetPolygonAttributes({Click(12), Type(13, "60"), Click(1)});
  EXPECT_EQ(regularPolygonSides, 60);
}

TEST_F(PolyDialogTest, OpensWithTheStoredSettings) {
  struct Case {
    int16_t sides, above;
    uint16_t sidesControl, aboveControl;
    bool fieldEnabled;
    const char* field;
  };
  // Controls 6 to 12 choose the sides: 3 checks 6 and 8 checks 11, while 9 and 12 both check 12
  // and put the number in field 13. Control 17 stands for a stored 1 in the other setting, 18 for
  // 0.
  const Case cases[] = {
      {3, 1, 6, 17, false, ""},
      {8, 0, 11, 18, false, ""},
      {9, 1, 12, 17, true, "9"},
      {12, 0, 12, 18, true, "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sides);
    regularPolygonSides = c.sides;
    regularPolygonVertexAbove = c.above;
    uint16_t sides = 0, above = 0;
    TestDialogItem field;
    SetPolygonAttributes({[&](DialogHandle) {
                            sides = LastCheckedAmong(6, 12);
                            above = LastCheckedAmong(17, 18);
                            field = Shown(13);
                          },
                          Click(2)});
    EXPECT_EQ(sides, c.sidesControl);
    EXPECT_EQ(above, c.aboveControl);
    EXPECT_EQ(field.enabled, c.fieldEnabled);
    EXPECT_EQ(field.text, c.field);
  }
}

TEST_F(PolyDialogTest, ResetShowsThreeAndYesAndStoresNothingUntilOk) {
  regularPolygonSides = 12;
  regularPolygonVertexAbove = 0;
  uint16_t sides = 0, above = 0;
  TestDialogItem field;
  SetPolygonAttributes({Click(3),
                        [&](DialogHandle) {
                          sides = LastCheckedAmong(6, 12);
                          above = LastCheckedAmong(17, 18);
                          field = Shown(13);
                        },
                        Click(2)});
  EXPECT_EQ(sides, 6);
  EXPECT_EQ(above, 17);
  EXPECT_EQ(field.text, "");
  EXPECT_FALSE(field.enabled);
  EXPECT_EQ(regularPolygonSides, 12);
  EXPECT_EQ(regularPolygonVertexAbove, 0);

  // The same reset closed with control 1 does store 3 and 1, so the unchanged 12 and 0 above come
  // from leaving through control 2.
  SetPolygonAttributes({Click(3), Click(1)});
  EXPECT_EQ(regularPolygonSides, 3);
  EXPECT_EQ(regularPolygonVertexAbove, 1);
}

// The menu keeps Set Wedge Angles... disabled, so the command is called itself.
TEST_F(PolyDialogTest, WedgeAnglesLeaveTheAnglesWhateverIsTyped) {
  for (uint16_t closing : {1, 2}) {
    SCOPED_TRACE(closing);
    std::string caption, start, end;
    // Field 8 holds 10 when the dialog closes, unlike the stored 0, so a stored value would show.
    // The second round also has to open with 0 and 270 again.
    AnswerNextDialog({[&](DialogHandle) {
                        caption = TestDialogCaption();
                        start = Shown(8).text;
                        end = Shown(9).text;
                      },
                      Type(8, "45"), Type(9, "90"), Click(3), Type(8, "10"), Click(closing)});
    WedgeAnglesCommand();
    ASSERT_TRUE(Run());
    EXPECT_EQ(caption, "Wedge Angles");
    EXPECT_EQ(start, "0");
    EXPECT_EQ(end, "270");
    EXPECT_EQ(wedgeStartAngle, 0);
    EXPECT_EQ(wedgeEndAngle, 270);
  }
}

}  // namespace
