// The file format's operations as the editor runs them: around the byte-level
// readers and writers, the busy cursor, the printer check after reading, the pages
// shown in windows, and the editor's services installed for the format.
#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/cursors.h"
#include "editor/state.h"
#include "editor/windows.h"
#include "files/files.h"
#include "files/format.h"
#include "files/format_settings.h"
#include "pages/pages.h"
#include "print/print.h"
#include "text/text.h"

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

// The diagram carries the attributes new texts receive (the settings at 148).
void StoreTextDefaults() {
  static_assert(sizeof(KeptTextDefaults) == sizeof(TextAttributes));
  std::memcpy(&documentSettings.textDefaults, &CurrentTextAttributes, sizeof(TextAttributes));
}

// Those of a diagram read, when it holds any (older diagrams hold zeros). A font
// index beyond this machine's table is kept: texts draw in the default face.
void TakeTextDefaults() {
  TextAttributes read;
  std::memcpy(&read, &documentSettings.textDefaults, sizeof read);
  if (read.constant != 1 || read.size < 1) return;
  if (read.justification < JUST_RIGHT || read.justification > JUST_CENTER)
    read.justification = JUST_CENTER;
  read.style &= 7;
  if (read.deviceSize < 1) read.deviceSize = read.size;
  CurrentTextAttributes = read;
}

}  // namespace

int16_t WriteDiagram(int16_t file) {
  StoreTextDefaults();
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
  if (result == 0) TakeTextDefaults();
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
