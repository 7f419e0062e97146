// Writes the sample diagrams of this folder (shapes.dsd, texts.dsd): make_samples
// DIRECTORY. The editor runs
// offscreen over a temporary drive, the samples are made as the editor makes
// objects and saved by its own writer, then copied out.
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/state.h"
#include "files/fileio.h"
#include "files/files.h"
#include "files/format.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "render/render.h"
#include "shell/shell.h"
#include "shell/startup.h"
#include "text/text.h"

namespace {

// One node of `kind` centred at (x, y) points, w x h, with `fill`.
BlockNum AddNode(BlockNum page, NodeTemplateKind kind, int x, int y, int w, int h, int32_t fill,
                 int16_t count = 0, NodeVertex* vertices = nullptr) {
  NodeTemplate* t = PrepareNodeTemplate(kind, count, vertices);
  if (kind != TEMPLATE_POLYGON) {
    t->centerX = CoordFromInt(x);
    t->centerY = CoordFromInt(y);
    t->width = CoordFromInt(w);
    t->height = CoordFromInt(h);
  }
  t->attributes.lineThickness = CoordFromInt(1);
  t->attributes.fillPattern = fill;
  return CreateNode(&pageDefaults, page, t, 0, count, vertices, 0);
}

BlockNum AddRegularPolygon(BlockNum page, int sides, int x, int y, int radius, int32_t fill) {
  regularPolygonSides = static_cast<int16_t>(sides);
  NodeVertex vertices[61];
  int16_t n =
      RegularPolygonVertices(CoordFromInt(x), CoordFromInt(y), CoordFromInt(radius), vertices);
  return AddNode(page, TEMPLATE_POLYGON, 0, 0, 0, 0, fill, n, vertices);
}

// A picture node at (x, y) showing what `of` draws, as the Picture tool makes one.
void AddPicture(BlockNum page, BlockNum of, int x, int y) {
  Handle picture = PictureOfObject(of);
  if (!picture) return;
  const Rect frame = static_cast<PictureRecord*>(HandleAddress(picture))->frame;
  BlockNum node = AddNode(page, TEMPLATE_BOX, x, y, frame.right - frame.left + 2,
                          frame.bottom - frame.top + 2, FILL_NONE);
  if (!node) return;
  SetBlockField(node, SEL_SHAPE, SHAPE_PICTURE);
  SetBlockField(node, SEL_RECT_OUTLINE, RectOutlineForShape(SHAPE_PICTURE));
  SetBlockField(node, SEL_GEOMETRY, static_cast<int32_t>(picture));
  SetBlockField(node, SEL_GEOMETRY2, 0);
  SetBlockField(node, SEL_LINE_PATTERN, LINE_NONE);
  SetBlockField(node, SEL_FILL_PATTERN, 2);
}

// Every node shape, and every fill choice of the Attributes dialog once.
void MakeShapes(BlockNum page) {
  const int cols[] = {-210, -70, 70, 210};
  const int rows[] = {-290, -170, -50, 70};
  AddNode(page, TEMPLATE_BOX, cols[0], rows[0], 100, 70, FILL_NONE);
  AddNode(page, TEMPLATE_ROUNDED_BOX, cols[1], rows[0], 100, 70, FILL_WHITE);
  AddNode(page, TEMPLATE_ELLIPSE, cols[2], rows[0], 100, 70, FILL_GREY);
  AddRegularPolygon(page, 3, cols[3], rows[0] + 8, 45, FILL_BLACK);
  AddNode(page, TEMPLATE_BOX, cols[0], rows[1], 100, 70, FILL_FORWARD);
  AddNode(page, TEMPLATE_ROUNDED_BOX, cols[1], rows[1], 100, 70, FILL_BACKWARD);
  AddNode(page, TEMPLATE_ELLIPSE, cols[2], rows[1], 100, 70, FILL_VERTICAL);
  AddRegularPolygon(page, 6, cols[3], rows[1], 45, FILL_HORIZONTAL);
  AddNode(page, TEMPLATE_BOX, cols[0], rows[2], 100, 70, FILL_VERTICAL_CROSS);
  AddNode(page, TEMPLATE_ELLIPSE, cols[1], rows[2], 100, 70, FILL_DIAGONAL_CROSS);
  AddNode(page, TEMPLATE_WEDGE, cols[2], rows[2], 100, 70, FILL_NONE);
  AddRegularPolygon(page, 8, cols[3], rows[2], 45, FILL_GREY);
  // A picture of the hexagon, and a wedge drawn with a thick line.
  int polygons = 0;
  for (BlockNum n = FirstChild(PageStub(page, NODE_STUB)); n; n = NextSibling(n)) {
    if (GetBlockField(n, SEL_SHAPE) == SHAPE_POLYGON && ++polygons == 2) {
      AddPicture(page, n, cols[0], rows[3]);
      break;
    }
  }
  BlockNum wedge = AddNode(page, TEMPLATE_WEDGE, cols[1], rows[3], 100, 70, FILL_NONE);
  if (wedge) SetBlockField(wedge, SEL_LINE_THICKNESS, CoordFromInt(4));
}

// The object's text, typed in as a whole.
void GiveText(BlockNum object, const char* text) {
  const Handle record = TextForObject(object);
  if (!record) return;
  SetTextSelection(0, 0, record);
  TextInsert(reinterpret_cast<const uint8_t*>(text), static_cast<int16_t>(std::strlen(text)),
             record);
  SetTextSelection(0, 0, record);
}

// A connector from `from` to `to` with a text box `width` points wide fitted to its text.
void AddTextConnector(BlockNum page, BlockNum from, BlockNum to, int width, const char* text) {
  const BlockNum c = CreateConnector(&pageDefaults, page, from, to);
  if (!c) return;
  SetBlockField(c, SEL_SCALE_X,
                ConnectorTextRatio(CoordFromInt(width), GetBlockField(c, SEL_WIDTH)));
  GiveText(c, text);
  FitBoxToText(c);
}

// Boxes with texts, connectors with texts and a label: a small order process.
void MakeTexts(BlockNum page) {
  const BlockNum order = AddNode(page, TEMPLATE_BOX, -170, -250, 130, 50, FILL_NONE);
  const BlockNum check = AddNode(page, TEMPLATE_ROUNDED_BOX, 110, -250, 130, 50, FILL_NONE);
  const BlockNum ship = AddNode(page, TEMPLATE_ELLIPSE, 110, -110, 130, 60, FILL_NONE);
  const BlockNum bill = AddNode(page, TEMPLATE_BOX, -170, -110, 130, 50, FILL_NONE);
  GiveText(order, "The customer places an order");
  GiveText(check, "The order is checked\rand confirmed");
  GiveText(ship, "Goods shipped");
  GiveText(bill, "Invoice sent");
  AddTextConnector(page, order, check, 50, "goes to");
  AddTextConnector(page, check, ship, 40, "then");
  AddTextConnector(page, ship, bill, 60, "and finally");
  const Point corner = {-330, -230};
  if (const BlockNum label = CreateLabel(page, &corner)) {
    GiveText(label, "Order process");
    GrowLabel(label);
  }
  SetTextMode(false);
}

// Writes the diagram to C:\<name>; true when it was written.
bool SaveAs(const char* name) {
  const std::string dos = std::string("C:\\") + name;
  FileCreate(dos.c_str());
  int16_t file = 0;
  if (FileOpen(dos.c_str(), &file) != FILE_OK) return false;
  const bool written = WriteDiagram(file) != 0;
  FileClose(file);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_samples DIRECTORY\n");
    return 2;
  }
  const std::filesystem::path out = std::filesystem::absolute(argv[1]);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string pattern = (std::filesystem::temp_directory_path() / "vezeze_samples.XXXXXX");
  const std::string drive = mkdtemp(pattern.data());
  setenv("ZOZADI_DRIVES", ("C=" + drive).c_str(), 1);
  setenv("TMP", drive.c_str(), 1);
  std::filesystem::create_directories(drive + "/WINDOWS");
  std::ofstream(drive + "/WINDOWS/WIN.INI") << "[windows]\r\ndevice=PDF,PDF,FILE:\r\n";

  bool second = false;
  int status = 1;
  if (StartEditor("", &second, true, 1024, 768) && RunEditorUntilIdle(&status)) {
    status = 1;
    BlockNum page = NewPageCommand();
    RunEditorUntilIdle(&status);
    status = 1;
    if (page) {
      MakeShapes(page);
      if (SaveAs("SHAPES.DSD")) status = 0;
    }
    CloseDiagram();
    RunEditorUntilIdle(&status);
    page = NewPageCommand();
    RunEditorUntilIdle(&status);
    status = 1;
    if (page) {
      MakeTexts(page);
      if (SaveAs("TEXTS.DSD")) status = 0;
    }
  }
  StopEditorForTests();
  if (status == 0) {
    for (const char* name : {"SHAPES", "TEXTS"}) {
      std::string lower = name;
      for (char& c : lower)
        c = static_cast<char>(c - 'A' + 'a');
      std::filesystem::copy_file(drive + "/" + name + ".DSD", out / (lower + ".dsd"),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  std::filesystem::remove_all(drive);
  return status;
}
