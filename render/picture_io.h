// Pictures in diagram files: written and read with their 16-byte record, checked
// before they are accepted, and translated from the byte-coded picture format of
// files written on big-endian machines.
#pragma once

#include <cstdint>

#include "store/handles.h"

// Results of ReadPicture besides file error codes (negative).
enum : int16_t {
  PICTURE_READ = 1,     // *picture holds the new record
  PICTURE_NONE = 0,     // the file holds no picture here (size 0)
  PICTURE_DAMAGED = 2,  // sizes or contents are not acceptable
};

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
