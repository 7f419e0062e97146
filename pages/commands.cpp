// The Page menu: routing its commands, and Child and Parent between pages,
// subpages and regions.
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
  if (command != 608 && command != 609) EndTextEditing();
  switch (command) {
    case 601:
      ShowPageCommand();
      break;
    case 604:
      NewPageCommand();
      break;
    case 605:
      DeletePage(currentPage);
      break;
    case 606:
      if (IsPage(currentPage)) PageAttributesCommand(currentPage);
      break;
    case 608:
      ChildCommand();
      break;
    case 609:
      ParentCommand();
      break;
    case 610:
      PageStructureCommand();
      break;
    case 612:
      PageDefaultsCommand();
      break;
    case 602:
      if (IsPage(currentPage) && GetBlockField(currentPage, SEL_SCALE_X) < 1024)
        ZoomPage(currentPage, 2 * FIXED_ONE);
      break;
    case 603:
      if (IsPage(currentPage) && GetBlockField(currentPage, SEL_SCALE_X) > 64)
        ZoomPage(currentPage, FIXED_ONE / 2);
      break;
    case 613:
      if (IsPage(currentPage)) CleanupPage(currentPage);
      break;
    default:
      break;  // Show Page draws the page: not here yet
  }
}
