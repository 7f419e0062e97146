// Layouts of the memory objects that blocks own and that the paged store moves out
// to its files and back: the text record with its text buffer, the picture record
// with its metafile bits, and the curve record of curved connectors.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/geometry.h"
#include "platform/memory.h"
#include "store/handles.h"

// The most bytes one text holds.
constexpr int16_t MAX_TEXT_LENGTH = 32767;

#pragma pack(push, 1)

// One object's text. The offsets of the fields that diagram files carry are fixed
// (static_asserts below); the record is followed by `lineCapacity` 16-bit line starts
// at TEXT_LINE_STARTS.
struct TextRecord {
  Rect destination;    // 0: where the text is laid out (page coordinates)
  Rect view;           // 8: the part of the page through which it is seen
  Rect selectionRect;  // 16: reserved, 0
  int16_t lineHeight;  // 24
  int16_t ascent;      // 26
  Point anchor;        // 28
  int16_t selStart;    // 32
  int16_t selEnd;      // 34
  int16_t active;      // 36
  uint8_t reserved1[20];
  int16_t justification;  // 58
  int16_t length;         // 60
  Handle text;            // 62: the bytes; byte 13 ends a line
  uint8_t reserved2[2];
  uint16_t lineCapacity;  // 68: unsigned, as the line count
  uint8_t reserved3[2];
  int16_t wrapMode;       // 72
  int16_t font;           // 74
  uint8_t style;          // 76: 1 bold, 2 italic, 4 underline
  int16_t attributeWord;  // 77
  int16_t size;           // 79
  uint8_t pad;
  uint32_t window;  // 82: the page window the text is drawn into
  uint8_t reserved4[8];
  uint16_t lineCount;  // 94: unsigned, so that 32768 lines fit
  uint8_t reserved5[4];
};

#pragma pack(pop)

constexpr uint32_t TEXT_LINE_STARTS = 100;
static_assert(sizeof(TextRecord) == TEXT_LINE_STARTS);
static_assert(offsetof(TextRecord, lineHeight) == 24 && offsetof(TextRecord, ascent) == 26);
static_assert(offsetof(TextRecord, selStart) == 32 && offsetof(TextRecord, selEnd) == 34);
static_assert(offsetof(TextRecord, justification) == 58 && offsetof(TextRecord, length) == 60);
static_assert(offsetof(TextRecord, font) == 74 && offsetof(TextRecord, style) == 76);
static_assert(offsetof(TextRecord, attributeWord) == 77 && offsetof(TextRecord, size) == 79);

// The line starts that follow a text record (the record's memory is 16-byte aligned,
// so they are 2-byte aligned).
inline uint16_t* TextLineStarts(TextRecord* record) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(record) + TEXT_LINE_STARTS);
}

// A recorded drawing: the metafile's bits live in a movable memory block.
struct PictureRecord {
  uint16_t size;  // bytes of the recorded drawing: the metafile's size plus 18
  Rect frame;     // where the drawing lies, in drawing units
  MemBlock metafile;
  int16_t width;   // |frame.right - frame.left| when recorded
  int16_t height;  // |frame.bottom - frame.top| when recorded
};
static_assert(sizeof(PictureRecord) == 16);

// Slot 4 of a curved connector: its two arrowhead outlines and its quarter ellipse.
struct CurveRecord {
  Handle destArrow;    // outline polygon of the arrowhead at the destination, 0 = none
  Handle srcArrow;     // the one at the source
  Rect bounds;         // the quarter ellipse's bounding rectangle
  int16_t startAngle;  // 0, 90, 180 or 270
  int8_t arcAngle;     // +90 or -90, 0 when degenerate
  uint8_t pad;
};
static_assert(sizeof(CurveRecord) == 20);

// Shape codes that decide what slots 4 and 5 hold.
enum : int32_t {
  SHAPE_BOX = 1,
  SHAPE_ELLIPSE = 2,
  SHAPE_POLYGON = 3,
  SHAPE_ROUNDED_BOX = 4,
  SHAPE_WEDGE = 5,
  SHAPE_PICTURE = 6,
  SHAPE_STRAIGHT = 20,
  SHAPE_CURVE_TOP = 21,
  SHAPE_CURVE_SIDE = 22,
};
