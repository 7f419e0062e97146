// A damaged or generated diagram whose texts chain references ten thousand deep:
// Attach, Save Text, a hypertext search, the block tree's layout and deleting the
// chain run on a thread with a 256 KB stack, which a walk that recursed once per
// reference would overflow. The page is in no window: each of the ten thousand moves
// of the layout would add its area to the window's update region.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/fileio.h"
#include "tests/files/format_fixture.h"
#include "tests/shell/small_stack.h"
#include "tests/text/hypertext_fixture.h"
#include "text/text_files.h"
#include "text/text_internal.h"
#include "text/text_links.h"

namespace {

namespace fb = format_builder;

constexpr int kDepth = 10000;   // texts, each the text child of the one before
constexpr int32_t kFirst = 11;  // the chain's first node

std::string Word(int i) {
  return "w" + std::to_string(i) + " ";
}

// Root 1 with stubs 2 to 5, page 6 with stubs 7 to 10, and on its node stub the nodes
// 11, 12, ... in a row, each one's text a word and a reference to the next, whose
// text parent it is; the last text ends with "needle".
std::vector<fb::Block> TextChain(int depth) {
  std::vector<fb::Block> d;
  d.push_back(fb::Stub(1, 2, 0, 0));
  d.push_back(fb::Stub(2, 0, 3, 1));
  d.push_back(fb::Stub(3, 6, 4, 1));
  d.push_back(fb::Page(6, 0, 3, 1, "chain"));
  d.push_back(fb::Stub(7, 0, 8, 6));
  d.push_back(fb::Stub(8, kFirst, 9, 6));
  d.push_back(fb::Stub(9, 0, 10, 6));
  d.push_back(fb::Stub(10, 0, 0, 6));
  for (int i = 0; i < depth; ++i) {
    const int32_t n = kFirst + i;
    const bool last = i + 1 == depth;
    fb::Block k = fb::Node(n, last ? 0 : n + 1, 8);
    k.slots[11] = (last ? 0 : 0x10u) | (i > 0 ? 0x20u : 0);
    k.slots[14] = static_cast<uint32_t>((i % 50) << 15);
    k.slots[15] = static_cast<uint32_t>((i % 40) << 15);
    k.slots[16] = k.slots[17] = 20u << 15;
    if (i > 0) k.slots[27] = static_cast<uint32_t>(n - 1);
    k.hasText = true;
    k.text = Marked(Word(i) + (last ? "needle" : Ref(n + 1)));
    k.header[7] = 12;  // size
    d.push_back(k);
  }
  d.push_back(fb::Stub(4, 0, 5, 1));
  d.push_back(fb::Stub(5, 0, 0, 1));
  return d;
}

class DeepTextTreeTest : public FormatTest {
 protected:
  // The paged store, which holds the chain's ten thousand blocks.
  void SetUp() override {
    ResetLibraryStates();
    WriteFile(drive_ / "WINDOWS/WIN.INI", "[windows]\r\ndevice=PDF,PDF,FILE:\r\n");
    bool second = false;
    ASSERT_TRUE(StartEditor("", &second, true, 1024, 768));
    ASSERT_TRUE(Run());
    FailFileWritesAfter(-1);
    ClearHostMessageBoxes();
  }
};

TEST_F(DeepTextTreeTest, ChainTenThousandDeepIsAttachedSavedSearchedLaidOutAndDeleted) {
  Put("CHAIN.DSD", fb::DiagramFile(TextChain(kDepth), false));
  ASSERT_EQ(Open("CHAIN.DSD"), 0) << Alerts();
  const BlockNum page = FirstChild(RootStub(PAGE_LIST));
  const BlockNum top = kFirst, last = kFirst + kDepth - 1;
  ASSERT_EQ(GetBlockField(last, SEL_TEXT_PARENT), last - 1);
  std::snprintf(searchState.search, sizeof searchState.search, "needle");

  BlockNum attached = -1, hit = 0;
  int16_t saved = -1;
  int deleted = 0;
  Coord rowStep = 0;
  OnSmallStack([&] {
    // Attaching the top to the last text would close a cycle: nothing is done.
    const Handle lastRecord = ::TextRecordOf(last);
    SetTextSelection(0, 0, lastRecord);
    attached = MakeTextChild(page, lastRecord, last, top);
    FileCreate("C:\\CHAIN.TXT");
    int16_t file = 0;
    if (FileOpen("C:\\CHAIN.TXT", &file) == FILE_OK) {
      saved = SaveText(top, file);
      FileClose(file);
    }
    hit = text_internal::SearchScope(SCOPE_HYPERTEXT, top, top, FIND_SEARCH);
    LayoutBlockTree(top);
    rowStep = GetBlockField(top + 1, SEL_CENTER_Y) - GetBlockField(top, SEL_CENTER_Y);
    // Each text goes in turn; the next becomes an ordinary object.
    for (BlockNum b = top; b <= last && DeleteNode(b, DELETE_NO_ASK); ++b)
      ++deleted;
  });
  EXPECT_EQ(attached, 0);
  EXPECT_EQ(saved, FILE_OK);
  std::string expected;
  for (int i = 0; i < kDepth; ++i)
    expected += Word(i);
  expected += "needle";
  const std::vector<uint8_t> bytes = FileBytes("CHAIN.TXT");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
  EXPECT_EQ(hit, last);
  EXPECT_EQ(rowStep, CoordFromInt(22));  // each text a row below its parent
  EXPECT_EQ(deleted, kDepth);
  EXPECT_EQ(FirstChild(PageStub(page, NODE_STUB)), 0);
}

// Load Text by delimiters of "{w0 {w1 ... {w9999 needle}...}}": each box adopts the
// box inside it, which can make no cycle, without walking all the boxes below; the
// tree saves back to the file's bytes.
TEST_F(DeepTextTreeTest, FileNestedTenThousandDeepLoadsAndSavesBack) {
  const BlockNum page = NewPage(1);
  SetCurrentPage(page, 0);
  pageDefaults.minCharsPerBlock = 0;
  std::string text;
  for (int i = 0; i < kDepth; ++i)
    text += "{" + Word(i);
  text += "needle" + std::string(kDepth, '}');
  BlockNum top = 0;
  int16_t saved = -1;
  OnSmallStack([&] {
    top = LoadTextByDelimiters(reinterpret_cast<const uint8_t*>(text.data()),
                               static_cast<uint32_t>(text.size()));
    FileCreate("C:\\NESTED.TXT");
    int16_t file = 0;
    if (top && FileOpen("C:\\NESTED.TXT", &file) == FILE_OK) {
      saved = SaveText(top, file);
      FileClose(file);
    }
  });
  ASSERT_NE(top, 0) << Alerts();
  EXPECT_EQ(saved, FILE_OK);
  const std::vector<uint8_t> bytes = FileBytes("NESTED.TXT");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
  // The innermost box, made first, is the text child of the box made after it.
  const BlockNum inner = FirstChild(PageStub(page, NODE_STUB));
  EXPECT_EQ(GetBlockField(inner, SEL_TEXT_PARENT), NextSibling(inner));
}

}  // namespace
