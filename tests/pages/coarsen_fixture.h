// Coarsen's tests: a page in a window, nodes and connectors made on it, a node made
// current by the user's click, and the Group menu chosen.
#pragma once

#include <vector>

#include "objects/connectors.h"
#include "pages/hierarchy.h"
#include "tests/pages/pages_fixture.h"
#include "tests/shell/node_maker.h"
#include "tests/shell/scripted_user.h"

inline constexpr int16_t kGroupMenu = 5;

class CoarsenTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
  }

  BlockNum Add(NodeTemplateKind kind, int x, int y, int w, int h) {
    return MakeTestNode(page_, kind, x, y, w, h);
  }
  BlockNum Join(BlockNum a, BlockNum b, int32_t arrows) {
    const BlockNum k = CreateConnector(&pageDefaults, page_, a, b);
    SetBlockField(k, SEL_ARROWS, arrows);
    RouteConnectorAgain(k);  // drawn with its arrowheads
    return k;
  }
  // A click just inside the node's top makes it current, as the user does (its
  // centre may be under the nodes inside it).
  void Select(BlockNum node) {
    ScriptedUser user;
    user.Attach(record_);
    user.Pause().Click(
        CoordToInt(GetBlockField(node, SEL_CENTER_X)),
        CoordToInt(GetBlockField(node, SEL_CENTER_Y) - GetBlockField(node, SEL_HEIGHT) / 2) + 3);
    ASSERT_TRUE(user.Play());
    ASSERT_EQ(currentObject, node);
  }
  void Group(const char* item) {
    ASSERT_TRUE(ChooseMenuItem(kGroupMenu, item));
    ASSERT_TRUE(Run());
  }
  static std::vector<BlockNum> On(BlockNum page, int16_t stub) {
    std::vector<BlockNum> list;
    for (BlockNum b = FirstChild(PageStub(page, stub)); b; b = NextSibling(b))
      list.push_back(b);
    return list;
  }
  static bool Hidden(BlockNum k) {
    return (GetBlockField(k, SEL_FLAGS) & CROSS_LINK_FLAGS) == CROSS_LINK_FLAGS;
  }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
};
