// The page window that comes to the front when Show Page or Print Preview is closed,
// or when the front page is deleted or its window closed, is the active one at once:
// framed title, scroll bars, menus for its page, exactly as after a click on its title.
#include <string>

#include "platform/menu.h"
#include "platform/window_input.h"
#include "render/render.h"
#include "tests/pages/pages_fixture.h"

namespace {

constexpr int16_t kFileMenu = 0;

// What the user sees of a page window and of the menus.
struct Look {
  std::vector<uint32_t> window;  // the window's pixels as the frame shows them
  std::string title;
  std::string menus;  // every item's state and text, bar first
  BlockNum page = 0;
};

enum Way { SHOW_PAGE, PRINT_PREVIEW, DELETE_PAGE, CLOSE_WINDOW };

class FrontWindowTest : public PagesTest, public ::testing::WithParamInterface<Way> {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    SetDoubleClickLimits(60000, 4);
  }
  void TearDown() override {
    SetDoubleClickLimits(500, 4);
    PagesTest::TearDown();
  }

  static std::string Menus() {
    std::string all;
    for (int16_t m = MENU_BAR; m < MenuItemCount(MENU_BAR); ++m) {
      for (int16_t i = 0; i < MenuItemCount(m); ++i) {
        const MenuItemState s = GetMenuItemState(m, static_cast<uint16_t>(i));
        all += (s.enabled ? "+" : "-") + s.text + "|";
      }
      all += "\n";
    }
    return all;
  }

  static Look LookOf(const WindowRecord* record) {
    Look look;
    const PixelBuffer frame = GrabFrame();
    const WinRect r = GetWindowRectInParent(record->window);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        look.window.push_back(frame.At(x, y));
    look.title = Title(record->window);
    look.menus = Menus();
    look.page = currentPage;
    return look;
  }

  // A press and release on the middle of the window's title.
  static void ClickTitle(const WindowRecord* record) {
    const WinRect outer = GetWindowRectInParent(record->window);
    const WinRect caption = GetWindowLayout(record->window).caption;
    TestClick(outer.left + (caption.left + caption.right) / 2,
              outer.top + (caption.top + caption.bottom) / 2);
  }

  // A double click on a window's system-menu box, which closes it.
  static void CloseByItsBox(WindowHandle window) {
    const WinRect outer = GetWindowRectInParent(window);
    const WinRect box = GetWindowLayout(window).sysMenuBox;
    const int x = outer.left + (box.left + box.right) / 2;
    const int y = outer.top + (box.top + box.bottom) / 2;
    TestClick(x, y);
    TestClick(x, y);
  }
};

TEST_P(FrontWindowTest, TheWindowBroughtToTheFrontIsActiveAtOnce) {
  const Way way = GetParam();
  const std::vector<BlockNum> pages = MakePages(2);
  ASSERT_EQ(pages.size(), 2u);
  switch (way) {
    case SHOW_PAGE:
    case PRINT_PREVIEW:
      ASSERT_TRUE(way == SHOW_PAGE ? ChooseMenuItem(kPageMenu, "Show Page")
                                   : ChooseMenuItem(kFileMenu, "Print Preview"));
      ASSERT_TRUE(Run());
      ASSERT_EQ(TopWindow(), &pageViewRecord);
      CloseByItsBox(pageViewRecord.window);
      break;
    case CLOSE_WINDOW:
      CloseByItsBox(PageWindowOf(pages[1])->window);
      break;
    case DELETE_PAGE:
      AnswerNextMessageBox("Yes");
      ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Delete Page"));
      break;
  }
  // Nothing moves the pointer afterwards.
  ASSERT_TRUE(Run());
  const BlockNum front = way == DELETE_PAGE || way == CLOSE_WINDOW ? pages[0] : pages[1];
  const WindowRecord* record = PageWindowOf(front);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(TopWindow(), record);
  const Look shown = LookOf(record);

  ClickTitle(record);
  ASSERT_TRUE(Run());
  const Look clicked = LookOf(record);
  EXPECT_EQ(clicked.page, front);
  EXPECT_EQ(clicked.title, FramedTitle("unnamed  P. " + std::to_string(Number(front))));
  EXPECT_TRUE(IsScrollBarShown(record->window, BAR_HORZ));
  EXPECT_TRUE(IsScrollBarShown(record->window, BAR_VERT));

  EXPECT_EQ(shown.page, clicked.page);
  EXPECT_EQ(shown.title, clicked.title);
  EXPECT_EQ(shown.menus, clicked.menus);
  EXPECT_TRUE(shown.window == clicked.window) << "the window's frame or scroll bars differ";
}

std::string WayName(const ::testing::TestParamInfo<Way>& info) {
  static const char* const kNames[] = {"ShowPage", "PrintPreview", "DeletePage", "CloseWindow"};
  return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Closing, FrontWindowTest,
                         ::testing::Values(SHOW_PAGE, PRINT_PREVIEW, DELETE_PAGE, CLOSE_WINDOW),
                         WayName);

}  // namespace
