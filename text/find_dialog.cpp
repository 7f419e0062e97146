// The Search and Replace dialog (23) and the commands Find, Find Next and Find
// Beginning of the Text menu.
#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/state.h"
#include "files/settings_records.h"
#include "platform/dialog.h"
#include "resources/commands.h"
#include "text/text.h"
#include "text/text_internal.h"
#include "text/text_links.h"

using namespace text_internal;

namespace {

constexpr uint16_t kSearchFor = 5;
constexpr uint16_t kReplaceWith = 9;
constexpr int16_t kTextLimit = 255;

const DialogTemplate kSearchDialog = {
    "Search and Replace",
    {40, 40, 260, 150},
    0,
    {
        {4, DITEM_STATIC_LEFT, "Search for: ", {6, 8, 60, 18}, 0},
        {kSearchFor, DITEM_EDIT, "", {62, 6, 214, 18}, DITEM_GROUP},
        {8, DITEM_STATIC_LEFT, "Replace with:", {6, 24, 60, 34}, 0},
        {kReplaceWith, DITEM_EDIT, "", {62, 22, 214, 34}, DITEM_GROUP},
        {FIND_SEARCH, DITEM_AUTO_RADIO_BUTTON, "search", {6, 42, 80, 52}, DITEM_GROUP},
        {FIND_REPLACE, DITEM_AUTO_RADIO_BUTTON, "replace", {6, 54, 80, 64}, 0},
        {FIND_REPLACE_ALL, DITEM_AUTO_RADIO_BUTTON, "replace all", {6, 66, 80, 76}, 0},
        {SCOPE_DOCUMENT, DITEM_AUTO_RADIO_BUTTON, "document", {90, 42, 214, 52}, DITEM_GROUP},
        {SCOPE_PAGE, DITEM_AUTO_RADIO_BUTTON, "page", {90, 54, 214, 64}, 0},
        {SCOPE_OBJECT, DITEM_AUTO_RADIO_BUTTON, "object", {90, 66, 214, 76}, 0},
        {SCOPE_SUBSTRUCTURE,
         DITEM_AUTO_RADIO_BUTTON,
         "object + substructure",
         {90, 78, 214, 88},
         0},
        {SCOPE_HYPERTEXT, DITEM_AUTO_RADIO_BUTTON, "hypertext", {90, 90, 214, 100}, 0},
        {1, DITEM_DEFAULT_PUSH_BUTTON, "Ok", {6, 84, 44, 98}, DITEM_GROUP},
        {2, DITEM_PUSH_BUTTON, "Cancel", {48, 84, 86, 98}, 0},
    },
};

int16_t Checked(DialogHandle dialog, int16_t first, int16_t last, int16_t fallback) {
  for (int16_t c = first; c <= last; ++c)
    if (IsDialogButtonChecked(dialog, static_cast<uint16_t>(c))) return c;
  return fallback;
}

// "Ok" stores both texts (each at most 255 bytes, kept with their zero), the kind
// and the scope; "Cancel" changes nothing.
int16_t SEARCHPROC(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  SearchState& s = searchState;
  if (message == MSG_INIT_DIALOG) {
    LimitDialogItemText(dialog, kSearchFor, kTextLimit);
    LimitDialogItemText(dialog, kReplaceWith, kTextLimit);
    SetDialogItemText(dialog, kSearchFor, s.search);
    SetDialogItemText(dialog, kReplaceWith, s.replace);
    const int16_t kind =
        s.kind >= FIND_SEARCH && s.kind <= FIND_REPLACE_ALL ? s.kind : int16_t{FIND_SEARCH};
    const int16_t scope =
        s.scope >= SCOPE_DOCUMENT && s.scope <= SCOPE_HYPERTEXT ? s.scope : int16_t{SCOPE_OBJECT};
    CheckRadioButton(dialog, FIND_SEARCH, FIND_REPLACE_ALL, static_cast<uint16_t>(kind));
    CheckRadioButton(dialog, SCOPE_DOCUMENT, SCOPE_HYPERTEXT, static_cast<uint16_t>(scope));
    SetDialogFocus(dialog, kSearchFor);
    return 0;
  }
  if (message != MSG_COMMAND) return 0;
  if (wParam == 1) {
    GetDialogItemText(dialog, kSearchFor, s.search, sizeof s.search);
    GetDialogItemText(dialog, kReplaceWith, s.replace, sizeof s.replace);
    s.kind = Checked(dialog, FIND_SEARCH, FIND_REPLACE_ALL, FIND_SEARCH);
    s.scope = Checked(dialog, SCOPE_DOCUMENT, SCOPE_HYPERTEXT, SCOPE_OBJECT);
    EndDialog(dialog, 1);
    return 1;
  }
  if (wParam == 2) {
    EndDialog(dialog, 2);
    return 1;
  }
  return 0;
}

// Find and Find Next act while a text is edited or a group is formed.
bool FindAvailable() {
  return textEditing || groupMode;
}

}  // namespace

const DialogTemplate& text_internal::SearchDialogTemplate() {
  return kSearchDialog;
}

void FindCommand() {
  if (!FindAvailable()) return;
  if (DialogBox(kSearchDialog, frameWindow, SEARCHPROC, 0) != 1) return;
  searchState.lastObject = 0;
  searchState.groupHits.clear();
  FindText(searchState.scope, searchState.kind);
}

// Text editing ends first: the hit's object is opened anew, wherever the hit is, and
// without a hit the current text opens again.
void FindNextCommand() {
  if (!FindAvailable() || !searchState.lastObject) return;
  EndTextEditing();
  FindText(searchState.scope, searchState.kind);
  if (textMode && !textEditing && !groupMode) ShowTextCaret();
}

// After a Find, Find Next searches again from the start of the current text (or of
// each of the group's).
void FindBeginningCommand() {
  std::vector<Handle> records;
  if (!CommandTexts(&records)) return;
  for (Handle record : records) {
    ScrollToTextStart(record);
    SetTextSelection(0, 0, record);
  }
  if (searchState.lastObject && !groupMode) searchState.lastObject = currentObject;
  searchState.groupHits.clear();
}
