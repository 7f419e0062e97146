// Text blocks, the text engine, text files, find and replace, text attributes.
//
// A text record is a movable memory block (store/records.h gives its layout) owned
// by its object through SEL_TEXT; the engine's operations take its handle, since
// every change may move it. `textEditing` (editor/state.h) is the current record.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/geometry.h"
#include "platform/dialog.h"
#include "store/blocklist.h"
#include "store/handles.h"
#include "store/records.h"
#include "store/store.h"
#include "text/text_files.h"

enum : int16_t { JUST_LEFT = 0, JUST_CENTER = 1, JUST_RIGHT = -1 };
enum : int16_t { WRAP_WORDS = 1, WRAP_RETURNS_ONLY = -1 };

// The byte pairs around a text reference: two left and two right guillemets.
constexpr uint8_t MARK_OPEN_BYTE = 0xAB;
constexpr uint8_t MARK_CLOSE_BYTE = 0xBB;
constexpr char MARK_OPEN[] = "\xAB\xAB";
constexpr char MARK_CLOSE[] = "\xBB\xBB";

// What new text records receive (font, style, size at 100 %, justification).
struct TextAttributes {
  int16_t font;
  uint8_t style;  // 1 bold, 2 italic, 4 underline
  uint8_t styleCopy;
  int16_t size;
  int16_t justification;
  int16_t constant;    // always 1
  int16_t deviceSize;  // the size on the reference device
};
extern TextAttributes& CurrentTextAttributes;
// The start values: the font table's default face (the system's variable-pitch
// face) at its height on the reference device, plain, centred.
void ResetTextAttributes();
// A field of this value in attributes given to a group leaves that field as it is.
constexpr int16_t ATTR_UNCHANGED = -2;

// --- Fonts ----------------------------------------------------------------------------
// The reference device whose faces texts use: the printer WIN.INI's device line
// names, or the display with "Use Screen Fonts" on or when there is no such printer
// (which switches "Use Screen Fonts" on). Gives the printer's name, "" for the display.
const char* ReferenceDevice();
// Rebuilds the font table from the reference device: the classic faces first in
// their fixed order, then the device's other faces by name. Resets
// CurrentTextAttributes; when the table changed, every text's font index follows
// its face into the new table and every page is cleaned up. False when the table
// could not be made (it is then empty).
bool BuildFontTable();
// After "Use Screen Fonts" changed: the table rebuilt for the other device, texts
// keeping their faces, every page cleaned up.
void RemapFontsForScreen();
// The first entry of that face, or a later device font of the same face; 0 when none.
int16_t FindFontByFace(const char* face);
// The sizes in points the entry offers; `typed` says whether any size may be typed.
std::vector<int16_t> FontSizesOffered(int16_t font, bool* typed);
// Font, style, size and justification into the record of `object`, which is laid
// out again, redrawn and, for a label, refitted.
void ApplyTextAttributes(Handle record, const TextAttributes& attributes, BlockNum object);
// Text Attributes (804): the dialog, applying to the current text, the group's texts
// or the attributes of future texts.
void TextAttributesDialog();
// The text dialogs' templates (layout tests).
std::vector<const DialogTemplate*> TextDialogTemplates();

// --- Records ----------------------------------------------------------------------
Handle NewTextRecord(Rect destination, Rect view);
void DisposeTextRecord(Handle record);
// The engine lets go of a record about to be freed: its caret and highlight, its
// cached line positions, and the editing of it.
void ForgetTextRecord(Handle record);
// The object's record from SEL_TEXT, made when missing; 0 when the object has no
// text rectangle (or no memory).
Handle TextForObject(BlockNum object);
// Breaks the text into lines again and resets the destination's bottom.
void RecalcLines(Handle record);
// The record's bytes (valid until the next call that may allocate) and length.
const uint8_t* TextBytes(Handle record);
int16_t TextLength(Handle record);

// Puts the engine's state back as at program start: no active record, empty
// caches, an empty text clipboard, no repeat prefix.
void ResetTextState();

// --- Positions ----------------------------------------------------------------------
// The line that holds an offset (an offset at a line's start belongs to that line).
int32_t TextLineOfOffset(int16_t offset, Handle record);
// The offset nearest a point (page coordinates), the point kept inside the view.
int16_t TextOffsetAt(Point point, Handle record);
// Where the caret of an offset stands: its x and the top of its line's band.
Point TextCaretPoint(int16_t offset, Handle record);

// --- Display ----------------------------------------------------------------------
// Draws the lines of the record that meet `update` into the current port.
void DrawTextRecord(Rect update, Handle record);
void ScrollTextRecord(int16_t dh, int16_t dv, Handle record);
// Hides the caret or highlight, stores [start, end] (clamped to the length), shows
// them again when the record is active.
void SetTextSelection(int16_t start, int16_t end, Handle record);
void ActivateTextRecord(Handle record);
void DeactivateTextRecord(Handle record);
// The record that shows its caret or highlight, 0 when none.
Handle ActiveTextRecord();
// Hide and show the active record's caret or highlight around a change made from
// outside the engine (nothing for another record).
void HideTextSelection(Handle record);
void ShowTextSelection(Handle record);

// --- Editing ----------------------------------------------------------------------
void TextClick(Point point, bool extend, Handle record);
void TextKey(uint8_t character, Handle record);
// Each checks room first (length + inserted - selected <= 32767) and does nothing,
// returning false, when there is none. Cut and copy fill the text clipboard.
bool TextCut(Handle record);
bool TextCopy(Handle record);
bool TextPaste(Handle record);
bool TextInsert(const uint8_t* bytes, int16_t count, Handle record);
// Deletes the selected range (Clear).
bool TextDelete(Handle record);
// The text clipboard: the bytes cut or copied last (at least 128 bytes of room).
const uint8_t* TextScrapBytes();
int16_t TextScrapLength();
void SetTextScrap(const uint8_t* bytes, int16_t count);

// Finishes editing of the current record (the caret goes away; an empty label is
// deleted, another object with an empty text loses its record).
void EndTextEditing();
// Opens the current object's text for editing (text display on).
void ShowTextCaret();
// The Drag tool while a text is edited: the text moves inside its box with the
// pointer until the button is released.
void DragEditedText();
// Resizes the object to its text (Fit Box to Text for one object).
void FitBoxToText(BlockNum object);
// A label's size follows its text: the top-left corner stays.
void GrowLabel(BlockNum object);

// --- Texts of objects -------------------------------------------------------------
// Line height and ascent of the record's font realised at its size (`unscaledSize`
// is the object's SEL_TEXT_SIZE).
void TakeFontMetrics(Handle record, int16_t unscaledSize);
// Lays the object's text out in its record's destination (the node hook).
void LayOutObjectText(BlockNum object);
// Every text of the page laid out again in the boxes its objects' geometry gives.
void LayOutPageTexts(BlockNum page);
// The same for every page of the diagram (after a file was read).
void LayOutAllTexts();
// The window id texts of the object's page draw into (0: none shown).
uint32_t TextWindowOf(BlockNum object);
// Points every text record below the page at the window (0: none).
void SetPageTextWindows(BlockNum page, uint32_t window);
// The node hook that lays texts out (start-up).
void InstallTextHooks();

// --- The text box scroll bar ----------------------------------------------------------
// The "Scroll Bars" text attribute: the text being edited shows a scroll bar.
extern bool& textScrollBars;
// Shows, moves or hides the bar for the text being edited.
void UpdateTextScrollBar();
void HideTextScrollBar();
bool TextScrollBarShown();
// A press on the bar (its scroll messages do the scrolling).
void TrackTextScrollBar(Point local);

// --- Seams the shell calls ----------------------------------------------------------
// Whether the text cursor stands on a text reference.
bool TextCursorOnLink();
// The box of the text being edited contains a local point; its scroll bar.
bool PointInEditedText(Point local);
bool PointInEditedTextScroll(Point local);
// A click into the text being edited (Shift extends the selection).
void TextClickAt(Point local, bool extend);
// A key for the text being edited, with the rules for references and labels.
void TextKeyTyped(uint8_t character);
// The default text block delimiters (start-up).
void SetDefaultDelimiters();
// The Text menu's handler (801 to 810).
void TextCommand(int16_t command);

// --- Find and replace -------------------------------------------------------------
enum : int16_t { FIND_SEARCH = 13, FIND_REPLACE = 14, FIND_REPLACE_ALL = 15 };
enum : int16_t {
  SCOPE_DOCUMENT = 20,
  SCOPE_PAGE = 21,
  SCOPE_OBJECT = 22,
  SCOPE_SUBSTRUCTURE = 23,
  SCOPE_HYPERTEXT = 24,
};
// What is kept between searches.
struct SearchState {
  char search[256] = {};
  char replace[256] = {};
  int16_t kind = FIND_SEARCH;
  int16_t scope = SCOPE_OBJECT;
  BlockNum scopeRoot = 0;   // the scope's root (an object or a page) of the last search
  BlockNum lastObject = 0;  // where the last search stopped
  // In group mode, per member searched: the object where its last search stopped.
  std::vector<std::pair<BlockNum, BlockNum>> groupHits;
};
extern SearchState& searchState;
// Searches the scope for the kept search text from after the selection of the object
// where the last search stopped (or the current object): a hit is selected, made
// current and scrolled into view, and with FIND_REPLACE or FIND_REPLACE_ALL replaced
// (all: searching on after each replacement). In group mode the scopes "object",
// "object + substructure" and "hypertext" search from each object of the extended
// group on its own, each from after its own last hit. A beep and false when nothing
// is found.
bool FindText(int16_t scope, int16_t kind);
// Find (808): the Search and Replace dialog, then FindText; Find Next (809) goes on
// from the last hits; Find Beginning (810) scrolls the current text (or each of the
// group's) back to its start with the caret at 0. Find and Find Next act while a text
// is edited or a group is formed.
void FindCommand();
void FindNextCommand();
void FindBeginningCommand();
// Select to Matching Bracket (806): from a left bracket of the page defaults' five
// pairs at the selection start to the end of its balancing right bracket, in the
// current text or in each of the group's.
void SelectToMatchingBracket();
// Select To (807): asks for a text (dialog 25) and extends the selection of the
// current text (or each of the group's) from its start to the end of the next
// occurrence of it.
void SelectToCommand();

// --- Hypertext ----------------------------------------------------------------------
// The first reference whose MARK_OPEN starts at or after `from` and whose markers end
// at or before `to`: its block number, the index of MARK_OPEN and the index just
// after MARK_CLOSE.
bool FindReference(const uint8_t* text, int16_t from, int16_t to, int32_t* number, int16_t* start,
                   int16_t* end);
// Non-zero (start of the reference + 1) when position p lies inside a reference.
int16_t ReferenceAt(Handle record, int16_t p);
void SetTextChild(BlockNum object, BlockNum parent);
// Makes the objects referenced in the record's selection text children of `object`,
// true when the selection holds a reference. An object is adopted only when it is no
// text child yet, or (From) a child of `from`, the text the references came from,
// and only when that makes no cycle; other references stay plain text.
bool AdoptReferences(Handle record, BlockNum object);
bool AdoptReferencesFrom(Handle record, BlockNum object, BlockNum from);
void RecheckTextParent(BlockNum object);
void CollectTextTree(BlockNum object, BlockList* list);
BlockNum MakeTextChild(BlockNum page, Handle record, BlockNum parent, BlockNum target);
bool MergeTextChild(Handle record, BlockNum parent, bool unlink);
bool UnlinkTextChild(Handle record, BlockNum parent, bool unlink);
bool MoveTextTo(Handle record, BlockNum source);
void GoToTextChild(Handle record);
void GoToTextParent(Handle record);
Handle SaveTextScrap();
void RestoreTextScrap(Handle kept);
// The text forms of Coarsen, Refine, Attach and Detach (709 to 712), Move To (506),
// Child and Parent (608, 609), while a record is being edited.
void TextGroupCommand(int16_t command);
// Whether the command is one of those while a record is being edited.
bool IsTextGroupCommand(int16_t command);
// What Paste does while a text is edited: the record to paste into, or 0 when the
// paste is refused (the selection overlaps a reference).
Handle TextPasteTarget(Handle record);
// The release and copy hooks that keep reference marks consistent (start-up).
void InstallTextLinkHooks();
