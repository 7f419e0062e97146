/*
 * Makes nodes, connectors and labels from whole-number sizes, puts text into them through the text
 * engine's caret and insert calls, and writes the diagram or a page to a file. The object comes
 * first and its text second, because the text record is looked up from the object. Nodes and
 * connectors start from pageDefaults, and a fitted node is resized and laid out again while its
 * lines need more room.
 */
#include "samples/sample_tools.h"

#include <cstring>

#include "edit/edit.h"
#include "editor/state.h"
#include "files/fileio.h"
#include "files/files.h"
#include "files/format.h"
#include "pages/pages.h"
#include "text/text.h"
#include "text/text_internal.h"

namespace samples {

BlockNum AddNode(BlockNum page, NodeTemplateKind kind, int x, int y, int w, int h, int32_t fill,
                 int16_t count, NodeVertex* vertices) {
  NodeTemplate* t = PrepareNodeTemplate(kind, count, vertices);
  // A polygon takes its place and size from its vertices, so AddRegularPolygon passes zeros for
  // these four.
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
  // RegularPolygonVertices takes no side count as an argument, so the global has to be set before
  // the call.
  regularPolygonSides = static_cast<int16_t>(sides);
  NodeVertex vertices[61];
  int16_t n =
      RegularPolygonVertices(CoordFromInt(x), CoordFromInt(y), CoordFromInt(radius), vertices);
  return AddNode(page, TEMPLATE_POLYGON, 0, 0, 0, 0, fill, n, vertices);
}

void GiveText(BlockNum object, const char* text) {
  const Handle record = TextForObject(object);
  if (!record) return;
  SetTextSelection(0, 0, record);
  TextInsert(reinterpret_cast<const uint8_t*>(text), static_cast<int16_t>(std::strlen(text)),
             record);
  SetTextSelection(0, 0, record);
}

void GiveTextFitted(BlockNum node, const char* text) {
  GiveText(node, text);
  const Handle record = static_cast<Handle>(GetBlockField(node, SEL_TEXT));
  if (!record) return;
  // Each pass measures again, as a new layout can change the line count; eight passes bound the
  // loop. With 60 needed and 44 there, the node grows by 20 and its centre moves down 10, so the
  // top stays put.
  for (int tries = 0; tries < 8; ++tries) {
    const TextRecord* r = text_internal::Record(record);
    const int need = text_internal::LineCount(record) * r->lineHeight;
    const int have = r->destination.bottom - r->destination.top;
    if (need <= have) return;
    const Coord grow = CoordFromInt(need - have + 4);
    SetObjectGeometry(node, GetBlockField(node, SEL_CENTER_X),
                      GetBlockField(node, SEL_CENTER_Y) + grow / 2, GetBlockField(node, SEL_WIDTH),
                      GetBlockField(node, SEL_HEIGHT) + grow, 1);
    LayOutObjectText(node);
  }
}

BlockNum AddTextConnector(BlockNum page, BlockNum from, BlockNum to, int width, const char* text) {
  const BlockNum c = CreateConnector(&pageDefaults, page, from, to);
  if (!c || !text) return c;
  // The ratio is set before the text goes in, so that FitBoxToText works with the wanted width.
  SetBlockField(c, SEL_SCALE_X,
                ConnectorTextRatio(CoordFromInt(width), GetBlockField(c, SEL_WIDTH)));
  GiveText(c, text);
  FitBoxToText(c);
  return c;
}

BlockNum AddLabel(BlockNum page, int x, int y, const char* text) {
  // Point holds the vertical coordinate first.
  const Point corner = {static_cast<int16_t>(y), static_cast<int16_t>(x)};
  const BlockNum label = CreateLabel(page, &corner);
  if (!label) return 0;
  GiveText(label, text);
  GrowLabel(label);
  return label;
}

bool SaveAs(const char* name, bool pageFile) {
  const std::string dos = std::string("C:\\") + name;
  FileCreate(dos.c_str());
  int16_t file = 0;
  if (FileOpen(dos.c_str(), &file) != FILE_OK) return false;
  const bool written = (pageFile ? WritePageFile(file) : WriteDiagram(file)) != 0;
  FileClose(file);
  return written;
}

}  // namespace samples
