// Fuzzes loading page files into a diagram with one page; a failed load must leave
// the diagram's numbers as they were. The diagram with an accepted one must write
// and read back with the same tree, and the first loaded page, saved as a page file,
// must load again as a page of the same structure.
#include <string>
#include <vector>

#include "editor/state.h"
#include "pages/pages.h"
#include "tests/files/format_fuzz.h"

namespace {

// Depth, kind and shape of every block below and including `top`, depth first:
// what a page keeps when it is loaded under new numbers.
std::vector<std::string> Structure(BlockNum top) {
  std::vector<std::string> blocks;
  int32_t depth = 0;
  const size_t limit = static_cast<size_t>(BlockMaximum());
  for (BlockNum b = top; b != 0 && blocks.size() <= limit;) {
    int32_t kind = GetBlockField(b, SEL_KIND);
    blocks.push_back(std::to_string(depth) + ' ' + std::to_string(kind) + ' ' +
                     std::to_string(kind ? GetBlockField(b, SEL_SHAPE) : 0));
    BlockNum next = FirstChild(b);
    if (next != 0) ++depth;
    while (next == 0 && b != top) {
      next = NextSibling(b);
      if (next == 0) {
        b = ParentOf(b);
        --depth;
      }
    }
    b = next;
  }
  return blocks;
}

void PageFileRoundTrip(BlockNum page) {
  FileCreate("C:\\BACK.DSP");
  int16_t file = 0;
  if (FileOpen("C:\\BACK.DSP", &file) != FILE_OK) std::abort();
  int16_t written = 0;
  const BlockNum before = currentPage;
  SetCurrentPage(page, -1);  // current without being shown
  written = WritePageFile(file);
  SetCurrentPage(before, -1);
  if (!written) format_fuzz::Finding();
  FileSeek(file, SEEK_FROM_START, 0);
  int32_t copy = 0;
  int16_t result = LoadPageFileContents(file, &copy);
  FileClose(file);
  if (result != 0) {
    std::fprintf(stderr, "page file read back: refused with %d\n", result);
    format_fuzz::Finding();
  }
  if (copy == 0 || Structure(copy) != Structure(page)) {
    std::fprintf(stderr, "page file read back: page %d loaded as %d, not alike\n", page, copy);
    format_fuzz::Finding();
  }
}

}  // namespace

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
  // The diagram keeps its numbers through the round trip, so `first` still names
  // the first loaded page.
  format_fuzz::WriteAndReadBack();
  if (first != 0) PageFileRoundTrip(first);
  return 0;
}
