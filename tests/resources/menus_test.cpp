// Command numbers are written out as documented, so that the tables and the names
// they are written with are checked against them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/keyboard.h"
#include "resources/resources.h"

namespace {

struct Popup {
  std::string title;
  // In menu order, separators included, so the item at position p (counted from 1) is items[p -
  // 1].
  std::vector<MenuItemTemplate> items;
};

// Splits the flat template into popups, checking the end marks on the way.
std::vector<Popup> ReadMenuBar() {
  std::vector<Popup> bar;
  auto menu = MainMenuTemplate();
  size_t i = 0;
  // Each popup header overwrites this flag, so it ends true only if the last header carries
  // MENU_END. A header that follows an ended bar fails at the top of the loop.
  bool barEnded = false;
  while (i < menu.size()) {
    EXPECT_FALSE(barEnded) << "items after the last popup";
    EXPECT_TRUE(menu[i].flags & MENU_POPUP) << i;
    barEnded = menu[i].flags & MENU_END;
    Popup popup{menu[i].text, {}};
    // Breaks with i still on the item that carries MENU_END, so the i++ after the loop steps to
    // the next popup's header. Without an end mark i runs to menu.size(), and the check below
    // reports the popup.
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

// A command number is its place in the menu: popup number times 100 plus the position. Inserting
// or removing an item therefore shifts the numbers of those after it in the same popup.
TEST(MainMenu, PositionsGiveCommandsAndSeparators) {
  struct Expected {
    const char* title;
    // Also gives the item count: "&File" ends at 221, so it must have 221 - 200 = 21 positions.
    int last;  // command of the last position
    std::set<int> separators;
  };
  const Expected expected[] = {
      {"&File", 221, {207, 209, 213, 219}}, {"&Edit", 307, {302}},
      {"&Create", 416, {410, 412}},         {"&MakeUp", 515, {507, 513}},
      {"&Page", 613, {607, 611}},           {"&Group", 715, {705, 708, 713}},
      {"&Text", 810, {803, 805}},           {"&Align", 914, {}},
  };
  std::vector<Popup> bar = ReadMenuBar();
  // Must stop the test on a mismatch, since the loop indexes expected by the popup's place in the
  // bar.
  ASSERT_EQ(bar.size(), std::size(expected));
  for (size_t m = 0; m < bar.size(); m++) {
    // The first popup counts as 2: "&File" holds 201 to 221, and "&Align", at index 7, holds 901
    // to 914.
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
        // A separator uses up its position but has no command: 207 is a line in "&File", and the
        // item after it is 208, not 207.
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
  // Items with command 0 are passed over before their text is used: separators are among them, and
  // a std::string must not be built from a null pointer.
  for (const MenuItemTemplate& item : MainMenuTemplate())
    if (item.command != 0) found.emplace_back(item.command, item.text);
  const std::pair<int, std::string> cases[] = {
      {203, "&Close "},           {221, "A&bout Trelliform..."},
      {301, "&Undo\tAlt+Bksp"},   {504, "&Drag\tSh F12"},
      {709, "&Coarsen\tSh PgDn"}, {806, "Select to &Matching Bracket\tSh F11"},
      {910, "Botto&m to Bottom"},
  };
  for (const auto& c : cases) {
    // The flag makes a command that is missing from the menu fail, where the inner loop alone
    // would compare nothing and pass.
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
      {KEY_BACKSPACE, ACCEL_ALT, 301},
      {KEY_DELETE, ACCEL_SHIFT, 303},
      {KEY_INSERT, ACCEL_SHIFT, 305},
      {KEY_INSERT, ACCEL_CONTROL | ACCEL_SHIFT, 305},
      {KEY_INSERT, ACCEL_CONTROL, 304},
      {KEY_DELETE, 0, 306},
      {KEY_F11, ACCEL_SHIFT, 806},
      {KEY_F11, 0, 307},
      {KEY_F5, 0, 401},
      {KEY_F5, ACCEL_CONTROL, 401},
      {KEY_F6, 0, 402},
      {KEY_F6, ACCEL_CONTROL, 402},
      {KEY_F7, 0, 404},
      {KEY_F7, ACCEL_CONTROL, 404},
      {KEY_F8, 0, 411},
      {KEY_F8, ACCEL_SHIFT, 411},
      {KEY_F3, 0, 501},
      {KEY_F12, ACCEL_SHIFT, 504},
      {KEY_F12, 0, 502},
      {KEY_RIGHT, ACCEL_SHIFT, 510},
      {KEY_LEFT, ACCEL_SHIFT, 511},
      {KEY_DOWN, ACCEL_SHIFT, 608},
      {KEY_UP, ACCEL_SHIFT, 609},
      {KEY_F4, ACCEL_SHIFT, 711},
      {KEY_F4, 0, 701},
      {KEY_PAGE_DOWN, ACCEL_SHIFT, 709},
      {KEY_PAGE_UP, ACCEL_SHIFT, 710},
      {KEY_F2, 0, 801},
      {KEY_F9, ACCEL_SHIFT, 809},
      {KEY_F9, 0, 808},
  };
  std::set<Entry> actual;
  // A key together with its modifiers must stand for one command. Insert with Control and Insert
  // with Control and Shift are different pairs, so they may lead to 304 and 305.
  std::set<std::pair<uint16_t, uint16_t>> keys;
  for (const AcceleratorEntry& a : VezezeAccelerators()) {
    actual.emplace(a.key, a.modifiers, a.command);
    EXPECT_TRUE(keys.emplace(a.key, a.modifiers).second) << "key given twice: " << a.key;
  }
  // The set drops repeated entries, so the length of the list itself is checked too; otherwise a
  // doubled entry could still leave actual equal to expected.
  EXPECT_EQ(VezezeAccelerators().size(), 30u);
  EXPECT_EQ(actual, expected);
}

TEST(Accelerators, CommandsAreMenuItems) {
  // Collected from the menu first, so that a shortcut can't send a number that no menu item has.
  std::set<uint16_t> commands;
  for (const MenuItemTemplate& item : MainMenuTemplate())
    if (item.command != 0) commands.insert(item.command);
  for (const AcceleratorEntry& a : VezezeAccelerators())
    EXPECT_TRUE(commands.count(a.command)) << a.command;
}

}  // namespace
