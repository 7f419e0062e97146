// Fuzzes reading diagram files into a fresh store; every diagram that is accepted
// is written again and must read back with the same tree.
#include "tests/files/format_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  format_fuzz::Start(argc, argv, false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  format_fuzz::ResetDiagram();
  int16_t file = format_fuzz::OpenInput(data, size);
  int16_t version = 0;
  int16_t result = ReadDiagramContents(file, &version);
  FileClose(file);
  if (result == 0) format_fuzz::WriteAndReadBack();
  return 0;
}
