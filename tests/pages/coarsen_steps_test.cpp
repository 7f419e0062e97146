// Coarsen's later steps through the keys and menus: port nodes for the coarse node's
// own connectors, its connectors to what lies inside it, the first inner node in
// view on the new subpage, the detail inside the border, a failure at any step
// leaving the page as it was, and Refine over three levels.
#include <map>
#include <set>
#include <string>

#include "pages/hierarchy.h"
#include "tests/pages/coarsen_fixture.h"

namespace {

constexpr int kQtPageUp = 0x01000016;
constexpr int kQtPageDown = 0x01000017;

class CoarsenStepsTest : public CoarsenTest {
 protected:
  // Shift+PgDn (Coarsen) or Shift+PgUp (Refine), as the user presses them.
  void ShiftKey(int key) {
    ScriptedUser user;
    user.Attach(record_);
    user.KeyDown(HOST_KEY_SHIFT, HOST_SHIFT).Key(key, HOST_SHIFT).KeyUp(HOST_KEY_SHIFT);
    ASSERT_TRUE(user.Play());
    ASSERT_TRUE(Run());
  }

  // What a page holds: each node and connector in list order with its slots 6 to 27
  // (kind, attributes, flags, geometry, ends, arrowheads), the lists' histories and
  // the page list.
  struct PageImage {
    std::vector<std::vector<int32_t>> objects;
    std::vector<BlockNum> pages;
    bool operator==(const PageImage&) const = default;
  };
  static PageImage Image(BlockNum page) {
    PageImage image;
    for (int16_t stub : {NODE_STUB, CONNECTOR_STUB}) {
      std::vector<int32_t> history = {stub};
      for (int16_t e = 0; e < 4; ++e)
        history.push_back(
            GetBlockField(PageStub(page, stub), static_cast<int16_t>(SEL_HISTORY + e)));
      image.objects.push_back(history);
      for (BlockNum b : On(page, stub)) {
        std::vector<int32_t> slots = {b};
        for (int16_t s = 6; s <= 27; ++s)
          slots.push_back(GetBlockField(b, s));
        image.objects.push_back(slots);
      }
    }
    image.pages = On(BLOCK_ROOT, PAGE_LIST);
    for (int16_t e = 0; e < 4; ++e)
      image.pages.push_back(
          GetBlockField(RootStub(PAGE_LIST), static_cast<int16_t>(SEL_HISTORY + e)));
    return image;
  }
  PixelBuffer Grab() {
    EXPECT_TRUE(Run());
    UpdateWindow(record_->window);
    return GrabWindowClient(record_->window);
  }
};

// A node c with two nodes inside it, joined to each other and to c, one of them to
// N outside, and c to M: the connectors to c stay hidden behind a port node for c
// (no coarse connector from c to itself), M gets a port node naming c's connector,
// and Refine gives back every slot of every object, at 100 % and at 200 % with the
// distances scaled.
TEST_F(CoarsenStepsTest, TheNodesOwnConnectorsComeBackExactly) {
  for (const bool scaled : {false, true}) {
    SCOPED_TRACE(scaled ? "200 %, distances scaled" : "100 %");
    if (scaled) {
      ASSERT_TRUE(ChooseMenuItem(kPageMenu, "New Page"));
      ASSERT_TRUE(Run());
      page_ = currentPage;
      record_ = PageWindowOf(page_);
      ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Blowup"));
      ASSERT_TRUE(Run());
      pageDefaults.subpageOptions = SUBOPT_PAGE_PROPORTIONS | SUBOPT_SCALE_DISTANCES;
    }
    const int k = scaled ? 2 : 1;
    const BlockNum c = Add(TEMPLATE_BOX, 0, 0, 200 * k, 120 * k);
    const BlockNum x = Add(TEMPLATE_BOX, -40 * k, 0, 20 * k, 10 * k);
    const BlockNum y = Add(TEMPLATE_BOX, 40 * k, 0, 20 * k, 10 * k);
    const BlockNum n = Add(TEMPLATE_ELLIPSE, 250 * k, 0, 40 * k, 30 * k);
    const BlockNum m = Add(TEMPLATE_BOX, 0, 150 * k, 40 * k, 30 * k);
    Join(x, y, ARROWS_NONE);
    const BlockNum xn = Join(x, n, ARROWS_DEST);
    const BlockNum cx = Join(c, x, ARROWS_DEST);
    const BlockNum yc = Join(y, c, ARROWS_BOTH);
    const BlockNum cm = Join(c, m, ARROWS_SOURCE);
    SetBlockField(cx, SEL_LINE_PATTERN, LINE_DASHED);
    SetBlockField(yc, SEL_LINE_THICKNESS, CoordFromInt(2 * k));
    RouteConnectorAgain(cx);
    RouteConnectorAgain(yc);
    Select(c);
    const PageImage before = Image(page_);

    ShiftKey(kQtPageDown);
    const BlockNum sub = GetBlockField(c, SEL_SUBPAGE);
    ASSERT_NE(sub, 0);
    EXPECT_EQ(On(sub, NODE_STUB).size(), 5u);  // x, y, ports for N, c and M
    std::map<BlockNum, BlockNum> portFor;      // the object a port stands for -> the port
    for (BlockNum p : On(sub, NODE_STUB))
      if (GetBlockField(p, SEL_PORT_OF)) portFor[GetBlockField(p, SEL_PORT_OF)] = p;
    ASSERT_EQ(portFor.size(), 3u);
    EXPECT_EQ(GetBlockField(portFor[m], SEL_ATTACHMENT), cm);
    EXPECT_EQ(GetBlockField(portFor[n], SEL_ATTACHMENT), 0);
    // The connectors to c hidden, each behind a port connector from c's port.
    for (BlockNum hidden : {xn, cx, yc})
      EXPECT_TRUE(Hidden(hidden));
    EXPECT_FALSE(Hidden(cm));
    int fromC = 0;
    for (BlockNum k2 : On(sub, CONNECTOR_STUB))
      if (GetBlockField(k2, SEL_SOURCE) == portFor[c]) {
        ++fromC;
        EXPECT_TRUE(GetBlockField(k2, SEL_CROSS_LINK) == cx ||
                    GetBlockField(k2, SEL_CROSS_LINK) == yc);
      }
    EXPECT_EQ(fromC, 2);
    int coarseLinks = 0;
    for (BlockNum k2 : On(page_, CONNECTOR_STUB))
      if (GetBlockField(k2, SEL_COARSE_SUBPAGE) == sub) {
        ++coarseLinks;
        EXPECT_EQ(GetBlockField(k2, SEL_SOURCE), n);
      }
    EXPECT_EQ(coarseLinks, 1);

    ShiftKey(kQtPageUp);
    EXPECT_FALSE(IsListedPage(sub));
    PageImage after = Image(page_);
    // Refine appends what it brings back and routes every connector again: compare
    // each object's slots, found by number.
    auto byNumber = [](const PageImage& image) {
      std::map<int32_t, std::vector<int32_t>> slots;
      for (const std::vector<int32_t>& o : image.objects)
        if (o[0] > CONNECTOR_STUB) slots[o[0]] = o;
      return slots;
    };
    const auto want = byNumber(before), got = byNumber(after);
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [block, slots] : want) {
      SCOPED_TRACE("block " + std::to_string(block));
      ASSERT_TRUE(got.count(block));
      const std::vector<int32_t>& g = got.at(block);
      for (size_t s = 1; s < slots.size(); ++s) {
        // Positions scaled there and back may lose a unit of 1/32768 point.
        const int32_t tolerance = scaled ? 4 : 0;
        EXPECT_NEAR(g[s], slots[s], tolerance) << "slot " << s + 5;
      }
    }
    ResetPageDefaults(&pageDefaults);
  }
}

// Each run has one block more to spare, from none until Coarsen has room: every
// failure, whichever step it meets (84, 86, 88 for the ports of steps 8 and 10,
// 89), leaves the page with the same objects, slots, order and histories, the
// store with as many free blocks, and the window with the same pixels.
TEST_F(CoarsenStepsTest, AFailureAtAnyStepLeavesThePageAsItWas) {
  const BlockNum c = Add(TEMPLATE_BOX, 0, 0, 200, 120);
  const BlockNum x = Add(TEMPLATE_BOX, -40, 0, 20, 10);
  Add(TEMPLATE_BOX, 150, 100, 30, 20);  // an outside node between the inner ones
  const BlockNum y = Add(TEMPLATE_BOX, 40, 0, 20, 10);
  const BlockNum n = Add(TEMPLATE_ELLIPSE, 250, 0, 40, 30);
  const BlockNum m = Add(TEMPLATE_BOX, 0, 150, 40, 30);
  Join(x, y, ARROWS_NONE);
  Join(x, n, ARROWS_DEST);
  Join(c, m, ARROWS_SOURCE);
  Join(y, n, ARROWS_SOURCE);
  Join(c, x, ARROWS_DEST);
  Select(c);
  const PageImage before = Image(page_);
  const PixelBuffer shown = Grab();
  const int16_t freeBlocks = CountFreeBlocks();
  std::set<std::string> messages;
  for (int16_t spare = 0; spare < 60 && !GetBlockField(c, SEL_SUBPAGE); ++spare) {
    SCOPED_TRACE("blocks to spare: " + std::to_string(spare));
    std::vector<BlockNum> hogs;
    while (CountFreeBlocks() > spare) {
      const BlockNum b = AllocBlock();
      ASSERT_NE(b, 0);
      hogs.push_back(b);
    }
    ClearHostMessageBoxes();
    ShiftKey(kQtPageDown);
    for (BlockNum b : hogs)
      ReleaseBlock(b, 0);
    if (GetBlockField(c, SEL_SUBPAGE)) break;
    for (const std::string& text : BoxTexts())
      messages.insert(text);
    EXPECT_TRUE(Image(page_) == before);
    EXPECT_EQ(CountFreeBlocks(), freeBlocks);
    EXPECT_EQ(On(BLOCK_ROOT, PAGE_LIST).size(), 1u);
    const PixelBuffer now = Grab();
    EXPECT_TRUE(now.pixels == shown.pixels);
  }
  EXPECT_NE(GetBlockField(c, SEL_SUBPAGE), 0);
  for (const char* text :
       {"Morphism failed creating subpage.", "Morphism failed making coarse connectors",
        "Morphism failed making port nodes.", "Morphism failed making port connectors."})
    EXPECT_TRUE(messages.count(text)) << text;
}

// The first inner node lies far down in its coarse node, below what a window at the
// border's top-left shows: the subpage opens (Child) with it in the middle.
TEST_F(CoarsenStepsTest, TheSubpageOpensWithTheFirstInnerNodeInView) {
  const BlockNum c = Add(TEMPLATE_BOX, 0, 0, 100, 700);
  const BlockNum inner = Add(TEMPLATE_BOX, 0, 340, 10, 10);
  Select(c);
  ShiftKey(kQtPageDown);
  const BlockNum sub = GetBlockField(c, SEL_SUBPAGE);
  ASSERT_NE(sub, 0);
  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Child"));
  ASSERT_TRUE(Run());
  WindowRecord* shown = PageWindowOf(sub);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->frameRect.left, 4);
  EXPECT_EQ(shown->frameRect.right, frameClient.right - 4);
  EXPECT_EQ(shown->frameRect.bottom, frameClient.bottom - 4);
  const Rect& area = shown->port.portArea;
  EXPECT_NEAR(CoordToInt(GetBlockField(inner, SEL_CENTER_X)), (area.left + area.right) / 2, 20);
  EXPECT_NEAR(CoordToInt(GetBlockField(inner, SEL_CENTER_Y)), (area.top + area.bottom) / 2, 30);
}

// With the pointer off the page's window the coarse box goes to the middle of the
// group, and the detail lies inside the subpage's border, not across its left edge.
TEST_F(CoarsenStepsTest, AGroupCoarsenedWithThePointerOffThePageLiesInsideTheBorder) {
  const BlockNum a = Add(TEMPLATE_BOX, -250, -330, 30, 20);
  const BlockNum b = Add(TEMPLATE_BOX, -150, -280, 30, 20);
  // A frame around the two makes the group; the pointer then leaves the window.
  ScriptedUser user;
  user.Attach(record_);
  user.Pause()
      .Drag(-280, -350, -120, -260)
      .Move(WinPoint{1, static_cast<int16_t>(frameClient.bottom - 1)});
  ASSERT_TRUE(user.Play());
  ASSERT_TRUE(Run());
  ASSERT_TRUE(groupMode);
  Group("Coarsen");
  const BlockNum coarse = currentObject;
  const BlockNum sub = GetBlockField(coarse, SEL_SUBPAGE);
  ASSERT_NE(sub, 0);
  EXPECT_EQ(GetBlockField(coarse, SEL_CENTER_X), CoordFromInt(-200));
  EXPECT_EQ(GetBlockField(coarse, SEL_CENTER_Y), CoordFromInt(-305));
  const Coord halfW = GetBlockField(sub, SEL_WIDTH) / 2, halfH = GetBlockField(sub, SEL_HEIGHT) / 2;
  for (BlockNum node : {a, b}) {
    const Coord x = GetBlockField(node, SEL_CENTER_X), y = GetBlockField(node, SEL_CENTER_Y);
    const Coord w = GetBlockField(node, SEL_WIDTH) / 2, h = GetBlockField(node, SEL_HEIGHT) / 2;
    EXPECT_GE(x - w, -halfW);
    EXPECT_LE(x + w, halfW);
    EXPECT_GE(y - h, -halfH);
    EXPECT_LE(y + h, halfH);
  }
}

// Three levels: A's subpage holds B, whose own connector to the port for N gives
// B's subpage a port standing for that port. Refining A makes it stand for N, so
// that B, now on the top page, refines too.
TEST_F(CoarsenStepsTest, RefineMakesDeeperPortsStandForWhatItsPortsStoodFor) {
  const BlockNum a = Add(TEMPLATE_BOX, 0, 0, 300, 200);
  const BlockNum x = Add(TEMPLATE_BOX, -100, 0, 20, 10);
  const BlockNum bNode = Add(TEMPLATE_BOX, 40, 0, 120, 80);
  const BlockNum z = Add(TEMPLATE_BOX, 40, 0, 20, 10);
  const BlockNum n = Add(TEMPLATE_BOX, 400, 0, 40, 30);
  Join(x, n, ARROWS_DEST);
  Select(a);
  ShiftKey(kQtPageDown);
  const BlockNum s1 = GetBlockField(a, SEL_SUBPAGE);
  ASSERT_NE(s1, 0);
  BlockNum portForN = 0;
  for (BlockNum p : On(s1, NODE_STUB))
    if (GetBlockField(p, SEL_PORT_OF) == n) portForN = p;
  ASSERT_NE(portForN, 0);
  ASSERT_NE(CreateConnector(&pageDefaults, s1, bNode, portForN), 0);
  const BlockNum s2 = Coarsen(s1, nullptr, 0, bNode);
  ASSERT_NE(s2, 0);
  ASSERT_EQ(PageOf(z), s2);
  BlockNum deeper = 0;
  for (BlockNum p : On(s2, NODE_STUB))
    if (GetBlockField(p, SEL_PORT_OF) == portForN) deeper = p;
  ASSERT_NE(deeper, 0);

  ClearHostMessageBoxes();
  Select(a);
  ShiftKey(kQtPageUp);
  EXPECT_FALSE(IsListedPage(s1));
  EXPECT_EQ(GetBlockField(deeper, SEL_PORT_OF), n);
  ASSERT_EQ(PageOf(bNode), page_);
  Select(bNode);
  ShiftKey(kQtPageUp);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
  EXPECT_FALSE(IsListedPage(s2));
  EXPECT_EQ(PageOf(z), page_);
}

}  // namespace
