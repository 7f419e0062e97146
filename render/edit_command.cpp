// The Edit menu (301, 303 to 307): Undo, Cut, Copy, Paste, Clear and Select All on
// the text being edited, or else on the current object or group.
#include <algorithm>
#include <vector>

#include "edit/edit.h"
#include "editor/state.h"
#include "editor/windows.h"
#include "files/settings_records.h"
#include "objects/connectors.h"
#include "pages/pages.h"
#include "platform/keyboard.h"
#include "platform/scoped_change.h"
#include "render/render.h"
#include "render/scrap_internal.h"
#include "resources/commands.h"
#include "store/records.h"
#include "text/text.h"

namespace {

// Edit commands end up in one of three places: UndoCommand, TextOperation while a text is being
// edited, or the object functions. Cut, Copy, Paste and Clear share undoRecord: they discard the
// previous undo, set its type and then fill in what undoing needs, either text ranges and scrap
// bytes or the removed objects. scrapIsCurrent links them: Cut and Copy set it, and Paste imports
// the clipboard first when it is not set. On objects, a group with members takes precedence over
// the current object.
bool IsKind(BlockNum b, int32_t kind) {
  return b > BLOCK_ROOT && IsValidBlock(b) && GetBlockField(b, SEL_KIND) == kind;
}

bool HasGroup() {
  return groupMode && GroupMemberCount() > 0;
}

// Returns a copy, so the list still holds after ClearGroup or a removal changes the live group.
std::vector<BlockNum> Members() {
  return std::vector<BlockNum>(GroupMembers(), GroupMembers() + GroupMemberCount());
}

// The object a command on objects works on: a node, region or connector of the
// current page.
BlockNum CurrentTarget() {
  const BlockNum o = currentObject;
  // An object on another page counts as no target, so the callers find nothing to work on.
  if (!o || PageOf(o) != currentPage) return 0;
  const int32_t kind = GetBlockField(o, SEL_KIND);
  return kind == KIND_NODE || kind == KIND_REGION || kind == KIND_CONNECTOR ? o : 0;
}

// Drops 0 and duplicates but keeps the order. A connector between two chosen nodes can be found
// from both ends, yet must be removed only once.
void AddUnique(std::vector<BlockNum>* list, BlockNum b) {
  if (b && std::find(list->begin(), list->end(), b) == list->end()) list->push_back(b);
}

// What goes with the objects when they are removed: the connectors attached to each
// node or region among them.
std::vector<BlockNum> WithConnectors(const std::vector<BlockNum>& objects) {
  // The objects come first, then their connectors: nodes A and B joined by connector C give A, B,
  // C.
  std::vector<BlockNum> all;
  for (BlockNum o : objects)
    AddUnique(&all, o);
  for (BlockNum o : objects) {
    if (IsKind(o, KIND_CONNECTOR)) continue;
    for (BlockNum c : AttachedConnectors(PageOf(o), o))
      AddUnique(&all, c);
  }
  return all;
}

void RemoveAll(const std::vector<BlockNum>& objects) {
  for (BlockNum o : objects)
    RemoveForUndo(o, &undoRecord.objects);
}

// --- Text ---------------------------------------------------------------------------

std::vector<uint8_t> ScrapNow() {
  // Copies the bytes out, since the snapshot has to outlive the next change to the scrap.
  const uint8_t* b = TextScrapBytes();
  return std::vector<uint8_t>(b, b + TextScrapLength());
}

TextRange SelectedRange(Handle record) {
  const TextRecord* r = static_cast<const TextRecord*>(HandleAddress(record));
  // The selection may run backwards or past the end, so it is ordered, then clamped. With selStart
  // 12, selEnd 4 and a text of 10 bytes, the range is 4 to 10.
  int16_t s = std::min(r->selStart, r->selEnd), e = std::max(r->selStart, r->selEnd);
  s = std::clamp<int16_t>(s, 0, TextLength(record));
  e = std::clamp<int16_t>(e, s, TextLength(record));
  const uint8_t* bytes = TextBytes(record);
  return {s, e, std::vector<uint8_t>(bytes + s, bytes + e)};
}

// After the operation: the range from the old start to the caret.
TextRange RangeAfter(Handle record, int16_t start) {
  TextRange r = SelectedRange(record);
  // Never ends before the start, so the byte range cannot be negative. Pasting 3 bytes at 4 leaves
  // the caret at 7 and gives 4 to 7.
  const int16_t end = std::max(r.start, start);
  const uint8_t* bytes = TextBytes(record);
  return {start, end, std::vector<uint8_t>(bytes + start, bytes + end)};
}

void TextOperation(int16_t command) {
  const Handle record = textEditing;
  DiscardUndo();
  UndoRecord& u = undoRecord;
  // Taken before the switch, because Cut and Copy replace the scrap.
  u.scrapBefore = ScrapNow();
  switch (command) {
    case CMD_CUT:
    case CMD_COPY: {
      u.type = command == CMD_CUT ? UNDO_CUT : UNDO_COPY;
      scrapIsCurrent = true;
      u.textRecord = record;
      // Must be read before TextCut, which takes these bytes out of the text.
      u.textBefore = SelectedRange(record);
      const bool done = command == CMD_CUT ? TextCut(record) : TextCopy(record);
      if (!done) {
        DiscardUndo();
        return;
      }
      // Cutting 4 to 7 leaves the empty range 4 to 4; copying leaves the range as it was.
      u.textAfter =
          command == CMD_CUT ? TextRange{u.textBefore.start, u.textBefore.start, {}} : u.textBefore;
      u.scrapAfter = ScrapNow();
      if (command == CMD_CUT) RecalcLines(record);
      PublishScrap();
      break;
    }
    case CMD_PASTE: {
      u.type = UNDO_PASTE;
      if (!scrapIsCurrent) ImportClipboard();
      // The target can differ from the record being edited, so the undo ranges and the line
      // recalculation below use the target.
      const Handle target = TextPasteTarget(record);
      if (!target) {
        DiscardUndo();
        return;
      }
      u.textRecord = target;
      u.textBefore = SelectedRange(target);
      if (!TextPaste(target)) {
        DiscardUndo();
        return;
      }
      u.textAfter = RangeAfter(target, u.textBefore.start);
      RecalcLines(target);
      break;
    }
    case CMD_CLEAR: {
      u.type = UNDO_CLEAR;
      u.textRecord = record;
      u.textBefore = SelectedRange(record);
      // An empty selection counts as nothing to clear and leaves no undo behind.
      if (u.textBefore.start == u.textBefore.end || !TextDelete(record)) {
        DiscardUndo();
        return;
      }
      u.textAfter = {u.textBefore.start, u.textBefore.start, {}};
      RecalcLines(record);
      break;
    }
    // Sets no undo type, but the earlier undo is already gone by this point.
    case CMD_SELECT_ALL_NODES:
      SetTextSelection(0, TextLength(record), record);
      break;
    default:
      break;
  }
}

// --- Objects ------------------------------------------------------------------------

void CutObjects() {
  DiscardUndo();
  undoRecord.type = UNDO_CUT;
  SwapClipboards();
  scrapIsCurrent = true;
  std::vector<BlockNum> taken;
  if (HasGroup()) {
    const std::vector<BlockNum> members = Members();
    // A group is passed as a count and an array with object 0, a single object as itself with
    // count 0. Nothing is removed unless the copy succeeds.
    if (!CopyToScrap(0, static_cast<int16_t>(members.size()), members.data())) return;
    taken = WithConnectors(members);
    undoRecord.wasGroup = true;
  } else if (const BlockNum o = CurrentTarget()) {
    if (!CopyToScrap(o, 0, nullptr)) return;
    taken = WithConnectors({o});
  } else {
    return;
  }
  // The group goes first: its marks are taken off once, not member by member.
  if (undoRecord.wasGroup) ClearGroup();
  RemoveAll(taken);
  SetCurrentObject(0, -1);
  PublishScrap();
}

void CopyObjects() {
  DiscardUndo();
  undoRecord.type = UNDO_COPY;
  SwapClipboards();
  scrapIsCurrent = true;
  if (HasGroup()) {
    const std::vector<BlockNum> members = Members();
    CopyToScrap(0, static_cast<int16_t>(members.size()), members.data());
  } else if (const BlockNum o = CurrentTarget()) {
    CopyToScrap(o, 0, nullptr);
  }
}

void PasteObjects() {
  DiscardUndo();
  undoRecord.type = UNDO_PASTE;
  if (!scrapIsCurrent) ImportClipboard();
  if (!currentPage) {
    DiscardUndo();
    return;
  }
  if (!scrapIsCurrent && clipboardPicture) TakeClipboardPicture(currentPage);
  // Control held down while the command runs is handed to PasteScrap as keepPlace.
  const bool keepPlace = (GetKeyState(KEY_CONTROL) & KEY_STATE_DOWN) != 0;
  if (!PasteScrap(currentPage, &pageDefaults, keepPlace)) DiscardUndo();
}

void ClearObjects() {
  DiscardUndo();
  undoRecord.type = UNDO_CLEAR;
  if (HasGroup()) {
    const int16_t kinds = ClearDomainDialog();
    // No kinds chosen in the dialog means nothing is removed.
    if (kinds == 0) {
      DiscardUndo();
      return;
    }
    BlockList* list = TakeBlockList();
    if (!list) return;
    ExtendedGroupOfMembers(static_cast<int16_t>(kinds | DOMAIN_FIRST_LEVEL), list);
    // The items are copied out because the list is given back before they are used.
    std::vector<BlockNum> chosen(list->items, list->items + list->count);
    GiveBackBlockList(list);
    // Connectors cannot stay without their ends: those of removed nodes and regions
    // go with them.
    const std::vector<BlockNum> taken = WithConnectors(chosen);
    undoRecord.wasGroup = true;
    undoRecord.group = Members();  // Undo gives the group back as it was
    // The first-level flag was added to the request above, so it is masked out before testing
    // whether nodes alone were chosen.
    const bool onlyNodes = (kinds & ~DOMAIN_FIRST_LEVEL) == DOMAIN_NODES;
    RemoveAll(taken);
    // With other kinds chosen, the group survives as long as it still has members.
    if (onlyNodes || GroupMemberCount() == 0) ClearGroup();
    SetCurrentObject(0, -1);
  } else if (const BlockNum o = CurrentTarget()) {
    RemoveAll(WithConnectors({o}));
    SetCurrentObject(0, -1);
  } else {
    DiscardUndo();
  }
}

}  // namespace

void EditCommand(int16_t command) {
  WindowRecord* record = WindowOfPage(currentPage);
  // Restores the previous port on every return path. Without a window for the page, that port
  // simply stays selected.
  const ScopedSetting port(CurrentPort(), SelectPort);
  if (record) SelectPort(&record->port);
  // Tested before textEditing, so Undo takes the same path whether or not a text is being edited.
  if (command == CMD_UNDO) {
    UndoCommand();
    return;
  }
  if (textEditing) {
    TextOperation(command);
    return;
  }
  switch (command) {
    case CMD_CUT:
      CutObjects();
      break;
    case CMD_COPY:
      CopyObjects();
      break;
    case CMD_PASTE:
      PasteObjects();
      break;
    case CMD_CLEAR:
      ClearObjects();
      break;
    case CMD_SELECT_ALL_NODES:
      SelectAllNodes();
      break;
    default:
      break;
  }
}
