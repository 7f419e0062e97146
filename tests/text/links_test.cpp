// The text tree, adopting references, and the marks kept when blocks are released.
#include <gtest/gtest.h>

#include <vector>

#include "store/blocklist.h"
#include "tests/text/hypertext_fixture.h"

namespace {

using LinksTest = HypertextTest;

std::vector<BlockNum> Collect(BlockNum object, int16_t capacity) {
  BlockList list;
  EXPECT_TRUE(NewBlockList(&list, capacity));
  CollectTextTree(object, &list);
  std::vector<BlockNum> out(list.items, list.items + list.count);
  FreeBlockList(&list);
  return out;
}

// a refers to c and b, b back to a and on to c and d, c to b: a cycle, walked once,
// depth first in text order. References that name no object, a page or the object
// itself lead nowhere.
TEST_F(LinksTest, CollectTextTreeVisitsEachBlockOnceThroughACycle) {
  const BlockNum a = AddBox(100, 100), b = AddBox(300, 100), c = AddBox(100, 300),
                 d = AddBox(300, 300);
  PutText(a, "x " + Ref(c) + " y " + Ref(b));
  PutText(b, Ref(a) + Ref(c) + " and " + Ref(d));
  PutText(c, "<<see " + std::to_string(b) + ">>");
  PutText(d, "<<999>> " + Ref(d) + Ref(page_) + "<<0>><<99999999999>>");

  EXPECT_EQ(Collect(a, 100), (std::vector<BlockNum>{a, c, b, d}));
  EXPECT_EQ(Collect(b, 100), (std::vector<BlockNum>{b, a, c, d}));
  EXPECT_EQ(Collect(d, 100), (std::vector<BlockNum>{d}));
  // A full list ends the walk.
  EXPECT_EQ(Collect(a, 2), (std::vector<BlockNum>{a, c}));
  // An object without text is its own tree; a page is none.
  EXPECT_EQ(Collect(AddBox(400, 400), 10).size(), 1u);
  EXPECT_TRUE(Collect(page_, 10).empty());
}

// Adopting makes the objects named inside the selection text children of the
// adopter, except the adopter itself, objects whose text tree holds it, and children
// of other texts than the one the references came from.
TEST_F(LinksTest, AdoptReferencesInTheSelectionWithoutMakingCycles) {
  struct Row {
    const char* name;
    BlockNum from;  // 0: AdoptReferences
    bool freeAdopted, ownersAdopted, othersAdopted;
  };
  const BlockNum owner = AddBox(100, 100), other = AddBox(500, 500);
  const Row rows[] = {
      {"references of a text with no past", 0, true, false, false},
      {"references that came from the owner's text", owner, true, true, false},
      {"references that came from another text", other, true, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const BlockNum adopter = AddBox(300, 100), free = AddBox(100, 300), cyclic = AddBox(300, 300),
                   outside = AddBox(500, 300), owners = AddBox(500, 100), others = AddBox(100, 500);
    Link(owner, owners);
    Link(other, others);
    PutText(cyclic, "back to " + Ref(adopter));
    const std::string before = "x " + Ref(outside) + " ";
    const Handle record =
        PutText(owner, before + Ref(free) + Ref(adopter) + Ref(cyclic) + Ref(owners) + Ref(others) +
                           "<<12345>> y " + Ref(outside));
    SetTextSelection(static_cast<int16_t>(before.size()),
                     static_cast<int16_t>(TextLength(record) - Ref(outside).size()), record);

    EXPECT_TRUE(AdoptReferencesFrom(record, adopter, r.from));
    EXPECT_EQ(GetBlockField(free, SEL_TEXT_PARENT) == adopter, r.freeAdopted);
    EXPECT_EQ(GetBlockField(owners, SEL_TEXT_PARENT), r.ownersAdopted ? adopter : owner);
    EXPECT_EQ(GetBlockField(others, SEL_TEXT_PARENT), r.othersAdopted ? adopter : other);
    EXPECT_TRUE(TestBlockFlag(owners, FLAG_TEXT_CHILD) && TestBlockFlag(others, FLAG_TEXT_CHILD));
    EXPECT_FALSE(TestBlockFlag(adopter, FLAG_TEXT_CHILD));
    EXPECT_FALSE(TestBlockFlag(cyclic, FLAG_TEXT_CHILD));
    EXPECT_FALSE(TestBlockFlag(outside, FLAG_TEXT_CHILD));
    SetTextSelection(0, 2, record);
    EXPECT_FALSE(AdoptReferences(record, adopter));
  }
}

TEST_F(LinksTest, RecheckTextParentClearsTheMarkOnlyWhenNoReferenceIsLeft) {
  const BlockNum parent = AddBox(100, 100), child = AddBox(300, 100);
  Link(parent, child);
  PutText(parent, "see <<chapter " + std::to_string(child) + ">>");
  RecheckTextParent(parent);
  EXPECT_TRUE(TestBlockFlag(parent, FLAG_TEXT_PARENT));
  PutText(parent, "see chapter >>12<<");
  RecheckTextParent(parent);
  EXPECT_FALSE(TestBlockFlag(parent, FLAG_TEXT_PARENT));
}

// Releasing a block through deletion keeps the others' marks consistent; links that
// a text only claims (typed by hand, or from a file) are left alone.
TEST_F(LinksTest, ReleasingABlockRepairsTheLinksItReallyHas) {
  const BlockNum parent = AddBox(100, 100), child = AddBox(300, 100), other = AddBox(100, 300),
                 stranger = AddBox(300, 300);
  Link(parent, child);
  Link(other, stranger);
  PutText(parent, "a " + Ref(stranger) + " b " + Ref(child) + " c " + Ref(child));
  PutText(other, Ref(stranger));

  // The child goes: the first reference to it leaves the parent's text.
  ASSERT_TRUE(DeleteNode(child, DELETE_NO_ASK));
  EXPECT_EQ(MarkedText(parent), "a " + Ref(stranger) + " b  c " + Ref(child));
  EXPECT_TRUE(TestBlockFlag(parent, FLAG_TEXT_PARENT));

  // The parent goes: the stranger named in its text keeps its own parent.
  ASSERT_TRUE(DeleteNode(parent, DELETE_NO_ASK));
  EXPECT_TRUE(TestBlockFlag(stranger, FLAG_TEXT_CHILD));
  EXPECT_EQ(GetBlockField(stranger, SEL_TEXT_PARENT), other);

  // A child whose parent slot names a page changes nothing there.
  const BlockNum odd = AddBox(500, 100);
  SetTextChild(odd, page_);
  const int32_t pageFlags = GetBlockField(page_, SEL_FLAGS);
  ASSERT_TRUE(DeleteNode(odd, DELETE_NO_ASK));
  EXPECT_EQ(GetBlockField(page_, SEL_FLAGS), pageFlags);

  // The last reference goes: the parent is a text parent no more.
  ASSERT_TRUE(DeleteNode(stranger, DELETE_NO_ASK));
  EXPECT_EQ(MarkedText(other), "");
  EXPECT_FALSE(TestBlockFlag(other, FLAG_TEXT_PARENT));
}

// The text clipboard is kept in a record of its own, drawn nowhere, and put back.
TEST_F(LinksTest, TheTextClipboardIsKeptOutOfSight) {
  ASSERT_TRUE(Run());
  SetTextScrap(reinterpret_cast<const uint8_t*>("WWWWWWWW"), 8);
  const PixelBuffer before = GrabWindowClient(record_->window);
  const Handle kept = SaveTextScrap();
  ASSERT_NE(kept, 0u);
  SetTextScrap(reinterpret_cast<const uint8_t*>("x"), 1);
  ASSERT_TRUE(Run());
  EXPECT_EQ(GrabWindowClient(record_->window).pixels, before.pixels);
  RestoreTextScrap(kept);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(TextScrapBytes()),
                        static_cast<size_t>(TextScrapLength())),
            "WWWWWWWW");
}

// A duplicate's text keeps its words but not its links: the objects its references
// named stay the original's children.
TEST_F(LinksTest, ADuplicatedTextHasNoReferences) {
  const BlockNum node = AddBox(-150, -100), child = AddBox(150, -100);
  const std::string text = "see " + Ref(child) + ", <<chapter 7>> and <<>> end";
  PutText(node, text);
  Link(node, child);
  ASSERT_TRUE(MoveObjects(page_, &node, 1, 1, MOVE_DISPLACE));
  const BlockNum copy = LastChild(PageStub(page_, NODE_STUB));
  ASSERT_NE(copy, child);
  EXPECT_EQ(MarkedText(copy), "see " + std::to_string(child) + ", chapter 7 and  end");
  EXPECT_FALSE(TestBlockFlag(copy, FLAG_TEXT_PARENT | FLAG_TEXT_CHILD));
  EXPECT_EQ(MarkedText(node), text);
  EXPECT_TRUE(TestBlockFlag(child, FLAG_TEXT_CHILD) &&
              GetBlockField(child, SEL_TEXT_PARENT) == node);
}

}  // namespace
