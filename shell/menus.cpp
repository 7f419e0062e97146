// The menu table and menu updating.
#include "shell/menus.h"

// Placeholder bodies until this file is written.

int16_t MenuTable[MENU_LAST + 1][MENU_POSITIONS];

MenuState lastMenuState;

void BuildMenuTable() {}

bool FindMenuCommand(int16_t, int16_t*, int16_t*) {
  return false;
}

MenuState ComputeMenuState() {
  return {};
}

bool SameMenuState(const MenuState&, const MenuState&) {
  return true;
}

void UpdateMenus() {}

void UpdateMenusIfChanged() {}

void InvalidateMenuState() {}

void EnableCommand(int16_t, bool) {}

void SetCommandText(int16_t, const char*) {}
