// Memory metafiles in the standard metafile record format: an 18-byte header, then
// records of a 32-bit size in 16-bit words, a 16-bit function number and 16-bit
// parameters, ended by the end record (3 words, function 0).
//
// A metafile is a movable memory block holding exactly those bits, so it can be
// stored in diagram files, swapped out by the object store, and put on the clipboard.
#pragma once

#include <cstdint>

#include "platform/gdi.h"
#include "platform/memory.h"

using Metafile = MemBlock;  // 0 = none

// Record function numbers.
enum : uint16_t {
  META_EOF = 0x0000,
  META_SETBKCOLOR = 0x0201,
  META_SETBKMODE = 0x0102,
  META_SETMAPMODE = 0x0103,
  META_SETROP2 = 0x0104,
  META_SETPOLYFILLMODE = 0x0106,
  META_SETTEXTCOLOR = 0x0209,
  META_SETWINDOWORG = 0x020B,
  META_SETWINDOWEXT = 0x020C,
  META_SETVIEWPORTORG = 0x020D,
  META_SETVIEWPORTEXT = 0x020E,
  META_OFFSETWINDOWORG = 0x020F,
  META_OFFSETVIEWPORTORG = 0x0211,
  META_LINETO = 0x0213,
  META_MOVETO = 0x0214,
  META_OFFSETCLIPRGN = 0x0220,
  META_SETTEXTALIGN = 0x012E,
  META_SAVEDC = 0x001E,
  META_RESTOREDC = 0x0127,
  META_SELECTOBJECT = 0x012D,
  META_DELETEOBJECT = 0x01F0,
  META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEFONTINDIRECT = 0x02FB,
  META_CREATEBRUSHINDIRECT = 0x02FC,
  META_SCALEWINDOWEXT = 0x0410,
  META_SCALEVIEWPORTEXT = 0x0412,
  META_EXCLUDECLIPRECT = 0x0415,
  META_INTERSECTCLIPRECT = 0x0416,
  META_ELLIPSE = 0x0418,
  META_FLOODFILL = 0x0419,
  META_RECTANGLE = 0x041B,
  META_SETPIXEL = 0x041F,
  META_TEXTOUT = 0x0521,
  META_POLYGON = 0x0324,
  META_POLYLINE = 0x0325,
  META_ROUNDRECT = 0x061C,
  META_PATBLT = 0x061D,
  META_CHORD = 0x0830,
  META_ARC = 0x0817,
  META_PIE = 0x081A,
  META_BITBLT = 0x0922,
  META_EXTTEXTOUT = 0x0A32,
  META_STRETCHBLT = 0x0B23,
};

// One record as stored: `size` words in all, `params` of them after the function.
#pragma pack(push, 2)
struct MetaRecord {
  uint32_t size;  // in 16-bit words, including these three
  uint16_t function;
  uint16_t params[1];  // size - 3 of them
};
#pragma pack(pop)

// Starts recording: every drawing call on the context becomes a record. Selecting a
// stock object records the creation of an equivalent object.
DcHandle CreateMetafileDc();
// Ends the recording and gives the metafile (0 on failure); the context is gone.
Metafile CloseMetafileDc(DcHandle dc);
bool IsMetafileDc(DcHandle dc);
void DeleteMetafile(Metafile metafile);
Metafile CopyMetafile(Metafile metafile);
// The metafile's size in bytes, from its header (total words x 2).
uint32_t MetafileByteSize(Metafile metafile);
// A metafile made from stored bits: the header is checked against `count` (which
// may hold trailing bytes beyond the metafile) and every record's size against
// what remains; 0 when the bits are not a metafile.
Metafile MetafileFromBits(const void* bits, uint32_t count);

// Plays every record into the context, with an object table of its own.
bool PlayMetafile(DcHandle dc, Metafile metafile);

// Enumeration: the callback sees each record in the metafile's own memory (it may
// change its parameters in place) and may play it, rewritten or not, with
// PlayMetaRecord and the table it is given. Returning false stops the walk.
struct MetaObjectTable;
using MetaRecordVisitor = bool (*)(DcHandle dc, MetaObjectTable* table, MetaRecord* record,
                                   void* context);
bool EnumMetafile(DcHandle dc, Metafile metafile, MetaRecordVisitor visit, void* context);
void PlayMetaRecord(DcHandle dc, MetaObjectTable* table, const MetaRecord* record);
