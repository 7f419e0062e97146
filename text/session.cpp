// Editing the current object's text: turning text display on and off, opening the
// current object's text with its caret, ending the editing (an empty label goes, an
// empty text is dropped), and the clicks and keys the shell sends while a text is
// open, with the rules for references and labels.
#include <algorithm>
#include <vector>

#include "edit/edit.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "platform/app.h"
#include "platform/narrow.h"
#include "platform/scoped_change.h"
#include "render/render.h"
#include "resources/commands.h"
#include "text/text.h"
#include "text/text_internal.h"

using namespace text_internal;

namespace {

constexpr int16_t kBackspace = 8;

// The object whose text is being edited: the current object when it owns the record.
BlockNum EditedObject() {
  if (!textEditing || !currentObject || !IsValidBlock(currentObject)) return 0;
  return static_cast<Handle>(GetBlockField(currentObject, SEL_TEXT)) == textEditing ? currentObject
                                                                                    : 0;
}

bool IsLabel(BlockNum object, Handle record) {
  const int32_t bits = int32_t{FLAG_NO_OUTLINE} | FLAG_LABEL;
  return object && (GetBlockField(object, SEL_FLAGS) & bits) == bits && IsTextRecord(record) &&
         Record(record)->wrapMode == WRAP_RETURNS_ONLY;
}

// The window record the edited text is drawn in, when it is the current window.
bool InCurrentWindow(Handle record) {
  WindowRecord* w = WindowRecordFromId(Record(record)->window);
  return w && w == CurrentWindow;
}

// Whether the selection [start, end] touches a reference.
bool SelectionOnReference(Handle record) {
  const TextRecord* r = Record(record);
  const int16_t start = r->selStart, end = r->selEnd;
  if (ReferenceAt(record, start) || (end != start && ReferenceAt(record, end))) return true;
  if (end == start) return false;
  int32_t number = 0;
  int16_t from = 0, to = 0;
  return FindReference(TextBytes(record), start, end, &number, &from, &to);
}

// Fit Box to Text for each object of the extended group in the group domain.
void FitGroupToTexts() {
  std::vector<BlockNum> objects;
  if (!CollectGroupTexts(&objects)) return;
  for (BlockNum object : objects)
    FitBoxToText(object);
}

}  // namespace

void ShowTextCaret() {
  if (!textMode || textEditing) return;
  const BlockNum object = currentObject;
  if (!object || !IsValidBlock(object)) return;
  const int32_t kind = GetBlockField(object, SEL_KIND);
  if (kind != KIND_NODE && kind != KIND_REGION && kind != KIND_CONNECTOR) return;
  const Handle record = TextForObject(object);
  if (!record) return;
  // The block stays in memory while its text is open: the record must not move to disk.
  SetTextEditing(record);
  SetPinnedBlock(object);
  Record(record)->window = TextWindowOf(object);
  // The fill goes while the text is edited.
  if (kind != KIND_CONNECTOR) EraseObject(object);
  ActivateTextRecord(record);
  UpdateTextScrollBar();
}

void EndTextEditing() {
  const Handle record = textEditing;
  if (!record) return;
  const BlockNum object = EditedObject();
  if (IsTextRecord(record)) {
    DeactivateTextRecord(record);
    if (object) EraseObject(object);
  }
  SetTextEditing(0);
  HideTextScrollBar();
  if (!object || TextLength(record) != 0) return;
  if (IsLabel(object, record)) {
    // Without asking, with any connectors attached to it; nothing is current then.
    DeleteNode(object, DELETE_NO_ASK);
    SetCurrentObject(0, -1);
    SetDiagramChanged(true);
    return;
  }
  SetBlockField(object, SEL_TEXT, 0);
  DisposeTextRecord(record);
}

bool PointInEditedText(Point local) {
  const Handle record = textEditing;
  if (!IsTextRecord(record) || !InCurrentWindow(record)) return false;
  return RectContainsPoint(local, Record(record)->view);
}

void TextClickAt(Point local, bool extend) {
  const Handle record = textEditing;
  if (!IsTextRecord(record)) return;
  if (PointInEditedTextScroll(local)) {
    TrackTextScrollBar(local);
    return;
  }
  const BlockNum object = EditedObject();
  const ScopedChange size(objectTextSize,
                          object ? Clamp16(GetBlockField(object, SEL_TEXT_SIZE)) : int16_t{0});
  TextClick(local, extend, record);
}

void TextKeyTyped(uint8_t character) {
  const Handle record = textEditing;
  if (!IsTextRecord(record)) return;
  const bool typed = character == kBackspace || character == 13 || character >= 32;
  if (typed && SelectionOnReference(record)) {
    if (character == kBackspace) MessageBeep(0);
    return;
  }
  const TextRecord* r = Record(record);
  if (character == kBackspace && r->selStart == r->selEnd && r->selStart > 0 &&
      ReferenceAt(record, static_cast<int16_t>(r->selStart - 1)))
    return;
  const BlockNum object = EditedObject();
  const int16_t before = TextLength(record);
  {
    const ScopedChange size(objectTextSize,
                            object ? Clamp16(GetBlockField(object, SEL_TEXT_SIZE)) : int16_t{0});
    TextKey(character, record);
  }
  if (!IsTextRecord(record)) return;
  if (TextLength(record) != before) SetDiagramChanged(true);
  if (IsLabel(object, record)) GrowLabel(object);
  UpdateTextScrollBar();
}

void TextCommand(int16_t command) {
  switch (command) {
    case CMD_TEXT_TURN_ON:
      if (textMode) {
        EndTextEditing();
        SetTextMode(false);
      } else {
        SetTextMode(true);
        ShowTextCaret();
      }
      UpdateStatus(false);
      break;
    case CMD_FIT_BOX_TO_TEXT:
      if (groupMode)
        FitGroupToTexts();
      else
        FitBoxToText(currentObject);
      break;
    case CMD_TEXT_ATTRIBUTES:
      TextAttributesDialog();
      break;
    case CMD_SELECT_TO_MATCHING_BRACKET:
      SelectToMatchingBracket();
      break;
    case CMD_SELECT_TO:
      SelectToCommand();
      break;
    case CMD_FIND:
      FindCommand();
      break;
    case CMD_FIND_NEXT:
      FindNextCommand();
      break;
    case CMD_FIND_BEGINNING:
      FindBeginningCommand();
      break;
    default:
      break;
  }
}
