// Page numbers and names: free numbers, the counted name, window titles, and the
// renumbering that keeps the page list in number order.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "editor/status.h"
#include "editor/windows.h"
#include "pages/pages_internal.h"
#include "platform/window.h"

namespace {

// The largest int16_t. Planned numbers are held as int32_t, so a value past this limit can be
// detected before it is narrowed.
constexpr int32_t kHighestNumber = 32767;

// A snapshot in list order, so callers may reorder the list while walking the result. The
// BLOCK_LIMIT bound ends the walk even if damaged sibling links form a loop.
std::vector<BlockNum> PageList() {
  std::vector<BlockNum> pages;
  BlockNum list = RootStub(PAGE_LIST);
  for (BlockNum p = FirstChild(list); p != 0 && pages.size() < static_cast<size_t>(BLOCK_LIMIT);
       p = NextSibling(p))
    pages.push_back(p);
  return pages;
}

int32_t NumberOf(BlockNum page) {
  return GetBlockField(page, SEL_PAGE_NUMBER);
}

// The order and numbers renumbering gives the list: the page moves to the front
// (or the end), a stable sort by number follows, then the numbers are pushed
// apart around the page. False when a number would pass 32767.
bool PlanRenumbering(BlockNum page, int16_t oldNumber, int16_t newNumber,
                     std::vector<BlockNum>* order, std::vector<int32_t>* numbers) {
  std::vector<BlockNum> pages = PageList();
  std::erase(pages, page);
  // The starting place decides ties in the stable sort: a page moving down lands before the page
  // that holds its new number, a page moving up lands after it.
  if (oldNumber > newNumber) {
    pages.insert(pages.begin(), page);
  } else {
    pages.push_back(page);
  }
  // The page counts as having its new number while its block still holds the old one, so planning
  // writes nothing.
  auto number = [&](BlockNum p) { return p == page ? int32_t{newNumber} : NumberOf(p); };
  std::stable_sort(pages.begin(), pages.end(),
                   [&](BlockNum a, BlockNum b) { return number(a) < number(b); });
  std::vector<int32_t> a;
  for (BlockNum p : pages)
    a.push_back(number(p));
  // The page's own entry is never changed below; it gets exactly newNumber and its neighbours give
  // way.
  size_t i = static_cast<size_t>(std::find(pages.begin(), pages.end(), page) - pages.begin());
  bool fits = true;
  // Pushes later pages up until a gap absorbs the shift. Moving 4 to 2 among 1, 2, 3, 4 sorts to
  // 1, 2, 2, 3 and becomes 1, 2, 3, 4.
  for (size_t j = i; j + 1 < a.size() && a[j] >= a[j + 1]; ++j) {
    a[j + 1] = a[j] + 1;
    if (a[j + 1] > kHighestNumber) fits = false;
  }
  if (oldNumber < newNumber) {
    // Pushes earlier pages down, never below 1. Moving 1 to 3 among 1, 2, 3, 4 sorts to 2, 3, 3, 4
    // and becomes 1, 2, 3, 4.
    for (size_t j = i; j >= 1 && a[j] > 1 && a[j - 1] >= a[j]; --j)
      a[j - 1] = a[j] - 1;
  }
  *order = std::move(pages);
  *numbers = std::move(a);
  return fits;
}

}  // namespace

// Takes the lowest gap: with pages 1, 2 and 4 it gives 3.
int16_t NextFreePageNumber() {
  std::vector<BlockNum> pages = PageList();
  for (int32_t n = 1; n < kHighestNumber; ++n) {
    if (std::none_of(pages.begin(), pages.end(), [n](BlockNum p) { return NumberOf(p) == n; }))
      return static_cast<int16_t>(n);
  }
  return kHighestNumber;
}

// The page itself is left out, so keeping its own number counts as free.
bool IsPageNumberFree(BlockNum page, int16_t number) {
  for (BlockNum p : PageList())
    if (p != page && NumberOf(p) == number) return false;
  return true;
}

void PageName(BlockNum page, char* name, int16_t size) {
  if (size <= 0) return;
  name[0] = 0;
  Handle handle = IsPage(page) ? static_cast<Handle>(GetBlockField(page, SEL_PAGE_NAME)) : 0;
  // An empty handle must stop here, since its size minus one would wrap to a huge unsigned length.
  if (!handle || !IsLiveHandle(handle) || HandleSize(handle) == 0) return;
  const uint8_t* counted = static_cast<const uint8_t*>(HandleAddress(handle));
  // The count byte is not trusted alone: a count of 40 in a 31-byte handle with a 256-byte buffer
  // copies 30 characters.
  uint32_t length =
      std::min<uint32_t>({counted[0], HandleSize(handle) - 1, static_cast<uint32_t>(size - 1)});
  std::memcpy(name, counted + 1, length);
  name[length] = 0;
}

void FormatPageTitle(BlockNum page, char* title, int16_t size) {
  char name[256];
  PageName(page, name, sizeof name);
  char letter[8];
  std::snprintf(letter, sizeof letter, "%s", MessageText(37));
  // Cut to the caller's size: a long page name leaves the number out.
  const std::string full = std::string(name) + "  " + letter + ". " +
                           std::to_string(static_cast<int16_t>(NumberOf(page)));
  if (size <= 0) return;
  const size_t kept = std::min(full.size(), static_cast<size_t>(size - 1));
  std::memcpy(title, full.data(), kept);
  title[kept] = 0;
}

void SetPageNameAndNumber(BlockNum page, const char* name, int16_t number) {
  if (!IsPage(page)) return;
  // The length must fit the single count byte; a null name is stored as an empty one.
  size_t length = std::min<size_t>(name ? std::strlen(name) : 0, 255);
  Handle handle = static_cast<Handle>(GetBlockField(page, SEL_PAGE_NAME));
  if (handle && !IsLiveHandle(handle)) handle = 0;
  // If no memory is obtained, the name is not written, but the number below still is.
  bool stored = handle ? ResizeHandle(handle, static_cast<uint32_t>(length + 1)) != 0
                       : (handle = AllocHandle(static_cast<uint32_t>(length + 1))) != 0;
  if (stored) {
    uint8_t* counted = static_cast<uint8_t*>(HandleAddress(handle));
    counted[0] = static_cast<uint8_t>(length);
    if (length) std::memmove(counted + 1, name, length);
    SetBlockField(page, SEL_PAGE_NAME, static_cast<int32_t>(handle));
  }
  SetBlockField(page, SEL_PAGE_NUMBER, number);

  WindowRecord* record = PageWindowOf(page);
  if (!record) return;
  // The active window's title keeps its framing marks.
  char old[8] = {};
  // Read before the new title replaces it, because the mark in its first character is the only
  // sign of framing used here.
  GetWindowTitle(record->window, old, sizeof old);
  bool framed = old[0] == static_cast<char>(171);
  char title[128];
  FormatPageTitle(page, title, sizeof title);
  SetWindowTitle(record->window, title);
  if (framed) MarkActiveTitle(record->window);
}

void SortPagesByNumber(BlockNum root) {
  BlockNum list = ChildAtPath(root, PAGE_LIST, 1, 4);
  if (list == 0) return;
  // Each number read once, and nothing moved when the list is in order already: over
  // the paged store every read of a page not in the cache costs a swap.
  std::vector<std::pair<int32_t, BlockNum>> pages;
  for (BlockNum p = FirstChild(list); p != 0 && pages.size() < static_cast<size_t>(BLOCK_LIMIT);
       p = NextSibling(p))
    pages.emplace_back(NumberOf(p), p);
  auto byNumber = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (std::is_sorted(pages.begin(), pages.end(), byNumber)) return;
  std::stable_sort(pages.begin(), pages.end(), byNumber);
  for (const auto& p : pages)
    MoveBlock(p.second, list, POS_LAST);
}

// A dry run of the plan that changes no block. RenumberPages does not report a number that fails
// to fit, so ask here first.
bool RenumberingFits(BlockNum page, int16_t oldNumber, int16_t newNumber) {
  std::vector<BlockNum> order;
  std::vector<int32_t> numbers;
  return PlanRenumbering(page, oldNumber, newNumber, &order, &numbers);
}

void RenumberPages(BlockNum page, int16_t oldNumber, int16_t newNumber) {
  if (!IsPage(page) || ParentOf(page) != RootStub(PAGE_LIST)) return;
  std::vector<BlockNum> order;
  std::vector<int32_t> numbers;
  PlanRenumbering(page, oldNumber, newNumber, &order, &numbers);
  SetBlockField(page, SEL_PAGE_NUMBER, newNumber);
  BlockNum list = RootStub(PAGE_LIST);
  for (BlockNum p : order)
    MoveBlock(p, list, POS_LAST);
  char name[256];
  for (size_t j = 0; j < order.size(); ++j) {
    // A number that would pass the highest one stays as it was.
    if (numbers[j] > kHighestNumber || numbers[j] == NumberOf(order[j])) continue;
    // The name goes through a local copy because the call below resizes and rewrites the handle it
    // came from.
    PageName(order[j], name, sizeof name);
    SetPageNameAndNumber(order[j], name, static_cast<int16_t>(numbers[j]));
  }
}
