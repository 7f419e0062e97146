// Pictures in diagram files. Placeholder bodies until this file is written.
#include "render/picture_io.h"

int16_t ReadPicture(int16_t, bool, int32_t, Handle* picture) {
  *picture = 0;
  return PICTURE_DAMAGED;
}
int16_t WritePicture(int16_t, Handle) {
  return -36;
}
bool TranslatePicture(Handle, const uint8_t*, uint32_t) {
  return false;
}
bool CheckMetafileBits(const uint8_t*, uint32_t) {
  return false;
}
