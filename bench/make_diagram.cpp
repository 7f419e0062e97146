// Writes a large diagram for the memory figures: make_diagram BOXES CONNECTORS FILE,
// or the diagram a peer's CSV lists (make_diagram --csv IN.csv FILE, below).
// One page holds BOXES boxes of 57 x 28 points on a grid of ceil(sqrt BOXES) columns
// (113 x 71 points apart) and CONNECTORS connectors, each from a box to its right
// neighbour, or to the box below at the end of a row (even boxes first, then odd
// ones). The editor runs offscreen over a temporary drive; the objects are made as
// the editor makes them and saved by its own writer, then copied out.
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_page.h"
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

bool WriteBig() {
  FileCreate("C:\\BIG.DSD");
  int16_t file = 0;
  if (FileOpen("C:\\BIG.DSD", &file) != FILE_OK) return false;
  const bool written = WriteDiagram(file) != 0;
  FileClose(file);
  return written;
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
    nodes.push_back(PlaceNode(page, TEMPLATE_BOX, kMargin + kWidth / 2 + (i % cols) * kPitchX,
                              kMargin + kHeight / 2 + (i / cols) * kPitchY, kWidth, kHeight));
    if (!nodes.back()) return false;
  }
  for (int k = 0; k < connectors && boxes > 1; ++k) {
    int s = 0, d = 0;
    Pair(k, boxes, cols, &s, &d);
    if (!CreateConnector(&pageDefaults, page, nodes[s], nodes[d])) return false;
  }
  return WriteBig();
}

// The diagram of a CSV written by ../shared/peers/gen_dia.py: rows
// "kind,id,cx,cy,w,h,src,dst" in points, y down; a box has its centre and size, a
// line the ids of the boxes it joins. The page covers the boxes and is centred on
// the origin as every page is. (Labels are left out: boxes carry no text here.)
bool MakeDiagramFromCsv(const char* path) {
  struct Box {
    double cx, cy, w, h;
  };
  std::ifstream in(path);
  std::string line;
  std::vector<Box> boxes;
  std::vector<std::pair<long, long>> lines;
  std::vector<long> ids;
  double right = 0, bottom = 0;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    size_t start = 0;
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
      f.push_back(line.substr(start, comma - start));
    f.push_back(line.substr(start));
    if (f.size() < 8) continue;
    if (f[0] == "box") {
      Box b = {atof(f[2].c_str()), atof(f[3].c_str()), atof(f[4].c_str()), atof(f[5].c_str())};
      boxes.push_back(b);
      ids.push_back(atol(f[1].c_str()));
      right = std::max(right, b.cx + b.w / 2);
      bottom = std::max(bottom, b.cy + b.h / 2);
    } else if (f[0] == "line") {
      lines.push_back({atol(f[6].c_str()), atol(f[7].c_str())});
    }
  }
  if (boxes.empty()) return false;
  const int width = static_cast<int>(std::ceil(right + kMargin));
  const int height = static_cast<int>(std::ceil(bottom + kMargin));
  SetPrinterPageSize(CoordFromInt(width), CoordFromInt(height));
  const BlockNum page = NewPageCommand();
  if (!page) return false;
  std::map<long, BlockNum> nodes;
  for (size_t i = 0; i < boxes.size(); ++i) {
    NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
    t->centerX = static_cast<Coord>(std::lround((boxes[i].cx - width / 2.0) * 32768));
    t->centerY = static_cast<Coord>(std::lround((boxes[i].cy - height / 2.0) * 32768));
    t->width = static_cast<Coord>(std::lround(boxes[i].w * 32768));
    t->height = static_cast<Coord>(std::lround(boxes[i].h * 32768));
    nodes[ids[i]] = CreateNode(&pageDefaults, page, t, 0, 0, nullptr, 0);
    if (!nodes[ids[i]]) return false;
  }
  for (const auto& [source, dest] : lines) {
    if (!nodes.count(source) || !nodes.count(dest)) return false;
    if (!CreateConnector(&pageDefaults, page, nodes[source], nodes[dest])) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool csv = argc == 4 && std::string(argv[1]) == "--csv";
  if (argc != 4 || (!csv && (atoi(argv[1]) < 1 || atoi(argv[2]) < 0))) {
    std::fprintf(stderr,
                 "usage: make_diagram BOXES CONNECTORS FILE\n"
                 "       make_diagram --csv IN.csv FILE\n");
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
    const std::string csvPath = csv ? std::filesystem::absolute(argv[2]).string() : "";
    const bool made = csv ? MakeDiagramFromCsv(csvPath.c_str()) && WriteBig()
                          : MakeDiagram(atoi(argv[1]), atoi(argv[2]));
    status = made ? 0 : 1;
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
