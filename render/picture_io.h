// Pictures in diagram files: written and read with their 16-byte record, checked
// before they are accepted, and translated from the byte-coded picture format of
// files written on big-endian machines.
#pragma once

#include <cstdint>

#include "files/format_services.h"
#include "store/handles.h"

// ReadPicture gives PICTURE_READ, PICTURE_NONE or PICTURE_DAMAGED (format_services.h)
// or a file error code (negative).

// Reads a picture at the file's position: the record (size, frame, a placeholder,
// width, height), then its data; `foreign` for a file of the other byte order
// (byte-coded data). `bytesLeft` bounds what may be read.
int16_t ReadPicture(int16_t file, bool foreign, int32_t bytesLeft, Handle* picture);
// Writes the record and the metafile's bits, zeros up to `size`; a missing
// picture (0) is written as a record of size 0. Gives a file error code.
int16_t WritePicture(int16_t file, Handle picture);
// Turns byte-coded picture data into a metafile of the record; false when the
// data is not acceptable.
bool TranslatePicture(Handle picture, const uint8_t* data, uint32_t size);
// Whether metafile bits are acceptable: the header, every record inside the data,
// the end record last, counts inside their records.
bool CheckMetafileBits(const uint8_t* bits, uint32_t size);
// The largest stored picture: its size field is 16 bits.
constexpr uint32_t PICTURE_SIZE_LIMIT = 32767;
