// Figures and text of a context as QPainter vectors, placed where the raster
// drawing puts its pixels: a one-pixel outline runs through the centres of the
// pixels the raster outline covers, so the shapes agree but for antialiasing.
#include "platform/gdi_vector.h"

#include <QtGui/QPainterPath>
#include <QtGui/QRegion>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/codepage.h"
#include "platform/gdi_internal.h"
#include "platform/text.h"

using raster::IRect;

namespace {

QColor Rgb(uint32_t rgb) {
  return QColor::fromRgb(rgb | 0xFF000000u);
}

// Gives the painter the context's clip; false when nothing can be seen.
bool ApplyClip(Dc& d, VectorTarget& v) {
  if (!d.s.clipped) {
    if (v.clipSet) v.painter->setClipping(false);
    v.clipSet = false;
    return true;
  }
  if (d.s.clip.empty()) return false;
  bool same = v.clipSet && v.clip.size() == d.s.clip.size() &&
              std::equal(v.clip.begin(), v.clip.end(), d.s.clip.begin(),
                         [](const IRect& a, const IRect& b) {
                           return a.l == b.l && a.t == b.t && a.r == b.r && a.b == b.b;
                         });
  if (!same) {
    QRegion region;
    for (const IRect& c : d.s.clip)
      region += QRect(c.l, c.t, c.r - c.l, c.b - c.t);
    v.painter->setClipRegion(region);
    v.clip = d.s.clip;
    v.clipSet = true;
  }
  return true;
}

// The hatch's pixels of the device grid inside `box` as squares, runs of a row
// joined and runs repeated in the next row extended downwards, so that each pixel
// is exactly the raster's.
QPainterPath HatchSquares(int hatch, const QRect& box) {
  QPainterPath squares;
  squares.setFillRule(Qt::WindingFill);
  struct Open {
    int x0, x1, y0;
  };
  std::vector<Open> open, next;
  // Each square is a hair smaller, so that a renderer's antialiasing leaves the
  // pixels beside it untouched.
  constexpr double kHair = 1.0 / 128;
  auto close = [&](const Open& o, int y) {
    squares.addRect(
        QRectF(o.x0 + kHair, o.y0 + kHair, o.x1 - o.x0 - 2 * kHair, y - o.y0 - 2 * kHair));
  };
  for (int y = box.top(); y <= box.bottom() + 1; ++y) {
    next.clear();
    for (int x = box.left(); y <= box.bottom() && x <= box.right();) {
      if (!raster::HatchBit(hatch, x, y)) {
        ++x;
        continue;
      }
      const int x0 = x;
      while (x <= box.right() && raster::HatchBit(hatch, x, y))
        ++x;
      auto same = std::find_if(open.begin(), open.end(),
                               [&](const Open& o) { return o.x0 == x0 && o.x1 == x; });
      if (same != open.end()) {
        next.push_back(*same);
        same->x1 = same->x0;  // taken on
      } else {
        next.push_back(Open{x0, x, y});
      }
    }
    for (const Open& o : open)
      if (o.x1 != o.x0) close(o, y);
    open.swap(next);
  }
  return squares;
}

// Fills `path` with a brush: a colour, or a hatch laid on the device grid in the
// brush's colour over the background colour where the background is opaque.
void FillWith(const Dc& d, QPainter& p, const QPainterPath& path, int16_t style, Color color,
              int16_t hatch) {
  if (style == BRUSH_STYLE_NULL) return;
  if (style != BRUSH_STYLE_HATCHED) {
    p.fillPath(path, Rgb(ToRgb(color)));
    return;
  }
  if (d.s.bkMode == BK_OPAQUE) p.fillPath(path, Rgb(ToRgb(d.s.bkColor)));
  QRect box = path.boundingRect().toAlignedRect();
  if (p.hasClipping()) box &= p.clipBoundingRect().toAlignedRect();
  if (box.isEmpty()) return;
  p.save();
  p.setClipPath(path, Qt::IntersectClip);
  p.fillPath(HatchSquares(hatch, box), Rgb(ToRgb(color)));
  p.restore();
}

// The selected pen; `width` is set to its width in device pixels (0: none).
QPen SelectedPen(const Dc& d, int* width) {
  const GdiEntry* e = FindObject(d.s.pen);
  *width = 0;
  if (e == nullptr || e->pen.style == PEN_STYLE_NULL) return Qt::NoPen;
  constexpr int kWidestPen = 512;
  *width = std::clamp(MapWidth(d, e->pen.width), 1, kWidestPen);
  QPen pen(Rgb(ToRgb(e->pen.color)), *width);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setCapStyle(*width > 1 ? Qt::SquareCap : Qt::FlatCap);
  if (*width == 1 && e->pen.style != PEN_STYLE_SOLID) {
    static const QList<qreal> kDash{18, 6}, kDot{3, 3}, kDashDot{9, 6, 3, 6},
        kDashDotDot{9, 3, 3, 3, 3, 3};
    const QList<qreal>* pattern = e->pen.style == PEN_STYLE_DASH      ? &kDash
                                  : e->pen.style == PEN_STYLE_DOT     ? &kDot
                                  : e->pen.style == PEN_STYLE_DASHDOT ? &kDashDot
                                                                      : &kDashDotDot;
    pen.setDashPattern(*pattern);
  }
  return pen;
}

bool PenIsStyled(const Dc& d) {
  const GdiEntry* e = FindObject(d.s.pen);
  return e != nullptr && e->pen.style != PEN_STYLE_NULL && e->pen.style != PEN_STYLE_SOLID &&
         MapWidth(d, e->pen.width) <= 1;
}

// Ready to draw in copy mode; the painter then has the context's clip.
VectorTarget* Ready(Dc& d) {
  VectorTarget* v = VectorOf(d);
  if (v == nullptr || d.s.rop != ROP2_COPYPEN) return nullptr;
  return ApplyClip(d, *v) ? v : nullptr;
}

// Fills `path` with the selected brush (when `fill`) and strokes it with the
// selected pen, the gaps of a styled pen in the background colour where the
// background is opaque. A solid fill and its outline go out as one path, and the
// painter's pen and brush change only when they differ, to keep the page small.
void Paint(const Dc& d, QPainter& p, const QPainterPath& path, bool fill,
           const QRectF* rect = nullptr) {
  const GdiEntry* b = fill ? FindObject(d.s.brush) : nullptr;
  if (b != nullptr && b->brush.style == BRUSH_STYLE_NULL) b = nullptr;
  const bool solid = b != nullptr && b->brush.style != BRUSH_STYLE_HATCHED;
  if (b != nullptr && !solid) FillWith(d, p, path, b->brush.style, b->brush.color, b->brush.hatch);
  int width = 0;
  QPen pen = SelectedPen(d, &width);
  if (width != 0 && PenIsStyled(d) && d.s.bkMode == BK_OPAQUE) {
    if (solid) p.fillPath(path, Rgb(ToRgb(b->brush.color)));
    QPen gaps(Rgb(ToRgb(d.s.bkColor)), 1);
    gaps.setCapStyle(Qt::FlatCap);
    p.strokePath(path, gaps);
    p.strokePath(path, pen);
    return;
  }
  if (width == 0 && !solid) return;
  p.setPen(width != 0 ? pen : QPen(Qt::NoPen));
  p.setBrush(solid ? QBrush(Rgb(ToRgb(b->brush.color))) : QBrush(Qt::NoBrush));
  // A rectangle is one operator of the page where its path is five.
  if (rect != nullptr)
    p.drawRect(*rect);
  else
    p.drawPath(path);
}

}  // namespace

VectorTarget* VectorOf(Dc& d) {
  VectorTarget* v = d.kind == DcKind::Bitmap ? d.vector : nullptr;
  if (v == nullptr || v->painter == nullptr) return nullptr;
  if (v->beforeDrawing) std::exchange(v->beforeDrawing, nullptr)();
  return v;
}

void NoteRasterArea(Dc& d, const IRect& area) {
  VectorTarget* v = VectorOf(d);
  if (v == nullptr) return;
  IRect a = raster::Intersect(area, DcArea(d));
  if (d.s.clipped) {
    IRect box{0, 0, 0, 0};
    bool first = true;
    for (const IRect& c : d.s.clip) {
      box = first ? c
                  : IRect{std::min(box.l, c.l), std::min(box.t, c.t), std::max(box.r, c.r),
                          std::max(box.b, c.b)};
      first = false;
    }
    a = first ? IRect{0, 0, 0, 0} : raster::Intersect(a, box);
  }
  if (!a.Empty()) v->rasterAreas.push_back(a);
}

std::vector<IRect> MergedRasterAreas(const std::vector<IRect>& areas) {
  // Boxes closer than this become one image: fewer, slightly larger images.
  constexpr int kNear = 16;
  std::vector<IRect> out;
  for (const IRect& a : areas) {
    IRect box = a;
    bool merged = true;
    while (merged) {
      merged = false;
      for (size_t i = 0; i < out.size(); ++i) {
        if (!raster::Intersect(raster::Inflate(out[i], kNear), box).Empty()) {
          box = IRect{std::min(box.l, out[i].l), std::min(box.t, out[i].t),
                      std::max(box.r, out[i].r), std::max(box.b, out[i].b)};
          out.erase(out.begin() + static_cast<long>(i));
          merged = true;
          break;
        }
      }
    }
    out.push_back(box);
  }
  // Each box is drawn again on its own: past a few dozen, one box holds them all.
  constexpr size_t kMostImages = 32;
  if (out.size() > kMostImages) {
    IRect all = out[0];
    for (const IRect& b : out)
      all = IRect{std::min(all.l, b.l), std::min(all.t, b.t), std::max(all.r, b.r),
                  std::max(all.b, b.b)};
    out.assign(1, all);
  }
  return out;
}

bool VectorSpanFigure(Dc& d, VectorFigure kind, IRect box, int cw, int ch) {
  VectorTarget* v = Ready(d);
  if (v == nullptr) return false;
  QPainter& p = *v->painter;
  int width = 0;
  SelectedPen(d, &width);
  QPainterPath outline;
  QRectF r;
  if (width == 0) {
    // Without a pen the figure is one column and one row smaller.
    r = QRectF(box.l, box.t, box.r - box.l - 1, box.b - box.t - 1);
  } else {
    r = QRectF(box.l + 0.5, box.t + 0.5, box.r - box.l - 1, box.b - box.t - 1);
  }
  if (r.width() < 0 || r.height() < 0) return true;
  if (kind == VectorFigure::Rectangle)
    outline.addRect(r);
  else if (kind == VectorFigure::Ellipse)
    outline.addEllipse(r);
  else
    outline.addRoundedRect(r, cw / 2.0, ch / 2.0);
  Paint(d, p, outline, true, kind == VectorFigure::Rectangle ? &r : nullptr);
  return true;
}

bool VectorArcFigure(Dc& d, VectorArc kind, IRect box, int sx, int sy, int ex, int ey) {
  VectorTarget* v = Ready(d);
  if (v == nullptr) return false;
  QPainter& p = *v->painter;
  const QRectF r(box.l + 0.5, box.t + 0.5, box.r - box.l - 1, box.b - box.t - 1);
  const double a = std::max(0.5, r.width() / 2), b = std::max(0.5, r.height() / 2);
  // Qt's angles are the ellipse's parameter, counter-clockwise; the rays are true
  // directions with y downwards.
  auto angle = [&](int x, int y) { return std::atan2(-y / b, x / a) * 180 / std::numbers::pi; };
  const double start = angle(sx, sy);
  double sweep = angle(ex, ey) - start;
  if (sweep <= 0) sweep += 360;
  QPainterPath arc;
  arc.arcMoveTo(r, start);
  arc.arcTo(r, start, sweep);
  QPainterPath path = arc;
  if (kind == VectorArc::Pie) {
    path = QPainterPath(r.center());
    path.arcTo(r, start, sweep);
    path.closeSubpath();
  } else if (kind == VectorArc::Chord) {
    path.closeSubpath();
  }
  Paint(d, p, path, kind != VectorArc::Arc);
  return true;
}

bool VectorPoly(Dc& d, const std::vector<std::pair<int, int>>& pts, bool polygon) {
  VectorTarget* v = Ready(d);
  if (v == nullptr) return false;
  QPainter& p = *v->painter;
  QPolygonF poly;
  poly.reserve(static_cast<qsizetype>(pts.size()));
  for (const auto& [x, y] : pts)
    poly << QPointF(x + 0.5, y + 0.5);
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  path.addPolygon(poly);
  if (polygon) {
    path.closeSubpath();
  }
  Paint(d, p, path, polygon);
  return true;
}

bool VectorFillRect(Dc& d, IRect box, bool useBrush, uint32_t rgb, int16_t brushStyle,
                    Color brushColor, int16_t hatch) {
  VectorTarget* v = VectorOf(d);
  if (v == nullptr || !ApplyClip(d, *v)) return v != nullptr;
  if (box.Empty()) return true;
  QPainterPath rect;
  rect.addRect(box.l, box.t, box.r - box.l, box.b - box.t);
  if (useBrush)
    FillWith(d, *v->painter, rect, brushStyle, brushColor, hatch);
  else
    v->painter->fillPath(rect, Rgb(rgb));
  return true;
}

bool VectorImage(Dc& d, const QImage& source, int sx, int sy, int sw, int sh, IRect box) {
  VectorTarget* v = VectorOf(d);
  if (v == nullptr || !ApplyClip(d, *v)) return v != nullptr;
  QImage part =
      source.copy(std::min(sx, sx + sw), std::min(sy, sy + sh), std::abs(sw), std::abs(sh));
  part = part.mirrored(sw < 0, sh < 0);
  v->painter->drawImage(QRectF(box.l, box.t, box.r - box.l, box.b - box.t), part);
  return true;
}

bool VectorText(Dc& d, RealFont& font, const char* bytes, int count, const int* left, int startX,
                int top, IRect cell) {
  VectorTarget* v = Ready(d);
  if (v == nullptr) return false;
  QPainter& p = *v->painter;
  if (d.s.bkMode == BK_OPAQUE && !cell.Empty())
    p.fillRect(QRect(cell.l, cell.t, cell.r - cell.l, cell.b - cell.t), Rgb(ToRgb(d.s.bkColor)));
  const int baseline = top + font.ascent;
  QFont f = font.font;
  f.setUnderline(false);
  f.setStrikeOut(false);
  f.setKerning(false);
  p.setFont(f);
  p.setPen(Rgb(ToRgb(d.s.textColor)));
  for (int i = 0; i < count; ++i) {
    const uint8_t byte = static_cast<uint8_t>(bytes[i]);
    if (byte == ' ') continue;
    p.drawText(QPointF(startX + left[i], baseline),
               QString(QChar(ByteToUnicode(font.asked.charSet, byte))));
  }
  const QColor ink = Rgb(ToRgb(d.s.textColor));
  auto rule = [&](int y0) { p.fillRect(QRect(cell.l, y0, cell.r - cell.l, font.lineWidth), ink); };
  if (font.asked.underline) rule(baseline + font.underlinePos);
  if (font.asked.strikeOut) rule(baseline - font.strikePos);
  return true;
}
