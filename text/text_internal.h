// What the text engine's files share: its state (the active record, the width and
// line position caches, the text clipboard, the repeat prefix), the record access
// helpers and the layout operations between them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fonts.h"

#include "graphics/fixed.h"
#include "graphics/port.h"
#include "platform/dialog.h"
#include "store/handles.h"
#include "store/records.h"
#include "store/store.h"

namespace text_internal {

constexpr int16_t WIDTH_TABLES = 8;
constexpr int16_t LINE_POSITION_ENTRIES = 8;
constexpr int16_t SCRAP_MINIMUM = 128;

// The widths of the 256 byte values in one font, style and size.
struct WidthTable {
  bool used;
  int16_t font;
  uint8_t style;
  int16_t size;
  Fixed widths[256];
};

// The x positions of one line's bytes relative to its own start (index 0 is 0, the
// last index the line's full width).
struct LinePositions {
  bool used;
  Handle text;
  uint16_t line;
  uint16_t start;
  uint16_t length;
  int16_t justification;
  const WidthTable* widths;
  std::vector<int16_t> x;
};

// What the Text Attributes dialog shows when it opens (and after Reset).
struct AttributesOpening {
  int16_t font = 0;
  uint8_t style = 0;
  int16_t points = 0;
  int16_t justification = 0;
};

struct TextState {
  Handle active = 0;  // the record that shows its caret or highlight
  WidthTable widthTables[WIDTH_TABLES] = {};
  LinePositions linePositions[LINE_POSITION_ENTRIES] = {};
  int16_t nextLinePosition = 0;
  std::vector<uint8_t> scrap = std::vector<uint8_t>(SCRAP_MINIMUM);
  int16_t scrapLength = 0;
  int16_t prefixCount = 0;  // Control+U presses pending
  // What the screen shows of the active record: the caret or the inverted range.
  bool caretShown = false;
  bool highlightShown = false;
  int16_t shownStart = 0;
  int16_t shownEnd = 0;
  uint32_t caretWindow = 0;  // the window record that has our caret (its id)
  int16_t caretHeight = 0;
  // Lines whose drawing was skipped while keys waited (page coordinates).
  Handle deferredRecord = 0;
  Rect deferred = {};
  std::vector<uint16_t> scratch;  // line starts while lines are broken
  uint16_t scrollBar = 0;         // the text box scroll bar's window, 0 before the first
  // The reference device's printer name ("" for the display), and what the device
  // told about each entry of the font table (sizes of bitmap faces), in table order.
  std::string deviceName;
  std::vector<DeviceFace> entryFaces;
  AttributesOpening attributesOpening;
  SearchState search;
  char selectTo[30] = {};  // what the Select To dialog was given
};

TextState& State();

// --- Record access -------------------------------------------------------------------
inline TextRecord* Record(Handle record) {
  return static_cast<TextRecord*>(HandleAddress(record));
}
// Whether the handle names a whole text record (with its bytes and line table).
bool IsTextRecord(Handle record);
inline uint16_t* Starts(Handle record) {
  return TextLineStarts(Record(record));
}
const uint8_t* Bytes(const TextRecord* r);
inline int32_t LineCount(Handle record) {
  return Record(record)->lineCount;
}
// Makes room for `entries` line starts; false when no memory.
bool EnsureLineCapacity(Handle record, int32_t entries);
// Makes room for `length` text bytes; false when no memory.
bool EnsureTextCapacity(Handle record, int32_t length);

// --- Widths and positions ------------------------------------------------------------
// Selects the record's font into the current port (and realises it).
void UseRecordFont(const TextRecord* r);
// The record's width table, measured on a miss in the record's font.
const WidthTable* WidthsOf(Handle record);
// The end of the line that starts at `start` (the start of the next line).
int32_t BreakLine(const TextRecord* r, const uint8_t* text, const Fixed* widths, int32_t start);
// Lines of an unchanged text from scratch into the record's table; no repairs.
void BreakAllLines(Handle record);
// The positions of a line's bytes relative to the line's left edge.
const std::vector<int16_t>& LineXs(Handle record, int32_t line);
// The line's left edge in page coordinates and its counted width.
int16_t LineLeft(Handle record, int32_t line);
// Forgets the positions of a record's lines (its text changed); all with 0.
void ForgetLinePositions(Handle text);
// The line holding offset p: the last line whose start is at most p.
int32_t LineOfOffset(Handle record, int32_t p);
// Where the caret of offset p stands (x, band top) in page coordinates.
Point PointOfOffset(Handle record, int32_t p);
// The offset nearest a point, the point kept inside the view.
int16_t OffsetOfPoint(Handle record, Point p);

// --- Drawing ---------------------------------------------------------------------------
// The port that a record's window draws into (the current one when it has none).
DrawPort* RecordPort(const TextRecord* r);
// The page's nodes, connectors and their regions at every depth, breadth first, each
// once (at most BLOCK_LIMIT): the objects whose texts a page-wide pass visits.
std::vector<BlockNum> PageTextObjects(BlockNum page);
// Draws lines [first, last] into the record's port, their bands first erased (also
// where lines went away); while keys wait, only notes the bands for later.
void RedrawLines(Handle record, int32_t first, int32_t last);
// Hides / shows the caret or the highlight of the active record.
void HideSelection(Handle record);
void ShowSelection(Handle record);
// Whether the record draws at all (wide enough, with a view).
bool RecordDraws(const TextRecord* r);
// Whether a key waits in the queue.
bool KeyWaiting();
void DrawDeferred();

// --- Editing ---------------------------------------------------------------------------
// Replaces [from, to) by count bytes, re-breaks and redraws the changed lines; the
// selection becomes a caret after the inserted bytes. False when there is no room.
bool ReplaceRange(Handle record, int32_t from, int32_t to, const uint8_t* bytes, int32_t count);

// --- Scrolling to a place --------------------------------------------------------------
// Scrolls the record back to its first line.
void ScrollToTextStart(Handle record);
// Scrolls the record as little as it can so that the line of its selection start
// lies in the view.
void ScrollSelectionIntoView(Handle record);

// --- Find and the group forms of the text commands --------------------------------------
// The first occurrence of `what` in the record at or after `from`, letters compared
// without regard to case; -1 when there is none (or `what` is empty).
int32_t SearchFolded(Handle record, int32_t from, const char* what);
// Searches the scope below `root` (a page for "page"; the page list for "document"
// whatever `root` is) for the kept search text from after the selection of `start`,
// selecting or replacing as `kind` says: the object where it stopped, 0 when nothing
// was found.
BlockNum SearchScope(int16_t scope, BlockNum root, BlockNum start, int16_t kind);
// The objects of the extended group in the group domain, whose texts the group forms
// act on; false, with message 55 shown, when the group cannot be collected.
bool CollectGroupTexts(std::vector<BlockNum>* objects);
// The records a text command acts on: in group mode those of the group's objects
// that have one (false when the group cannot be collected), otherwise the text being
// edited or the current object's.
bool CommandTexts(std::vector<Handle>* records);
// The find and select dialogs (Search and Replace, Select To).
const DialogTemplate& SearchDialogTemplate();
const DialogTemplate& SelectToDialogTemplate();

}  // namespace text_internal
