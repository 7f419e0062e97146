// Making a text child (Coarsen and Attach in text), merging it back (Refine) or
// unlinking it (Detach), and keeping the text clipboard around them.
#include "edit/edit.h"
#include "editor/events.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "graphics/port.h"
#include "objects/nodes.h"
#include "platform/scoped_change.h"
#include "render/render.h"
#include "text/text.h"
#include "text/text_links.h"

namespace {

constexpr int16_t kCannotAttachToChild = 1058;
constexpr int16_t kScrapSide = 20;

// A box of the default size whose top-left corner is at the pointer.
BlockNum NewBoxAtPointer(BlockNum page) {
  Point p = {0, 0};
  if (WindowRecord* window = WindowOfPage(page)) {
    const ScopedSetting port(CurrentPort(), SelectPort);
    SelectPort(&window->port);
    MousePosition(&p);
  }
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
  const Fixed scaleX = GetBlockField(page, SEL_SCALE_X) * 256;
  const Fixed scaleY = GetBlockField(page, SEL_SCALE_Y) * 256;
  t->centerX = CoordFromInt(p.h) + (FixedScale(scaleX, t->width) >> 1);
  t->centerY = CoordFromInt(p.v) + (FixedScale(scaleY, t->height) >> 1);
  return CreateNode(&pageDefaults, page, t, 0, 0, nullptr, 2);
}

// After its text changed: a label fits itself to it, any object is drawn again.
void RefitText(BlockNum object) {
  if (TestBlockFlag(object, FLAG_LABEL)) GrowLabel(object);
  EraseObject(object);
}

bool InsertReference(BlockNum child, Handle record) {
  char reference[16];
  const int16_t length = FormatReference(child, reference, sizeof reference);
  return length > 0 && TextInsert(reinterpret_cast<const uint8_t*>(reference), length, record);
}

// The referenced object leaves the text it was part of.
void DeleteObject(BlockNum object) {
  switch (GetBlockField(object, SEL_KIND)) {
    case KIND_NODE:
      DeleteNode(object, DELETE_NO_ASK);
      break;
    case KIND_CONNECTOR:
      DeleteConnector(object, DELETE_NO_ASK);
      break;
    case KIND_REGION:
      DeleteRegion(object, DELETE_NO_ASK);
      break;
    default:
      break;
  }
}

// Refine and Detach. A reference whose object is not this text's child (typed by
// hand, or naming no object with a text) is only removed: merging would delete an
// object that never belonged to the text.
bool MergeOrUnlink(Handle record, BlockNum parent, bool unlink) {
  if (!record) return false;
  int16_t s = 0, e = 0;
  TextSelectionOf(record, &s, &e);
  const int16_t inside = ReferenceAt(record, s);
  if (!inside) return false;
  int32_t child = 0;
  int16_t start = 0, end = 0;
  if (!FindReference(TextBytes(record), static_cast<int16_t>(inside - 1), TextLength(record),
                     &child, &start, &end))
    return false;
  SetTextSelection(start, end, record);

  const bool ownChild = child != parent && IsTextObject(child) &&
                        TestBlockFlag(child, FLAG_TEXT_CHILD) &&
                        GetBlockField(child, SEL_TEXT_PARENT) == parent;
  const Handle childRecord = ownChild ? TextRecordOf(child) : 0;
  if (!childRecord) unlink = true;

  int16_t caret = start;
  if (!unlink) {
    const int32_t merged = TextLength(record) - (end - start) + TextLength(childRecord);
    if (merged > MAX_TEXT_LENGTH) return false;
  }
  const Handle kept = SaveTextScrap();
  if (unlink) {
    TextDelete(record);
  } else {
    const int16_t childLength = TextLength(childRecord);
    SetTextSelection(0, childLength, childRecord);
    AdoptReferencesFrom(childRecord, parent, child);
    TextCut(childRecord);
    EraseObject(child);
    TextPaste(record);
    caret = static_cast<int16_t>(start + childLength);
  }
  EraseObject(parent);
  SetTextSelection(caret, caret, record);
  RestoreTextScrap(kept);
  RecheckTextParent(parent);
  if (ownChild) SetTextChild(child, 0);

  if (!unlink) {
    DeleteObject(child);
    if (currentObject && !IsValidBlock(currentObject)) SetCurrentObject(0, 0);
  }
  return true;
}

}  // namespace

Handle SaveTextScrap() {
  // Seen through no view, the kept text is never drawn.
  const Rect r = {0, 0, kScrapSide, kScrapSide};
  const Handle kept = NewTextRecord(r, Rect{0, 0, 0, 0});
  if (!kept) return 0;
  if (TextScrapLength() > 0) TextInsert(TextScrapBytes(), TextScrapLength(), kept);
  return kept;
}

void RestoreTextScrap(Handle kept) {
  if (!kept) return;
  SetTextScrap(TextBytes(kept), TextLength(kept));
  DisposeTextRecord(kept);
}

BlockNum MakeTextChild(BlockNum page, Handle record, BlockNum parent, BlockNum target) {
  if (!record || !IsTextObject(parent)) return 0;
  if (target) {
    if (!IsTextObject(target) || target == parent) return 0;
    if (TestBlockFlag(target, FLAG_TEXT_CHILD)) {
      ShowAlert(kCannotAttachToChild);
      return 0;
    }
    // The parent must not be among the target's text descendants.
    if (InTextTree(target, parent)) return 0;
  }
  int16_t s = 0, e = 0;
  TextSelectionOf(record, &s, &e);
  if (ReferenceAt(record, s)) return 0;
  if (target) {
    e = s;
  } else if (ReferenceAt(record, e)) {
    return 0;
  }

  const BlockNum child = target ? target : NewBoxAtPointer(page);
  if (!child) return 0;
  const Handle childRecord = TextForObject(child);
  if (!childRecord) {
    if (!target) DeleteNode(child, DELETE_NO_ASK);
    return 0;
  }

  // Without a target the selected text moves into the new box, through the text
  // clipboard, which is kept meanwhile.
  const bool moving = !target && s < e;
  Handle kept = 0;
  SetTextSelection(s, e, record);
  if (moving) {
    kept = SaveTextScrap();
    TextCut(record);
    RefitText(parent);
  }
  if (!InsertReference(child, record)) {
    // The text is full: what was cut goes back, and the new box goes.
    if (moving) {
      TextPaste(record);
      SetTextSelection(s, e, record);
      RestoreTextScrap(kept);
    }
    if (!target) DeleteNode(child, DELETE_NO_ASK);
    return 0;
  }
  if (moving) {
    SetTextSelection(0, TextLength(childRecord), childRecord);
    TextPaste(childRecord);
    EraseObject(child);
    SetTextSelection(0, TextLength(childRecord), childRecord);
    if (AdoptReferencesFrom(childRecord, child, parent)) SetBlockFlag(child, FLAG_TEXT_PARENT, 1);
    SetTextSelection(0, 0, childRecord);
    RestoreTextScrap(kept);
  }
  SetTextChild(child, parent);
  SetBlockFlag(parent, FLAG_TEXT_PARENT, 1);
  EraseObject(parent);
  return child;
}

bool MergeTextChild(Handle record, BlockNum parent, bool unlink) {
  return MergeOrUnlink(record, parent, unlink);
}

bool UnlinkTextChild(Handle record, BlockNum parent, bool unlink) {
  return MergeOrUnlink(record, parent, unlink);
}
