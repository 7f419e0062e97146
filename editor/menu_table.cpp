// The menu table and the items' state and titles.
#include "editor/menu_table.h"

#include "editor/editor_state.h"
#include "platform/menu.h"
#include "resources/resources.h"

namespace {

// Numbers the main menu template's items into a table, then uses a command's place there to enable
// or grey it. BuildMenuTable has to run first, because EnableCommand ignores a command the table
// lacks. The remembered menu states spare the bar a redraw when nothing changes.
void ForgetMenuStates() {
  for (int8_t& state : g_editor.menus.menuEnabled)
    state = -1;
}

}  // namespace

void ResetMenuItemStates() {
  ForgetMenuStates();
  menuBarChanged = false;
}

void BuildMenuTable() {
  for (auto& menu : MenuTable)
    for (int16_t& command : menu)
      command = 0;
  ForgetMenuStates();
  // Starts one below the first menu because each popup entry advances it before use.
  int16_t menu = MENU_FIRST - 1;
  int16_t position = 0;
  for (const MenuItemTemplate& item : MainMenuTemplate()) {
    if (item.flags & MENU_POPUP) {
      if (++menu > MENU_LAST) break;
      position = 0;
      MenuTable[menu][0] = menu;
      g_editor.menus.menuEnabled[menu] = (item.flags & MENU_GRAYED) ? 0 : 1;
      continue;
    }
    // Skips items ahead of the first popup and those past position 22.
    if (menu < MENU_FIRST || ++position >= MENU_POSITIONS) continue;
    // The third item of menu 4 gets 4 * 100 + 3 = 403.
    MenuTable[menu][position] = static_cast<int16_t>(menu * 100 + position);
  }
}

bool FindMenuCommand(int16_t command, int16_t* menu, int16_t* position) {
  // Empty places hold 0, so a search for 0 would match one of them.
  if (command == 0) return false;
  for (int16_t m = MENU_FIRST; m <= MENU_LAST; ++m) {
    for (int16_t p = 0; p < MENU_POSITIONS; ++p) {
      if (MenuTable[m][p] != command) continue;
      if (menu) *menu = m;
      if (position) *position = p;
      return true;
    }
  }
  return false;
}

void EnableCommand(int16_t command, bool on) {
  int16_t menu = 0;
  int16_t position = 0;
  if (!FindMenuCommand(command, &menu, &position)) return;
  if (position > 0) {
    // The call counts from 0: command 403 becomes menu 2, item 2.
    EnableMenuItem(static_cast<int16_t>(menu - MENU_FIRST), static_cast<uint16_t>(position - 1),
                   MENU_BY_POSITION, on);
    return;
  }
  // A whole menu: the bar is touched (and must be redrawn) only on a change.
  int8_t wanted = on ? 1 : 0;
  // An unknown state, -1, equals neither wanted value, so the menu is then set.
  if (g_editor.menus.menuEnabled[menu] == wanted) return;
  EnableMenuItem(MENU_BAR, static_cast<uint16_t>(menu - MENU_FIRST), MENU_BY_POSITION, on);
  g_editor.menus.menuEnabled[menu] = wanted;
  menuBarChanged = true;
}

void SetCommandText(int16_t command, const char* text) {
  SetMenuItemText(static_cast<uint16_t>(command), text ? text : "");
  menuBarChanged = true;
}
