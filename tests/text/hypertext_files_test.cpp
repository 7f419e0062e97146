// Texts with references saved and opened with the diagram, cycles of references
// included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing.h"
#include "shell/menus.h"
#include "store/blocklist.h"
#include "tests/files/format_fixture.h"
#include "tests/text/hypertext_fixture.h"
#include "text/text_links.h"

namespace {

class HypertextFilesTest : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    ResetPageSettings();
    page_ = NewPage(1);
    SetPageNameAndNumber(page_, "texts", 1);
    OpenPageWindow(0, page_, "texts  P. 1");
    ASSERT_TRUE(Run());
  }

  std::vector<BlockNum> Tree(BlockNum object) {
    BlockList list;
    EXPECT_TRUE(NewBlockList(&list, BlockListCapacity()));
    CollectTextTree(object, &list);
    std::vector<BlockNum> out(list.items, list.items + list.count);
    FreeBlockList(&list);
    return out;
  }

  // Every text child on the page has a text parent whose text names it.
  void ExpectEveryTextChildNamed() {
    for (BlockNum b = FirstChild(PageStub(page_, NODE_STUB)); b; b = NextSibling(b)) {
      if (!TestBlockFlag(b, FLAG_TEXT_CHILD)) continue;
      const BlockNum parent = GetBlockField(b, SEL_TEXT_PARENT);
      EXPECT_TRUE(TestBlockFlag(parent, FLAG_TEXT_PARENT)) << b;
      EXPECT_NE(MarkedText(parent).find(Ref(b)), std::string::npos) << b;
    }
  }

  BlockNum page_ = 0;
};

TEST_F(HypertextFilesTest, TextsWithReferencesSurviveSaveAndOpenByteForByte) {
  const BlockNum a = AddBox(page_, 100, 100), b = AddBox(page_, 300, 100),
                 c = AddBox(page_, 100, 300);
  const std::string aText = "one " + Ref(b) + " two\rthree <<see chapter " + std::to_string(c) +
                            ">> <<typed 99999999999>> \xE9t\xE9";
  PutText(a, aText);
  PutText(b, "child " + Ref(c));
  PutText(c, "");
  Link(a, b);
  Link(b, c);
  ASSERT_EQ(Save("LINKS.DSD"), 1);

  ASSERT_EQ(Open("LINKS.DSD"), 0);
  EXPECT_EQ(Alerts(), "");
  EXPECT_EQ(MarkedText(a), aText);
  EXPECT_EQ(MarkedText(b), "child " + Ref(c));
  EXPECT_EQ(GetBlockField(b, SEL_TEXT_PARENT), a);
  EXPECT_EQ(GetBlockField(c, SEL_TEXT_PARENT), b);
  EXPECT_TRUE(TestBlockFlag(a, FLAG_TEXT_PARENT) && TestBlockFlag(b, FLAG_TEXT_CHILD));
  EXPECT_EQ(Tree(a), (std::vector<BlockNum>{a, b, c}));
  // Opening marks the page as cleaned; from then on each save gives the same file.
  ASSERT_EQ(Save("AGAIN.DSD"), 1);
  ASSERT_EQ(Open("AGAIN.DSD"), 0);
  EXPECT_EQ(MarkedText(a), aText);
  ASSERT_EQ(Save("THIRD.DSD"), 1);
  EXPECT_EQ(FileBytes("THIRD.DSD"), FileBytes("AGAIN.DSD"));
}

// Texts that refer to one another round and round, with parent marks to match (as
// a file can hold them): opening, walking, saving and deleting all come to an end.
TEST_F(HypertextFilesTest, ADiagramWhoseTextsReferInACycleOpensAndSaves) {
  const BlockNum a = AddBox(page_, 100, 100), b = AddBox(page_, 300, 100),
                 c = AddBox(page_, 100, 300);
  PutText(a, "to " + Ref(b) + " and myself " + Ref(a));
  PutText(b, "to " + Ref(c));
  PutText(c, "back to " + Ref(a));
  Link(a, b);
  Link(b, c);
  Link(c, a);
  ASSERT_EQ(Save("CYCLE.DSD"), 1);

  ASSERT_EQ(Open("CYCLE.DSD"), 0);
  EXPECT_EQ(Alerts(), "");
  EXPECT_EQ(MarkedText(c), "back to " + Ref(a));
  EXPECT_EQ(Tree(b), (std::vector<BlockNum>{b, c, a}));
  ASSERT_EQ(Save("CYCLE2.DSD"), 1);
  ASSERT_EQ(Open("CYCLE2.DSD"), 0);
  ASSERT_EQ(Save("CYCLE3.DSD"), 1);
  EXPECT_EQ(FileBytes("CYCLE3.DSD"), FileBytes("CYCLE2.DSD"));

  ASSERT_TRUE(DeleteNode(a, DELETE_NO_ASK));
  EXPECT_EQ(MarkedText(c), "back to ");
  EXPECT_FALSE(TestBlockFlag(c, FLAG_TEXT_PARENT));
  EXPECT_FALSE(TestBlockFlag(b, FLAG_TEXT_CHILD));
  EXPECT_EQ(Tree(b), (std::vector<BlockNum>{b, c}));
}

// A match that holds a whole reference is not replaced, by Replace or Replace All
// chosen in the Search and Replace dialog: the reference stays and the object it
// names stays the text child of the text that names it, saved and opened again.
TEST_F(HypertextFilesTest, ReplacingAMatchThatHoldsAReferenceKeepsIt) {
  const BlockNum a = AddBox(page_, 100, 100), c = AddBox(page_, 300, 100);
  PutText(c, "child");
  const std::string text = "one x" + Ref(c) + "y two x";
  PutText(a, text);
  Link(a, c);
  SetCurrentObject(a, 0);
  SetTextMode(true);
  SetTextEditing(TextForObject(a));
  ASSERT_TRUE(Run());
  // The guillemets as the user types them.
  const std::string match = "x\u00AB\u00AB" + std::to_string(c) + "\u00BB\u00BBy";
  for (const int16_t kind : {FIND_REPLACE, FIND_REPLACE_ALL}) {
    SetTextSelection(0, 0, textEditing);
    searchState.lastObject = 0;
    AnswerNextDialog({[&](DialogHandle) {
                        TestTypeDialogText(5, match.c_str());
                        TestTypeDialogText(9, "z");
                        TestClickDialogItem(static_cast<uint16_t>(kind));
                        TestClickDialogItem(SCOPE_OBJECT);
                      },
                      [](DialogHandle) { TestClickDialogItem(1); }});
    ASSERT_TRUE(ChooseMenuItem(6, "Find..."));
    ASSERT_TRUE(Run());
    EXPECT_EQ(searchState.kind, kind);
    EXPECT_EQ(Unmarked(searchState.search), "x" + Ref(c) + "y");
    EXPECT_EQ(MarkedText(a), text) << kind;
    int16_t s = 0, e = 0;
    TextSelectionOf(textEditing, &s, &e);
    EXPECT_EQ(s, 4) << kind;  // the match is shown
    EXPECT_EQ(e, static_cast<int16_t>(4 + 2 + Ref(c).size())) << kind;
    EXPECT_EQ(GetBlockField(c, SEL_TEXT_PARENT), a);
  }
  ExpectEveryTextChildNamed();
  ASSERT_EQ(Save("REPLACED.DSD"), 1);
  ASSERT_EQ(Open("REPLACED.DSD"), 0);
  EXPECT_EQ(MarkedText(a), text);
  EXPECT_TRUE(TestBlockFlag(c, FLAG_TEXT_CHILD));
  ExpectEveryTextChildNamed();
}

}  // namespace
