// The diagram file format. Placeholder bodies until the format files are written.
#include "files/format.h"

#include "files/fileio.h"

int16_t WriteDiagram(int16_t) {
  return 0;
}
int16_t WritePageFile(int16_t) {
  return 0;
}
int16_t ReadDiagram(int16_t) {
  return ERR_IO;
}
int16_t LoadPageFile(int16_t) {
  return ERR_IO;
}
