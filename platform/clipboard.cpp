// The desktop clipboard over Qt's. What the editor puts there is one QMimeData of
// ours; the PNG it promises is asked of the owner window (MSG_RENDER_FORMAT) when
// another program reads it. Changes by other programs are posted to the frame as
// MSG_DRAW_CLIPBOARD.
#include "platform/clipboard.h"

#include <QtCore/QBuffer>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/app.h"
#include "platform/codepage.h"
#include "platform/gdi_internal.h"
#include "platform/messages.h"
#include "platform/queue.h"

namespace {

// Translates between the editor's clipboard forms and Qt's MIME data. Writing begins with
// EmptyClipboard, which puts a new EditorMime on the board; the setters then fill that same object
// in place and fail once it is gone. A promised PNG is made late: a read sends the owner a
// message, and SetClipboardBitmap stores the answer in the object being read. The reading
// functions go through Current and so take our own data and that of other programs alike. State
// ties the two sides together by remembering which object is ours and which window hears of
// foreign changes.
const char kText[] = "text/plain;charset=utf-8";
const char kWmf[] = "image/wmf";
const char kWmfAlias[] = "image/x-wmf";
const char kPng[] = "image/png";
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr int kPlaceableSize = 22;
constexpr uint16_t kPointsPerInch = 72;

// Ours: answers the promised PNG by asking the owner to render it.
class EditorMime : public QMimeData {
 public:
  QStringList formats() const override {
    // A promised PNG is listed before its bytes exist, since other programs choose from this list.
    QStringList f = QMimeData::formats();
    if (pngPromised && !f.contains(kPng)) f << kPng;
    return f;
  }
  bool hasFormat(const QString& mime) const override { return formats().contains(mime); }

  bool pngPromised = false;
  WindowHandle owner = 0;

 protected:
  QVariant retrieveData(const QString& mime, QMetaType type) const override {
    // Asks the base class for its formats, because the override would list the promised PNG as if
    // it were already there. Once stored, the PNG is served without asking the owner again. The
    // rendering flag keeps a read made during the owner's work from sending a second request.
    if (mime == kPng && pngPromised && !QMimeData::formats().contains(kPng) && owner &&
        !rendering) {
      rendering = true;
      SendMessage(owner, MSG_RENDER_FORMAT, CF_BITMAP, 0);
      rendering = false;
    }
    return QMimeData::retrieveData(mime, type);
  }

 public:
  mutable bool rendering = false;
};

struct ClipboardState {
  // QPointer turns null when Qt deletes the object, which happens once other data replaces it.
  QPointer<EditorMime> ours;  // what we put there, while it is there
  WindowHandle owner = 0;
  WindowHandle watcher = 0;
  bool connected = false;
};

ClipboardState& State() {
  static ClipboardState s;
  return s;
}

QClipboard* Board() {
  EnsurePlatformStarted();
  return QGuiApplication::clipboard();
}

// The data being filled: ours, made by EmptyClipboard.
EditorMime* Ours() {
  return State().ours.data();
}

void Put16(QByteArray* out, uint16_t v) {
  out->append(static_cast<char>(v & 0xFF));
  out->append(static_cast<char>(v >> 8));
}

uint16_t Get16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

const QMimeData* Current() {
  QClipboard* board = Board();
  return board ? board->mimeData() : nullptr;
}

}  // namespace

bool EmptyClipboard(WindowHandle owner) {
  QClipboard* board = Board();
  if (!board) return false;
  auto* data = new EditorMime;
  data->owner = owner;
  State().owner = owner;
  // Set before setMimeData, because a dataChanged signal raised by that call compares the board's
  // data with this pointer to recognise our own change.
  State().ours = data;
  board->setMimeData(data);  // Qt owns it from here
  return true;
}

bool SetClipboardText(const uint8_t* bytes, size_t count) {
  EditorMime* data = Ours();
  if (!data) return false;
  QString text;
  // Ends at `count` or at the first zero byte, whichever comes first.
  for (size_t i = 0; i < count && bytes[i] != 0; ++i) {
    if (bytes[i] == 13) {
      text += QChar('\n');
      if (i + 1 < count && bytes[i + 1] == 10) ++i;  // CR LF is one line end
      continue;
    }
    text += QChar(ByteToUnicode(CHARSET_ANSI, bytes[i]));
  }
  // Stored under the name with the charset, and by setText as plain text, for readers that ask for
  // either.
  data->setData(kText, text.toUtf8());
  data->setText(text);
  return true;
}

bool SetClipboardMetafile(const ClipboardMetafile& picture) {
  EditorMime* data = Ours();
  if (!data || picture.bits.empty()) return false;
  // A placeable header: the key, the bounding box in its units, units per inch, and
  // the checksum of its first ten words.
  QByteArray wmf;
  // Words go out low byte first and the key low word first, whatever the host's byte order.
  Put16(&wmf, kPlaceableKey & 0xFFFF);
  Put16(&wmf, kPlaceableKey >> 16);
  Put16(&wmf, 0);
  // The box starts at 0, 0 and drops the sign of the extents. At 72 units per inch, extents of 144
  // by 72 describe a picture 2 inches wide and 1 inch high.
  const int16_t box[4] = {0, 0, static_cast<int16_t>(std::abs(picture.xExt)),
                          static_cast<int16_t>(std::abs(picture.yExt))};
  for (int16_t v : box)
    Put16(&wmf, static_cast<uint16_t>(v));
  Put16(&wmf, kPointsPerInch);
  Put16(&wmf, 0);
  Put16(&wmf, 0);
  uint16_t sum = 0;
  // Covers the 20 bytes written so far, so every header field must be in place before this and the
  // sum itself comes after.
  for (int i = 0; i < 10; ++i)
    sum ^= Get16(reinterpret_cast<const uint8_t*>(wmf.constData()) + 2 * i);
  Put16(&wmf, sum);
  wmf.append(reinterpret_cast<const char*>(picture.bits.data()),
             static_cast<qsizetype>(picture.bits.size()));
  data->setData(kWmf, wmf);
  data->setData(kWmfAlias, wmf);
  return true;
}

void OfferClipboardBitmap() {
  // Sets only the flag; no pixels are needed until retrieveData is asked for the PNG.
  if (EditorMime* data = Ours()) data->pngPromised = true;
}

bool SetClipboardBitmap(DcHandle dc) {
  EditorMime* data = Ours();
  const QImage* image = DcImage(dc);
  if (!data || !image || image->isNull()) return false;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image->convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG")) return false;
  data->setData(kPng, png);
  return true;
}

bool IsClipboardFormatAvailable(uint16_t format) {
  const QMimeData* data = Current();
  if (!data) return false;
  switch (format) {
    case CF_TEXT:
      return data->hasText();
    case CF_METAFILEPICT:
      return data->hasFormat(kWmf) || data->hasFormat(kWmfAlias);
    case CF_BITMAP:
      // A promised PNG counts as available here without being rendered, since hasFormat looks only
      // at the list.
      return data->hasImage() || data->hasFormat(kPng);
    default:
      return false;
  }
}

bool GetClipboardText(std::vector<uint8_t>* bytes, size_t limit) {
  const QMimeData* data = Current();
  if (!data || !data->hasText()) return false;
  const QString text = data->text();
  std::vector<uint8_t> out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == u'\r') {
      out.push_back(13);
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else if (c == u'\n') {
      out.push_back(13);
    } else if (c == 0) {
      break;  // the text ends at a zero, as it always did
    } else {
      const int b = UnicodeToAnsiByte(c);
      // Skips the low half of a surrogate pair, so that one character outside the 16-bit range
      // gives one byte and not two.
      if (QChar::isHighSurrogate(c) && i + 1 < text.size()) ++i;
      out.push_back(b < 0 ? static_cast<uint8_t>('?') : static_cast<uint8_t>(b));
    }
    // Exactly `limit` bytes still pass. On failure the caller's vector is untouched, as the result
    // is built in `out`.
    if (out.size() > limit) return false;
  }
  *bytes = std::move(out);
  return true;
}

bool GetClipboardMetafile(ClipboardMetafile* picture) {
  const QMimeData* data = Current();
  if (!data) return false;
  QByteArray wmf = data->data(kWmf);
  if (wmf.isEmpty()) wmf = data->data(kWmfAlias);
  // A metafile's own header takes 18 bytes; anything shorter cannot be one.
  if (wmf.size() < 18) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(wmf.constData());
  const uint32_t key = Get16(p) | (static_cast<uint32_t>(Get16(p + 2)) << 16);
  *picture = ClipboardMetafile{};
  // Without the placeable key the bits are taken from the first byte, and the picture keeps its
  // defaults: MM_TEXT with extents and box all 0.
  size_t start = 0;
  if (key == kPlaceableKey) {
    if (wmf.size() < kPlaceableSize + 18) return false;
    const auto s = [p](int at) { return static_cast<int16_t>(Get16(p + at)); };
    uint16_t inch = Get16(p + 14);
    // Guards the divisions below against a header that gives no units per inch.
    if (inch == 0) inch = kPointsPerInch;
    const int32_t w = std::abs(static_cast<int32_t>(s(10)) - s(6));
    const int32_t h = std::abs(static_cast<int32_t>(s(12)) - s(8));
    // Turns box units into 1/72 inch: a width of 2880 at 1440 units per inch gives 2880 * 72 /
    // 1440 = 144. The cap keeps a large box at a small unit count from wrapping in 16 bits.
    picture->xExt = static_cast<int16_t>(std::min<int32_t>(32767, w * kPointsPerInch / inch));
    picture->yExt = static_cast<int16_t>(std::min<int32_t>(32767, h * kPointsPerInch / inch));
    picture->mapMode = MM_ANISOTROPIC;
    // The corners are copied as signed values in the order given, so left may exceed right even
    // though the extents are never negative.
    picture->boxLeft = s(6);
    picture->boxTop = s(8);
    picture->boxRight = s(10);
    picture->boxBottom = s(12);
    start = kPlaceableSize;
  }
  picture->bits.assign(p + start, p + wmf.size());
  return true;
}

bool GetClipboardImage(int* width, int* height, std::vector<uint32_t>* pixels) {
  const QMimeData* data = Current();
  if (!data) return false;
  QImage image;
  // Qt's own decoded image comes first; failing that, the encoded forms are tried in turn until
  // one loads.
  if (data->hasImage()) image = qvariant_cast<QImage>(data->imageData());
  if (image.isNull()) {
    for (const char* mime : {kPng, "image/jpeg", "image/bmp"}) {
      const QByteArray bytes = data->data(mime);
      if (!bytes.isEmpty() && image.loadFromData(bytes)) break;
    }
  }
  if (image.isNull()) return false;
  image = image.convertToFormat(QImage::Format_RGB32);
  *width = image.width();
  *height = image.height();
  // After the conversion each pixel is one 32-bit value, so rows of width * 4 bytes are packed one
  // after another.
  pixels->resize(static_cast<size_t>(image.width()) * image.height());
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(pixels->data() + static_cast<size_t>(y) * image.width(), image.constScanLine(y),
                static_cast<size_t>(image.width()) * 4);
  return true;
}

bool ClipboardOwnedHere() {
  const ClipboardState& s = State();
  // The first test matters: with no data on the board and no object of ours, both pointers would
  // be null and compare equal.
  return s.ours && Current() == s.ours.data();
}

void WatchClipboard(WindowHandle frame) {
  ClipboardState& s = State();
  s.watcher = frame;
  QClipboard* board = Board();
  // The signal is connected once per process. A later call only replaces the watcher, which the
  // handler looks up each time it runs.
  if (!board || s.connected) return;
  s.connected = true;
  QObject::connect(board, &QClipboard::dataChanged, [] {
    ClipboardState& st = State();
    // Our own changes reach no viewer.
    if (ClipboardOwnedHere() || !st.watcher) return;
    // Forgets our object, so that the setters fail from now on until EmptyClipboard makes a new
    // one.
    st.ours = nullptr;
    PostMessage(st.watcher, MSG_DRAW_CLIPBOARD, 0, 0);
  });
}
