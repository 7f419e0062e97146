// Writes a large diagram for the memory figures: make_diagram BOXES CONNECTORS FILE.
// One page holds BOXES boxes of 57 x 28 points on a grid of ceil(sqrt BOXES) columns
// (113 x 71 points apart) and CONNECTORS connectors, each from a box to its right
// neighbour, or to the box below at the end of a row (even boxes first, then odd
// ones). The editor runs offscreen over a temporary drive; the objects are made as
// the editor makes them and saved by its own writer, then copied out.
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/fileio.h"
#include "files/format.h"
#include "objects/connectors.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "shell/shell.h"
#include "shell/startup.h"

namespace {

constexpr int kWidth = 57, kHeight = 28, kPitchX = 113, kPitchY = 71, kMargin = 28;

// The boxes joined by connector k, as the layout above has them.
void Pair(int k, int n, int cols, int* source, int* dest) {
  const int s = (2 * k + (2 * k / n)) % n;
  *source = s;
  if (s % cols + 1 < cols && s + 1 < n) {
    *dest = s + 1;
  } else if (s + cols < n) {
    *dest = s + cols;
  } else {
    *dest = s % cols > 0 ? s - 1 : s - cols;
  }
}

bool MakeDiagram(int boxes, int connectors) {
  const int cols = static_cast<int>(std::ceil(std::sqrt(boxes)));
  const int rows = (boxes + cols - 1) / cols;
  SetPrinterPageSize(CoordFromInt(2 * kMargin + (cols - 1) * kPitchX + kWidth),
                     CoordFromInt(2 * kMargin + (rows - 1) * kPitchY + kHeight));
  const BlockNum page = NewPageCommand();
  if (!page) return false;
  std::vector<BlockNum> nodes;
  for (int i = 0; i < boxes; ++i) {
    NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
    t->centerX = CoordFromInt(kMargin + kWidth / 2 + (i % cols) * kPitchX);
    t->centerY = CoordFromInt(kMargin + kHeight / 2 + (i / cols) * kPitchY);
    t->width = CoordFromInt(kWidth);
    t->height = CoordFromInt(kHeight);
    nodes.push_back(CreateNode(&pageDefaults, page, t, 0, 0, nullptr, 0));
    if (!nodes.back()) return false;
  }
  for (int k = 0; k < connectors && boxes > 1; ++k) {
    int s = 0, d = 0;
    Pair(k, boxes, cols, &s, &d);
    if (!CreateConnector(&pageDefaults, page, nodes[s], nodes[d])) return false;
  }
  FileCreate("C:\\BIG.DSD");
  int16_t file = 0;
  if (FileOpen("C:\\BIG.DSD", &file) != FILE_OK) return false;
  const bool written = WriteDiagram(file) != 0;
  FileClose(file);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || atoi(argv[1]) < 1 || atoi(argv[2]) < 0) {
    std::fprintf(stderr, "usage: make_diagram BOXES CONNECTORS FILE\n");
    return 2;
  }
  const std::filesystem::path out = std::filesystem::absolute(argv[3]);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string pattern = std::filesystem::temp_directory_path() / "vezeze_diagram.XXXXXX";
  const std::string drive = mkdtemp(pattern.data());
  setenv("ZOZADI_DRIVES", ("C=" + drive).c_str(), 1);
  setenv("TMP", drive.c_str(), 1);
  std::filesystem::create_directories(drive + "/WINDOWS");
  std::ofstream(drive + "/WINDOWS/WIN.INI") << "[windows]\r\ndevice=PDF,PDF,FILE:\r\n";

  bool second = false;
  int status = 1;
  if (StartEditor("", &second, true, 1024, 768) && RunEditorUntilIdle(&status)) {
    status = MakeDiagram(atoi(argv[1]), atoi(argv[2])) ? 0 : 1;
  }
  StopEditorForTests();
  if (status == 0) {
    std::filesystem::copy_file(drive + "/BIG.DSD", out,
                               std::filesystem::copy_options::overwrite_existing);
  } else {
    std::fprintf(stderr, "make_diagram: the diagram was not made\n");
  }
  std::filesystem::remove_all(drive);
  return status;
}
