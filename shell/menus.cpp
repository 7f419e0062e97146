// The facts that menu enabling depends on, and menu updating.
#include "shell/menus.h"

#include "edit/edit.h"
#include "editor/menu_table.h"

#include "editor/editor.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "render/render.h"
#include "text/text.h"

namespace {

// Whether lastMenuState describes the menus as they stand.
bool lastMenuStateValid = false;

}  // namespace

// The record starts zeroed and facts that do not apply are left so, which keeps two records
// comparable field by field. Without a page the scale facts stay false; without an object, kind
// stays 0.
MenuState ComputeMenuState() {
  MenuState s{};
  s.hasPage = currentPage != 0;
  if (s.hasPage) {
    int32_t scale = GetBlockField(currentPage, SEL_SCALE_X);
    s.scaleIs64 = scale == 64;
    s.scaleIs1024 = scale == 1024;
    s.hasParentPage = RefinedNodeOf(currentPage) != 0;
  }
  s.groupMode = groupMode;
  s.hasGroupList = GroupMemberCount() > 0;
  s.diagramChanged = DiagramChanged;
  s.undoType = undoRecord.type;
  // Narrower than the global of the same name: an edit in progress with text display off counts as
  // no editing.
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
  // Both bits of the mask must be set: flags of 7 give 6 and count as hidden, flags of 2 give 2
  // and do not.
  s.substructureHidden = (GetBlockField(regionList, SEL_FLAGS) & 6) == 6;
  // Slots 18 to 21 mean port, subpage and attachment only on nodes.
  if (s.kind == KIND_NODE) {
    s.isPortNode = GetBlockField(object, SEL_PORT_OF) != 0;
    BlockNum subpage = GetBlockField(object, SEL_SUBPAGE);
    // A subpage alone is not enough, its block must also be of the page kind; the zero test comes
    // first so that block 0 is not read.
    s.isCoarseNode = subpage != 0 && GetBlockField(subpage, SEL_KIND) == KIND_PAGE;
    s.notAttached = GetBlockField(object, SEL_ATTACHMENT) == 0;
  } else {
    s.notAttached = true;
  }
  s.hasNextSibling = NextSibling(object) != 0;
  s.notFirstChild = FirstChild(ParentOf(object)) != object;
  return s;
}

// Compares every field of MenuState. A new field must be added here too, or a change in it alone
// would leave the menus stale. Moving to another object with equal facts needs no update, since
// the rules see nothing but these facts.
bool SameMenuState(const MenuState& a, const MenuState& b) {
  return a.hasPage == b.hasPage && a.scaleIs64 == b.scaleIs64 && a.scaleIs1024 == b.scaleIs1024 &&
         a.hasParentPage == b.hasParentPage && a.groupMode == b.groupMode &&
         a.hasGroupList == b.hasGroupList && a.diagramChanged == b.diagramChanged &&
         a.undoType == b.undoType && a.textEditing == b.textEditing && a.textMode == b.textMode &&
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
  // The flag is needed besides the comparison: InvalidateMenuState zeroes the record, and an
  // editor with no page, object or undo computes an all-zero state too, which would pass for
  // unchanged.
  if (lastMenuStateValid && SameMenuState(state, lastMenuState)) return;
  ApplyMenuState(state);
  lastMenuState = state;
  lastMenuStateValid = true;
}

void InvalidateMenuState() {
  lastMenuStateValid = false;
  lastMenuState = {};
  ResetMenuItemStates();
}
