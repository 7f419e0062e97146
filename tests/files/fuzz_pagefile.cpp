// Fuzzes loading page files into a diagram with one page; a failed load must leave
// the diagram's numbers as they were, and the diagram with an accepted one must
// write and read back with the same tree.
#include "tests/files/format_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  format_fuzz::Start(argc, argv, true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  format_fuzz::ResetDiagram();
  format_fuzz::AddPage();
  int16_t freeBefore = CountFreeBlocks();
  int32_t maximumBefore = BlockMaximum();
  int16_t file = format_fuzz::OpenInput(data, size);
  int32_t first = 0;
  int16_t result = LoadPageFileContents(file, &first);
  FileClose(file);
  if (result != 0) {
    // Growth of the paged store may have added free numbers; none may be lost.
    if (CountFreeBlocks() != freeBefore + (BlockMaximum() - maximumBefore)) std::abort();
    return 0;
  }
  format_fuzz::WriteAndReadBack();
  return 0;
}
