// The editor running with pages made as the user makes them: the first through
// New Page's own entry point, the others through the Page menu.
#pragma once

#include <string>
#include <vector>

#include "objects/objects.h"
#include "pages/pages_internal.h"
#include "tests/shell/shell_fixture.h"

class PagesTest : public ShellTest {
 protected:
  static constexpr int16_t kPageMenu = 4;

  // What earlier tests gave future pages does not carry over.
  void SetUp() override {
    ShellTest::SetUp();
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    ResetNewPageAttributes();
    ResetPageDefaults(&pageDefaults);
  }

  // `count` pages, each in a new window and current in turn.
  std::vector<BlockNum> MakePages(int count) {
    std::vector<BlockNum> pages;
    if (count <= 0) return pages;
    pages.push_back(NewPageCommand());
    EXPECT_TRUE(Run());
    for (int i = 1; i < count; ++i) {
      EXPECT_TRUE(ChooseMenuItem(kPageMenu, "New Page"));
      EXPECT_TRUE(Run());
      pages.push_back(currentPage);
    }
    return pages;
  }

  static std::vector<BlockNum> PageListOrder() {
    std::vector<BlockNum> order;
    for (BlockNum p = FirstChild(RootStub(PAGE_LIST)); p; p = NextSibling(p))
      order.push_back(p);
    return order;
  }

  static int16_t Number(BlockNum page) {
    return static_cast<int16_t>(GetBlockField(page, SEL_PAGE_NUMBER));
  }

  // A block of the kind below a parent.
  static BlockNum Child(BlockNum parent, int32_t kind) {
    BlockNum b = NewBlock(parent, POS_LAST);
    SetBlockField(b, SEL_KIND, kind);
    return b;
  }

  // The texts of the message boxes shown so far.
  static std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const HostMessageBox& box : HostMessageBoxes())
      texts.push_back(box.text);
    return texts;
  }

  // The size of future boxes, in points, given through the Page Defaults dialog.
  void SetBoxDefaults(const char* width, const char* height) {
    AnswerNextDialog({[=](DialogHandle) {
      EXPECT_TRUE(TestTypeDialogText(100, width));
      EXPECT_TRUE(TestTypeDialogText(101, height));
      EXPECT_TRUE(TestClickDialogItem(1));
    }});
    ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Defaults..."));
    ASSERT_TRUE(Run());
  }

  static std::string FramedTitle(const std::string& title) { return "\xAB" + title + "\xBB"; }
};
