// The Page menu: routing its commands, and Child and Parent between pages,
// subpages and regions.
#include "resources/commands.h"
#include "editor/state.h"
#include "objects/objects.h"
#include "pages/pages_internal.h"
#include "render/render.h"
#include "text/text.h"

namespace {

bool IsObject(BlockNum block) {
  return IsKind(block, KIND_NODE) || IsKind(block, KIND_CONNECTOR) || IsKind(block, KIND_REGION);
}

// Child: a coarse node opens its subpage; otherwise an object whose regions are not
// hidden gives its first region.
void ChildCommand() {
  if (textEditing) return;  // the text engine follows text links
  if (BlockNum subpage = SubpageOf(currentObject)) {
    SetCurrentPage(subpage, 0);
    return;
  }
  if (groupMode || !IsObject(currentObject)) return;
  BlockNum regions = FirstChild(currentObject);
  BlockNum first = FirstChild(regions);
  if (first == 0 || (GetBlockField(regions, SEL_FLAGS) & 0x0004)) return;
  SetCurrentObject(first, 0);
}

// Parent: a region gives the object it belongs to; otherwise a subpage gives its
// parent page with the coarse node current.
void ParentCommand() {
  if (textEditing) return;  // the text engine follows text links
  if (IsKind(currentObject, KIND_REGION)) {
    BlockNum owner = ParentOf(ParentOf(currentObject));
    if (IsObject(owner)) SetCurrentObject(owner, 0);
    return;
  }
  BlockNum coarse = RefinedNodeOf(currentPage);
  if (coarse == 0) return;
  BlockNum parent = PageOf(coarse);
  if (SetCurrentPage(parent, 0) != parent) return;
  SetCurrentObject(coarse, 0);
}

void PageStructureCommand() {
  BlockNum page = ChoosePage(1, 191);
  if (page) ShowPage(page);
}

}  // namespace

void PageCommand(int16_t command) {
  if (command != CMD_CHILD && command != CMD_PARENT) EndTextEditing();
  switch (command) {
    case CMD_SHOW_PAGE:
      ShowPageCommand();
      break;
    case CMD_NEW_PAGE:
      NewPageCommand();
      break;
    case CMD_DELETE_PAGE:
      DeletePage(currentPage);
      break;
    case CMD_PAGE_ATTRIBUTES:
      if (IsPage(currentPage)) PageAttributesCommand(currentPage);
      break;
    case CMD_CHILD:
      ChildCommand();
      break;
    case CMD_PARENT:
      ParentCommand();
      break;
    case CMD_PAGE_STRUCTURE:
      PageStructureCommand();
      break;
    case CMD_PAGE_DEFAULTS:
      PageDefaultsCommand();
      break;
    case CMD_BLOWUP:
      if (IsPage(currentPage) && GetBlockField(currentPage, SEL_SCALE_X) < 1024)
        ZoomPage(currentPage, 2 * FIXED_ONE);
      break;
    case CMD_REDUCE:
      if (IsPage(currentPage) && GetBlockField(currentPage, SEL_SCALE_X) > 64)
        ZoomPage(currentPage, FIXED_ONE / 2);
      break;
    case CMD_CLEANUP:
      if (IsPage(currentPage)) CleanupPage(currentPage);
      break;
    default:
      break;
  }
}
