// Keeping the reference marks consistent when a block is released (its text
// children become ordinary objects, and its reference leaves its parent's text) and
// when it is copied (the copy's references become plain text).
#include "objects/nodes.h"
#include "render/render.h"
#include "text/text.h"
#include "text/text_links.h"

namespace {

// The parent's text is about to go: every object its references name that is its
// text child is a text child no more. A reference to another parent's child (typed
// by hand, or from a file) leaves that link alone.
void ReleaseTextChildren(BlockNum parent) {
  int16_t from = 0;
  for (;;) {
    const Handle record = TextRecordOf(parent);
    if (!record) return;
    int32_t number = 0;
    int16_t start = 0, end = 0;
    if (!FindReference(TextBytes(record), from, TextLength(record), &number, &start, &end)) return;
    from = end;
    if (IsTextObject(number) && TestBlockFlag(number, FLAG_TEXT_CHILD) &&
        GetBlockField(number, SEL_TEXT_PARENT) == parent)
      SetTextChild(number, 0);
  }
}

// The child goes: the first reference to it in its parent's text is deleted, and the
// parent is no text parent once its text holds no reference.
void LeaveTextParent(BlockNum child) {
  const BlockNum parent = GetBlockField(child, SEL_TEXT_PARENT);
  if (parent == child || !IsTextObject(parent)) return;
  const Handle record = TextRecordOf(parent);
  int16_t start = 0, end = 0;
  if (record && FindReferenceTo(record, child, 0, &start, &end)) {
    SetTextSelection(start, end, record);
    TextDelete(record);
    EraseObject(parent);
  }
  RecheckTextParent(parent);
}

}  // namespace

void InstallTextLinkHooks() {
  SetTextLinkHooks({ReleaseTextChildren, LeaveTextParent, ForgetTextRecord});
  NodeHooks hooks = CurrentNodeHooks();
  hooks.stripTextLinks = StripTextLinks;
  SetNodeHooks(hooks);
}
