// Moving selected text to another object's text (Move To while editing text), and
// where Paste goes while a text is edited.
#include "edit/edit.h"
#include "editor/state.h"
#include "editor/status.h"
#include "objects/nodes.h"
#include "render/render.h"
#include "text/text.h"
#include "text/text_links.h"

namespace {

constexpr int16_t kPickNodesAndRegions = 0x14;
constexpr int16_t kMoveToPrompt = 183;
constexpr int16_t kDestinationIsChild = 156;
constexpr int16_t kReferencedTextMissing = 154;

// Whether the target lies in the text tree of an object referenced in [s, e).
bool InMovedTrees(Handle record, int16_t s, int16_t e, BlockNum target) {
  int16_t from = s;
  int32_t number = 0;
  int16_t start = 0, end = 0;
  while (FindReference(TextBytes(record), from, e, &number, &start, &end)) {
    from = end;
    if (InTextTree(number, target)) return true;
  }
  return false;
}

// Whether [s, e] overlaps a reference: an end inside one, or one inside it.
bool OverlapsReference(Handle record, int16_t s, int16_t e) {
  if (ReferenceAt(record, s) || ReferenceAt(record, e)) return true;
  return FindReference(TextBytes(record), s, e, nullptr, nullptr, nullptr);
}

}  // namespace

bool MoveTextTo(Handle record, BlockNum source) {
  if (!record) return false;
  int16_t s = 0, e = 0;
  TextSelectionOf(record, &s, &e);
  if (s == e || ReferenceAt(record, s) || ReferenceAt(record, e)) return false;

  const BlockNum target = PickObject(kPickNodesAndRegions, currentPage, kMoveToPrompt);
  RestoreStatus();
  if (!IsTextObject(target) || target == source) return false;
  // References typed by hand make trees too, so the check does not wait for the
  // target's text-child mark.
  if (InMovedTrees(record, s, e, target)) {
    ShowAlert(kDestinationIsChild);
    return false;
  }
  const Handle targetRecord = TextForObject(target);
  if (!targetRecord) return false;
  // The moved text must fit into the target before it leaves the source.
  const int16_t moved = static_cast<int16_t>(e - s);
  if (TextLength(targetRecord) + moved > MAX_TEXT_LENGTH) return false;

  SetTextSelection(s, e, record);
  if (!TextCut(record)) return false;
  if (TestBlockFlag(source, FLAG_LABEL)) GrowLabel(source);
  EraseObject(source);
  RecheckTextParent(source);

  int16_t at = 0, unused = 0;
  TextSelectionOf(targetRecord, &at, &unused);
  if (const int16_t inside = ReferenceAt(targetRecord, at)) at = static_cast<int16_t>(inside - 1);
  SetTextSelection(at, at, targetRecord);
  TextPaste(targetRecord);
  EraseObject(target);
  // Only the references that arrived are adopted: others already in the target's
  // text keep whatever links they have.
  SetTextSelection(at, static_cast<int16_t>(at + moved), targetRecord);
  if (AdoptReferencesFrom(targetRecord, target, source)) SetBlockFlag(target, FLAG_TEXT_PARENT, 1);
  SetTextSelection(0, 0, targetRecord);
  TextCut(targetRecord);
  SetTextSelection(at, static_cast<int16_t>(at + moved), targetRecord);
  return true;
}

Handle TextPasteTarget(Handle record) {
  if (!record) return 0;
  int16_t s = 0, e = 0;
  TextSelectionOf(record, &s, &e);
  if (const int16_t inside = ReferenceAt(record, s)) {
    int32_t number = 0;
    FindReference(TextBytes(record), static_cast<int16_t>(inside - 1), TextLength(record), &number,
                  nullptr, nullptr);
    const Handle referenced = IsTextObject(number) ? TextRecordOf(number) : 0;
    if (referenced) {
      SetTextSelection(0, 0, referenced);
      return referenced;
    }
    ShowAlert(kReferencedTextMissing);
  }
  if (TestBlockFlag(currentObject, FLAG_TEXT_PARENT) && OverlapsReference(record, s, e)) return 0;
  return record;
}
