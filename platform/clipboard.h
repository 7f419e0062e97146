// The desktop clipboard in the editor's terms: text as Windows-1252 bytes with byte
// 13 ending a line (UTF-8 with line feeds on the desktop), metafile pictures (the
// registered image/wmf and its alias image/x-wmf, as placeable metafiles), and a
// bitmap (image/png) that is rendered only when another program asks for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "platform/window.h"

enum : uint16_t {
  CF_TEXT = 1,
  CF_BITMAP = 2,
  CF_METAFILEPICT = 3,
};

// Mapping modes a metafile picture names.
enum : int16_t {
  MM_TEXT = 1,
  MM_ISOTROPIC = 7,
  MM_ANISOTROPIC = 8,
};

// A metafile picture: its mapping mode, its extents (in that mode's units; device
// units for MM_TEXT), the metafile's bits (header and records) and, when known, the
// box its records lie in (their own coordinates; all 0 when not known).
struct ClipboardMetafile {
  int16_t mapMode = MM_TEXT;
  int16_t xExt = 0;
  int16_t yExt = 0;
  std::vector<uint8_t> bits;
  int16_t boxLeft = 0;
  int16_t boxTop = 0;
  int16_t boxRight = 0;
  int16_t boxBottom = 0;
};

// Empties the clipboard and makes `owner` its owner: it is sent MSG_RENDER_FORMAT
// when a promised format is asked for. Changes made here reach no viewer.
bool EmptyClipboard(WindowHandle owner);
bool SetClipboardText(const uint8_t* bytes, size_t count);
bool SetClipboardMetafile(const ClipboardMetafile& picture);
// Promises a bitmap (image/png), rendered when another program asks for it.
void OfferClipboardBitmap();
// Answers the request: the bitmap context's image becomes the PNG.
bool SetClipboardBitmap(DcHandle dc);
bool IsClipboardFormatAvailable(uint16_t format);
// The text in the editor's bytes, without a terminating zero; false when there is
// none, or when it would take more than `limit` bytes.
bool GetClipboardText(std::vector<uint8_t>* bytes, size_t limit);
// A metafile picture (image/wmf or image/x-wmf; a placeable header gives the extents
// in 1/72 inch, MM_TEXT); false when there is none or it is not one.
bool GetClipboardMetafile(ClipboardMetafile* picture);
// Any image Qt can read (PNG, JPEG, BMP): its size and its pixels (0xFFRRGGBB, rows
// top down); false when there is none.
bool GetClipboardImage(int* width, int* height, std::vector<uint32_t>* pixels);
// Whether the clipboard holds what was put there from here.
bool ClipboardOwnedHere();
// Joins the viewer chain: the frame is posted MSG_DRAW_CLIPBOARD when another
// program changes the clipboard.
void WatchClipboard(WindowHandle frame);
