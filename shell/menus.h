// The menu table (command numbers by menu and position), the facts that menu
// enabling depends on, and the rules that grey and retitle the items.
#pragma once

#include <cstdint>

constexpr int16_t MENU_FIRST = 2;  // File
constexpr int16_t MENU_LAST = 9;   // Align
constexpr int16_t MENU_POSITIONS = 23;

// For each menu 2 to 9 and position 0 to 22 a command number: position 0 holds the
// menu's own number, position p holds menu * 100 + p for every position of the
// menu (separators included), 0 where the menu has no such position.
extern int16_t MenuTable[MENU_LAST + 1][MENU_POSITIONS];
void BuildMenuTable();
// Finds a command (or a menu number 2 to 9, at position 0); false when absent.
bool FindMenuCommand(int16_t command, int16_t* menu, int16_t* position);

struct MenuState {
  bool hasPage;
  bool scaleIs64;
  bool scaleIs1024;
  bool hasParentPage;
  bool groupMode;
  bool diagramChanged;
  int16_t undoType;
  bool textEditing;  // a text is being edited with text display on
  bool textMode;
  bool onTextLink;  // the text cursor stands on a text link
  bool hasObject;
  int32_t kind;
  bool notLabel;
  bool notTextChild;
  bool hasRegions;
  bool isPortNode;
  bool isCoarseNode;
  bool notAttached;
  bool hasNextSibling;
  bool notFirstChild;
  bool substructureHidden;
};

// Reads the facts from the editor's state.
MenuState ComputeMenuState();
// The record the menus were last updated for.
extern MenuState lastMenuState;
bool SameMenuState(const MenuState& a, const MenuState& b);
// Applies every rule for the given facts (UpdateMenus uses the current ones).
void ApplyMenuState(const MenuState& state);
void UpdateMenus();
// After an event: recomputes the record and updates the menus when it changed.
void UpdateMenusIfChanged();
// Forgets the last record so the next check updates (a new menu bar).
void InvalidateMenuState();

void EnableCommand(int16_t command, bool on);
void SetCommandText(int16_t command, const char* text);
// Set by EnableCommand (a menu of the bar changed state) and SetCommandText; the
// update draws the bar once and clears it.
extern bool menuBarChanged;
