// The undo record: what alignment, spread, cut, copy, paste and clear leave in it,
// and Undo and Redo of each.
#include <algorithm>

#include "edit/edit.h"
#include "editor/state.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "render/render.h"
#include "render/scrap_internal.h"
#include "text/text.h"

namespace {

bool IsKind(BlockNum b, int32_t kind) {
  return b > BLOCK_ROOT && IsValidBlock(b) && GetBlockField(b, SEL_KIND) == kind;
}

// Moves every recorded object to its centre of the list given.
void MoveToPositions(const std::vector<RecordedPosition>& list) {
  std::vector<BlockNum> moved;
  BlockNum page = 0;
  for (const RecordedPosition& p : list) {
    if (!IsValidBlock(p.object) || IsHeldForUndo(p.object)) continue;
    MoveObjectTo(p.object, p.x, p.y);
    moved.push_back(p.object);
    if (!page) page = PageOf(p.object);
  }
  if (page) UpdateConnectors(page, moved.data(), static_cast<int16_t>(moved.size()));
  if (GroupMemberCount() > 0) RefreshGroupDisplay();
}

// Replaces the recorded text range `from` by `to` in the record, selecting `to`.
void ReplaceText(Handle record, const TextRange& from, const TextRange& to) {
  if (!record) return;
  const int16_t end = static_cast<int16_t>(from.start + static_cast<int16_t>(from.bytes.size()));
  SetTextSelection(from.start, end, record);
  if (from.start != end) TextDelete(record);
  if (!to.bytes.empty()) TextInsert(to.bytes.data(), static_cast<int16_t>(to.bytes.size()), record);
  SetTextSelection(to.start, to.end, record);
}

void SetScrap(const std::vector<uint8_t>& bytes) {
  SetTextScrap(bytes.data(), static_cast<int16_t>(bytes.size()));
}

// Cut and Clear put the objects back; Paste takes them away; and the other way round.
void ObjectsBack() {
  RestoreRecordedObjects();
}

void ObjectsAway() {
  RemoveRecordedObjectsAgain();
}

void UndoText(int16_t type) {
  UndoRecord& u = undoRecord;
  const bool undo = type < UNDO_REDO;
  const int16_t base = undo ? type : static_cast<int16_t>(type - UNDO_REDO);
  if (undo) {
    ReplaceText(u.textRecord, u.textAfter, u.textBefore);
  } else {
    ReplaceText(u.textRecord, u.textBefore, u.textAfter);
  }
  if (base == UNDO_CUT || base == UNDO_COPY) SetScrap(undo ? u.scrapBefore : u.scrapAfter);
  if (u.textRecord) RecalcLines(u.textRecord);
}

}  // namespace

void DiscardUndo() {
  // The objects Cut or Clear took are let go by the hierarchy once the record is
  // empty (deleting them may discard the undo record again).
  std::vector<UndoEntry> taken;
  const int16_t base = static_cast<int16_t>(undoRecord.type % UNDO_REDO);
  if (base == UNDO_CUT || base == UNDO_CLEAR) taken.swap(undoRecord.objects);
  undoRecord.type = UNDO_NONE;
  // Swapping with empty lists gives their memory back.
  std::vector<RecordedPosition>().swap(undoRecord.before);
  std::vector<RecordedPosition>().swap(undoRecord.after);
  std::vector<UndoEntry>().swap(undoRecord.objects);
  std::vector<BlockNum>().swap(undoRecord.group);
  undoRecord.wasGroup = false;
  undoRecord.textRecord = 0;
  undoRecord.textBefore = {};
  undoRecord.textAfter = {};
  std::vector<uint8_t>().swap(undoRecord.scrapBefore);
  std::vector<uint8_t>().swap(undoRecord.scrapAfter);
  ReleaseHeldObjects(taken);
  DestroyHeldObjects();
}

void SetWaitingUndo(int16_t type) {
  undoRecord.type = type;
}

void RecordPositions(BlockNum object, int16_t index, int16_t after) {
  if (index < 0) return;
  std::vector<RecordedPosition>& list = after ? undoRecord.after : undoRecord.before;
  const size_t at = static_cast<size_t>(index);
  if (list.size() <= at) list.resize(at + 1, RecordedPosition{0, 0, 0});
  list[at] = {object, GetBlockField(object, SEL_CENTER_X), GetBlockField(object, SEL_CENTER_Y)};
}

void UndoCommand() {
  UndoRecord& u = undoRecord;
  const int16_t type = u.type;
  if (type == UNDO_NONE) return;
  const bool undo = type < UNDO_REDO;
  const int16_t base = undo ? type : static_cast<int16_t>(type - UNDO_REDO);
  if (u.textRecord) {
    UndoText(type);
  } else {
    switch (base) {
      case UNDO_ALIGNMENT:
      case UNDO_SPREAD:
        MoveToPositions(undo ? u.before : u.after);
        break;
      case UNDO_CUT:
        // The cut objects come back, then the clipboard before the cut; Redo takes
        // the cut copy again, then the objects.
        if (undo) {
          ObjectsBack();
          SwapClipboards();
        } else {
          SwapClipboards();
          ObjectsAway();
        }
        break;
      case UNDO_COPY:
        SwapClipboards();
        break;
      case UNDO_PASTE:
        if (undo) {
          ObjectsAway();
          if (!u.group.empty()) SetGroup(u.group.data(), static_cast<int16_t>(u.group.size()));
        } else {
          ObjectsBack();
        }
        break;
      case UNDO_CLEAR:
        if (undo) {
          ObjectsBack();
        } else {
          ObjectsAway();
        }
        break;
      default:
        break;
    }
  }
  u.type = undo ? static_cast<int16_t>(type + UNDO_REDO) : base;
}

// --- Moving recorded objects -------------------------------------------------------------

bool RemoveForUndo(BlockNum object, std::vector<UndoEntry>* entries) {
  if (!object || !IsValidBlock(object) || IsHeldForUndo(object)) return false;
  UndoEntry e{object, ParentOf(object), PreviousSibling(object), 0};
  // A coarse or attached node's link to its page is cut on both sides, so that
  // nothing refers to the node while it is held for undo.
  e.subpage = CutSubpageLink(object);
  EraseObject(object);
  if (IsGroupMember(object)) RemoveFromGroup(object);
  if (currentObject == object || (currentObject && ParentOf(ParentOf(currentObject)) == object)) {
    if (textEditing) {
      DeactivateTextRecord(textEditing);
      SetTextEditing(0);
    }
    SetCurrentObject(0, -1);
  }
  RemoveFromHistory(e.parent, object);
  MoveBlock(object, RootStub(DELETED_STUB), POS_FIRST);
  entries->push_back(e);
  return true;
}

void RestoreFromUndo(const UndoEntry& e) {
  if (!IsValidBlock(e.object) || !IsValidBlock(e.parent)) return;
  const bool after = e.previous && ParentOf(e.previous) == e.parent;
  MoveBlock(e.object, e.parent, after ? e.previous : POS_FIRST);
  if (e.subpage) RestoreSubpageLink(e.object, e.subpage);
  const int32_t kind = GetBlockField(e.object, SEL_KIND);
  if (kind == KIND_NODE || kind == KIND_CONNECTOR) RecordInHistory(e.parent, e.object);
  EraseObject(e.object);
}

void RestoreRecordedObjects() {
  UndoRecord& u = undoRecord;
  // Back in the reverse order of their removal, so that each one's neighbour is in
  // place when it returns.
  for (auto e = u.objects.rbegin(); e != u.objects.rend(); ++e)
    RestoreFromUndo(*e);
  std::vector<BlockNum> nodes;
  BlockNum last = 0;
  for (const UndoEntry& e : u.objects) {
    if (IsKind(e.object, KIND_NODE)) nodes.push_back(e.object);
    last = e.object;
  }
  if (u.wasGroup && nodes.size() > 1) {
    SetGroup(nodes.data(), static_cast<int16_t>(nodes.size()));
    if (!nodes.empty()) SetCurrentObject(nodes.back(), 0);
  } else if (last) {
    if (groupMode) SetGroupMode(false);
    SetCurrentObject(IsKind(last, KIND_CONNECTOR) && !nodes.empty() ? nodes.back() : last, 0);
  }
}

void RemoveRecordedObjectsAgain() {
  UndoRecord& u = undoRecord;
  std::vector<UndoEntry> again;
  if (u.wasGroup || groupMode) ClearGroup();
  // In the order first taken: each one's neighbour is recorded as it then was.
  for (const UndoEntry& e : u.objects)
    RemoveForUndo(e.object, &again);
  u.objects = again;
  SetCurrentObject(0, -1);
}
