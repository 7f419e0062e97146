// Find and replace: the search text over an object, its substructure, its hypertext
// tree, a page or the whole document, or from each object of the group, with letters
// compared without regard to case.
#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "editor/state.h"
#include "pages/pages.h"
#include "platform/app.h"
#include "text/text.h"
#include "text/text_internal.h"
#include "text/text_links.h"

using namespace text_internal;

namespace {

uint8_t Folded(uint8_t c) {
  return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : c;
}

// The objects of the scope in the order they are searched, from the start object.
void TreeOrder(BlockNum root, std::vector<BlockNum>* out) {
  std::vector<BlockNum> stack = {root};
  while (!stack.empty() && out->size() < static_cast<size_t>(BLOCK_LIMIT)) {
    const BlockNum b = stack.back();
    stack.pop_back();
    if (IsTextObject(b)) out->push_back(b);
    std::vector<BlockNum> children;
    for (BlockNum c = FirstChild(b); c; c = NextSibling(c))
      children.push_back(c);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back(*it);
  }
}

// The hypertext tree in reading order, each object once.
void ReadingOrder(BlockNum root, std::vector<BlockNum>* out) {
  std::unordered_set<BlockNum> seen;
  std::vector<BlockNum> stack = {root};
  while (!stack.empty()) {
    const BlockNum b = stack.back();
    stack.pop_back();
    if (!seen.insert(b).second) continue;
    out->push_back(b);
    Handle record = TextRecordOf(b);
    std::vector<BlockNum> children;
    int16_t from = 0, start = 0, end = 0;
    int32_t number = 0;
    while (record &&
           FindReference(TextBytes(record), from, TextLength(record), &number, &start, &end)) {
      if (IsTextObject(number) && TextRecordOf(number) && !seen.count(number))
        children.push_back(number);
      from = end;
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back(*it);
  }
}

// Replaces [start, end) of the record; false (nothing changed) when either end lies
// inside a reference or there is no room.
bool ReplaceAt(Handle record, int32_t start, int32_t end, const char* with) {
  if (ReferenceAt(record, static_cast<int16_t>(start)) ||
      ReferenceAt(record, static_cast<int16_t>(end)))
    return false;
  const auto n = static_cast<int16_t>(std::strlen(with));
  if (TextLength(record) - (end - start) + n > 32767) return false;
  HideTextSelection(record);
  SetTextSelection(static_cast<int16_t>(start), static_cast<int16_t>(end), record);
  if (!TextDelete(record)) return false;
  if (n > 0 && !TextInsert(reinterpret_cast<const uint8_t*>(with), n, record)) return false;
  SetTextSelection(static_cast<int16_t>(start), static_cast<int16_t>(start + n), record);
  ShowTextSelection(record);
  return true;
}

// The objects a search of scope "object", "object + substructure" or "hypertext"
// visits from `object`.
void ObjectScopeOrder(int16_t scope, BlockNum object, std::vector<BlockNum>* order) {
  if (!IsTextObject(object)) return;
  if (scope == SCOPE_SUBSTRUCTURE)
    TreeOrder(object, order);
  else if (scope == SCOPE_HYPERTEXT)
    ReadingOrder(object, order);
  else
    order->push_back(object);
}

// Searches the objects in order, from after the selection of `start` when it is one
// of them (else from the first one's start), the later ones from their start; each
// hit is replaced as `kind` says. The object where the search stopped, its record's
// selection on the hit or the replacement; 0 when nothing was found.
BlockNum SearchOrder(const std::vector<BlockNum>& order, BlockNum start, int16_t kind) {
  const SearchState& s = searchState;
  size_t first = 0;
  int32_t from = 0;
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == start) {
      first = i;
      int16_t a = 0, b = 0;
      if (Handle record = TextRecordOf(start)) TextSelectionOf(record, &a, &b);
      from = b;
      break;
    }
  const auto length = static_cast<int32_t>(std::strlen(s.search));
  const auto replaced = static_cast<int32_t>(std::strlen(s.replace));
  BlockNum last = 0;
  for (size_t i = first; i < order.size(); ++i, from = 0) {
    Handle record = TextRecordOf(order[i]);
    // Replace all goes on after each replacement just made.
    for (int32_t at = SearchFolded(record, from, s.search); at >= 0;
         at = SearchFolded(record, at + replaced, s.search)) {
      last = order[i];
      if (kind == FIND_SEARCH || !ReplaceAt(record, at, at + length, s.replace)) {
        SetTextSelection(static_cast<int16_t>(at), static_cast<int16_t>(at + length), record);
        return last;
      }
      if (kind == FIND_REPLACE) return last;
    }
  }
  return last;
}

// The hit's page becomes current (its window shown) and the object current, its text
// open with text display on, the hit selected and scrolled into view.
void ShowHit(BlockNum object) {
  const BlockNum page = PageOf(object);
  if (page && page != currentPage) SetCurrentPage(page, 0);
  if (currentObject != object) SetCurrentObject(object, 0);
  if (textMode && !textEditing && currentObject == object) ShowTextCaret();
  Handle record = TextRecordOf(object);
  if (!record) return;
  int16_t start = 0, end = 0;
  TextSelectionOf(record, &start, &end);
  SetTextSelection(start, end, record);
  ScrollSelectionIntoView(record);
}

// Each object of the extended group is searched on its own from after its own last
// hit (or its selection); each hit stays selected in its text, scrolled into view.
bool FindInGroup(int16_t scope, int16_t kind) {
  SearchState& s = searchState;
  std::vector<BlockNum> members;
  if (!CollectGroupTexts(&members)) return false;
  bool found = false;
  for (BlockNum member : members) {
    auto kept = std::find_if(s.groupHits.begin(), s.groupHits.end(),
                             [member](const auto& hit) { return hit.first == member; });
    std::vector<BlockNum> order;
    ObjectScopeOrder(scope, member, &order);
    const BlockNum hit =
        SearchOrder(order, kept != s.groupHits.end() ? kept->second : member, kind);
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

int32_t text_internal::SearchFolded(Handle record, int32_t from, const char* what) {
  const auto n = static_cast<int32_t>(std::strlen(what));
  if (!record || n == 0) return -1;
  const uint8_t* text = TextBytes(record);
  const int32_t length = TextLength(record);
  for (int32_t i = from < 0 ? 0 : from; text && i + n <= length; ++i) {
    int32_t k = 0;
    while (k < n && Folded(text[i + k]) == Folded(static_cast<uint8_t>(what[k])))
      ++k;
    if (k == n) return i;
  }
  return -1;
}

SearchState& searchState = text_internal::State().search;

bool FindText(int16_t scope, int16_t kind) {
  SearchState& s = searchState;
  if (s.search[0] == 0) return false;
  if (groupMode && scope >= SCOPE_OBJECT && scope <= SCOPE_HYPERTEXT)
    return FindInGroup(scope, kind);
  // A new search of a page or the document starts at its root; every other one in
  // the current object's text after its selection.
  const bool fromRoot = !s.lastObject && (scope == SCOPE_DOCUMENT || scope == SCOPE_PAGE);
  const BlockNum start = s.lastObject && IsTextObject(s.lastObject) ? s.lastObject
                         : fromRoot                                 ? 0
                                                                    : currentObject;
  std::vector<BlockNum> order;
  if (scope == SCOPE_DOCUMENT) {
    for (BlockNum page = FirstChild(RootStub(PAGE_LIST)); page; page = NextSibling(page))
      TreeOrder(page, &order);
  } else if (scope == SCOPE_PAGE) {
    if (currentPage) TreeOrder(currentPage, &order);
  } else {
    ObjectScopeOrder(scope, currentObject, &order);
  }
  const BlockNum hit = SearchOrder(order, start, kind);
  if (!hit) {
    MessageBeep(0);
    return false;
  }
  s.lastObject = hit;
  ShowHit(hit);
  return true;
}
