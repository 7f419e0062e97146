// Drawing pages and objects, selection marks, hit testing, pictures, the clipboard
// and undo.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/fixed.h"
#include "render/scrollbars.h"
#include "store/handles.h"
#include "store/store.h"

struct PageDefaults;

struct WindowRecord;

// The undo types (the Undo item's text follows them); a redo type is its undo
// type + 10.
enum : int16_t {
  UNDO_NONE = 0,
  UNDO_ALIGNMENT = 1,
  UNDO_SPREAD = 2,
  UNDO_CUT = 3,
  UNDO_COPY = 4,
  UNDO_PASTE = 5,
  UNDO_CLEAR = 6,
  UNDO_REDO = 10,
};

// An object's centre as alignment and spread record it.
struct RecordedPosition {
  BlockNum object;
  Coord x;
  Coord y;
};

// An object taken out by Cut or Clear, or pasted: where it lay (its parent and the
// child it followed, 0 for the first) and, for a coarse node, the subpage whose link
// was cut with it.
struct UndoEntry {
  BlockNum object;
  BlockNum parent;
  BlockNum previous;
  BlockNum subpage;
};

// A range of a text and its bytes, before or after a text operation.
struct TextRange {
  int16_t start;
  int16_t end;
  std::vector<uint8_t> bytes;
};

// The one undo record (type 0: nothing to undo). Alignment and spread keep the
// centres of the objects they moved, before and after, in list order. Cut, Clear and
// Paste keep the objects they moved (in the order moved) and the group that was
// current; text operations keep their record, the ranges before and after, and the
// text clipboard before and after.
struct UndoRecord {
  int16_t type;
  std::vector<RecordedPosition> before;
  std::vector<RecordedPosition> after;
  std::vector<UndoEntry> objects;
  std::vector<BlockNum> group;  // the members current before the operation
  bool wasGroup;                // the objects were a group's (formed again on Undo)
  Handle textRecord;            // 0: the operation was on objects
  TextRange textBefore;
  TextRange textAfter;
  std::vector<uint8_t> scrapBefore;
  std::vector<uint8_t> scrapAfter;
};
extern UndoRecord& undoRecord;
// Keeps an operation of `type` waiting to be undone, as an undoable operation does
// once it is done (0: nothing to undo).
void SetWaitingUndo(int16_t type);

// Answers a paint request of a page window.
void PaintPageWindow(WindowRecord* record);
// Scrolls a page window's contents and origin (amounts limited to the page).
void ScrollPageWindow(WindowRecord* record, int16_t dh, int16_t dv);
// Draws (on) or removes (off) the selection marks of an object.
void ShowSelection(BlockNum object, int16_t on);
// Forgets the undo record: its lists are freed and its type becomes 0.
void DiscardUndo();
// Stores the object's centre as entry `index` of the positions before (`after`
// clear) or after the operation being recorded.
void RecordPositions(BlockNum object, int16_t index, int16_t after);
// The Edit menu's handler (301 to 307).
void EditCommand(int16_t command);
// Clipboard: render a promised format, all formats, and another program took it.
void RenderClipboardFormat(uint16_t format);
void RenderAllClipboardFormats();
void ClipboardChangedElsewhere();

// --- The clipboards ------------------------------------------------------------------
// Set by Cut and Copy (and when a picture from outside became the object clipboard);
// cleared when another program changes the system clipboard. While clear, Paste
// takes what the system clipboard holds first.
extern bool& scrapIsCurrent;
// A picture taken from the system clipboard, waiting for Paste (0: none).
extern Handle& clipboardPicture;
// Exchanges the object clipboard with the first object held for undo.
void SwapClipboards();
// Fills the object clipboard with a copy of the object (count 0) or of the group's
// members and the connectors between them, at 100 %; false (its message shown) when
// a copy failed.
int16_t CopyToScrap(BlockNum object, int16_t count, const BlockNum* list);
// Inserts a copy of the object clipboard into the page: at the pointer (or the
// middle of the view), or with `keepPlace` where it was. The objects pasted are
// recorded in the undo record; false when nothing was pasted.
int16_t PasteScrap(BlockNum page, const PageDefaults* defaults, int16_t keepPlace);
// Puts the clipboard on the system clipboard when it is current and worth it (text
// being edited, or a picture node).
void PublishScrap();
// Takes text (into the text clipboard) or a picture (clipboardPicture) from the
// system clipboard.
void ImportClipboard();
// Answers a request for the promised bitmap: the metafile on the clipboard played
// into a bitmap of its extents, in full colour.
void RenderClipboardBitmap();
// Undo (301): performs the record's action and turns it into the other one.
void UndoCommand();

// --- Drawing objects -----------------------------------------------------------------
// The area being updated, in port coordinates: only objects whose bounds, grown by
// 3 for their outlines, meet it are drawn.
extern Rect& updateRect;
// How far a fill is inset inside its object's outline; set per object.
extern int16_t& penInset;

// Draws the page's subtree when the update area is not empty (texts included).
void DrawPage(BlockNum page);
// Draws the page with `area` as the update area, the update area kept as it was.
void DrawPageWithin(BlockNum page, const Rect& area);
// Draws an object and its subtree; objects marked as being worked on are skipped
// with their subtrees.
void DrawObject(BlockNum object);
// Draws one shape as an outline (`frame` set, or in outline-only mode) or as a fill
// inset by penInset.
void DrawShape(int16_t frame, int32_t shape, const Rect& rect, int32_t paramA, int32_t paramB,
               BlockNum object);
// Erases the object's area (and its regions') in its page's window and marks it
// for repainting; the diagram counts as changed.
void EraseObject(BlockNum object);
// The same for the object's own area (and a connector's text box) alone, for callers
// that erase each of its regions on their own as they change them.
void EraseOwnArea(BlockNum object);

// --- Bounds, scaling and hit testing ----------------------------------------------
// Render modes set by their users for one operation (defined with the bounds).
extern bool& outlineOnly;  // every object drawn as an outline, hidden outlines too
extern bool& skipText;     // object texts are not drawn
struct DrawOffset {
  bool on;
  int16_t dh;
  int16_t dv;
};
extern DrawOffset& drawOffset;  // shapes and texts moved by (dh, dv) while drawn

// The area an object's shape covers; false for an object of kind 0.
int16_t ObjectBounds(BlockNum object, Rect* bounds);
// A page's border: centred on the page origin, of its stored width and height.
Rect PageBorderRect(BlockNum page);
// Unites the shapes and text rectangles of the subtree into `bounds`; an empty
// `bounds` is replaced by the first area found.
void TreeBounds(BlockNum object, Rect* bounds);
// Multiplies the stored geometry of the subtree by `factor`.
void ScaleObjectTree(BlockNum object, Fixed factor);

// The handle points of an object, as many as its shape has (2n - 1 for a polygon
// of n closed vertices).
struct HandleTable {
  std::vector<Point> points;
};
// Fills `table` for the object; false when its shape has no handles.
int16_t CollectHandlePoints(BlockNum object, HandleTable* table);
// The object under `point` on `page` whose kind is in `kindMask` (0 or less: any);
// with `firstOnly` clear, objects that cannot be selected are passed over.
int16_t FindObjectAt(BlockNum page, int16_t kindMask, Point point, BlockNum* found,
                     int16_t firstOnly);

// --- Selection marks ---------------------------------------------------------------
// Switches the selection marks as a whole; switching off hides the current ones
// first. Marks are not drawn while switched off.
void SetSelectionShown(int16_t on);
// Whether the object's selection marks are on the screen now.
bool SelectionMarksShown();
// Forgets the marks on the screen without drawing: their window went away (or the
// editor is started anew).
void ForgetSelectionMarks();
// Draws the object's outline twice in XOR with a 4 x 4 black pen: a flash.
void FlashOutline(BlockNum object);

// --- Scrolling ---------------------------------------------------------------------
// Limits scroll amounts so that the view (`portArea`, page coordinates) cannot leave
// the current page's printable area by more than its own size.
void LimitScrollAmounts(const Rect& portArea, int16_t* dh, int16_t* dv);
// Moves the active page window's origin by the (limited) amounts without moving
// pixels: the whole window is repainted.
void JumpScroll(int16_t dh, int16_t dv);
// Scrolls the window so that `area` (page coordinates) is in view; with `centre`
// the area's centre comes to the middle of the view, otherwise the view moves as
// little as it can. Nothing happens when the area is in view already.
void ScrollRectIntoView(WindowRecord* record, const Rect& area, bool centre);
// While tracking: when `local` (page coordinates) lies outside the window's view,
// scrolls the window towards it by the scroll rate; true when it scrolled.
bool AutoScroll(WindowRecord* record, Point local);

// --- Show Page, Print Preview and pictures of objects ----------------------------------
// Set while the Show Page or Print Preview window is drawn: texts draw as grey bars.
extern bool& pageViewDrawing;
// Draws what follows as in the Show Page or Print Preview window (true) or as in a
// page window (false).
void SetPageViewDrawing(bool on);

// Puts the render library's state above back to its start values (tests).
void ResetRenderState();
// Fills the Show Page window (`showPage` set, "Show Page") or the Print Preview one.
void ShowPageView(int16_t showPage);
// Show Page (601) and Print Preview (212): page clicks are blocked, the window is
// shown in front and filled.
void ShowPageCommand();
void PrintPreviewCommand();
// Records the object's subtree as a picture; the PictureRecord handle or 0.
Handle PictureOfObject(BlockNum object);
