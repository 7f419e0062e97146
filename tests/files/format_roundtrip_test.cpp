// Diagrams that open save to files that open again with the same tree: older
// files, which lack stubs of the root, and roots with children beyond their stubs.
#include <string>
#include <vector>

#include "tests/files/format_fixture.h"
#include "tests/files/format_tree.h"

namespace {

namespace fb = format_builder;

constexpr int32_t kFirstExtra = 11;

// Root 1 with the scratch holder 2 and the page list 3 (page 6 with stubs 7 to 10),
// the stubs 4 and 5 from version 14 on, then further children of the given kinds
// numbered from 11.
std::vector<fb::Block> DiagramWithExtras(int16_t version, const std::vector<int32_t>& extraKinds) {
  std::vector<int32_t> children = {2, 3};
  if (version >= 14) children.insert(children.end(), {4, 5});
  for (size_t i = 0; i < extraKinds.size(); ++i)
    children.push_back(kFirstExtra + static_cast<int32_t>(i));
  auto next = [&children](int32_t n) {
    for (size_t i = 0; i + 1 < children.size(); ++i)
      if (children[i] == n) return children[i + 1];
    return 0;
  };
  auto withHistory = [](fb::Block k) {
    for (int i = 18; i < 22; ++i)
      k.slots[i] = 1;
    return k;
  };

  std::vector<fb::Block> d;
  d.push_back(fb::Stub(1, 2, 0, 0));
  d.push_back(fb::Stub(2, 0, next(2), 1));
  d.push_back(withHistory(fb::Stub(3, 6, next(3), 1)));
  d.push_back(fb::Page(6, 0, 3, 1, "Main"));
  d.push_back(fb::Stub(7, 0, 8, 6));
  d.push_back(withHistory(fb::Stub(8, 0, 9, 6)));
  d.push_back(withHistory(fb::Stub(9, 0, 10, 6)));
  d.push_back(fb::Stub(10, 0, 0, 6));
  if (version >= 14) {
    d.push_back(fb::Stub(4, 0, 5, 1));
    d.push_back(fb::Stub(5, 0, next(5), 1));
  }
  for (size_t i = 0; i < extraKinds.size(); ++i) {
    int32_t n = kFirstExtra + static_cast<int32_t>(i);
    d.push_back(extraKinds[i] == KIND_NODE ? fb::Node(n, next(n), 1) : fb::Stub(n, 0, next(n), 1));
  }
  return d;
}

class FormatRoundTripTest : public FormatTest {};

TEST_F(FormatRoundTripTest, OpenedDiagramsSaveToFilesThatOpenWithTheSameTree) {
  struct Case {
    const char* name;
    int16_t version;
    std::vector<int32_t> extraKinds;
  };
  const Case cases[] = {
      {"version 12, two stubs", 12, {}},
      {"version 12, a further stub", 12, {KIND_NONE}},
      {"version 13, a node and a stub", 13, {KIND_NODE, KIND_NONE}},
      {"version 11, a node", 11, {KIND_NODE}},
      {"version 14, a further stub", 14, {KIND_NONE}},
      {"version 19, a node", 19, {KIND_NODE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("OLD.DSD",
        fb::DiagramFile(DiagramWithExtras(c.version, c.extraKinds), false, {}, c.version));
    ASSERT_EQ(Open("OLD.DSD"), 0);
    EXPECT_EQ(Alerts(), "");

    // The four stubs come first, empty; the file's further children follow in order.
    std::vector<BlockNum> children = Children(BLOCK_ROOT);
    ASSERT_EQ(children.size(), 4 + c.extraKinds.size());
    EXPECT_EQ(children[1], 3);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(GetBlockField(children[i], SEL_KIND), KIND_NONE);
    EXPECT_EQ(FirstChild(RootStub(CUT_COPY_STUB)), 0);
    EXPECT_EQ(FirstChild(RootStub(DELETED_STUB)), 0);
    for (size_t i = 0; i < c.extraKinds.size(); ++i)
      EXPECT_EQ(children[4 + i], kFirstExtra + static_cast<int32_t>(i));

    ASSERT_EQ(Save("BACK.DSD"), 1);
    std::vector<std::string> saved = format_tree::Snapshot();
    ASSERT_EQ(Open("BACK.DSD"), 0);
    EXPECT_EQ(Alerts(), "");
    EXPECT_EQ(format_tree::Snapshot(), saved);
  }
}

// A text child whose text parent is refused loses that mark, and nothing else: its
// data buffer stays attached and is saved, on opening and on loading pages alike.
TEST_F(FormatRoundTripTest, TextChildWithoutItsParentKeepsItsDataBuffer) {
  std::vector<fb::Block> d = fb::SampleDiagram(fb::NoPicture(false));
  std::vector<fb::Block> pages;
  for (fb::Block& k : d) {
    if (k.number == 14) {
      k.slots[11] |= FLAG_TEXT_CHILD;
      k.slots[27] = 7;  // a stub; a page file holds no block 7
    }
    if (k.number >= 6) pages.push_back(k);
  }
  // On every page the data node (the fourth node) still has its data.
  auto expectDataOnEveryPage = [] {
    for (BlockNum page : Children(RootStub(PAGE_LIST))) {
      std::vector<BlockNum> nodes = Children(PageStub(page, NODE_STUB));
      ASSERT_EQ(nodes.size(), 5u);
      EXPECT_FALSE(TestBlockFlag(nodes[3], FLAG_TEXT_CHILD));
      EXPECT_NE(GetBlockData(nodes[3]), 0u);
      EXPECT_EQ(BlockDataSize(nodes[3]), 5u);
    }
  };

  Put("CHILD.DSD", fb::DiagramFile(d, false));
  ASSERT_EQ(Open("CHILD.DSD"), 0);
  EXPECT_EQ(Alerts(), "");
  SetCurrentPage(FirstChild(RootStub(PAGE_LIST)), 0);
  Run();
  Put("CHILD.DSP", fb::PageFile(pages, false));
  ASSERT_EQ(Open("CHILD.DSP", true), 0);
  EXPECT_EQ(Alerts(), "");
  ASSERT_EQ(PageCount(), 2);
  expectDataOnEveryPage();

  ASSERT_EQ(Save("BACK.DSD"), 1);
  std::vector<std::string> saved = format_tree::Snapshot();
  ASSERT_EQ(Open("BACK.DSD"), 0);
  EXPECT_EQ(Alerts(), "");
  expectDataOnEveryPage();
  EXPECT_EQ(format_tree::Snapshot(), saved);
}

// An older file that uses every number the memory mode has leaves none for the two
// stubs it lacks: it is refused as too big, and an empty diagram is left.
TEST_F(FormatRoundTripTest, OldFileWithNoNumberLeftForItsStubsIsRefused) {
  ASSERT_FALSE(IsPagedStore());
  const int32_t maximum = BlockMaximum();
  std::vector<fb::Block> d = DiagramWithExtras(12, {KIND_NODE});
  fb::Block& node = d.back();
  node.hasText = true;
  node.text = "text";
  // Stubs under the scratch holder take 4, 5 and every number from 12 on.
  std::vector<int32_t> fillers = {4, 5};
  for (int32_t n = 12; n < maximum; ++n)
    fillers.push_back(n);
  d[1].Link(fillers[0], 3, 1);
  for (size_t i = 0; i < fillers.size(); ++i)
    d.push_back(fb::Stub(fillers[i], 0, i + 1 < fillers.size() ? fillers[i + 1] : 0, 2));
  Put("FULL.DSD", fb::DiagramFile(d, false, {}, 12));
  EXPECT_EQ(Open("FULL.DSD"), ERR_TOO_MANY_OBJECTS);
  EXPECT_EQ(Alerts(), Alert(68));
  EXPECT_TRUE(IsEmptyDiagram());
}

}  // namespace
