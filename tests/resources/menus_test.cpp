#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/keyboard.h"
#include "resources/commands.h"
#include "resources/resources.h"

namespace {

struct Popup {
  std::string title;
  std::vector<MenuItemTemplate> items;
};

// Splits the flat template into popups, checking the end marks on the way.
std::vector<Popup> ReadMenuBar() {
  std::vector<Popup> bar;
  auto menu = MainMenuTemplate();
  size_t i = 0;
  bool barEnded = false;
  while (i < menu.size()) {
    EXPECT_FALSE(barEnded) << "items after the last popup";
    EXPECT_TRUE(menu[i].flags & MENU_POPUP) << i;
    barEnded = menu[i].flags & MENU_END;
    Popup popup{menu[i].text, {}};
    for (i++; i < menu.size(); i++) {
      EXPECT_FALSE(menu[i].flags & MENU_POPUP) << i;
      popup.items.push_back(menu[i]);
      if (menu[i].flags & MENU_END) break;
    }
    EXPECT_LT(i, menu.size()) << "popup without an end mark: " << popup.title;
    i++;
    bar.push_back(popup);
  }
  EXPECT_TRUE(barEnded);
  return bar;
}

TEST(MainMenu, PositionsGiveCommandsAndSeparators) {
  struct Expected {
    const char* title;
    int last;  // command of the last position
    std::set<int> separators;
  };
  const Expected expected[] = {
      {"&File", CMD_ABOUT, {207, 209, 213, 219}},
      {"&Edit", CMD_SELECT_ALL_NODES, {302}},
      {"&Create", CMD_SET_POLYGON_ATTRIBUTES, {410, 412}},
      {"&MakeUp", CMD_MERGE, {507, 513}},
      {"&Page", CMD_CLEANUP, {607, 611}},
      {"&Group", CMD_GROUP_DOMAIN, {705, 708, 713}},
      {"&Text", CMD_FIND_BEGINNING, {803, 805}},
      {"&Align", CMD_ALIGN_RADIAL, {}},
  };
  std::vector<Popup> bar = ReadMenuBar();
  ASSERT_EQ(bar.size(), std::size(expected));
  for (size_t m = 0; m < bar.size(); m++) {
    const int x = static_cast<int>(m) + 2;
    SCOPED_TRACE(expected[m].title);
    EXPECT_EQ(bar[m].title, expected[m].title);
    ASSERT_EQ(static_cast<int>(bar[m].items.size()), expected[m].last - x * 100);
    std::set<int> separators;
    for (size_t p = 1; p <= bar[m].items.size(); p++) {
      const MenuItemTemplate& item = bar[m].items[p - 1];
      const int position = x * 100 + static_cast<int>(p);
      if (item.flags & MENU_SEPARATOR) {
        separators.insert(position);
        EXPECT_EQ(item.command, 0);
      } else {
        EXPECT_EQ(item.command, position);
        ASSERT_NE(item.text, nullptr);
        EXPECT_GT(std::string(item.text).size(), 0u);
      }
      EXPECT_EQ((item.flags & MENU_END) != 0, p == bar[m].items.size()) << position;
    }
    EXPECT_EQ(separators, expected[m].separators);
  }
}

TEST(MainMenu, ItemTexts) {
  std::vector<std::pair<int, std::string>> found;
  for (const MenuItemTemplate& item : MainMenuTemplate())
    if (item.command != 0) found.emplace_back(item.command, item.text);
  const std::pair<int, std::string> cases[] = {
      {CMD_CLOSE, "&Close "},
      {CMD_ABOUT, "A&bout Trelliform..."},
      {CMD_UNDO, "&Undo\tAlt+Bksp"},
      {CMD_DRAG, "&Drag\tSh F12"},
      {CMD_COARSEN, "&Coarsen\tSh PgDn"},
      {CMD_SELECT_TO_MATCHING_BRACKET, "Select to &Matching Bracket\tSh F11"},
      {CMD_ALIGN_BOTTOM_TO_BOTTOM, "Botto&m to Bottom"},
  };
  for (const auto& c : cases) {
    bool seen = false;
    for (const auto& f : found)
      if (f.first == c.first) {
        seen = true;
        EXPECT_EQ(f.second, c.second);
      }
    EXPECT_TRUE(seen) << c.first;
  }
}

TEST(Accelerators, EveryKeyAndCommand) {
  using Entry = std::tuple<uint16_t, uint16_t, uint16_t>;
  const std::set<Entry> expected = {
      {KEY_BACKSPACE, ACCEL_ALT, CMD_UNDO},
      {KEY_DELETE, ACCEL_SHIFT, CMD_CUT},
      {KEY_INSERT, ACCEL_SHIFT, CMD_PASTE},
      {KEY_INSERT, ACCEL_CONTROL | ACCEL_SHIFT, CMD_PASTE},
      {KEY_INSERT, ACCEL_CONTROL, CMD_COPY},
      {KEY_DELETE, 0, CMD_CLEAR},
      {KEY_F11, ACCEL_SHIFT, CMD_SELECT_TO_MATCHING_BRACKET},
      {KEY_F11, 0, CMD_SELECT_ALL_NODES},
      {KEY_F5, 0, CMD_CONNECTOR},
      {KEY_F5, ACCEL_CONTROL, CMD_CONNECTOR},
      {KEY_F6, 0, CMD_BOX},
      {KEY_F6, ACCEL_CONTROL, CMD_BOX},
      {KEY_F7, 0, CMD_ELLIPSE},
      {KEY_F7, ACCEL_CONTROL, CMD_ELLIPSE},
      {KEY_F8, 0, CMD_MAKE_REGION},
      {KEY_F8, ACCEL_SHIFT, CMD_MAKE_REGION},
      {KEY_F3, 0, CMD_SELECT},
      {KEY_F12, ACCEL_SHIFT, CMD_DRAG},
      {KEY_F12, 0, CMD_ADJUST},
      {KEY_RIGHT, ACCEL_SHIFT, CMD_NEXT_OBJECT},
      {KEY_LEFT, ACCEL_SHIFT, CMD_PREVIOUS_OBJECT},
      {KEY_DOWN, ACCEL_SHIFT, CMD_CHILD},
      {KEY_UP, ACCEL_SHIFT, CMD_PARENT},
      {KEY_F4, ACCEL_SHIFT, CMD_ATTACH},
      {KEY_F4, 0, CMD_REGROUP},
      {KEY_PAGE_DOWN, ACCEL_SHIFT, CMD_COARSEN},
      {KEY_PAGE_UP, ACCEL_SHIFT, CMD_REFINE},
      {KEY_F2, 0, CMD_TEXT_TURN_ON},
      {KEY_F9, ACCEL_SHIFT, CMD_FIND_NEXT},
      {KEY_F9, 0, CMD_FIND},
  };
  std::set<Entry> actual;
  std::set<std::pair<uint16_t, uint16_t>> keys;
  for (const AcceleratorEntry& a : VezezeAccelerators()) {
    actual.emplace(a.key, a.modifiers, a.command);
    EXPECT_TRUE(keys.emplace(a.key, a.modifiers).second) << "key given twice: " << a.key;
  }
  EXPECT_EQ(VezezeAccelerators().size(), 30u);
  EXPECT_EQ(actual, expected);
}

TEST(Accelerators, CommandsAreMenuItems) {
  std::set<uint16_t> commands;
  for (const MenuItemTemplate& item : MainMenuTemplate())
    if (item.command != 0) commands.insert(item.command);
  for (const AcceleratorEntry& a : VezezeAccelerators())
    EXPECT_TRUE(commands.count(a.command)) << a.command;
}

}  // namespace
