// The file format's operations as the editor runs them: around the byte-level
// readers and writers, the busy cursor, the printer check after reading, the pages
// shown in windows, and the editor's services installed for the format.
#include <algorithm>
#include <vector>

#include "editor/cursors.h"
#include "editor/state.h"
#include "editor/windows.h"
#include "files/files.h"
#include "files/format.h"
#include "pages/pages.h"
#include "print/print.h"

namespace {

// The pages of the open page windows, rearmost first.
std::vector<BlockNum> OpenWindowPages() {
  std::vector<BlockNum> pages;
  int32_t guard = 0;
  for (WindowRecord* r = WindowList; r && guard < 64; r = r->next, ++guard)
    if (PageWindowSlot(r) >= 0 && r->window && r->page) pages.push_back(r->page);
  std::reverse(pages.begin(), pages.end());
  return pages;
}

}  // namespace

int16_t WriteDiagram(int16_t file) {
  return WriteDiagramContents(file, OpenWindowPages());
}

int16_t WritePageFile(int16_t file) {
  return WritePageFileContents(file, currentPage);
}

int16_t ReadDiagram(int16_t file) {
  CloseDiagram();
  SetCursorShape(CURSOR_BUSY);
  int16_t version = 0;
  int16_t result = ReadDiagramContents(file, &version);
  CheckSettings();
  if (result == 0 && readShowsPages)
    for (BlockNum page : PagesToShow(version))
      SetCurrentPage(page, 0);
  SetCursorShape(CURSOR_ARROW);
  return result;
}

int16_t LoadPageFile(int16_t file) {
  if (currentPage == 0) return ERR_IO;
  SetCursorShape(CURSOR_BUSY);
  BlockNum first = 0;
  int16_t result = LoadPageFileContents(file, &first);
  CheckSettings();
  if (result == 0 && first != 0) SetCurrentPage(first, 0);
  SetCursorShape(CURSOR_ARROW);
  return result;
}
