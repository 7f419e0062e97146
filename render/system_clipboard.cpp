// The system clipboard: publishing text and picture nodes to other programs, taking
// their text and pictures (a metafile, or else an image wrapped into one), rendering
// the promised bitmap, and noticing when they change it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "editor/state.h"
#include "files/settings_records.h"
#include "graphics/port.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "platform/clipboard.h"
#include "platform/frame.h"
#include "platform/metafile.h"
#include "render/picture_io.h"
#include "render/render.h"
#include "render/scrap_internal.h"
#include "store/records.h"
#include "text/text.h"

namespace {

// Carries text and pictures between the editor and the system clipboard. PublishScrap sends out
// the text scrap or the current picture node; the bitmap is only offered then, and drawn from the
// clipboard's metafile when a render call asks for it. ImportClipboard fills the text scrap or
// clipboardPicture, and TakeClipboardPicture later turns that picture into a node under
// CUT_COPY_STUB. The flag scrapIsCurrent ties these together: publishing requires it, taking a
// picture sets it, and a change by another program clears it.
constexpr size_t kTextLimit = 32767;
constexpr uint32_t kPictureTrailer = 18;  // a stored picture's bytes beyond its metafile
constexpr uint32_t kMetaHeader = 18;
constexpr uint16_t kStretchDib = 0x0F43;
constexpr uint32_t kSrcCopy = 0x00CC0020;

// Writes the low byte first whatever the machine's own order, so 0x0F43 goes out as 43 0F. Higher
// bits of the value are dropped.
void Put16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v & 0xFF));
  out->push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
uint16_t Get16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Get32(const uint8_t* p) {
  return Get16(p) | (static_cast<uint32_t>(Get16(p + 2)) << 16);
}

// Walks the records of checked metafile bits; `visit(record, words)` for each.
template <typename Visit>
void EachRecord(std::vector<uint8_t>* bits, Visit visit) {
  size_t at = kMetaHeader;
  while (at + 6 <= bits->size()) {
    const uint32_t words = Get32(bits->data() + at);
    // A size below 3 words cannot cover the record's own size and function fields, and a size of 0
    // would keep the walk on the same record forever.
    if (words < 3 || at + words * 2 > bits->size()) return;
    auto* record = reinterpret_cast<MetaRecord*>(bits->data() + at);
    if (record->function == META_EOF) return;
    visit(record, words);
    at += words * 2;
  }
}

// --- Publishing --------------------------------------------------------------------------

bool IsPictureNode(BlockNum b) {
  return b && GetBlockField(b, SEL_KIND) == KIND_NODE &&
         GetBlockField(b, SEL_SHAPE) == SHAPE_PICTURE;
}

void PublishPicture(BlockNum node) {
  const auto* p = static_cast<const PictureRecord*>(
      HandleAddress(static_cast<Handle>(GetBlockField(node, SEL_GEOMETRY))));
  if (!p || !p->metafile) return;
  const uint32_t size = MetafileByteSize(p->metafile);
  const void* bits = MemLock(p->metafile);
  // The computed size must lie within the memory block, or the copy below would read past its end.
  if (!bits || size < kMetaHeader || size > MemSize(p->metafile)) {
    if (bits) MemUnlock(p->metafile);
    return;
  }
  ClipboardMetafile m;
  m.mapMode = MM_TEXT;
  m.xExt = p->width;
  m.yExt = p->height;
  // The records are shifted in this copy, since the node goes on using its own metafile with the
  // old coordinates.
  m.bits.assign(static_cast<const uint8_t*>(bits), static_cast<const uint8_t*>(bits) + size);
  MemUnlock(p->metafile);
  // The copy starts at 0, 0.
  const int16_t dh = static_cast<int16_t>(-p->frame.left), dv = static_cast<int16_t>(-p->frame.top);
  EachRecord(&m.bits, [dh, dv](MetaRecord* r, uint32_t) { OffsetPictureRecords(r, dh, dv); });
  // Emptied only after the copy is complete, so a picture that cannot be read leaves the
  // clipboard's contents alone.
  if (!EmptyClipboard(FrameWindow())) return;
  SetClipboardMetafile(m);
  OfferClipboardBitmap();
}

// --- Importing a picture --------------------------------------------------------------------

Handle NewPicture(const std::vector<uint8_t>& bits, Rect frame, int16_t width, int16_t height) {
  // Each failure here returns 0 and deletes the metafile if it was already made; on success the
  // new record holds it.
  if (!CheckMetafileBits(bits.data(), static_cast<uint32_t>(bits.size()))) return 0;
  const Metafile metafile = MetafileFromBits(bits.data(), static_cast<uint32_t>(bits.size()));
  if (!metafile) return 0;
  const uint32_t stored = MetafileByteSize(metafile) + kPictureTrailer;
  // A picture beyond the stored size field would corrupt the diagram file.
  if (stored > PICTURE_SIZE_LIMIT) {
    DeleteMetafile(metafile);
    return 0;
  }
  const Handle handle = AllocHandle(sizeof(PictureRecord));
  auto* record = handle ? static_cast<PictureRecord*>(HandleAddress(handle)) : nullptr;
  if (!record) {
    DeleteMetafile(metafile);
    return 0;
  }
  record->size = static_cast<uint16_t>(stored);
  record->frame = frame;
  record->metafile = metafile;
  // TakeClipboardPicture sizes its node from these two, so neither may be zero or negative.
  record->width = std::max<int16_t>(width, 1);
  record->height = std::max<int16_t>(height, 1);
  return handle;
}

// Extents can be negative when an axis is mirrored, and only the size matters here: -300 gives
// 300, 0 gives 1 and 40000 gives 32767.
int16_t Extent(int32_t v) {
  return static_cast<int16_t>(std::clamp<int32_t>(std::abs(v), 1, 32767));
}

// The frame comes from the box if that is not empty, else from the window records, else from the
// clipboard's extents. With origin x 10, y 20 and extent x 200, y -100, the frame is top 20, left
// 10, bottom 120, right 210.
Handle PictureOfMetafile(ClipboardMetafile* m) {
  Rect frame = {m->boxTop, m->boxLeft, m->boxBottom, m->boxRight};
  if (RectIsEmpty(frame)) {
    // Where the records lie: the window the metafile sets up.
    int16_t orgX = 0, orgY = 0, extX = 0, extY = 0;
    EachRecord(&m->bits, [&](MetaRecord* r, uint32_t words) {
      // Two parameters follow the three header words; a shorter record would be read beyond its
      // end.
      if (words < 5) return;
      if (r->function == META_SETWINDOWORG) {
        // Metafile parameters are stored last argument first, so y precedes x. If a record occurs
        // again, the later one wins.
        orgY = static_cast<int16_t>(r->params[0]);
        orgX = static_cast<int16_t>(r->params[1]);
      } else if (r->function == META_SETWINDOWEXT) {
        extY = static_cast<int16_t>(r->params[0]);
        extX = static_cast<int16_t>(r->params[1]);
      }
    });
    if (extX == 0 && extY == 0) {
      extX = m->xExt;
      extY = m->yExt;
    }
    frame = {orgY, orgX, static_cast<int16_t>(orgY + Extent(extY)),
             static_cast<int16_t>(orgX + Extent(extX))};
  }
  const int16_t w = m->xExt ? Extent(m->xExt) : Extent(frame.right - frame.left);
  const int16_t h = m->yExt ? Extent(m->yExt) : Extent(frame.bottom - frame.top);
  return NewPicture(m->bits, frame, w, h);
}

// The 16 colours of a 4-bit bitmap.
constexpr uint32_t kVga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                               0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                               0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Rows are padded to whole 32-bit units: 5 pixels at 24 bits are 120 bits, which take 4 units or
// 16 bytes.
uint32_t RowBytes(int width, int bits) {
  return static_cast<uint32_t>(((width * bits + 31) / 32) * 4);
}

// The metafile bytes of a picture holding a w x h bitmap of `bits` per pixel.
uint32_t MetafileBytesFor(int w, int h, int bits) {
  const uint32_t colours = bits == 24 ? 0 : (1u << bits) * 4;
  // Must agree with what DibMetafile writes: 28 bytes of record header and parameters, 40 of
  // bitmap header, the palette, the rows, and 6 for the end record. 100 x 100 at 8 bits gives 18 +
  // 28 + 40 + 1024 + 10000 + 6 = 11116.
  return kMetaHeader + 28 + 40 + colours + RowBytes(w, bits) * static_cast<uint32_t>(h) + 6;
}

int Nearest16(uint32_t rgb) {
  int best = 0;
  int32_t bestD = INT32_MAX;
  for (int i = 0; i < 16; ++i) {
    const int32_t dr = static_cast<int32_t>((rgb >> 16) & 0xFF) - ((kVga[i] >> 16) & 0xFF);
    const int32_t dg = static_cast<int32_t>((rgb >> 8) & 0xFF) - ((kVga[i] >> 8) & 0xFF);
    const int32_t db = static_cast<int32_t>(rgb & 0xFF) - (kVga[i] & 0xFF);
    const int32_t d = dr * dr + dg * dg + db * db;
    // Strictly less, so a tie keeps the lower index: 0x404040 is equally far from black and from
    // 0x808080, and becomes black.
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

// The weights add up to 100, so white stays 255; pure red gives 76.
uint32_t Grey(uint32_t rgb) {
  return (((rgb >> 16) & 0xFF) * 30 + ((rgb >> 8) & 0xFF) * 59 + (rgb & 0xFF) * 11) / 100;
}

// A metafile of one stretched device-independent bitmap record drawing the pixels
// into (0, 0, w, h): `bits` 24, 8 (a 3-3-2 palette, or grey), 4 or 1 per pixel.
std::vector<uint8_t> DibMetafile(int w, int h, const std::vector<uint32_t>& px, int bits,
                                 bool grey) {
  std::vector<uint8_t> dib;
  Put32(&dib, 40);
  Put32(&dib, static_cast<uint32_t>(w));
  // A positive height declares the rows bottom-up, which the row loop below relies on.
  Put32(&dib, static_cast<uint32_t>(h));
  Put16(&dib, 1);
  Put16(&dib, static_cast<uint32_t>(bits));
  Put32(&dib, 0);
  Put32(&dib, RowBytes(w, bits) * static_cast<uint32_t>(h));
  Put32(&dib, 2835);
  Put32(&dib, 2835);
  // Zero colours used means the full palette for the depth, so the palettes below must have all
  // 256, 16 or 2 entries.
  Put32(&dib, 0);
  Put32(&dib, 0);
  // Palette entries are stored blue, green, red and a zero byte.
  auto colour = [&dib](uint32_t rgb) {
    dib.push_back(static_cast<uint8_t>(rgb & 0xFF));
    dib.push_back(static_cast<uint8_t>((rgb >> 8) & 0xFF));
    dib.push_back(static_cast<uint8_t>((rgb >> 16) & 0xFF));
    dib.push_back(0);
  };
  if (bits == 8) {
    for (uint32_t i = 0; i < 256; ++i)
      colour(grey ? (i << 16 | i << 8 | i)
                  : (((i >> 5) * 255 / 7) << 16 | (((i >> 2) & 7) * 255 / 7) << 8 |
                     ((i & 3) * 255 / 3)));
  } else if (bits == 4) {
    // Same order as kVga, because Nearest16 returns indexes into that table.
    for (uint32_t c : kVga)
      colour(c);
  } else if (bits == 1) {
    colour(0x000000);
    colour(0xFFFFFF);
  }
  const uint32_t row = RowBytes(w, bits);
  for (int y = h - 1; y >= 0; --y) {  // bottom-up rows
    // Starts at zero because the 4-bit and 1-bit cases only OR bits in, and the padding at the end
    // is never written.
    std::vector<uint8_t> line(row, 0);
    for (int x = 0; x < w; ++x) {
      const uint32_t rgb = px[static_cast<size_t>(y) * w + x] & 0xFFFFFF;
      switch (bits) {
        case 24:
          line[x * 3] = static_cast<uint8_t>(rgb & 0xFF);
          line[x * 3 + 1] = static_cast<uint8_t>((rgb >> 8) & 0xFF);
          line[x * 3 + 2] = static_cast<uint8_t>((rgb >> 16) & 0xFF);
          break;
        case 8:
          // Packs the pixel the way the palette above unpacks its index: 0xFF8040 gives red 7,
          // green 4, blue 1, so 224 + 16 + 1 = 241, whose entry is 255, 145, 85.
          line[x] = static_cast<uint8_t>(
              grey ? Grey(rgb)
                   : (((rgb >> 21) & 7) << 5 | ((rgb >> 13) & 7) << 2 | ((rgb >> 6) & 3)));
          break;
        case 4:
          // The left pixel of each pair takes the high half of the byte.
          line[x / 2] |= static_cast<uint8_t>(Nearest16(rgb) << (x % 2 ? 0 : 4));
          break;
        default:
          // The leftmost pixel is the top bit; a set bit selects palette entry 1, white.
          if (Grey(rgb) >= 128) line[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
          break;
      }
    }
    dib.insert(dib.end(), line.begin(), line.end());
  }
  std::vector<uint8_t> record;
  // Record sizes count 16-bit words: 3 for the header, 11 for the parameters (two for the raster
  // operation, one for the colour use, eight coordinates), then the bitmap.
  const uint32_t words = static_cast<uint32_t>(3 + 11 + (dib.size() + 1) / 2);
  Put32(&record, words);
  Put16(&record, kStretchDib);
  Put32(&record, kSrcCopy);
  Put16(&record, 0);  // colours are RGB
  // Last argument first again: source height, width, y, x, then the same for the destination.
  for (int v : {h, w, 0, 0, h, w, 0, 0})
    Put16(&record, static_cast<uint32_t>(v));
  record.insert(record.end(), dib.begin(), dib.end());
  if (record.size() % 2) record.push_back(0);

  std::vector<uint8_t> mf;
  const uint32_t total = static_cast<uint32_t>(kMetaHeader + record.size() + 6);
  Put16(&mf, 1);  // in memory
  Put16(&mf, 9);  // header words
  Put16(&mf, 0x0300);
  Put32(&mf, total / 2);
  Put16(&mf, 0);  // no objects
  // The size of the largest record, which is the bitmap's.
  Put32(&mf, words);
  Put16(&mf, 0);
  mf.insert(mf.end(), record.begin(), record.end());
  Put32(&mf, 3);
  Put16(&mf, META_EOF);
  return mf;
}

// An image wrapped into a picture: the deepest of 24, 8, 4 and 1 bits per pixel
// that keeps it within the stored size; when not even 1 bit fits, scaled down to
// the largest size at which 8-bit grey fits.
Handle PictureOfImage(int w, int h, std::vector<uint32_t> px) {
  if (w <= 0 || h <= 0) return 0;
  // NewPicture adds the trailer before comparing with the limit, so it is taken off here.
  const uint32_t limit = PICTURE_SIZE_LIMIT - kPictureTrailer;
  int bits = 0;
  for (int b : {24, 8, 4, 1}) {
    if (MetafileBytesFor(w, h, b) <= limit) {
      bits = b;
      break;
    }
  }
  bool grey = false;
  if (!bits) {
    int sw = w, sh = h;
    while ((sw > 1 || sh > 1) && MetafileBytesFor(sw, sh, 8) > limit) {
      sw = std::max(1, sw * 15 / 16);
      // Taken from the original height each time, so that rounding does not pile up: 1600 x 800
      // goes to 1500 x 750, then 1406 x 703.
      sh = std::max(1, static_cast<int>(static_cast<int64_t>(h) * sw / w));
    }
    std::vector<uint32_t> scaled(static_cast<size_t>(sw) * sh);
    // Each target pixel copies one source pixel; rounding down keeps the source row below h and
    // the column below w.
    for (int y = 0; y < sh; ++y)
      for (int x = 0; x < sw; ++x)
        scaled[static_cast<size_t>(y) * sw + x] =
            px[static_cast<size_t>(static_cast<int64_t>(y) * h / sh) * w +
               static_cast<size_t>(static_cast<int64_t>(x) * w / sw)];
    px = std::move(scaled);
    w = sw;
    h = sh;
    bits = 8;
    grey = true;
  }
  const std::vector<uint8_t> mf = DibMetafile(w, h, px, bits, grey);
  return NewPicture(mf, Rect{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)},
                    static_cast<int16_t>(w), static_cast<int16_t>(h));
}

}  // namespace

void PublishScrap() {
  // Without this an older copy would replace what another program has since put on the clipboard.
  if (!scrapIsCurrent) return;
  if (textEditing) {
    if (TextScrapLength() <= 0) return;
    if (!EmptyClipboard(FrameWindow())) return;
    SetClipboardText(TextScrapBytes(), static_cast<size_t>(TextScrapLength()));
    return;
  }
  // Any other object leaves the system clipboard as it was.
  if (IsPictureNode(currentObject)) PublishPicture(currentObject);
}

void ImportClipboard() {
  if (textEditing) {
    std::vector<uint8_t> bytes;
    // Text beyond what a text can hold is nothing usable: the clipboard stays.
    if (GetClipboardText(&bytes, kTextLimit) && !bytes.empty())
      SetTextScrap(bytes.data(), static_cast<int16_t>(bytes.size()));
    return;
  }
  // A picture from an earlier import that was never taken goes first, and the zero handle lets a
  // failed import show as no picture.
  if (clipboardPicture) {
    PictureKill(clipboardPicture);
    clipboardPicture = 0;
  }
  ClipboardMetafile m;
  if (GetClipboardMetafile(&m)) clipboardPicture = PictureOfMetafile(&m);
  // Also reached when there was a metafile but no picture could be made of it, for instance
  // because it was too large.
  if (!clipboardPicture) {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    if (GetClipboardImage(&w, &h, &pixels)) clipboardPicture = PictureOfImage(w, h, pixels);
  }
}

void TakeClipboardPicture(BlockNum page) {
  const Handle picture = clipboardPicture;
  const auto* p = static_cast<const PictureRecord*>(HandleAddress(picture));
  if (!p) return;
  // Used as a divisor below, hence at least 1. A page at 128 (half size) gives the factor 131072,
  // which is 2.0 in 16.16 and undoes the page's scaling.
  const int32_t scale = std::max<int32_t>(GetBlockField(page, SEL_SCALE_X) & 0xFFFF, 1);
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
  t->centerX = 0;
  t->centerY = 0;
  t->width = CoordFromInt(p->width);
  t->height = CoordFromInt(p->height);
  t->attributes.linePattern = 0;
  t->attributes.fillPattern = 2;
  t->attributes.lineThickness = 0x8000;
  const BlockNum node = CreateNode(&pageDefaults, page, t, 0, 0, nullptr, 2);
  // clipboardPicture is still set here, so the picture is not lost when no node could be made.
  if (!node) return;
  // The node was made on the page only to be built; it must leave neither a drawing nor a history
  // entry there.
  EraseObject(node);
  RemoveFromHistory(ParentOf(node), node);
  SetBlockField(node, SEL_SHAPE, SHAPE_PICTURE);
  // From here the node holds the picture, which is why clipboardPicture is later zeroed and not
  // killed.
  SetBlockField(node, SEL_GEOMETRY, static_cast<int32_t>(picture));
  SetBlockField(node, SEL_GEOMETRY2, 0);
  SetBlockField(node, SEL_RECT_OUTLINE, GetBlockField(node, SEL_RECT_OUTLINE) | RECT_OUTLINE_BIT);
  // Kept at 100 %, as every copy in the object clipboard is.
  ScaleObjectTree(node, (65536 * 256) / scale);
  const BlockNum scrap = RootStub(CUT_COPY_STUB);
  // A block that cannot be destroyed is unlinked instead, or FirstChild would return it again and
  // the loop would not end.
  while (BlockNum old = FirstChild(scrap))
    if (!DestroyBlock(old)) UnlinkBlock(old);
  MoveBlock(node, scrap, POS_FIRST);
  // The node now lies in the clipboard, so it may not stay the current object of the page.
  if (currentObject == node) SetCurrentObject(0, -1);
  clipboardPicture = 0;
  scrapIsCurrent = true;
}

void RenderClipboardBitmap() {
  ClipboardMetafile m;
  // The metafile is read back from the clipboard, so the bitmap does not depend on the node still
  // existing.
  if (!GetClipboardMetafile(&m) || m.bits.empty()) return;
  const Metafile metafile = MetafileFromBits(m.bits.data(), static_cast<uint32_t>(m.bits.size()));
  if (!metafile) return;
  const int16_t w = Extent(m.xExt), h = Extent(m.yExt);
  const DcHandle dc = CreateBitmapDc(w, h);
  if (dc) {
    PlayMetafile(dc, metafile);
    // Handed over while the device context still exists, since the bitmap is taken from it.
    SetClipboardBitmap(dc);
    DeleteDc(dc);
  }
  DeleteMetafile(metafile);
}

void RenderClipboardFormat(uint16_t format) {
  // The bitmap is the only format put off at publishing; text and metafile are supplied at once.
  if (format == CF_BITMAP) RenderClipboardBitmap();
}

void RenderAllClipboardFormats() {
  RenderClipboardBitmap();
}

void ClipboardChangedElsewhere() {
  // The program's own publishing changes the clipboard too; the ownership test keeps that from
  // marking the scrap as outdated.
  if (!ClipboardOwnedHere()) scrapIsCurrent = false;
}
