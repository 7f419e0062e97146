// The walks of a search: the texts of a scope in tree order or in hypertext reading
// order, each text searched with letters compared without regard to case, and each
// hit selected or replaced.
#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "editor/state.h"
#include "pages/pages.h"
#include "text/text.h"
#include "text/text_internal.h"
#include "text/text_links.h"

using namespace text_internal;

namespace {

uint8_t Folded(uint8_t c) {
  return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : c;
}

// One search: what it looks for and puts in, and the object of its last hit.
struct Search {
  const char* what;
  const char* with;
  int32_t length;
  int32_t replaced;
  int16_t kind;
  BlockNum last = 0;
  bool stopped = false;  // a hit (or a replacement refused) ended it
};

// Replaces [start, end) of the record; false (nothing changed) when the range
// overlaps a reference (either end inside one, or a whole one within it) or there is
// no room. A reference is never deleted by a replacement, as typing over one never
// deletes it: the object it names stays the text child of this text.
bool ReplaceAt(Handle record, int32_t start, int32_t end, const char* with) {
  if (ReferenceAt(record, static_cast<int16_t>(start)) ||
      ReferenceAt(record, static_cast<int16_t>(end)) ||
      FindReference(TextBytes(record), static_cast<int16_t>(start), static_cast<int16_t>(end),
                    nullptr, nullptr, nullptr))
    return false;
  const auto n = static_cast<int16_t>(std::strlen(with));
  if (TextLength(record) - (end - start) + n > 32767) return false;
  HideTextSelection(record);
  SetTextSelection(static_cast<int16_t>(start), static_cast<int16_t>(end), record);
  if (!TextDelete(record)) return false;
  SetDiagramChanged(true);
  if (n > 0 && !TextInsert(reinterpret_cast<const uint8_t*>(with), n, record)) return false;
  SetTextSelection(static_cast<int16_t>(start), static_cast<int16_t>(start + n), record);
  ShowTextSelection(record);
  return true;
}

// Each match in the object's text that starts in [from, *limit) is handled as the
// kind says; *limit follows the replacements made before it. Replace all goes on
// after each replacement just made.
void SearchRange(BlockNum object, int32_t from, int32_t* limit, Search* s) {
  const Handle record = TextRecordOf(object);
  for (int32_t at = SearchFolded(record, from, s->what); at >= 0 && at < *limit;
       at = SearchFolded(record, at + s->replaced, s->what)) {
    s->last = object;
    if (s->kind == FIND_SEARCH || !ReplaceAt(record, at, at + s->length, s->with)) {
      SetTextSelection(static_cast<int16_t>(at), static_cast<int16_t>(at + s->length), record);
      s->stopped = true;
      return;
    }
    if (*limit != INT32_MAX) *limit += s->replaced - s->length;
    if (s->kind == FIND_REPLACE) {
      s->stopped = true;
      return;
    }
  }
}

int32_t SelectionEnd(BlockNum object) {
  int16_t start = 0, end = 0;
  if (Handle record = TextRecordOf(object)) TextSelectionOf(record, &start, &end);
  return end;
}

// The texts below `root`, the root first, children depth first before the next
// sibling.
void TreeOrder(BlockNum root, std::vector<BlockNum>* out) {
  std::vector<BlockNum> stack = {root};
  while (!stack.empty() && out->size() < static_cast<size_t>(BLOCK_LIMIT)) {
    const BlockNum b = stack.back();
    stack.pop_back();
    if (IsTextObject(b)) out->push_back(b);
    const size_t top = stack.size();
    for (BlockNum c = FirstChild(b); c; c = NextSibling(c))
      stack.push_back(c);
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(top), stack.end());
  }
}

// The texts in order, from after the selection of `start` (from the first text's
// start when `start` is not among them), the later ones from their start.
void SearchTree(const std::vector<BlockNum>& order, BlockNum start, Search* s) {
  const auto found = std::find(order.begin(), order.end(), start);
  int32_t from = found == order.end() ? 0 : SelectionEnd(start);
  for (auto it = found == order.end() ? order.begin() : found; it != order.end(); ++it, from = 0) {
    int32_t limit = INT32_MAX;
    SearchRange(*it, from, &limit, s);
    if (s->stopped) return;
  }
}

// A text and where its search goes on.
struct Place {
  BlockNum object;
  int32_t from;
};

// The way from `start` up through its text parents to `root`, root first, each
// parent placed just after its reference to the child (the child's number followed
// by the closing marks); false when the way does not reach the root.
bool WayUp(BlockNum root, BlockNum start, int32_t from, std::vector<Place>* way) {
  std::unordered_set<BlockNum> passed = {start};
  way->assign(1, Place{start, from});
  for (BlockNum child = start; child != root;) {
    if (!TestBlockFlag(child, FLAG_TEXT_CHILD)) return false;
    const BlockNum parent = GetBlockField(child, SEL_TEXT_PARENT);
    const Handle record = TextRecordOf(parent);
    int16_t at = 0, after = 0;
    if (!IsTextObject(parent) || !record || !passed.insert(parent).second ||
        !FindReferenceTo(record, child, 0, &at, &after))
      return false;
    way->push_back({parent, after});
    child = parent;
  }
  std::reverse(way->begin(), way->end());
  return true;
}

// Scope "hypertext": a text is searched up to the end of each reference in turn, then
// the referenced text from its start (each text once), then on after the reference;
// at the end of a text other than the root's the search goes on in its text parent
// just after the reference to it.
void SearchHypertext(BlockNum root, BlockNum start, Search* s) {
  std::vector<Place> stack;
  if (!WayUp(root, start, SelectionEnd(start), &stack)) stack.assign(1, Place{root, 0});
  std::unordered_set<BlockNum> seen;
  for (const Place& p : stack)
    seen.insert(p.object);
  while (!stack.empty()) {
    const Place here = stack.back();
    const Handle record = TextRecordOf(here.object);
    const int16_t length = record ? TextLength(record) : int16_t{0};
    int16_t next = static_cast<int16_t>(std::clamp<int32_t>(here.from, 0, length));
    // A search that stopped inside a reference has that reference still to pass.
    if (const int16_t inside = record ? ReferenceAt(record, next) : int16_t{0}) next = inside - 1;
    int32_t number = 0;
    int16_t at = 0, after = 0;
    const bool reference =
        record && FindReference(TextBytes(record), next, length, &number, &at, &after);
    int32_t limit = reference ? after : INT32_MAX;
    SearchRange(here.object, here.from, &limit, s);
    if (s->stopped) return;
    if (!reference) {
      stack.pop_back();
      continue;
    }
    stack.back().from = limit;
    if (IsTextObject(number) && seen.insert(number).second) stack.push_back({number, 0});
  }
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

BlockNum text_internal::SearchScope(int16_t scope, BlockNum root, BlockNum start, int16_t kind) {
  const SearchState& state = searchState;
  Search s = {state.search, state.replace, static_cast<int32_t>(std::strlen(state.search)),
              static_cast<int32_t>(std::strlen(state.replace)), kind};
  if (s.length == 0) return 0;
  if (scope == SCOPE_HYPERTEXT) {
    if (IsTextObject(root)) SearchHypertext(root, start, &s);
    return s.last;
  }
  std::vector<BlockNum> order;
  if (scope == SCOPE_DOCUMENT) {
    for (BlockNum page = FirstChild(RootStub(PAGE_LIST)); page; page = NextSibling(page))
      TreeOrder(page, &order);
  } else if (scope == SCOPE_PAGE || scope == SCOPE_SUBSTRUCTURE) {
    if (root) TreeOrder(root, &order);
  } else if (IsTextObject(root)) {
    order.push_back(root);
  }
  SearchTree(order, start, &s);
  return s.last;
}
