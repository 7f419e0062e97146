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

}  // namespace
