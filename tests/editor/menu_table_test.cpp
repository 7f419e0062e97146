// The menu table: finding a command's menu and position, and enabling and retitling
// items and whole menus of the bar.
#include <string>

#include "editor/menu_table.h"
#include "platform/menu.h"
#include "resources/commands.h"
#include "tests/shell/shell_fixture.h"

namespace {

MenuItemState ItemOf(int16_t command) {
  return GetMenuItemState(static_cast<int16_t>(command / 100 - MENU_FIRST),
                          static_cast<uint16_t>(command % 100 - 1));
}

std::string TextOf(int16_t command) {
  return ItemOf(command).text;
}

using MenuTableTest = ShellTest;

TEST_F(MenuTableTest, MenuTableAndWholeMenus) {
  const struct {
    int16_t command;
    bool found;
    int16_t menu, position;
  } lookups[] = {{2, true, 2, 0},    {9, true, 9, 0},          {CMD_NEW, true, 2, 1},
                 {207, true, 2, 7},  {CMD_ABOUT, true, 2, 21}, {CMD_ALIGN_RADIAL, true, 9, 14},
                 {222, false, 0, 0}, {0, false, 0, 0},         {999, false, 0, 0}};
  for (const auto& l : lookups) {
    int16_t menu = 0, position = 0;
    EXPECT_EQ(FindMenuCommand(l.command, &menu, &position), l.found) << l.command;
    if (l.found) {
      EXPECT_EQ(menu * 100 + position, l.menu * 100 + l.position) << l.command;
    }
  }
  EXPECT_EQ(MenuTable[5][13], 513);  // a separator keeps its number

  // Start-up left menu 5 greyed; greying it again leaves the bar alone.
  menuBarChanged = false;
  EnableMenuItem(MENU_BAR, 3, MENU_BY_POSITION, true);
  EnableCommand(5, false);
  EXPECT_FALSE(menuBarChanged);
  EXPECT_TRUE(GetMenuItemState(MENU_BAR, 3).enabled);
  EnableCommand(5, true);
  EnableCommand(5, false);
  EXPECT_TRUE(menuBarChanged);
  EXPECT_FALSE(GetMenuItemState(MENU_BAR, 3).enabled);

  // Items go by position, without the bar.
  menuBarChanged = false;
  EnableCommand(CMD_ADJUST, false);
  EXPECT_FALSE(ItemOf(CMD_ADJUST).enabled);
  EnableCommand(CMD_ADJUST, true);
  EXPECT_TRUE(ItemOf(CMD_ADJUST).enabled);
  EXPECT_FALSE(menuBarChanged);
  SetCommandText(CMD_TEXT_TURN_ON, "&Turn Off\tF2");
  EXPECT_TRUE(menuBarChanged);
  EXPECT_EQ(TextOf(CMD_TEXT_TURN_ON), "&Turn Off\tF2");
}

}  // namespace
