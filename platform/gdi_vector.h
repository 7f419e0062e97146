// Drawing a context's figures and text straight onto a Qt paint device (a PDF
// writer, an SVG generator, a printer) as vectors and text. Only copy-mode drawing
// goes this way: Qt's PDF and SVG engines ignore raster operations, so drawing
// with any other operation is noted as an area whose pixels are placed as an image
// over the vectors when the sheet ends.
#pragma once

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <functional>
#include <vector>

#include "platform/gdi.h"
#include "platform/raster.h"

struct Dc;
struct RealFont;

struct VectorTarget {
  QPainter* painter = nullptr;  // in the context's device pixels
  // Whether the context's image is drawn as well (a printer page, whose areas of
  // other operations are taken from it); else its pixels are never made.
  bool shadow = false;
  std::vector<raster::IRect> rasterAreas;  // device pixels, drawn with another operation
  // Run before the next drawing reaches the painter (a printer starts its next
  // sheet there, so that no blank sheet follows the last page).
  std::function<void()> beforeDrawing;
  // The clip last given to the painter.
  bool clipSet = false;
  std::vector<raster::IRect> clip;
};

// The vector output of a context, or nullptr.
VectorTarget* VectorOf(Dc& d);
// Notes an area drawn with an operation vectors cannot show.
void NoteRasterArea(Dc& d, const raster::IRect& area);
// The areas merged into few boxes: overlapping or near ones become one, and more
// than a few dozen become their bounding box.
std::vector<raster::IRect> MergedRasterAreas(const std::vector<raster::IRect>& areas);

enum class VectorFigure { Rectangle, Ellipse, RoundRect };
enum class VectorArc { Arc, Pie, Chord };

// Each gives false when the context's state cannot be drawn as vectors.
bool VectorSpanFigure(Dc& d, VectorFigure kind, raster::IRect box, int cw, int ch);
bool VectorArcFigure(Dc& d, VectorArc kind, raster::IRect box, int sx, int sy, int ex, int ey);
bool VectorPoly(Dc& d, const std::vector<std::pair<int, int>>& pts, bool polygon);
// A rectangle filled with the selected brush (`brush`), or with a plain colour.
bool VectorFillRect(Dc& d, raster::IRect box, bool useBrush, uint32_t rgb, int16_t brushStyle,
                    Color brushColor, int16_t hatch);
bool VectorImage(Dc& d, const QImage& source, int sx, int sy, int sw, int sh, raster::IRect box);
// Text: the opaque cell, the glyphs at their device positions and the rules.
bool VectorText(Dc& d, RealFont& font, const char* bytes, int count, const int* left, int startX,
                int top, raster::IRect cell);
