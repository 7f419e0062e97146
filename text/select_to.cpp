// The Text menu's two selection helpers, on the current text or on each text of the
// group: Select to Matching Bracket, and Select To with its text entry dialog (25).
#include <cstring>
#include <vector>

#include "editor/state.h"
#include "editor/status.h"
#include "files/settings_records.h"
#include "platform/dialog.h"
#include "text/text.h"
#include "text/text_internal.h"
#include "text/text_links.h"

using namespace text_internal;

namespace {

constexpr uint16_t kPrompt = 3;
constexpr uint16_t kTyped = 4;
constexpr int16_t kTypedLimit = 29;
constexpr int16_t kSelectToPrompt = 163;  // "Select To .."

// Dialog units: x in quarters of the average character width, y in eighths of the
// character height.
const DialogTemplate kSelectToDialog = {
    "Select To",
    {40, 40, 200, 102},
    0,
    {
        {kPrompt, DITEM_STATIC_LEFT, nullptr, {6, 6, 154, 16}, 0},
        {kTyped, DITEM_EDIT, "", {6, 20, 154, 32}, DITEM_GROUP},
        {1, DITEM_DEFAULT_PUSH_BUTTON, "OK", {24, 40, 68, 54}, DITEM_GROUP},
        {2, DITEM_PUSH_BUTTON, "Cancel", {92, 40, 136, 54}, 0},
    },
};

// "OK" keeps what was typed (at most 29 bytes); "Cancel" keeps nothing.
int16_t SELECTTOPROC(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  char* typed = State().selectTo;
  if (message == MSG_INIT_DIALOG) {
    SetDialogItemText(dialog, kPrompt, MessageText(kSelectToPrompt));
    LimitDialogItemText(dialog, kTyped, kTypedLimit);
    SetDialogFocus(dialog, kTyped);
    return 0;
  }
  if (message != MSG_COMMAND || (wParam != 1 && wParam != 2)) return 0;
  typed[0] = 0;
  if (wParam == 1) GetDialogItemText(dialog, kTyped, typed, sizeof State().selectTo);
  EndDialog(dialog, static_cast<int16_t>(wParam));
  return 1;
}

// From a left bracket at the selection start to the end of its balancing right
// bracket: the five left brackets in order, up to the first empty one, the first the
// text at the selection start begins with (compared exactly).
void SelectToBracketIn(Handle record) {
  int16_t s = 0, e = 0;
  TextSelectionOf(record, &s, &e);
  const uint8_t* text = TextBytes(record);
  const int32_t length = TextLength(record);
  for (int pair = 0; pair < 5 && text; ++pair) {
    const char* left = pageDefaults.brackets[2 * pair];
    const char* right = pageDefaults.brackets[2 * pair + 1];
    const auto n = static_cast<int32_t>(strnlen(left, 11));
    if (n == 0) return;
    if (s + n > length || std::memcmp(text + s, left, static_cast<size_t>(n)) != 0) continue;
    char open[12] = {}, close[12] = {};
    std::memcpy(open, left, static_cast<size_t>(n));
    std::memcpy(close, right, strnlen(right, 11));
    const int32_t at = FindMatchingClose(text, s + n, length, open, close);
    if (at < 0) return;
    SetTextSelection(s, static_cast<int16_t>(at + static_cast<int32_t>(std::strlen(close))),
                     record);
    return;
  }
}

// The selection grows from its start to the end of the next occurrence of `what`
// (letters in either case) at or after that start.
void SelectToTextIn(Handle record, const char* what) {
  int16_t s = 0, e = 0;
  TextSelectionOf(record, &s, &e);
  const int32_t at = SearchFolded(record, s, what);
  if (at < 0) return;
  SetTextSelection(s, static_cast<int16_t>(at + static_cast<int32_t>(std::strlen(what))), record);
}

}  // namespace

const DialogTemplate& text_internal::SelectToDialogTemplate() {
  return kSelectToDialog;
}

void SelectToMatchingBracket() {
  std::vector<Handle> records;
  if (!CommandTexts(&records)) return;
  for (Handle record : records)
    SelectToBracketIn(record);
}

// Text editing ends before the search; the current text opens again afterwards
// (with text display on) to show the extended selection.
void SelectToCommand() {
  if (DialogBox(kSelectToDialog, frameWindow, SELECTTOPROC, 0) != 1) return;
  EndTextEditing();
  std::vector<Handle> records;
  if (!CommandTexts(&records)) return;
  for (Handle record : records)
    SelectToTextIn(record, State().selectTo);
  if (textMode && !groupMode) ShowTextCaret();
}
