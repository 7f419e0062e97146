// The facts that menu enabling depends on, and the rules that grey and retitle the
// items (over the menu table of editor/menu_table.h).
#pragma once

#include <cstdint>

struct MenuState {
  bool hasPage;
  bool scaleIs64;
  bool scaleIs1024;
  bool hasParentPage;
  bool groupMode;
  bool hasGroupList;  // the group list holds members (Regroup can bring them back)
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
extern MenuState& lastMenuState;
bool SameMenuState(const MenuState& a, const MenuState& b);
// Applies every rule for the given facts (UpdateMenus uses the current ones).
void ApplyMenuState(const MenuState& state);
void UpdateMenus();
// After an event: recomputes the record and updates the menus when it changed.
void UpdateMenusIfChanged();
// Forgets the last record so the next check updates (a new menu bar).
void InvalidateMenuState();
