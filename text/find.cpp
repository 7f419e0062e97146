// Find and replace: the search text over an object, its substructure, its hypertext
// tree, a page or the whole document, with letters compared without regard to case.
#include <cstring>
#include <unordered_set>
#include <vector>

#include "editor/state.h"
#include "pages/pages.h"
#include "platform/app.h"
#include "text/text.h"
#include "text/text_internal.h"
#include "text/text_links.h"

namespace {

uint8_t Folded(uint8_t c) {
  return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : c;
}

// The first match of the search text in the record at or after `from`, or -1.
int32_t SearchRecord(Handle record, int32_t from, const char* what) {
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

void SelectHit(BlockNum object, int32_t start, int32_t end) {
  const BlockNum page = PageOf(object);
  if (page && page != currentPage) SetCurrentPage(page, 0);
  if (currentObject != object) SetCurrentObject(object, 0);
  Handle record = TextRecordOf(object);
  if (!record) return;
  SetTextSelection(static_cast<int16_t>(start), static_cast<int16_t>(end), record);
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

}  // namespace

SearchState& searchState = text_internal::State().search;

bool FindText(int16_t scope, int16_t kind) {
  SearchState& s = searchState;
  if (s.search[0] == 0) return false;
  // A new search of a page or the document starts at its root; every other one in
  // the current object's text after its selection.
  const bool fromRoot = !s.lastObject && (scope == SCOPE_DOCUMENT || scope == SCOPE_PAGE);
  const BlockNum start = s.lastObject && IsTextObject(s.lastObject) ? s.lastObject
                         : fromRoot                                 ? 0
                                                                    : currentObject;
  std::vector<BlockNum> order;
  int32_t from = 0;
  switch (scope) {
    case SCOPE_DOCUMENT:
      for (BlockNum page = FirstChild(RootStub(PAGE_LIST)); page; page = NextSibling(page))
        TreeOrder(page, &order);
      break;
    case SCOPE_PAGE:
      if (currentPage) TreeOrder(currentPage, &order);
      break;
    case SCOPE_SUBSTRUCTURE:
      if (IsTextObject(currentObject)) TreeOrder(currentObject, &order);
      break;
    case SCOPE_HYPERTEXT:
      if (IsTextObject(currentObject)) ReadingOrder(currentObject, &order);
      break;
    default:
      if (IsTextObject(currentObject)) order.push_back(currentObject);
      break;
  }
  // Searching goes on after the selection of the object where the last one stopped.
  size_t first = 0;
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == start) {
      first = i;
      int16_t a = 0, b = 0;
      if (Handle record = TextRecordOf(start)) TextSelectionOf(record, &a, &b);
      from = b;
      break;
    }
  bool found = false;
  for (size_t i = first; i < order.size(); ++i, from = 0) {
    Handle record = TextRecordOf(order[i]);
    int32_t at = SearchRecord(record, from, s.search);
    while (at >= 0) {
      const auto length = static_cast<int32_t>(std::strlen(s.search));
      found = true;
      s.lastObject = order[i];
      if (kind == FIND_SEARCH) {
        SelectHit(order[i], at, at + length);
        return true;
      }
      if (!ReplaceAt(record, at, at + length, s.replace)) {
        SelectHit(order[i], at, at + length);
        return true;
      }
      if (kind == FIND_REPLACE) {
        SelectHit(order[i], at, at + static_cast<int32_t>(std::strlen(s.replace)));
        return true;
      }
      // Replace all goes on after the replacement just made.
      at = SearchRecord(record, at + static_cast<int32_t>(std::strlen(s.replace)), s.search);
    }
  }
  if (!found) MessageBeep(0);
  return found;
}
