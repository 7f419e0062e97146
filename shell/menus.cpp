// The menu table, the facts that menu enabling depends on, and menu updating.
#include "shell/menus.h"

#include "objects/objects.h"
#include "pages/pages.h"
#include "platform/menu.h"
#include "render/render.h"
#include "resources/resources.h"
#include "shell/state.h"
#include "text/text.h"

// Maps command numbers to places in the menu bar and keeps the bar in step with the editor.
// BuildMenuTable fills the table from the menu template and has to run first, since EnableCommand
// looks commands up there and drops those it cannot find. An update gathers the facts in
// ComputeMenuState, passes them to ApplyMenuState, whose rules call back into EnableCommand and
// SetCommandText, and stores them in lastMenuState so that UpdateMenusIfChanged can skip the work
// while nothing differs.
int16_t MenuTable[MENU_LAST + 1][MENU_POSITIONS];

MenuState lastMenuState;
bool menuBarChanged = false;

namespace {

// Whether lastMenuState describes the menus as they stand.
bool lastMenuStateValid = false;

// The state of each menu of the bar as last set: 1 enabled, 0 greyed, -1 unknown.
int8_t menuEnabled[MENU_LAST + 1] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// Unknown equals neither 0 nor 1, so the next EnableCommand for each menu reaches the bar whatever
// it asks for.
void ForgetMenuStates() {
  for (int8_t& state : menuEnabled)
    state = -1;
}

}  // namespace

void BuildMenuTable() {
  for (auto& menu : MenuTable)
    for (int16_t& command : menu)
      command = 0;
  ForgetMenuStates();
  // Starts one below the first menu because each popup entry increments before use: the first
  // popup becomes menu 2, and the third item under the second popup becomes 303.
  int16_t menu = MENU_FIRST - 1;
  int16_t position = 0;
  for (const MenuItemTemplate& item : MainMenuTemplate()) {
    if (item.flags & MENU_POPUP) {
      // A popup beyond the last menu ends the build before anything is written past the table.
      if (++menu > MENU_LAST) break;
      position = 0;
      MenuTable[menu][0] = menu;
      menuEnabled[menu] = (item.flags & MENU_GRAYED) ? 0 : 1;
      continue;
    }
    // Skips items ahead of the first popup and those past the last column. The position still
    // advances for entries such as separators, which keeps it in line with the real place in the
    // menu.
    if (menu < MENU_FIRST || ++position >= MENU_POSITIONS) continue;
    MenuTable[menu][position] = static_cast<int16_t>(menu * 100 + position);
  }
}

bool FindMenuCommand(int16_t command, int16_t* menu, int16_t* position) {
  // Unused slots hold 0, so a search for 0 would match one of them.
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
    // Column 0 is the menu itself, so item positions are one higher than the zero-based index
    // wanted here: 411 is menu 4, position 11, and becomes submenu 2, item 10.
    EnableMenuItem(static_cast<int16_t>(menu - MENU_FIRST), static_cast<uint16_t>(position - 1),
                   MENU_BY_POSITION, on);
    return;
  }
  // A whole menu: the bar is touched (and must be redrawn) only on a change.
  int8_t wanted = on ? 1 : 0;
  if (menuEnabled[menu] == wanted) return;
  EnableMenuItem(MENU_BAR, static_cast<uint16_t>(menu - MENU_FIRST), MENU_BY_POSITION, on);
  menuEnabled[menu] = wanted;
  menuBarChanged = true;
}

void SetCommandText(int16_t command, const char* text) {
  // The command number itself serves as the item's identifier, so unlike EnableCommand this does
  // not depend on MenuTable.
  SetMenuItemText(static_cast<uint16_t>(command), text ? text : "");
  menuBarChanged = true;
}

MenuState ComputeMenuState() {
  // Zeroed first, so facts that are not read, as when there is no page or object, compare equal
  // from one call to the next.
  MenuState s{};
  s.hasPage = currentPage != 0;
  if (s.hasPage) {
    int32_t scale = GetBlockField(currentPage, SEL_SCALE_X);
    s.scaleIs64 = scale == 64;
    s.scaleIs1024 = scale == 1024;
    s.hasParentPage = RefinedNodeOf(currentPage) != 0;
  }
  s.groupMode = groupMode;
  s.diagramChanged = DiagramChanged;
  s.undoType = undoRecord.type;
  s.textEditing = textEditing != 0 && textMode;
  s.textMode = textMode;
  // The text cursor exists only while a text is being edited.
  s.onTextLink = s.textEditing && TextCursorOnLink();

  BlockNum object = currentObject;
  s.hasObject = object != 0;
  if (!s.hasObject) return s;
  s.kind = GetBlockField(object, SEL_KIND);
  int32_t flags = GetBlockField(object, SEL_FLAGS);
  s.notLabel = (flags & FLAG_LABEL) == 0;
  s.notTextChild = (flags & FLAG_TEXT_CHILD) == 0;
  // The first child is the region list stub; it carries the hidden marks too.
  BlockNum regionList = FirstChild(object);
  s.hasRegions = FirstChild(regionList) != 0;
  // Both bits of the mask must be set; a region list with just one of them counts as shown.
  s.substructureHidden = (GetBlockField(regionList, SEL_FLAGS) & 6) == 6;
  // Slots 18 to 21 mean port, subpage and attachment only on nodes.
  if (s.kind == KIND_NODE) {
    s.isPortNode = GetBlockField(object, SEL_PORT_OF) != 0;
    BlockNum subpage = GetBlockField(object, SEL_SUBPAGE);
    s.isCoarseNode = subpage != 0 && GetBlockField(subpage, SEL_KIND) == KIND_PAGE;
    s.notAttached = GetBlockField(object, SEL_ATTACHMENT) == 0;
  } else {
    s.notAttached = true;
  }
  s.hasNextSibling = NextSibling(object) != 0;
  s.notFirstChild = FirstChild(ParentOf(object)) != object;
  return s;
}

bool SameMenuState(const MenuState& a, const MenuState& b) {
  // Every field of MenuState is compared. A fact added to the struct must be added here too, or a
  // change in it alone will not update the menus.
  return a.hasPage == b.hasPage && a.scaleIs64 == b.scaleIs64 && a.scaleIs1024 == b.scaleIs1024 &&
         a.hasParentPage == b.hasParentPage && a.groupMode == b.groupMode &&
         a.diagramChanged == b.diagramChanged && a.undoType == b.undoType &&
         a.textEditing == b.textEditing && a.textMode == b.textMode &&
         a.onTextLink == b.onTextLink && a.hasObject == b.hasObject && a.kind == b.kind &&
         a.notLabel == b.notLabel && a.notTextChild == b.notTextChild &&
         a.hasRegions == b.hasRegions && a.isPortNode == b.isPortNode &&
         a.isCoarseNode == b.isCoarseNode && a.notAttached == b.notAttached &&
         a.hasNextSibling == b.hasNextSibling && a.notFirstChild == b.notFirstChild &&
         a.substructureHidden == b.substructureHidden;
}

void UpdateMenus() {
  MenuState state = ComputeMenuState();
  ApplyMenuState(state);
  lastMenuState = state;
  lastMenuStateValid = true;
}

void UpdateMenusIfChanged() {
  MenuState state = ComputeMenuState();
  // The flag is needed besides the comparison: with no page, object, mode or undo the computed
  // state can equal a cleared record, and a new bar would then never get its first update.
  if (lastMenuStateValid && SameMenuState(state, lastMenuState)) return;
  ApplyMenuState(state);
  lastMenuState = state;
  lastMenuStateValid = true;
}

void InvalidateMenuState() {
  lastMenuStateValid = false;
  lastMenuState = {};
  // Drops a redraw still pending for the old bar; the next update raises the flag again through
  // SetCommandText.
  menuBarChanged = false;
  ForgetMenuStates();
}
