// Damaged diagrams: region chains far deeper than any drawing makes, opened,
// drawn, hit-tested, erased, bounded, scaled, counted, recorded as a picture and saved,
// and edited (copied, pasted, cut, undone, deleted, moved, duplicated, its regions
// made nodes again) on a thread with a 256 KB stack, which a walk that recursed once
// per level would overflow; a chain that loops back into itself, refused when it is
// read; a root with a parent; geometry at the ends of its range.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "files/fileio.h"
#include "files/files.h"
#include "files/format.h"
#include "graphics/port.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/testing.h"
#include "render/render.h"
#include "resources/commands.h"
#include "tests/files/format_builder.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/small_stack.h"

namespace {

namespace fb = format_builder;

constexpr int kDepth = 10000;  // regions, each below the one before
// Editing makes copies of the chain, which must fit among the store's block numbers;
// this is still far deeper than a walk recursing once per level can go on the stack.
constexpr int kEditDepth = 2000;
constexpr int32_t kKindRegion = 16;

// A box of `size` points centred at (x, y), as a node or a region.
fb::Block Box(int32_t n, int32_t first, int32_t next, int32_t parent, int32_t kind, int x, int y,
              int size) {
  fb::Block k = fb::Node(n, next, parent);
  k.Link(first, next, parent);
  k.slots[6] = static_cast<uint32_t>(kind);
  k.slots[14] = static_cast<uint32_t>(x << 15);
  k.slots[15] = static_cast<uint32_t>(y << 15);
  k.slots[16] = k.slots[17] = static_cast<uint32_t>(size << 15);
  return k;
}

// Root 1 with stubs 2 to 5, page 6 (shown in a window) with stubs 7 to 10, node 11 on
// stub 8, then `depth` regions each under the region list of the one before: region
// list 12, region 13, region list 14, region 15, ...
std::vector<fb::Block> RegionChain(int depth) {
  std::vector<fb::Block> d;
  d.push_back(fb::Stub(1, 2, 0, 0));
  d.push_back(fb::Stub(2, 0, 3, 1));
  d.push_back(fb::Stub(3, 6, 4, 1));
  fb::Block page = fb::Page(6, 0, 3, 1, "deep");
  page.slots[16] = 756u << 15;  // a border, so that the page has something to show
  page.slots[17] = 576u << 15;
  page.slots[22] = fb::Words(1, -1);  // its window was open
  d.push_back(page);
  d.push_back(fb::Stub(7, 0, 8, 6));
  d.push_back(fb::Stub(8, 11, 9, 6));
  d.push_back(fb::Stub(9, 0, 10, 6));
  d.push_back(fb::Stub(10, 0, 0, 6));
  d.push_back(Box(11, depth > 0 ? 12 : 0, 0, 8, 4, 0, 0, 200));
  for (int i = 0; i < depth; ++i) {
    const int32_t list = 12 + 2 * i, region = list + 1;
    const int32_t owner = i == 0 ? 11 : list - 1;
    d.push_back(fb::Stub(list, region, 0, owner));
    const int32_t next = i + 1 < depth ? region + 1 : 0;
    d.push_back(Box(region, next, 0, list, kKindRegion, i % 50, i % 40, 20));
  }
  d.push_back(fb::Stub(4, 0, 5, 1));
  d.push_back(fb::Stub(5, 0, 0, 1));
  return d;
}

class DeepTreeTest : public ShellTest {
 protected:
  // The paged store, which holds the chain's twenty thousand blocks.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartEditorWith("")); }

  // Writes the open diagram to C:\AGAIN.DSD; 1 when it was written.
  static int16_t SaveAgain() {
    FileCreate("C:\\AGAIN.DSD");
    int16_t file = 0, written = 0;
    if (FileOpen("C:\\AGAIN.DSD", &file) == FILE_OK) {
      written = WriteDiagram(file);
      FileClose(file);
    }
    return written;
  }

  int16_t OpenFile(const std::vector<fb::Block>& blocks) {
    const std::vector<uint8_t> bytes = fb::DiagramFile(blocks, false);
    std::ofstream(drive_ / "DEEP.DSD", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const int16_t result = LoadFromFile("C:\\DEEP.DSD", LOAD_OPEN_DIAGRAM);
    EXPECT_TRUE(Run());
    return result;
  }
};

TEST_F(DeepTreeTest, RegionChainTenThousandDeepOpensDrawsAndSaves) {
  ASSERT_EQ(OpenFile(RegionChain(kDepth)), FILE_OK)
      << (HostMessageBoxes().empty() ? "" : HostMessageBoxes().back().text);
  const BlockNum page = FirstChild(RootStub(PAGE_LIST));
  const BlockNum node = FirstChild(PageStub(page, NODE_STUB));
  ASSERT_EQ(node, 11);
  WindowRecord* record = ShowPage(page);
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(Run());

  int32_t count = 0;
  Rect bounds = {0, 0, 0, 0};
  BlockNum hit = 0;
  int16_t written = 0;
  Handle picture = 0;
  OnSmallStack([&] {
    count = CountPageObjects(page);
    TreeBounds(node, &bounds);
    const Point corner = {-100, -100};  // on the node's outline
    FindObjectAt(page, 0, corner, &hit, 0);
    SelectPort(&record->port);
    updateRect = {-400, -400, 400, 400};
    DrawPage(page);
    EraseObject(node);
    ScaleObjectTree(node, 2 << 16);
    ScaleObjectTree(node, 1 << 15);
    picture = PictureOfObject(node);
    written = SaveAgain();
  });
  EXPECT_EQ(count, 5 + 1 + 2 * kDepth);
  EXPECT_EQ(bounds.top, -100);
  EXPECT_EQ(bounds.left, -100);
  EXPECT_EQ(hit, node);
  EXPECT_NE(picture, 0);
  PictureKill(picture);
  EXPECT_EQ(written, 1);
  ASSERT_TRUE(Run());
  EXPECT_GT(std::filesystem::file_size(drive_ / "AGAIN.DSD"), 114u * 2 * kDepth);
}

// The Edit menu's commands and the moves on the node at the top of the chain: each
// walks the whole chain below it, and what they leave is a diagram that is saved and
// opened again without a fault.
TEST_F(DeepTreeTest, RegionChainIsEditedOnASmallStack) {
  ASSERT_EQ(OpenFile(RegionChain(kEditDepth)), FILE_OK);
  const BlockNum page = FirstChild(RootStub(PAGE_LIST));
  const BlockNum nodes = PageStub(page, NODE_STUB);
  const BlockNum node = FirstChild(nodes);
  const BlockNum region = FirstChild(FirstChild(node));
  ASSERT_EQ(region, 13);
  WindowRecord* record = ShowPage(page);
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(Run());
  const int32_t chain = 5 + 1 + 2 * kEditDepth;  // the page with the node and its regions
  ASSERT_EQ(CountPageObjects(page), chain);

  std::vector<int32_t> counts;
  OnSmallStack([&] {
    SetCurrentObject(node, 0);
    EditCommand(CMD_COPY);
    EditCommand(CMD_PASTE);  // a second chain
    counts.push_back(CountPageObjects(page));
    EditCommand(CMD_UNDO);
    counts.push_back(CountPageObjects(page));
    // Dragged: the release waits 30 and 20 pixels from where the image starts, its
    // centre.
    Rect r;
    ObjectBounds(node, &r);
    const Rect& view = record->port.portArea;
    PostMessage(record->window, MSG_LBUTTON_UP, 0,
                MakeLong(static_cast<int16_t>((r.left + r.right) / 2 + 30 - view.left),
                         static_cast<int16_t>((r.top + r.bottom) / 2 + 20 - view.top)));
    MoveObjects(page, &node, 1, 0, MOVE_DRAG);
    SetCurrentObject(node, 0);
    GroupCommand(CMD_DUPLICATE);  // the duplicate is current
    counts.push_back(CountPageObjects(page));
    EditCommand(CMD_CUT);
    counts.push_back(CountPageObjects(page));
    EditCommand(CMD_UNDO);
    counts.push_back(CountPageObjects(page));
    EditCommand(CMD_CUT);  // the held chain goes for good
    EditCommand(CMD_PASTE);
    counts.push_back(CountPageObjects(page));
    // The pasted chain is deleted outright, the original cleared.
    DeleteObjects(&currentObject, 1, DELETE_NO_ASK);
    SetCurrentObject(node, 0);
    EditCommand(CMD_CLEAR);
    counts.push_back(CountPageObjects(page));
    EditCommand(CMD_UNDO);
    counts.push_back(CountPageObjects(page));
  });
  const int32_t two = chain + 1 + 2 * kEditDepth;
  EXPECT_EQ(counts, (std::vector<int32_t>{two, chain, two, chain, two, two, 5, chain}));
  EXPECT_EQ(FirstChild(nodes), node);
  EXPECT_EQ(GetBlockField(node, SEL_CENTER_X), CoordFromInt(30));
  EXPECT_EQ(GetBlockField(node, SEL_CENTER_Y), CoordFromInt(20));
  ASSERT_TRUE(Run());

  // Shift with Make Region: the top region becomes a node with the rest of the chain.
  TestHostKey(HOST_KEY_SHIFT, HOST_SHIFT, 0, nullptr, true);
  ASSERT_TRUE(Run());
  int16_t written = 0;
  OnSmallStack([&] {
    SetCurrentObject(region, 0);
    MakeRegionMenuCommand();
    written = SaveAgain();
  });
  TestHostKey(HOST_KEY_SHIFT, 0, 0, nullptr, false);
  ASSERT_TRUE(Run());
  EXPECT_EQ(GetBlockField(region, SEL_KIND), KIND_NODE);
  EXPECT_EQ(ParentOf(region), nodes);
  EXPECT_EQ(CountPageObjects(page), chain - 1);  // the node's region list is empty
  ASSERT_EQ(written, 1);

  const std::string check = std::string("QT_QPA_PLATFORM=offscreen ") + VEZEZE_BINARY +
                            " --check '" + (drive_ / "AGAIN.DSD") + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(check.c_str()), 0) << check;
  ClearHostMessageBoxes();
  ASSERT_EQ(LoadFromFile("C:\\AGAIN.DSD", LOAD_OPEN_DIAGRAM), FILE_OK);
  ASSERT_TRUE(Run());
  EXPECT_TRUE(HostMessageBoxes().empty()) << HostMessageBoxes().front().text;
  const BlockNum opened = FirstChild(RootStub(PAGE_LIST));
  EXPECT_EQ(CountPageObjects(opened), chain - 1);

  // The deepest region is current when the node at the top of its chain goes: there
  // is no current object after.
  BlockNum top = 0, deepest = 0;
  for (BlockNum n = FirstChild(PageStub(opened, NODE_STUB)); n; n = NextSibling(n)) {
    BlockNum b = n;
    while (FirstChild(b) && FirstChild(FirstChild(b)))
      b = FirstChild(FirstChild(b));
    if (b != n) top = n, deepest = b;
  }
  ASSERT_NE(deepest, 0);
  SetCurrentObject(deepest, 0);
  int16_t deleted = 0;
  OnSmallStack([&] { deleted = DeleteNode(top, DELETE_NO_ASK); });
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(currentObject, 0);
  ASSERT_TRUE(Run());
}

// A connector ending on a region 60 levels down belongs to the node at the top: it
// names that node as its owner, and goes when the node goes.
TEST_F(DeepTreeTest, AConnectorOnADeepRegionBelongsToTheNodeAtTheTop) {
  ASSERT_EQ(OpenFile(RegionChain(60)), FILE_OK);
  const BlockNum page = FirstChild(RootStub(PAGE_LIST));
  const BlockNum top = FirstChild(PageStub(page, NODE_STUB));
  BlockNum deepest = top;
  while (FirstChild(deepest) && FirstChild(FirstChild(deepest)))
    deepest = FirstChild(FirstChild(deepest));
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
  t->centerX = CoordFromInt(300);
  const BlockNum other = CreateNode(&pageDefaults, page, t, 0, 0, nullptr, 0);
  ASSERT_NE(other, 0);
  const BlockNum c = CreateConnector(&pageDefaults, page, other, deepest);
  ASSERT_NE(c, 0);
  EXPECT_EQ(GetBlockField(c, SEL_DEST), top);
  EXPECT_EQ(GetBlockField(c, SEL_DEST_END), deepest);
  EXPECT_EQ(DeleteNode(top, DELETE_NO_ASK), 1);
  EXPECT_EQ(FirstChild(PageStub(page, CONNECTOR_STUB)), 0);
  ASSERT_TRUE(Run());
}

// Each connector ends on a region of the one before: deleting the first node takes
// them all, one after another.
TEST_F(DeepTreeTest, ConnectorChainOnOneAnothersRegionsIsDeletedOnASmallStack) {
  constexpr int kLinks = 600;
  ASSERT_EQ(OpenFile(RegionChain(0)), FILE_OK);
  const BlockNum page = FirstChild(RootStub(PAGE_LIST));
  ASSERT_NE(ShowPage(page), nullptr);
  auto box = [page](int x, int y, int size) {
    NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
    t->centerX = CoordFromInt(x);
    t->centerY = CoordFromInt(y);
    t->width = t->height = CoordFromInt(size);
    return CreateNode(&pageDefaults, page, t, 0, 0, nullptr, 2);
  };
  const BlockNum a = box(60, 200, 40), b = box(460, 200, 40), c = box(260, 40, 40);
  std::vector<BlockNum> made = {CreateConnector(&pageDefaults, page, a, b)};
  for (int i = 0; i < kLinks; ++i) {
    const BlockNum g = box(260, 200, 10);
    ASSERT_TRUE(MakeRegion(made.back(), g)) << i;
    made.push_back(g);
    made.push_back(CreateConnector(&pageDefaults, page, c, g));
    ASSERT_NE(made.back(), 0) << i;
  }
  int16_t deleted = 0;
  OnSmallStack([&] { deleted = DeleteNode(a, DELETE_NO_ASK); });
  EXPECT_EQ(deleted, 1);
  for (BlockNum gone : made)
    ASSERT_FALSE(IsValidBlock(gone)) << gone;
  EXPECT_EQ(FirstChild(PageStub(page, CONNECTOR_STUB)), 0);
  std::vector<BlockNum> nodes;
  for (BlockNum n = FirstChild(PageStub(page, NODE_STUB)); n; n = NextSibling(n))
    nodes.push_back(n);
  EXPECT_EQ(nodes, (std::vector<BlockNum>{11, b, c}));
}

TEST_F(DeepTreeTest, RegionChainThatLoopsBackIsRefused) {
  std::vector<fb::Block> d = RegionChain(6);
  // The last region's region list holds the first region again.
  fb::Block* last = &d[d.size() - 3];
  ASSERT_EQ(last->number, 23);
  last->Link(24, 0, 22);
  d.insert(d.end() - 2, fb::Stub(24, 13, 0, 23));
  EXPECT_NE(OpenFile(d), FILE_OK);
  ASSERT_FALSE(HostMessageBoxes().empty());
  EXPECT_EQ(HostMessageBoxes().back().text, MessageText(46));
  EXPECT_EQ(FirstChild(RootStub(PAGE_LIST)), 0);
}

// A root whose parent link names one of its stubs: walks up from a held object
// (erasing it, the page it lies on) would go round for ever.
TEST_F(DeepTreeTest, RootLinkedUnderItsOwnStubIsOpenedWithoutIt) {
  std::vector<fb::Block> d = RegionChain(1);
  d[0].Link(2, 3, 3);
  ASSERT_EQ(OpenFile(d), FILE_OK);
  ASSERT_EQ(ParentOf(BLOCK_ROOT), 0);
  EXPECT_EQ(NextSibling(BLOCK_ROOT), 0);
  const BlockNum node = FirstChild(PageStub(FirstChild(RootStub(PAGE_LIST)), NODE_STUB));
  ASSERT_EQ(MoveBlock(node, RootStub(CUT_COPY_STUB), POS_LAST), 1);
  EraseObject(node);  // on no page: nothing to erase
  ScaleObjectTree(node, 1 << 16);
}

// A box and a picture node whose centre and half size together pass the 32-bit range:
// showing the page derives the box's Rect from them, and the bounds are taken.
TEST_F(DeepTreeTest, CentreAndSizeAtTheEndsOfTheirRangeSaturate) {
  std::vector<fb::Block> d = RegionChain(0);
  fb::Block& box = d[8];
  ASSERT_EQ(box.number, 11);
  box.Link(0, 12, 8);
  box.slots[14] = box.slots[15] = 0x69552D75u;  // near the top of the range
  box.slots[16] = box.slots[17] = 0x6F534E60u;
  fb::Block picture = box;
  picture.number = 12;
  picture.Link(0, 0, 8);
  picture.slots[12] = 6;
  picture.picture = fb::NoPicture(false);
  picture.slots[14] = picture.slots[15] = 0x90000000u;  // near the bottom
  d.insert(d.begin() + 9, picture);
  ASSERT_EQ(OpenFile(d), FILE_OK);
  Rect r;
  GetBlockRect(11, &r);
  EXPECT_EQ(r.right, 32767);
  ObjectBounds(12, &r);
  EXPECT_EQ(r.left, -32768);
  Rect bounds = {0, 0, 0, 0};
  TreeBounds(FirstChild(RootStub(PAGE_LIST)), &bounds);
}

}  // namespace
