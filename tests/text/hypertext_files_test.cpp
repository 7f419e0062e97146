// Texts with references saved and opened with the diagram, cycles of references
// included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/blocklist.h"
#include "tests/files/format_fixture.h"
#include "tests/text/hypertext_fixture.h"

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

}  // namespace
