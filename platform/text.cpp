// Font realisation and text output: faces are mapped explicitly (classic names to
// installed families), heights follow the classic cell/character rules, and text is
// drawn glyph by glyph at integer positions, without antialiasing.
#include "platform/text.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "platform/app.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/gdi_internal.h"
#include "platform/gdi_vector.h"
#include "platform/metafile_internal.h"

namespace {

// Turns a logical font and a device pixel size into a cached RealFont, then measures and paints
// byte strings with it. FontOf maps the logical sizes of the selected font to pixels and asks
// RealizeFont for the match; drawing, extents, metrics and face queries go through it. Byte
// advances are computed when a font is realised, glyph masks when a glyph is first drawn. DrawText
// then records the text in a metafile, hands it to a vector target, paints pixel spans, or does
// the last two together. The font cache is shared state and may be emptied by a later realisation,
// so a RealFont reference must not be kept.
enum class Kind { Sans, Serif, Mono, Script };

struct Substitute {
  const char* classic;
  Kind kind;
};
// Compared without regard to case, and the spelling here is what gets reported: a request for
// "ARIAL" reports "Arial".
constexpr Substitute kSubstitutes[] = {
    {"System", Kind::Sans},        {"Helv", Kind::Sans},
    {"Helvetica", Kind::Sans},     {"Arial", Kind::Sans},
    {"MS Sans Serif", Kind::Sans}, {"Modern", Kind::Sans},
    {"Tms Rmn", Kind::Serif},      {"Times New Roman", Kind::Serif},
    {"Times", Kind::Serif},        {"Roman", Kind::Serif},
    {"MS Serif", Kind::Serif},     {"Courier", Kind::Mono},
    {"Courier New", Kind::Mono},   {"Terminal", Kind::Mono},
    {"Script", Kind::Script},
};

// Installed families tried in order; the last is the pinned test family.
const std::vector<QString>& Candidates(Kind kind) {
  static const std::vector<QString> sans = {"Liberation Sans", "Arimo", "Nimbus Sans",
                                            "DejaVu Sans"};
  static const std::vector<QString> serif = {"Liberation Serif", "Tinos", "Nimbus Roman",
                                             "DejaVu Serif"};
  static const std::vector<QString> mono = {"Liberation Mono", "Cousine", "Nimbus Mono PS",
                                            "DejaVu Sans Mono"};
  // The last entry is a serif family, so pinned script text is realised with the same family as
  // pinned serif text.
  static const std::vector<QString> script = {"URW Chancery L", "Z003", "DejaVu Serif"};
  switch (kind) {
    case Kind::Sans:
      return sans;
    case Kind::Serif:
      return serif;
    case Kind::Mono:
      return mono;
    case Kind::Script:
      return script;
  }
  return sans;
}

// FontsPinned replaces -1 with 0 or 1 on its first call; after that only PinTestFonts changes it.
int g_pinned = -1;  // -1: by platform

QString PickFamily(Kind kind) {
  const auto& list = Candidates(kind);
  // Pinned fonts skip the search, so the choice doesn't depend on which other families are
  // installed.
  if (FontsPinned()) return list.back();
  for (const QString& f : list) {
    if (QFontDatabase::hasFamily(f)) return f;
  }
  // Reached when no candidate is installed; the name is returned all the same and Qt finds its own
  // match for it.
  return list.back();
}

Kind KindFromPitch(uint8_t pitchAndFamily) {
  // The pitch bits win over the family bits: 0x11 gives Mono although its upper half alone would
  // give Serif.
  if ((pitchAndFamily & 3) == 1) return Kind::Mono;  // fixed pitch
  switch (pitchAndFamily & 0xF0) {
    case 0x10:
      return Kind::Serif;
    case 0x30:
      return Kind::Mono;
    case 0x40:
      return Kind::Script;
    default:
      return Kind::Sans;
  }
}

// The family to realise and the face name to report for it.
std::pair<QString, std::string> ResolveFace(const LogFont& lf) {
  // The length is bounded because a name may fill the whole array and leave no terminator.
  std::string asked(lf.faceName, strnlen(lf.faceName, sizeof lf.faceName));
  for (const Substitute& s : kSubstitutes) {
    if (QString::fromLatin1(asked.c_str()).compare(QLatin1String(s.classic), Qt::CaseInsensitive) ==
        0) {
      // The reported face is the classic name, not the installed family that stands in for it.
      return {PickFamily(s.kind), s.classic};
    }
  }
  QString family = QString::fromLatin1(asked.c_str());
  bool usable = !family.isEmpty() && QFontDatabase::hasFamily(family);
  // While pinned, only these three names are taken directly, matched with exact case; other names
  // fall through to the choice by pitch even if installed.
  if (FontsPinned()) {
    usable = family == "DejaVu Sans" || family == "DejaVu Serif" || family == "DejaVu Sans Mono";
  }
  if (!usable) family = PickFamily(KindFromPitch(lf.pitchAndFamily));
  return {family, family.toStdString()};
}

QFont MakeFont(const QString& family, const LogFont& lf, int pixelSize) {
  QFont f(family);
  f.setPixelSize(std::max(1, pixelSize));
  // Weight 0 means no preference and becomes 400. The clamp keeps the value in the 1 to 1000 range
  // that Qt accepts.
  f.setWeight(
      static_cast<QFont::Weight>(std::clamp<int>(lf.weight == 0 ? 400 : lf.weight, 1, 1000)));
  f.setItalic(lf.italic != 0);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferFullHinting);
  // Without antialiasing the coverage is in effect on or off, which suits the threshold in
  // RealFont::Glyph. NoFontMerging keeps Qt from borrowing missing glyphs from another family.
  f.setStyleStrategy(static_cast<QFont::StyleStrategy>(
      QFont::NoAntialias | QFont::NoSubpixelAntialias | QFont::NoFontMerging));
  return f;
}

int CellHeight(const QFont& f) {
  QFontMetrics fm(f);
  return fm.ascent() + fm.descent();
}

using FontKey = std::tuple<std::string, int, int, int, bool, bool, bool, uint8_t, uint8_t, bool>;

}  // namespace

bool FontsPinned() {
  if (g_pinned < 0) g_pinned = IsOffscreen() ? 1 : 0;
  return g_pinned == 1;
}

// Switching needs no cache flush, because the pinned state is part of both FontKey and
// LastFont::Same.
void PinTestFonts(bool on) {
  g_pinned = on ? 1 : 0;
}

namespace {

// The last font asked for: text calls come in runs with the same font, and one
// drawing call realises it several times (drawing, measuring, metrics).
struct LastFont {
  // Borrowed from the cache in RealizeFont, so it has to be cleared whenever that cache is. Null
  // makes Same fail.
  RealFont* font = nullptr;
  LogFont lf{};
  int pixelHeight = 0, pixelWidth = 0;
  bool pinned = false;

  // Tests the same properties as FontKey; a property added to one belongs in the other, or this
  // shortcut returns the wrong font. Names are compared up to their terminator, so leftover bytes
  // after it don't matter. The LogFont's own height and width are ignored, since the pixel sizes
  // decide.
  bool Same(const LogFont& f, int h, int w, bool pin) const {
    size_t n = strnlen(f.faceName, sizeof f.faceName);
    return font != nullptr && h == pixelHeight && w == pixelWidth && pin == pinned &&
           f.weight == lf.weight && (f.italic != 0) == (lf.italic != 0) &&
           (f.underline != 0) == (lf.underline != 0) && (f.strikeOut != 0) == (lf.strikeOut != 0) &&
           f.charSet == lf.charSet && f.pitchAndFamily == lf.pitchAndFamily &&
           n == strnlen(lf.faceName, sizeof lf.faceName) &&
           std::memcmp(f.faceName, lf.faceName, n) == 0;
  }
};
LastFont g_last;

constexpr size_t kGlyphBudget = 32u << 20;
size_t g_glyphBytes = 0;  // the glyph runs held by realised fonts

}  // namespace

// A negative pixelHeight is the em size, a positive one the cell height, and 0 a cell of 16
// pixels; pixelWidth 0 keeps the natural width. The reference lasts only until a later call
// empties the cache.
RealFont& RealizeFont(const LogFont& asked, int pixelHeight, int pixelWidth) {
  LogFont lf = asked;
  // A face without a bold variant is realised, and reports itself, regular.
  if (lf.weight > 400 &&
      FaceRealizesRegularOnly(
          std::string(lf.faceName, strnlen(lf.faceName, sizeof lf.faceName)).c_str()))
    lf.weight = 400;
  static std::map<FontKey, std::unique_ptr<RealFont>> cache;
  // Glyphs of realised fonts are kept within a budget; drawing pictures from files
  // can ask for any number of large fonts. Nobody holds a font across calls, so the
  // cache may be dropped here.
  if (g_glyphBytes > kGlyphBudget) {
    cache.clear();
    // The remembered pointer refers into the cache just cleared and would dangle without this.
    g_last = LastFont{};
    g_glyphBytes = 0;
  }
  // Qt's font database needs a running GUI application, so this comes before any font lookup.
  EnsurePlatformStarted();
  bool pinned = FontsPinned();
  if (g_last.Same(lf, pixelHeight, pixelWidth, pinned)) return *g_last.font;
  std::string name(lf.faceName, strnlen(lf.faceName, sizeof lf.faceName));
  FontKey key{name,
              pixelHeight,
              pixelWidth,
              lf.weight,
              lf.italic != 0,
              lf.underline != 0,
              lf.strikeOut != 0,
              lf.charSet,
              lf.pitchAndFamily,
              FontsPinned()};
  // The pointer stays null until a font is found or built, so emptying the cache below can't leave
  // it dangling.
  g_last = LastFont{nullptr, lf, pixelHeight, pixelWidth, pinned};
  auto it = cache.find(key);
  if (it != cache.end()) {
    g_last.font = it->second.get();
    return *it->second;
  }
  if (cache.size() >= 256) cache.clear();  // nobody holds a realised font across calls

  auto rf = std::make_unique<RealFont>();
  rf->asked = lf;
  auto [family, face] = ResolveFace(lf);
  rf->face = face;
  constexpr int kLargest = 2048;  // pixels; larger requests are clamped
  // Clamped after the key was built: requests for -3000 and -2048 give the same size but occupy
  // separate entries.
  pixelHeight = std::clamp(pixelHeight, -kLargest, kLargest);
  pixelWidth = std::clamp(pixelWidth, 0, kLargest);
  int size;
  if (pixelHeight < 0) {
    size = -pixelHeight;  // character height: the em size
  } else {
    // Cell height: the largest size whose ascent + descent does not exceed it.
    int cell = pixelHeight == 0 ? 16 : pixelHeight;
    // A first guess near the usual ratio, corrected by the two loops: a cell of 16 starts at 13,
    // shrinks while the font is too tall, then grows while the next size still fits. Size 1 is
    // kept even if it exceeds the cell.
    size = std::max(1, cell * 86 / 100);
    while (size > 1 && CellHeight(MakeFont(family, lf, size)) > cell)
      --size;
    while (CellHeight(MakeFont(family, lf, size + 1)) <= cell)
      ++size;
  }
  QFont f = MakeFont(family, lf, size);
  if (pixelWidth > 0) {
    int natural = std::max(1, QFontMetrics(f).averageCharWidth());
    // Stretch is a percentage of the natural width: 12 pixels wanted where the average is 8 gives
    // 150. The limits are those Qt accepts.
    f.setStretch(std::clamp(pixelWidth * 100 / natural, 1, 4000));
  }
  // Measured after the stretch, so the widths and advances below include it.
  QFontMetrics fm(f);
  rf->font = f;
  rf->ascent = fm.ascent();
  rf->descent = fm.descent();
  // The part of the cell above the em size: ascent 13 and descent 3 at size 13 leave 3.
  rf->internalLeading = std::max(0, rf->ascent + rf->descent - size);
  rf->externalLeading = std::max(0, fm.leading());
  rf->aveWidth = fm.averageCharWidth();
  rf->maxWidth = fm.maxWidth();
  rf->lineWidth = std::max(1, fm.lineWidth());
  rf->underlinePos = std::max(1, fm.underlinePos());
  rf->strikePos = fm.strikeOutPos();
  QFont design = f;
  // Hinting rounds advances to the pixel grid. This unhinted copy supplies the fractional widths
  // for GetCharAdvanceFixed, while drawing uses the whole-pixel ones.
  design.setHintingPreference(QFont::PreferNoHinting);
  QFontMetricsF exact(design);
  for (int b = 0; b < 256; ++b) {
    const QChar ch(ByteToUnicode(lf.charSet, static_cast<uint8_t>(b)));
    rf->advance[b] = fm.horizontalAdvance(ch);
    rf->exactAdvance[b] = exact.horizontalAdvance(ch);
  }
  // Taken before the pointer moves into the map; the font itself stays where it is on the heap, so
  // the reference remains good.
  RealFont& out = *rf;
  cache.emplace(key, std::move(rf));
  g_last.font = &out;
  return out;
}

// Builds the mask for a byte on first use and keeps it with the font. The byte's character depends
// on the font's character set.
const GlyphMask& RealFont::Glyph(uint8_t byte) {
  if (glyphs[byte]) return *glyphs[byte];
  QChar ch(ByteToUnicode(asked.charSet, byte));
  // The glyph's own box (relative to its origin on the baseline), with slack.
  QRect box = QFontMetrics(font).boundingRect(ch).adjusted(-2, -2, 2, 2);
  GlyphMask g;
  g.left = box.left();
  // Converted from the baseline to the top of the cell: ascent 13 and a box top of -12 give 1.
  // DrawText adds this to the cell's top edge.
  g.top = ascent + box.top();
  g.width = std::max(1, box.width());
  g.height = std::max(1, box.height());
  QImage img(g.width, g.height, QImage::Format_ARGB32_Premultiplied);
  // If the image can't be allocated, the glyph is stored without runs and draws nothing.
  if (!img.isNull()) {
    img.fill(0);
    {
      // The painter has its own block so that it is finished with the image before the rows are
      // read.
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setRenderHint(QPainter::TextAntialiasing, false);
      p.setFont(font);
      p.setPen(Qt::black);
      p.drawText(QPoint(-box.left(), -box.top()), QString(ch));
    }
    // Only the runs are kept: a glyph of a huge font is mostly solid rows.
    for (int y = 0; y < g.height; ++y) {
      auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
      for (int x = 0; x < g.width;) {
        // Alpha of 128 or more counts as ink. Runs exclude their end: ink in columns 3, 4 and 5 is
        // stored as 3 to 6.
        if ((row[x] >> 24) < 128) {
          ++x;
          continue;
        }
        int start = x;
        while (x < g.width && (row[x] >> 24) >= 128)
          ++x;
        g.runs.push_back(GlyphMask::Run{y, start, x});
      }
    }
  }
  g.runs.shrink_to_fit();
  // Counts towards the budget that RealizeFont checks at its next call; nothing is dropped while a
  // string is being drawn.
  g_glyphBytes += sizeof(GlyphMask) + g.runs.size() * sizeof(GlyphMask::Run);
  glyphs[byte] = std::make_unique<GlyphMask>(std::move(g));
  return *glyphs[byte];
}

namespace {

RealFont* FontOf(const Dc& d) {
  const GdiEntry* e = FindObject(d.s.font);
  // If the selected font no longer exists, the stock system font takes its place.
  if (e == nullptr) e = FindObject(GetStockObject(STOCK_SYSTEM_FONT));
  if (e == nullptr) return nullptr;
  // A nonzero width must not become 0, which would ask for the natural width.
  int width = e->font.width == 0 ? 0 : std::max(1, MapWidth(d, e->font.width));
  int height = e->font.height == 0 ? 0 : MapHeight(d, e->font.height);
  // A height that maps to 0 becomes one pixel with its sign kept; 0 would select the default
  // 16-pixel cell.
  if (height == 0 && e->font.height != 0) height = e->font.height > 0 ? 1 : -1;
  return &RealizeFont(e->font, height, width);
}

// Packs two bytes to a word, the first in the low half, and pads an odd count with zero: "ABC"
// gives 0x4241, 0x0043.
std::vector<uint16_t> PackBytes(const char* bytes, int count) {
  std::vector<uint16_t> words(static_cast<size_t>(count + 1) / 2, 0);
  for (int i = 0; i < count; ++i) {
    words[i / 2] |= static_cast<uint16_t>(static_cast<uint8_t>(bytes[i]) << ((i % 2) * 8));
  }
  return words;
}

void DrawText(DcHandle dc, int16_t x, int16_t y, const char* bytes, int16_t count,
              const int16_t* advances) {
  if (MetaRecorder* r = RecorderOf(dc)) {
    std::vector<uint16_t> p;
    std::vector<uint16_t> text = PackBytes(bytes, count);
    if (advances == nullptr) {
      // The two records order their parameters differently. Here "Hi" at x 10, y 20 becomes 2,
      // 0x6948, 20, 10; the extended record starts with y and x and ends with the advances.
      p.push_back(static_cast<uint16_t>(count));
      p.insert(p.end(), text.begin(), text.end());
      p.push_back(static_cast<uint16_t>(y));
      p.push_back(static_cast<uint16_t>(x));
      r->Add(META_TEXTOUT, p);
    } else {
      p = {static_cast<uint16_t>(y), static_cast<uint16_t>(x), static_cast<uint16_t>(count), 0};
      p.insert(p.end(), text.begin(), text.end());
      for (int i = 0; i < count; ++i)
        p.push_back(static_cast<uint16_t>(advances[i]));
      r->Add(META_EXTTEXTOUT, p);
    }
    return;
  }
  Dc* d = FindDc(dc);
  if (d == nullptr) return;
  // With this flag the current position replaces the x and y passed in.
  bool updateCp = (d->s.textAlign & ALIGN_UPDATECP) != 0;
  int lx = updateCp ? d->s.pos.x : x;
  int ly = updateCp ? d->s.pos.y : y;
  RealFont* font = FontOf(*d);
  if (font == nullptr) return;
  // Each character's left edge in device pixels, relative to the reference point.
  std::vector<int> left(static_cast<size_t>(count) + 1, 0);
  IPoint ref = MapPoint(*d, lx, ly);
  long logicalTotal = 0;
  for (int i = 0; i < count; ++i) {
    if (advances != nullptr) {
      logicalTotal += advances[i];
      // The running total is mapped, not each advance, so rounding doesn't build up: three
      // advances of 3 units at half a pixel per unit end at 4.5, rounded once.
      left[i + 1] = MapPoint(*d, static_cast<int>(lx + logicalTotal), ly).x - ref.x;
    } else {
      left[i + 1] = left[i] + font->advance[static_cast<uint8_t>(bytes[i])];
    }
  }
  int total = left[static_cast<size_t>(count)];
  if (advances == nullptr) logicalTotal = UnmapWidth(*d, total);
  // ALIGN_CENTER and ALIGN_BASELINE act both as masks for their axis and as values, so the masked
  // result is compared whole instead of testing single bits.
  uint16_t h = d->s.textAlign & ALIGN_CENTER;
  uint16_t v = d->s.textAlign & ALIGN_BASELINE;
  // With the reference at 100 and a total of 41, centred text starts at 80 and right-aligned text
  // at 59.
  int startX = h == ALIGN_CENTER ? ref.x - total / 2 : h == ALIGN_RIGHT ? ref.x - total : ref.x;
  int top = v == ALIGN_BASELINE ? ref.y - font->ascent
            : v == ALIGN_BOTTOM ? ref.y - font->Height()
                                : ref.y;
  // Left-aligned text moves the position forward and right-aligned text moves it back; centred
  // text leaves it alone. This precedes the early returns below, so text that is clipped away
  // still advances it.
  if (updateCp) {
    if (h == ALIGN_RIGHT) d->s.pos.x = static_cast<int16_t>(lx - logicalTotal);
    if (h == ALIGN_LEFT) d->s.pos.x = static_cast<int16_t>(lx + logicalTotal);
  }
  int pad = font->font.pixelSize() + font->maxWidth + 4;  // glyphs reaching out of their cells
  raster::IRect cell{startX, top, startX + total, top + font->Height()};
  if (VectorTarget* v = count > 0 ? VectorOf(*d) : nullptr) {
    // Text that VectorText declines is noted as a raster area, padded for overhanging glyphs.
    // Pixels are painted below only if the target has a shadow.
    if (!VectorText(*d, *font, bytes, count, left.data(), startX, top, cell))
      NoteRasterArea(*d, raster::Inflate(cell, pad));
    if (!v->shadow) return;
  }
  if (d->kind != DcKind::Bitmap || count <= 0 || !MakePixels(*d)) return;

  raster::IRect limit = raster::Intersect(raster::Inflate(cell, pad),
                                          raster::IRect{0, 0, d->image.width(), d->image.height()});
  if (limit.Empty()) return;
  // What the cell and the glyphs reach, inside the limit.
  raster::IRect reach = cell;
  // Glyphs may stick out of the cell, so the area grows to hold each one; painting is confined to
  // that area.
  for (int i = 0; i < count; ++i) {
    const GlyphMask& g = font->Glyph(static_cast<uint8_t>(bytes[i]));
    int gx = startX + left[i] + g.left, gy = top + g.top;
    reach = raster::IRect{std::min(reach.l, gx), std::min(reach.t, gy),
                          std::max(reach.r, gx + g.width), std::max(reach.b, gy + g.height)};
  }
  int baseline = top + font->ascent;
  auto addRule = [&](int y0) {
    reach = raster::IRect{std::min(reach.l, cell.l), std::min(reach.t, y0),
                          std::max(reach.r, cell.r), std::max(reach.b, y0 + font->lineWidth)};
  };
  // The underline offset goes down from the baseline, the strike-out offset up.
  if (font->asked.underline) addRule(baseline + font->underlinePos);
  if (font->asked.strikeOut) addRule(baseline - font->strikePos);
  raster::IRect area = raster::Intersect(reach, limit);
  if (area.Empty()) return;
  raster::Paint paint;
  paint.fg = ToRgb(d->s.textColor);
  paint.bg = ToRgb(d->s.bkColor);
  paint.opaque = d->s.bkMode == BK_OPAQUE;
  paint.rop2 = d->s.rop;
  raster::IRect all;
  size_t clipCount = 0;
  const raster::IRect* clip = ClipList(*d, &all, &clipCount);
  NoteDrawn(*d, area);

  // Background, glyphs and rules in that order; `ink` and `gap` take spans.
  auto trace = [&](auto&& ink, auto&& gap) {
    for (int yy = cell.t; yy < cell.b; ++yy)
      gap(yy, cell.l, cell.r);
    for (int i = 0; i < count; ++i) {
      const GlyphMask& g = font->Glyph(static_cast<uint8_t>(bytes[i]));
      int gx = startX + left[i] + g.left, gy = top + g.top;
      for (const GlyphMask::Run& run : g.runs)
        ink(gy + run.y, gx + run.x0, gx + run.x1);
    }
    auto rule = [&](int y0) {
      for (int j = 0; j < font->lineWidth; ++j)
        ink(y0 + j, cell.l, cell.r);
    };
    if (font->asked.underline) rule(baseline + font->underlinePos);
    if (font->asked.strikeOut) rule(baseline - font->strikePos);
  };

  raster::Painter direct(d->image, clip, clipCount, area, paint);
  if (direct.Empty()) return;
  if (direct.Idempotent()) {
    // Later ink over earlier background gives what the mask would: ink wins.
    trace([&](int y0, int x0, int x1) { direct.Ink(y0, x0, x1); },
          [&](int y0, int x0, int x1) { direct.Gap(y0, x0, x1); });
    return;
  }
  // An operation such as XOR would flip a pixel shared by a glyph and the underline twice and
  // cancel it. The mask settles each pixel as ink or gap first, and Apply then touches it once.
  raster::Mask m(area);
  trace([&](int y0, int x0, int x1) { m.Span(y0, x0, x1, raster::kInk); },
        [&](int y0, int x0, int x1) { m.Span(y0, x0, x1, raster::kGap); });
  raster::Apply(d->image, m, clip, clipCount, paint);
}

}  // namespace

void TextOut(DcHandle dc, int16_t x, int16_t y, const char* bytes, int16_t count) {
  if (bytes == nullptr || count < 0) return;
  DrawText(dc, x, y, bytes, count, nullptr);
}

// The advances are in logical units, one for each byte; nullptr uses the font's own widths, as
// TextOut does.
void ExtTextOut(DcHandle dc, int16_t x, int16_t y, const char* bytes, int16_t count,
                const int16_t* advances) {
  if (bytes == nullptr || count < 0) return;
  DrawText(dc, x, y, bytes, count, advances);
}

// Adds up the same whole-pixel advances that DrawText uses when given none, then converts the sum
// to logical units once. A metafile context gives 0, 0.
DevPoint GetTextExtent(DcHandle dc, const char* bytes, int16_t count) {
  Dc* d = FindDc(dc);
  if (d == nullptr || d->kind == DcKind::Metafile || bytes == nullptr) return DevPoint{0, 0};
  RealFont* font = FontOf(*d);
  if (font == nullptr) return DevPoint{0, 0};
  int total = 0;
  for (int i = 0; i < count; ++i)
    total += font->advance[static_cast<uint8_t>(bytes[i])];
  return DevPoint{static_cast<int16_t>(UnmapWidth(*d, total)),
                  static_cast<int16_t>(std::abs(UnmapHeight(*d, font->Height())))};
}

// Gives the unhinted advance in logical units as 16.16 fixed point: 7.25 becomes 475136. The cap
// at 32767 keeps the result within 32 bits.
int32_t GetCharAdvanceFixed(DcHandle dc, uint8_t byte) {
  Dc* d = FindDc(dc);
  if (d == nullptr || d->kind == DcKind::Metafile) return 0;
  RealFont* font = FontOf(*d);
  if (font == nullptr) return 0;
  double logical = font->exactAdvance[byte];
  // The fraction is scaled directly, since mapping through whole pixels would lose it; a window
  // extent of 200 over a viewport of 100 turns 7.25 into 14.5. A zero viewport extent skips the
  // division.
  if (d->s.mapMode != MAP_TEXT && d->s.vpExt.x != 0)
    logical = std::abs(logical * d->s.winExt.x / d->s.vpExt.x);
  return static_cast<int32_t>(std::lround(std::min(logical, 32767.0) * 65536));
}

bool GetTextMetrics(DcHandle dc, TextMetrics* metrics) {
  if (metrics == nullptr) return false;
  *metrics = TextMetrics{};
  Dc* d = FindDc(dc);
  if (d == nullptr || d->kind == DcKind::Metafile) return false;
  RealFont* f = FontOf(*d);
  if (f == nullptr) return false;
  auto h = [&](int px) { return static_cast<int16_t>(std::abs(UnmapHeight(*d, px))); };
  auto w = [&](int px) { return static_cast<int16_t>(UnmapWidth(*d, px)); };
  metrics->height = h(f->Height());
  metrics->ascent = h(f->ascent);
  // Subtracted so that ascent and descent add up to the height after rounding. At two pixels a
  // unit with halves rounded up, 16 and 13 pixels give 8 and 7, leaving 1; converting the 3 pixels
  // alone would give 2.
  metrics->descent = static_cast<int16_t>(metrics->height - metrics->ascent);
  metrics->internalLeading = h(f->internalLeading);
  metrics->externalLeading = h(f->externalLeading);
  metrics->aveCharWidth = w(f->aveWidth);
  metrics->maxCharWidth = w(f->maxWidth);
  metrics->weight = f->asked.weight == 0 ? 400 : f->asked.weight;
  metrics->italic = f->asked.italic;
  metrics->underlined = f->asked.underline;
  metrics->charSet = f->asked.charSet;
  metrics->pitchAndFamily = f->asked.pitchAndFamily;
  metrics->overhang = 0;
  return true;
}

int16_t GetTextFace(DcHandle dc, char* face, int16_t size) {
  Dc* d = FindDc(dc);
  if (d == nullptr || d->kind == DcKind::Metafile) return 0;
  RealFont* f = FontOf(*d);
  if (f == nullptr) return 0;
  // Without a usable buffer the result is the full name length, not counting the terminator.
  if (face == nullptr || size <= 0) return static_cast<int16_t>(f->face.size());
  // One byte is reserved for the terminator: "Courier" with size 5 stores "Cour" and returns 4.
  size_t n = std::min<size_t>(f->face.size(), static_cast<size_t>(size - 1));
  std::memcpy(face, f->face.data(), n);
  face[n] = '\0';
  return static_cast<int16_t>(n);
}
