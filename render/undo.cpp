// The undo record: what alignment and spread leave in it for Undo and Redo.
#include "objects/nodes.h"
#include "render/render.h"

void DiscardUndo() {
  undoRecord.type = UNDO_NONE;
  // Swapping with empty lists gives their memory back.
  std::vector<RecordedPosition>().swap(undoRecord.before);
  std::vector<RecordedPosition>().swap(undoRecord.after);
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
