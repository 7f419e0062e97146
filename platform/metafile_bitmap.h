// Bitmaps carried inside block-transfer records.
#pragma once

#include <QtGui/QImage>
#include <cstdint>

#include "platform/gdi.h"

// A device-independent bitmap (an info header, its colours, then the rows); the
// image is RGB32. False when the bytes are not a bitmap of a supported kind.
bool DecodeDib(const uint8_t* bytes, size_t count, QImage* image);
// An old device-dependent bitmap (type, width, height, bytes per row, planes, bits
// per pixel, then the rows top-down); a monochrome one takes its 0 bits in the
// text colour and its 1 bits in the background colour.
bool DecodeBitmap16(const uint8_t* bytes, size_t count, Color text, Color back, QImage* image);
