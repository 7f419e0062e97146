// Writing diagrams: the bytes of a one-page diagram, what is left out, and a full
// disk.
#include <cstring>

#include "editor/windows.h"
#include "graphics/port.h"
#include "print/print.h"
#include "tests/files/format_fixture.h"
#include "text/text.h"

namespace {

using format_builder::Bytes;  // the builder's byte list
using format_builder::Words;

class FormatWriteTest : public FormatTest {
 protected:
  // One page as New makes it: root 1, stubs 2 to 5, page 6 with its stubs 7 to 10,
  // named "unnamed", number 1, in a window.
  BlockNum MakeOnePage() {
    BlockNum page = NewPage(1);
    EXPECT_EQ(page, 6);
    SetBlockField(page, 7, 1);  // solid line
    SetBlockField(page, 9, 8);  // pen mode copy
    SetBlockField(page, SEL_SHAPE, SHAPE_BOX);
    for (int i = 0; i < 4; ++i) {
      SetBlockField(PageStub(page, NODE_STUB), SEL_HISTORY + i, 1);
      SetBlockField(PageStub(page, CONNECTOR_STUB), SEL_HISTORY + i, 1);
    }
    SetPageNameAndNumber(page, "unnamed", 1);
    EXPECT_NE(OpenPageWindow(0, page, "unnamed  P. 1", 40, 60, 500, 400), nullptr);
    Run();
    return page;
  }

  static void PutRecord(Bytes* b, int32_t number, const uint32_t (&slots)[28]) {
    b->W16(number);
    for (uint32_t s : slots)
      b->W32(s);
  }
};

TEST_F(FormatWriteTest, OnePageDiagramSavesToTheBytesOfTheLayoutAndReopens) {
  BlockNum page = MakeOnePage();
  const WindowRecord& window = PageWindowTable[0];
  Rect frame = window.frameRect;
  Rect area = window.port.portArea;
  ASSERT_EQ(Save("ONE.DSD"), 1);
  EXPECT_EQ(Alerts(), "");

  Bytes want;
  want.W16(19);
  // Settings: highest 10, the constant, the list capacity, then the start values.
  want.W32(10);
  want.W32(10);
  want.W32(BlockListCapacity());
  for (int16_t v : {0, 24, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0})  // 12 to 36
    want.W16(v);
  for (int copy = 0; copy < 3; ++copy) {  // the default attributes, unset
    want.W32(-1);
    for (int i = 0; i < 5; ++i)
      want.W32(0);
  }
  for (int i = 0; i < 26; ++i)  // connector settings, not yet made
    want.U8(0);
  for (int16_t v : {0, 270, 3, 0, 1, 1})  // wedge, polygon, merge switches
    want.W16(v);
  // The attributes new texts receive, then remove-before-save and the reserved bytes.
  const auto* text = reinterpret_cast<const uint8_t*>(&CurrentTextAttributes);
  want.v.insert(want.v.end(), text, text + sizeof(TextAttributes));
  for (int i = 0; i < 2 + 38; ++i)
    want.U8(0);
  ASSERT_EQ(want.v.size(), 202u);
  for (const PatternName& p : kPatternNames) {
    std::string name(p.name);
    name.resize(6, '\0');
    want.Run(name);
  }
  want.v.insert(want.v.end(), printSettings.bytes, printSettings.bytes + PRINT_SETTINGS_SIZE);
  const auto* defaults = reinterpret_cast<const uint8_t*>(&pageDefaults);
  want.v.insert(want.v.end(), defaults, defaults + sizeof pageDefaults);
  ASSERT_EQ(want.v.size(), 825u);

  const uint32_t scales = 256u << 16;
  auto stub = [&](int32_t n, int32_t first, int32_t next, int32_t parent, bool history) {
    uint32_t s[28] = {Words(first, next), Words(parent, 256), 256};
    if (history)
      for (int i = 18; i < 22; ++i)
        s[i] = 1;
    PutRecord(&want, n, s);
  };
  stub(1, 2, 0, 0, false);
  stub(2, 0, 3, 1, false);
  stub(3, 6, 4, 1, true);
  uint32_t p[28] = {Words(7, 0), 3 | scales, 256};
  p[6] = KIND_PAGE;
  p[7] = 1;
  p[9] = 8;
  p[12] = SHAPE_BOX;
  p[14] = Words(frame.top, frame.left);
  p[15] = Words(frame.bottom, frame.right);
  p[19] = 1;             // a name follows
  p[22] = Words(1, -1);  // number 1, the front (and only) window
  p[23] = Words(area.top, area.left);
  PutRecord(&want, 6, p);
  want.U8(7);
  want.Run("unnamed");
  stub(7, 0, 8, 6, false);
  stub(8, 0, 9, 6, true);
  stub(9, 0, 10, 6, true);
  stub(10, 0, 0, 6, false);
  stub(4, 0, 5, 1, false);
  stub(5, 0, 0, 1, false);
  // 2 + 200 + 96 + 123 + 404 header bytes, ten entries of 2 + 112, and 1 + 7 for
  // the name.
  ASSERT_EQ(want.v.size(), 1973u);
  EXPECT_EQ(FileBytes("ONE.DSD"), want.v);
  // The window state lives in the window again.
  EXPECT_EQ(GetBlockField(page, SEL_PAGE_FRAME_TOPLEFT), 0);
  EXPECT_EQ(GetBlockField(page, SEL_PAGE_WINDOW), 1);

  ASSERT_EQ(Open("ONE.DSD"), 0);
  EXPECT_EQ(Alerts(), "");
  EXPECT_EQ(Children(BLOCK_ROOT), (std::vector<BlockNum>{2, 3, 4, 5}));
  EXPECT_EQ(Children(3), (std::vector<BlockNum>{6}));
  EXPECT_EQ(Children(6), (std::vector<BlockNum>{7, 8, 9, 10}));
  EXPECT_EQ(PageNameOf(6), "unnamed");
  EXPECT_EQ(currentPage, 6);
  int16_t slot = static_cast<int16_t>(GetBlockField(6, SEL_PAGE_WINDOW) - 1);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(PageWindowTable[slot].frameRect.top, frame.top);
  EXPECT_EQ(PageWindowTable[slot].frameRect.left, frame.left);
  EXPECT_EQ(PageWindowTable[slot].frameRect.bottom, frame.bottom);
  EXPECT_EQ(PageWindowTable[slot].frameRect.right, frame.right);
  // Numbers the file did not use are free, and the next one handed out is 11.
  EXPECT_EQ(AllocBlock(), 11);
}

TEST_F(FormatWriteTest, HeldObjectsAndTheScratchObjectAreNotWritten) {
  MakeOnePage();
  ASSERT_EQ(Save("PLAIN.DSD"), 1);
  BlockNum cut = NewBlock(RootStub(CUT_COPY_STUB), POS_LAST);
  SetBlockField(cut, SEL_KIND, KIND_NODE);
  BlockNum cleared = NewBlock(RootStub(DELETED_STUB), POS_LAST);
  SetBlockField(cleared, SEL_KIND, KIND_NODE);
  BlockNum scratch = NewBlock(RootStub(SCRATCH_STUB), POS_LAST);
  ASSERT_EQ(Save("HELD.DSD"), 1);
  // The same bytes but for the highest number written, which the held objects
  // raise nowhere because they are not reached.
  EXPECT_EQ(FileBytes("HELD.DSD"), FileBytes("PLAIN.DSD"));
  EXPECT_EQ(FirstChild(RootStub(CUT_COPY_STUB)), cut);
  EXPECT_EQ(FirstChild(RootStub(DELETED_STUB)), cleared);
  EXPECT_EQ(FirstChild(RootStub(SCRATCH_STUB)), 0);
  EXPECT_NE(scratch, 0);
}

TEST_F(FormatWriteTest, FullDiskReportsOneErrorAndFails) {
  BlockNum page = MakeOnePage();
  for (int i = 0; i < 40; ++i)
    GiveText(NewBlock(PageStub(page, NODE_STUB), POS_LAST), std::string(100, 'x'));
  FailFileWritesAfter(900);
  EXPECT_EQ(Save("FULL.DSD"), 0);
  EXPECT_EQ(Alerts(), Alert(56));  // "Disk full", once
  FailFileWritesAfter(-1);
  EXPECT_EQ(Save("FULL.DSD"), 1);
  EXPECT_EQ(Alerts(), "");
}

// A tree the save cannot walk whole (a node whose next sibling is itself, or one
// whose parent link leads nowhere) fails the save of the diagram and of the page
// with the write error's message; it was written partly and reported as saved (and
// the page's node list went round for ever).
TEST_F(FormatWriteTest, ATreeThatCannotBeWalkedWholeFailsTheSave) {
  BlockNum page = MakeOnePage();
  BlockNum stub = PageStub(page, NODE_STUB);
  BlockNum node = NewBlock(stub, POS_LAST);
  SetBlockField(node, SEL_KIND, KIND_NODE);
  ASSERT_EQ(Save("GOOD.DSD"), 1);
  struct Case {
    const char* what;
    int16_t selector;
    BlockNum damaged, sound;
  } cases[] = {{"a loop of siblings", SEL_NEXT_SIBLING, node, 0},
               {"a climb to no block", SEL_PARENT, 0, stub}};
  for (const Case& c : cases) {
    Alerts();
    SetBlockField(node, c.selector, c.damaged);
    EXPECT_EQ(Save("BAD.DSD"), 0) << c.what;
    EXPECT_EQ(Alerts(), Alert(59)) << c.what;       // "I/O Error"
    EXPECT_EQ(Save("BAD.PAG", true), 0) << c.what;  // the current page alone
    EXPECT_EQ(Alerts(), Alert(59)) << c.what;
    SetBlockField(node, c.selector, c.sound);
    EXPECT_EQ(Save("BAD.DSD"), 1) << c.what;
    EXPECT_EQ(FileBytes("BAD.DSD"), FileBytes("GOOD.DSD")) << c.what;
  }
}

}  // namespace
