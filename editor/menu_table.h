// The menu table (command numbers by menu and position) and the items' state and
// titles.
#pragma once

#include <cstdint>

constexpr int16_t MENU_FIRST = 2;  // File
constexpr int16_t MENU_LAST = 9;   // Align
constexpr int16_t MENU_POSITIONS = 23;

// For each menu 2 to 9 and position 0 to 22 a command number: position 0 holds the
// menu's own number, position p holds menu * 100 + p for every position of the
// menu (separators included), 0 where the menu has no such position.
extern int16_t (&MenuTable)[MENU_LAST + 1][MENU_POSITIONS];
void BuildMenuTable();
// Finds a command (or a menu number 2 to 9, at position 0); false when absent.
bool FindMenuCommand(int16_t command, int16_t* menu, int16_t* position);

void EnableCommand(int16_t command, bool on);
void SetCommandText(int16_t command, const char* text);
// Set by EnableCommand (a menu of the bar changed state) and SetCommandText; the
// update draws the bar once and clears it.
extern bool& menuBarChanged;
// Forgets each menu's state as last set and the redraw flag (a new menu bar).
void ResetMenuItemStates();
