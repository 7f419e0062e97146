// Laying out the page structure: entries with their parent, sibling and child
// links, levels counted without recursion (a file can make parent links loop), the
// depth-first walk, the spacing and the points of the tree and outline forms.
#include "pages/structure.h"

#include <algorithm>
#include <new>
#include <unordered_map>

#include "editor/status.h"
#include "files/settings_records.h"
#include "pages/pages_internal.h"

namespace {

// Entries are 16-bit indices with -1 as none.
constexpr int32_t kMaxEntries = 32766;

// The page on which the page's coarse node lies: 0 for a top-level page, -1 when
// the node names a block that lies on no page.
BlockNum ParentPageOf(BlockNum page) {
  const BlockNum node = GetBlockField(page, SEL_COARSE_NODE);
  if (node <= 1) return 0;
  if (!IsKind(node, KIND_NODE)) return -1;
  const BlockNum parent = PageOf(node);
  return parent ? parent : -1;
}

// Appends the entry to a chain whose first link is *head and whose last entry is
// *tail (-1 while the chain is empty).
void Append(std::vector<PageStructureEntry>& entries, int16_t* head, int16_t* tail, int16_t index) {
  if (*tail < 0)
    *head = index;
  else
    entries[*tail].sibling = index;
  *tail = index;
}

// Levels by walking up at most STRUCTURE_LEVELS parents from each entry: a walk that
// comes back to its start is a loop (139), one that goes on is too deep (140).
int16_t ComputeLevels(PageStructure* t) {
  for (PageStructureEntry& e : t->entries) {
    const int16_t self = static_cast<int16_t>(&e - t->entries.data());
    int16_t level = 1;
    for (int16_t up = e.parent; up >= 0; up = t->entries[up].parent) {
      if (up == self) return 139;
      if (++level >= STRUCTURE_LEVELS) return 140;
    }
    e.level = level;
    ++t->levelCount[level];
  }
  return 0;
}

// The depth-first walk from the root: an entry, its first child's subtree, then its
// next sibling's. The links are acyclic once the levels are known.
void Walk(PageStructure* t) {
  std::vector<int16_t> stack;
  if (t->root >= 0) stack.push_back(t->root);
  while (!stack.empty()) {
    const int16_t e = stack.back();
    stack.pop_back();
    t->walk.push_back(e);
    if (t->entries[e].sibling >= 0) stack.push_back(t->entries[e].sibling);
    if (t->entries[e].child >= 0) stack.push_back(t->entries[e].child);
  }
}

int32_t Scaled(int32_t count, Fixed spacing) {
  return static_cast<int32_t>((static_cast<int64_t>(count) * spacing) >> 16);
}

}  // namespace

int16_t LayoutPageStructure(PageStructure* t, int32_t width, int32_t height, bool outline) {
  *t = {};
  t->outline = outline;
  t->root = -1;
  const BlockNum list = RootStub(PAGE_LIST);

  // 1. Entries in page-list order.
  // Each page's parent page is read with it, once.
  std::unordered_map<BlockNum, int16_t> indexOf;
  std::vector<BlockNum> parents;
  try {
    for (BlockNum p = FirstChild(list); p; p = NextSibling(p)) {
      if (static_cast<int32_t>(t->entries.size()) >= kMaxEntries) return 138;
      if (!IsPage(p)) continue;
      indexOf[p] = static_cast<int16_t>(t->entries.size());
      t->entries.push_back({p, -1, -1, -1, 0, 0, 0, 0});
      parents.push_back(ParentPageOf(p));
    }
  } catch (const std::bad_alloc&) {
    return 138;
  }
  const int16_t count = static_cast<int16_t>(t->entries.size());
  for (int16_t i = 0; i < count && t->root < 0; ++i)
    if (parents[i] == 0) t->root = i;

  // 2. Parent links; children and top-level pages keep page-list order.
  std::vector<int16_t> lastChild(count, -1);
  int16_t lastTop = t->root;
  for (int16_t i = 0; i < count; ++i) {
    const BlockNum parent = parents[i];
    if (parent == 0) {
      if (i != t->root) Append(t->entries, &t->entries[lastTop].sibling, &lastTop, i);
      continue;
    }
    auto found = indexOf.find(parent);
    if (found == indexOf.end()) return 139;
    const int16_t up = found->second;
    t->entries[i].parent = up;
    Append(t->entries, &t->entries[up].child, &lastChild[up], i);
  }
  // A diagram whose every page hangs below another has its links in a loop.
  if (count > 0 && t->root < 0) return 139;

  // 3 and 4. Levels and their counts.
  if (int16_t message = ComputeLevels(t)) return message;
  for (int16_t level = 1; level < STRUCTURE_LEVELS && t->levelCount[level] > 0; ++level) {
    t->levels = level;
    t->widest = std::max(t->widest, t->levelCount[level]);
  }
  if (t->levels == 0) return 141;

  // 5. The layout size grows to hold the entries.
  if (outline) {
    if (t->levels * 16 + 108 >= width) width = t->levels * 16 + 108;
    if (count * 12 >= height) height = count * 12;
  } else {
    if (t->levels * 27 >= height) height = t->levels * 27;
    if (t->widest * 110 >= width) width = t->widest * 110;
  }
  t->width = width;
  t->height = height;

  // 6. Positions within each level, in walking order.
  Walk(t);
  if (static_cast<int16_t>(t->walk.size()) != count) return 142;
  int16_t running[STRUCTURE_LEVELS] = {};
  for (int16_t e : t->walk) {
    PageStructureEntry& entry = t->entries[e];
    entry.position = ++running[entry.level];
  }

  // 7. Spacing.
  if (width <= 0 || height <= 0) return 143;
  t->verticalSpacing = static_cast<Fixed>((static_cast<int64_t>(height) << 16) / (t->levels + 1));
  for (int16_t level = 1; level <= t->levels; ++level)
    t->levelSpacing[level] =
        static_cast<Fixed>((static_cast<int64_t>(width) << 16) / (t->levelCount[level] + 1));

  // 8. Points.
  int32_t line = 0;
  for (int16_t e : t->walk) {
    PageStructureEntry& entry = t->entries[e];
    if (outline) {
      entry.x = entry.level * 16;
      entry.y = 24 + 12 * line++;
    } else {
      entry.x = Scaled(entry.position, t->levelSpacing[entry.level]);
      entry.y = Scaled(entry.level, t->verticalSpacing);
    }
  }
  return 0;
}

bool BuildPageStructure(PageStructure* table, int32_t width, int32_t height) {
  const int16_t message = LayoutPageStructure(table, width, height, structureOutline != 0);
  if (message == 0) return true;
  ShowAlert(message);
  ShowAlert(136);
  return false;
}

int16_t PageStructureEntryAt(const PageStructure& t, int32_t h, int32_t v) {
  for (const PageStructureEntry& e : t.entries) {
    const int32_t right = e.x + (t.outline ? 150 : 100);
    const int32_t top = e.y + (t.outline ? -3 : -5);
    const int32_t bottom = e.y + (t.outline ? 9 : 14);
    if (h >= e.x - 4 && h <= right && v >= top && v <= bottom)
      return static_cast<int16_t>(&e - t.entries.data());
  }
  return -1;
}
