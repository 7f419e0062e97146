// The running editor with one page in its window and a scripted user acting in it,
// for the editing commands that pick objects: boxes and connectors made as the
// creation tools make them, menu commands chosen with the pick that follows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "edit/edit.h"
#include "editor/cursors.h"
#include "editor/windows.h"
#include "objects/objects.h"
#include "platform/msgbox.h"
#include "resources/commands.h"
#include "tests/shell/node_maker.h"
#include "tests/shell/scripted_user.h"
#include "tests/shell/shell_fixture.h"

class EditFixture : public ShellTest {
 protected:
  static constexpr int16_t kCreateMenu = 2;
  static constexpr int16_t kMakeUpMenu = 3;

  void SetUp() override {
    ShellTest::SetUp();
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
    user_.Attach(record_);
    ClearHostMessageBoxes();
  }
  void TearDown() override {
    user_.Detach();
    ShellTest::TearDown();
  }

  BlockNum AddNode(NodeTemplateKind kind, int x, int y, int w, int h, int32_t fill = FILL_NONE) {
    return MakeTestNode(page_, kind, x, y, w, h, fill, 2);
  }
  BlockNum AddBox(int x, int y, int w, int h, int32_t fill = FILL_NONE) {
    return AddNode(TEMPLATE_BOX, x, y, w, h, fill);
  }
  BlockNum Join(BlockNum a, BlockNum b) {
    const BlockNum c = CreateConnector(&pageDefaults, page_, a, b);
    EXPECT_NE(c, 0);
    return c;
  }
  void Select(BlockNum object) {
    SetCurrentObject(object, 0);
    ASSERT_TRUE(Run());
  }

  // Chooses a menu item with `object` current (0: as things stand) and answers the
  // pick that follows with a click at (h, v).
  void ChooseAndPick(int16_t menu, const char* item, int16_t command, BlockNum object, int h,
                     int v) {
    if (object) Select(object);
    // Resting where it will press: at the window's edge the pick would scroll.
    user_.Move(h, v);
    user_.Do(std::string("choose ") + item,
             [menu, item] { EXPECT_TRUE(ChooseMenuItem(menu, item)); });
    user_.During(item, [command] { return runningCommand == command; });
    user_.Press(h, v).AnyMoment().Release(h, v);
    ASSERT_TRUE(user_.Play());
  }

  static std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    for (const HostMessageBox& box : HostMessageBoxes())
      texts.push_back(box.text);
    return texts;
  }
  static std::pair<int, int> Centre(BlockNum b) {
    return {CoordToInt(GetBlockField(b, SEL_CENTER_X)), CoordToInt(GetBlockField(b, SEL_CENTER_Y))};
  }
  static std::pair<int, int> Size(BlockNum b) {
    return {CoordToInt(GetBlockField(b, SEL_WIDTH)), CoordToInt(GetBlockField(b, SEL_HEIGHT))};
  }
  std::vector<BlockNum> Children(int16_t stub) const {
    std::vector<BlockNum> found;
    for (BlockNum b = FirstChild(PageStub(page_, stub)); b; b = NextSibling(b))
      found.push_back(b);
    return found;
  }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
  ScriptedUser user_;
};
