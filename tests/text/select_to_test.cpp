// Select To through its dialog, and the group forms of the text commands: Find and
// Find Next from each object of the group, Select to Matching Bracket, Select To and
// Find Beginning on each group text, and message 55 when the group is not there.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/status.h"
#include "platform/app.h"
#include "platform/testing.h"
#include "shell/menus.h"
#include "tests/text/hypertext_fixture.h"
#include "text/text_links.h"

namespace {

constexpr int16_t kTextMenu = 6;

class SelectToTest : public HypertextTest {
 public:
  static std::string Selected(BlockNum object) {
    int16_t s = 0, e = 0;
    TextSelectionOf(TextRecordOf(object), &s, &e);
    return MarkedText(object).substr(static_cast<size_t>(s), static_cast<size_t>(e - s));
  }
  static void Select(BlockNum object, int16_t start, int16_t end) {
    SetTextSelection(start, end, TextRecordOf(object));
  }
  static const TextRecord* RecordOf(BlockNum object) {
    return static_cast<const TextRecord*>(HandleAddress(TextRecordOf(object)));
  }
  // Whether the line of the selection start lies inside the view.
  static bool SelectionInView(BlockNum object) {
    const TextRecord* r = RecordOf(object);
    const int32_t top =
        r->destination.top + TextLineOfOffset(r->selStart, TextRecordOf(object)) * r->lineHeight;
    return top >= r->view.top && top + r->lineHeight <= r->view.bottom;
  }
  // Chooses a Text menu item as the user does.
  void Choose(const char* item) {
    UpdateMenus();
    ASSERT_TRUE(Run());
    ASSERT_TRUE(ChooseMenuItem(kTextMenu, item)) << item;
    ASSERT_TRUE(Run());
  }
  // Select To with the text typed into its dialog, answered with OK (1) or Cancel (2).
  void SelectTo(const std::string& typed, uint16_t button = 1) {
    AnswerNextDialog({[typed](DialogHandle) { TestTypeDialogText(4, typed.c_str()); },
                      [button](DialogHandle) { TestClickDialogItem(button); }});
    Choose("Select To...");
  }
  void Group(std::vector<BlockNum> members) {
    SetGroup(members.data(), static_cast<int16_t>(members.size()));
    ASSERT_TRUE(groupMode);
  }
};

TEST_F(SelectToTest, TheDialogAsksForTheTextAndKeepsAtMost29Bytes) {
  const BlockNum box = AddBox(100, 100);
  PutText(box, "some text");
  SetCurrentObject(box, 0);
  Choose("Turn On");
  ASSERT_NE(textEditing, 0u);
  TestDialogItem prompt, typed;
  std::string caption;
  AnswerNextDialog({[&](DialogHandle) {
                      caption = TestDialogCaption();
                      ReadTestDialogItem(3, &prompt);
                      TestTypeDialogText(4, "0123456789012345678901234567890123");
                      ReadTestDialogItem(4, &typed);
                    },
                    [](DialogHandle) { TestClickDialogItem(2); }});
  Choose("Select To...");
  EXPECT_EQ(caption, "Select To");
  EXPECT_EQ(prompt.text, "Select To ..");
  EXPECT_EQ(typed.text, "01234567890123456789012345678");
  EXPECT_TRUE(typed.focused);
}

// From the selection start to the end of the next occurrence, in either case; the
// text stays open with the new selection. Cancel and a text not found change nothing.
TEST_F(SelectToTest, TheSelectionGrowsFromItsStartToWhatWasTyped) {
  const BlockNum box = AddBox(100, 100);
  PutText(box, "Hello World, hello end");
  SetCurrentObject(box, 0);
  Choose("Turn On");
  const struct {
    int16_t start, end;
    const char* typed;
    uint16_t button;
    const char* selected;
  } cases[] = {
      {0, 0, "WORLD", 1, "Hello World"},
      {6, 6, "hello", 1, "World, hello"},
      {0, 11, "l", 1, "Hel"},
      {3, 5, "missing", 1, "lo"},
      {0, 0, "end", 2, ""},
      {6, 6, "", 1, ""},
  };
  for (const auto& c : cases) {
    Select(box, c.start, c.end);
    SelectTo(c.typed, c.button);
    EXPECT_EQ(Selected(box), c.selected) << c.typed;
    EXPECT_EQ(textEditing, TextRecordOf(box)) << c.typed;
    EXPECT_EQ(ActiveTextRecord(), TextRecordOf(box)) << c.typed;
  }
}

TEST_F(SelectToTest, GroupFormsActOnEachTextOfTheGroup) {
  const BlockNum a = AddBox(100, 100);
  const BlockNum b = AddBox(300, 100);
  const BlockNum none = AddBox(100, 250);  // a member without text is passed over
  PutText(a, "x (a) y");
  PutText(b, "(b(c)) z");
  Group({a, b, none});

  Select(a, 2, 2);
  Select(b, 0, 0);
  Choose("Select to Matching Bracket");
  EXPECT_EQ(Selected(a), "(a)");
  EXPECT_EQ(Selected(b), "(b(c))");

  Select(a, 0, 0);
  Select(b, 1, 1);
  SelectTo("Y");
  EXPECT_EQ(Selected(a), "x (a) y");
  EXPECT_EQ(Selected(b), "");  // no y in b
  EXPECT_TRUE(groupMode);
  EXPECT_EQ(textEditing, 0u);

  // Find Beginning: each text back at its first line, the caret at 0.
  std::string lines;
  for (int i = 0; i < 30; ++i)
    lines += "line " + std::to_string(i) + "\r";
  PutText(b, lines);
  ScrollTextRecord(0, -60, TextRecordOf(b));
  ASSERT_LT(RecordOf(b)->destination.top, RecordOf(b)->view.top);
  Choose("Find Beginning");
  EXPECT_EQ(RecordOf(b)->destination.top, RecordOf(b)->view.top);
  for (BlockNum member : {a, b}) {
    EXPECT_EQ(RecordOf(member)->selStart, 0);
    EXPECT_EQ(RecordOf(member)->selEnd, 0);
  }
}

// Find in group mode: each object of the group is searched on its own and keeps its
// hit; Find Next goes on in each from its own hit, and beeps only when none has one.
TEST_F(SelectToTest, FindSearchesEachObjectOfTheGroupOnItsOwn) {
  const BlockNum a = AddBox(100, 100);
  const BlockNum b = AddBox(300, 100);
  const BlockNum child = AddBox(300, 250);
  PutText(a, "cat and CAT");
  PutText(b, "dog " + Ref(child));
  PutText(child, "a cat");
  Link(b, child);
  Group({a, b});
  AnswerNextDialog({[](DialogHandle) {
                      TestTypeDialogText(5, "cat");
                      TestClickDialogItem(SCOPE_HYPERTEXT);
                    },
                    [](DialogHandle) { TestClickDialogItem(1); }});
  Choose("Find...");
  EXPECT_EQ(Selected(a), "cat");
  EXPECT_EQ(RecordOf(a)->selStart, 0);
  EXPECT_EQ(Selected(child), "cat");
  EXPECT_EQ(Selected(b), "");
  const int beeps = BeepCount();
  Choose("Find Next");
  EXPECT_EQ(RecordOf(a)->selStart, 8);
  EXPECT_EQ(Selected(child), "cat");
  EXPECT_EQ(BeepCount(), beeps);
  Choose("Find Next");
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(RecordOf(a)->selStart, 8);

  // Replace all in every text of the group.
  std::snprintf(searchState.replace, sizeof searchState.replace, "%s", "cow");
  for (BlockNum member : {a, b})
    Select(member, 0, 0);
  searchState.groupHits.clear();
  EXPECT_TRUE(FindText(SCOPE_HYPERTEXT, FIND_REPLACE_ALL));
  EXPECT_EQ(MarkedText(a), "cow and cow");
  EXPECT_EQ(MarkedText(child), "a cow");
  EXPECT_TRUE(groupMode);
}

TEST_F(SelectToTest, AGroupThatCannotBeCollectedIsReported) {
  const BlockNum a = AddBox(100, 100);
  PutText(a, "(a) cat");
  Group({a});
  std::snprintf(searchState.search, sizeof searchState.search, "%s", "cat");
  ClearHostMessageBoxes();
  std::vector<BlockList*> taken;
  while (BlockList* list = TakeBlockList())
    taken.push_back(list);
  const std::string message = std::string(MessageText(55)) + "|";
  Choose("Select to Matching Bracket");
  EXPECT_EQ(Alerts(), message);
  Choose("Find Beginning");
  EXPECT_EQ(Alerts(), message);
  EXPECT_FALSE(FindText(SCOPE_OBJECT, FIND_SEARCH));
  EXPECT_EQ(Alerts(), message);
  for (BlockList* list : taken)
    GiveBackBlockList(list);
  EXPECT_EQ(Selected(a), "");
}

// A hit below the box's view is scrolled into it.
TEST_F(SelectToTest, AHitIsScrolledIntoView) {
  const BlockNum box = AddBox(100, 100);
  std::string lines;
  for (int i = 0; i < 30; ++i)
    lines += "line " + std::to_string(i) + "\r";
  PutText(box, lines + "needle");
  SetCurrentObject(box, 0);
  Choose("Turn On");
  std::snprintf(searchState.search, sizeof searchState.search, "%s", "NEEDLE");
  searchState.lastObject = 0;
  ASSERT_EQ(RecordOf(box)->destination.top, RecordOf(box)->view.top);
  EXPECT_TRUE(FindText(SCOPE_OBJECT, FIND_SEARCH));
  EXPECT_EQ(Selected(box), "needle");
  EXPECT_LT(RecordOf(box)->destination.top, RecordOf(box)->view.top);
  EXPECT_TRUE(SelectionInView(box));
}

}  // namespace
