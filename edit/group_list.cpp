// The group: its member list, group mode, and the pool of working block lists that
// the group operations take their lists from.
#include <vector>

#include "edit/edit.h"
#include "edit/edit_state.h"
#include "editor/state.h"
#include "editor/status.h"
#include "render/render.h"
#include "text/text.h"

EditState g_edit;

namespace {

BlockList& Members() {
  return g_edit.group;
}

bool IsNode(BlockNum object) {
  return object > BLOCK_ROOT && IsValidBlock(object) &&
         GetBlockField(object, SEL_KIND) == KIND_NODE;
}

// Marks drawn for the old list are taken away before it changes (they are drawn
// from what was recorded, so this is right whatever the list now holds).
void HideMarks() {
  ShowSelection(currentObject, 0);
}

// Every change of the list ends with group mode on exactly when it holds members.
void ListChanged() {
  SetGroupMode(Members().count > 0);
  UpdateStatus(false);
}

void FreeList(BlockList* list) {
  if (list->items) FreeBlockList(list);
  *list = BlockList{};
}

}  // namespace

void ResetEditState() {
  FreeList(&g_edit.group);
  for (BlockList& list : g_edit.pool.lists)
    FreeList(&list);
  g_edit = {};
}

// --- The pool of working lists ----------------------------------------------------------

void InitBlockListPool() {
  BlockListPool& pool = g_edit.pool;
  for (int16_t i = 0; i < kBlockListsAtStart; ++i) {
    if (!pool.lists[i].items) NewBlockList(&pool.lists[i], BlockListCapacity());
    pool.inUse[i] = false;
  }
}

void FreeBlockListPool() {
  for (BlockList& list : g_edit.pool.lists)
    FreeList(&list);
  for (bool& used : g_edit.pool.inUse)
    used = false;
  FreeList(&g_edit.group);
  groupMode = false;
}

BlockList* TakeBlockList() {
  BlockListPool& pool = g_edit.pool;
  for (int16_t i = 0; i < kBlockListPoolSize; ++i) {
    if (pool.inUse[i]) continue;
    BlockList& list = pool.lists[i];
    // Lists beyond those made at start are made when first wanted.
    if (!list.items && !NewBlockList(&list, BlockListCapacity())) return nullptr;
    list.count = 0;
    pool.inUse[i] = true;
    return &list;
  }
  return nullptr;
}

void GiveBackBlockList(BlockList* list) {
  BlockListPool& pool = g_edit.pool;
  for (int16_t i = 0; i < kBlockListPoolSize; ++i) {
    if (&pool.lists[i] != list) continue;
    list->count = 0;
    pool.inUse[i] = false;
  }
}

// --- The group list -----------------------------------------------------------------

void InitGroupList() {
  if (!Members().items) NewBlockList(&Members(), BlockListCapacity());
  Members().count = 0;
  groupMode = false;
}

int16_t GroupMemberCount() {
  return Members().count;
}

BlockNum GroupMember(int16_t index) {
  if (index < 0 || index >= Members().count) return 0;
  return Members().items[index];
}

const BlockNum* GroupMembers() {
  return Members().items;
}

int16_t IsGroupMember(BlockNum object) {
  return object != 0 && BlockListContains(Members(), object);
}

void SetGroupMode(bool on) {
  if (on == groupMode) return;
  HideMarks();
  groupMode = on;
  // A group is the selection: no text stays edited under it.
  if (on) EndTextEditing();
}

void ClearGroup() {
  HideMarks();
  Members().count = 0;
  ListChanged();
}

void AddToGroup(BlockNum object) {
  if (!IsNode(object)) return;
  HideMarks();
  BlockListAddUnique(&Members(), object);  // nothing beyond the capacity
  ListChanged();
}

void RemoveFromGroup(BlockNum object) {
  HideMarks();
  BlockListRemove(&Members(), object);
  ListChanged();
}

void SetGroup(const BlockNum* list, int16_t count) {
  // The list given may be the members themselves.
  const std::vector<BlockNum> from(list, list && count > 0 ? list + count : list);
  HideMarks();
  Members().count = 0;
  for (BlockNum b : from)
    if (IsNode(b) && !BlockListAddUnique(&Members(), b)) break;
  ListChanged();
}

void GroupUnion(const BlockNum* list, int16_t count) {
  HideMarks();
  for (int16_t i = 0; list && i < count; ++i)
    if (IsNode(list[i]) && !BlockListAddUnique(&Members(), list[i])) break;
  ListChanged();
}

void GroupSubtract(const BlockNum* list, int16_t count) {
  HideMarks();
  if (list) BlockListRemoveAll(&Members(), list, count);
  ListChanged();
}

void GroupToggle(const BlockNum* list, int16_t count) {
  const std::vector<BlockNum> from(list, list && count > 0 ? list + count : list);
  HideMarks();
  for (BlockNum b : from) {
    if (BlockListContains(Members(), b)) {
      BlockListRemove(&Members(), b);
    } else if (IsNode(b) && !BlockListAppend(&Members(), b)) {
      break;
    }
  }
  ListChanged();
}

void RefreshGroupDisplay() {
  HideMarks();
  if (groupMode && Members().count > 0) ShowSelection(currentObject, 1);
  UpdateStatus(false);
}
