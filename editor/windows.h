// The editor's windows: the frame, the status bar, the page windows in their table
// of ten slots and the auxiliary windows, their records in front-to-back order.
#pragma once

#include <cstdint>

#include "editor/state.h"
#include "graphics/port.h"

constexpr int16_t MAX_PAGE_WINDOWS = 10;

struct WindowRecord {
  DrawPort port;   // portArea is the content rectangle, dc the window's own context
  Rect frameRect;  // outer rectangle in global coordinates
  uint8_t visible;
  uint8_t shownOnce;
  uint8_t thirdFlag;
  Handle hScrollBar;  // scroll-bar records of page windows
  Handle vScrollBar;
  WindowRecord* next;  // towards the back of the WindowList
  BlockNum page;
  WindowHandle window;
};

// Window types of CreateWindowRecord.
enum : int16_t {
  WINDOW_TYPE_PAGE = 0,  // caption, sizing border, both scroll bars
  WINDOW_TYPE_DIALOG_FRAME = 1,
  WINDOW_TYPE_PAGE_VIEW = 4,  // caption
  WINDOW_TYPE_SPARE = 8,      // as a page window
  WINDOW_TYPE_BORDER = 2,     // any other type: a plain border
};

extern WindowRecord (&PageWindowTable)[MAX_PAGE_WINDOWS];
extern WindowRecord& statusRecord;     // kind -2
extern WindowRecord& pageViewRecord;   // kind -4
extern WindowRecord& structureRecord;  // kind -5
extern WindowRecord& spareRecord;      // kind -6
extern WindowRecord*& WindowList;      // the front record, then `next`

// A small number for a record (the `detail` of update and activate events), and back.
uint32_t WindowRecordId(const WindowRecord* record);
WindowRecord* WindowRecordFromId(uint32_t id);
// The record of a window of the program (by its window word), or nullptr.
WindowRecord* RecordOfWindow(WindowHandle window);
// The window kind of a window of the program: its window word, WK_FRAME for the
// frame; WK_FOREIGN for a window that is not a live child of the frame.
constexpr int16_t WK_FOREIGN = -100;
int16_t WindowKindOf(WindowHandle window);
// Whether a record is one of the PageWindowTable's slots (and which).
int16_t PageWindowSlot(const WindowRecord* record);  // -1 when it is not

// `title` is a counted string (length byte first) or nullptr. `kindOrPage` is the
// window word: the slot for page windows. Gives the record, or nullptr.
WindowRecord* CreateWindowRecord(WindowRecord* record, const Rect& frameRect, const uint8_t* title,
                                 bool show, int16_t windowType, int16_t kindOrPage, bool systemMenu,
                                 uint8_t visible, uint8_t shownOnce, uint8_t thirdFlag,
                                 BlockNum page);
void DisposeWindowRecord(WindowRecord* record);
// Sets the port's bounds from where the window's client area lies on the frame and
// from the port's origin (after the window moved or the origin changed).
void PlacePortBounds(WindowRecord* record);
void RaiseWindowRecord(WindowRecord* record);
void ShowWindowRecord(WindowRecord* record);
void HideWindowRecord(WindowRecord* record);
void MarkActiveTitle(WindowHandle window);
// Makes and shows the status bar on first use (kind -2, at the top of the frame's
// client area, 16 pixels high); false when it cannot be made.
bool EnsureStatusWindow();
constexpr int16_t STATUS_HEIGHT = 16;
// True while CreateWindowRecord makes a window (its messages get default handling).
extern bool& creatingWindow;
// The frame's client rectangle (frame-global, top-left 0, 0) as last measured.
extern Rect& frameClient;

// The front visible record, and the page of a page window's record (0 for others).
WindowRecord* TopWindow();
BlockNum WindowPage(const WindowRecord* record);
// The open page window showing `page` (its SEL_PAGE_WINDOW slot), or nullptr.
WindowRecord* WindowOfPage(BlockNum page);

// Puts every window record back (tests).
void ResetWindowRecords();
