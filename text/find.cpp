// FindText: the scope kept from Find to Find Next, the hit shown in its object, and
// the group form, which searches from each object of the group on its own.
#include <algorithm>
#include <vector>

#include "editor/state.h"
#include "pages/pages.h"
#include "platform/app.h"
#include "text/text.h"
#include "text/text_internal.h"
#include "text/text_links.h"

using namespace text_internal;

namespace {

bool IsPageBlock(BlockNum block) {
  return block > 0 && IsValidBlock(block) && GetBlockField(block, SEL_KIND) == KIND_PAGE;
}

// The hit's page becomes current (its window shown) and the object current, its text
// open with text display on, the hit selected and scrolled into view.
void ShowHit(BlockNum object) {
  const BlockNum page = PageOf(object);
  if (page && page != currentPage) SetCurrentPage(page, 0);
  if (currentObject != object) SetCurrentObject(object, 0);
  if (textMode && !textEditing && currentObject == object) ShowTextCaret();
  const Handle record = TextRecordOf(object);
  if (!record) return;
  int16_t start = 0, end = 0;
  TextSelectionOf(record, &start, &end);
  SetTextSelection(start, end, record);
  ScrollSelectionIntoView(record);
}

// Each object of the extended group is searched on its own, as the scope's root, from
// after its own last hit (or its selection); each hit stays selected in its text,
// scrolled into view.
bool FindInGroup(int16_t scope, int16_t kind) {
  SearchState& s = searchState;
  std::vector<BlockNum> members;
  if (!CollectGroupTexts(&members)) return false;
  bool found = false;
  for (BlockNum member : members) {
    auto kept = std::find_if(s.groupHits.begin(), s.groupHits.end(),
                             [member](const auto& hit) { return hit.first == member; });
    const BlockNum from = kept != s.groupHits.end() ? kept->second : member;
    const BlockNum hit = SearchScope(scope, member, from, kind);
    if (!hit) continue;
    if (kept != s.groupHits.end())
      kept->second = hit;
    else
      s.groupHits.emplace_back(member, hit);
    if (!found) s.lastObject = hit;
    found = true;
    ScrollSelectionIntoView(TextRecordOf(hit));
  }
  if (!found) MessageBeep(0);
  return found;
}

}  // namespace

SearchState& searchState = text_internal::State().search;

bool FindText(int16_t scope, int16_t kind) {
  SearchState& s = searchState;
  if (s.search[0] == 0) return false;
  if (groupMode && scope >= SCOPE_OBJECT && scope <= SCOPE_HYPERTEXT)
    return FindInGroup(scope, kind);
  // A new search takes its root from where the user is; Find Next keeps it, wherever
  // the hits have made current since.
  const bool fresh = !s.lastObject || !IsTextObject(s.lastObject);
  if (fresh) {
    s.scopeRoot = scope == SCOPE_DOCUMENT ? 0 : scope == SCOPE_PAGE ? currentPage : currentObject;
  } else if (scope == SCOPE_PAGE ? !IsPageBlock(s.scopeRoot)
                                 : scope != SCOPE_DOCUMENT && !IsTextObject(s.scopeRoot)) {
    s.scopeRoot = scope == SCOPE_PAGE ? currentPage : currentObject;
  }
  // A new search of a page or the document starts at its root; every other one in
  // the current object's text after its selection.
  const BlockNum start = !fresh                                           ? s.lastObject
                         : scope == SCOPE_DOCUMENT || scope == SCOPE_PAGE ? 0
                                                                          : currentObject;
  const BlockNum hit = SearchScope(scope, s.scopeRoot, start, kind);
  if (!hit) {
    MessageBeep(0);
    return false;
  }
  s.lastObject = hit;
  ShowHit(hit);
  return true;
}
