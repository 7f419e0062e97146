// Merge from the MakeUp menu and its options, set by Set Merge Attributes.
#include <gtest/gtest.h>

#include "files/format_settings.h"
#include "platform/testing.h"
#include "tests/edit/edit_fixture.h"

namespace {

using MergeTest = EditFixture;

struct Shown {
  int mergeText = -1, mergeConnectorText = -1;
};

// Chooses the command; the dialog as it opens, then the clicks given, with OK or
// Cancel at the end.
void AnswerMergeAttributes(std::vector<uint16_t> clicks, uint16_t end, Shown* shown) {
  AnswerNextDialog({[=](DialogHandle) {
    EXPECT_EQ(TestDialogCaption(), "Merge Attributes");
    TestDialogItem item;
    if (ReadTestDialogItem(4, &item)) shown->mergeText = item.check;
    if (ReadTestDialogItem(5, &item)) shown->mergeConnectorText = item.check;
    for (uint16_t c : clicks)
      TestClickDialogItem(c);
    TestClickDialogItem(end);
  }});
  EXPECT_TRUE(ChooseMenuItem(3, "Set Merge Attributes..."));
}

TEST_F(MergeTest, SetMergeAttributesShowsTogglesResetsAndStoresOnOkOnly) {
  Shown s;
  AnswerMergeAttributes({4}, 1, &s);  // Merge Text off, OK
  ASSERT_TRUE(Run());
  EXPECT_EQ(s.mergeText, 1);
  EXPECT_EQ(s.mergeConnectorText, 1);
  EXPECT_EQ(documentSettings.mergeText, 0);
  EXPECT_EQ(documentSettings.mergeConnectorText, 1);

  AnswerMergeAttributes({5}, 2, &s);  // Cancel keeps them
  ASSERT_TRUE(Run());
  EXPECT_EQ(s.mergeText, 0);
  EXPECT_EQ(documentSettings.mergeConnectorText, 1);

  AnswerMergeAttributes({5, 3}, 1, &s);  // Reset turns both on
  ASSERT_TRUE(Run());
  EXPECT_EQ(documentSettings.mergeText, 1);
  EXPECT_EQ(documentSettings.mergeConnectorText, 1);
}

}  // namespace
