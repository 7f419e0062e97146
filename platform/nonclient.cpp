// Non-client parts of child windows: borders, caption with the system-menu box,
// scroll bars and the size box. Every caption looks the same; the title's own
// marks show which page window is active.
#include <algorithm>

#include "platform/frame_internal.h"
#include "platform/gdi.h"
#include "platform/text.h"

namespace frame_internal {

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kFace = 0xFFC0C0C0;  // buttons, sizing frame, size box
constexpr QRgb kShadow = 0xFF808080;
constexpr QRgb kTrack = 0xFFE0E0E0;    // the scroll bar behind the thumb
constexpr QRgb kCaption = 0xFF000080;  // every caption alike
constexpr QRgb kCaptionText = 0xFFFFFFFF;

QRect Rect(const WinRect& r, QPoint at) {
  return QRect(r.left + at.x(), r.top + at.y(), r.right - r.left, r.bottom - r.top);
}

void Frame(QPainter& p, const QRect& r, QRgb color) {
  if (r.isEmpty()) return;
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), QColor::fromRgb(color));
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor::fromRgb(color));
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), QColor::fromRgb(color));
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), QColor::fromRgb(color));
}

// A raised button face inside a black frame.
void Button(QPainter& p, const QRect& r) {
  if (r.isEmpty()) return;
  p.fillRect(r, QColor::fromRgb(kFace));
  Frame(p, r, kBlack);
  QRect in = r.adjusted(1, 1, -1, -1);
  if (in.width() < 3 || in.height() < 3) return;
  p.fillRect(QRect(in.left(), in.top(), in.width() - 1, 1), QColor::fromRgb(kWhite));
  p.fillRect(QRect(in.left(), in.top(), 1, in.height() - 1), QColor::fromRgb(kWhite));
  p.fillRect(QRect(in.left(), in.bottom(), in.width(), 1), QColor::fromRgb(kShadow));
  p.fillRect(QRect(in.right(), in.top(), 1, in.height()), QColor::fromRgb(kShadow));
}

enum class Dir { Up, Down, Left, Right };

// A solid triangle of rows (or columns) narrowing by two pixels a step.
void Arrow(QPainter& p, const QRect& box, Dir dir) {
  Button(p, box);
  int size = std::min(box.width(), box.height()) / 4;
  if (size < 1) return;
  QPoint c = box.center();
  for (int i = 0; i < size; ++i) {
    int half = size - 1 - i;
    int along = i - size / 2;
    QRect line;
    switch (dir) {
      case Dir::Up:
        line = QRect(c.x() - half, c.y() - along, 2 * half + 1, 1);
        break;
      case Dir::Down:
        line = QRect(c.x() - half, c.y() + along, 2 * half + 1, 1);
        break;
      case Dir::Left:
        line = QRect(c.x() - along, c.y() - half, 1, 2 * half + 1);
        break;
      case Dir::Right:
        line = QRect(c.x() + along, c.y() - half, 1, 2 * half + 1);
        break;
    }
    p.fillRect(line, QColor::fromRgb(kBlack));
  }
}

void ScrollBar(QPainter& p, WindowHandle window, int16_t bar, QPoint clientAt) {
  ScrollBarLayout l;
  if (!GetScrollBarLayout(window, bar, &l)) return;
  QRect whole = Rect(l.bar, clientAt);
  p.fillRect(whole, QColor::fromRgb(kTrack));
  Frame(p, whole, kBlack);
  bool horz = bar == BAR_HORZ;
  Arrow(p, Rect(l.upArrow, clientAt), horz ? Dir::Left : Dir::Up);
  Arrow(p, Rect(l.downArrow, clientAt), horz ? Dir::Right : Dir::Down);
  Button(p, Rect(l.thumb, clientAt));
}

// The system-menu box: a grey square with a bar, as a menu's handle.
void SystemMenuBox(QPainter& p, const QRect& r) {
  if (r.isEmpty()) return;
  p.fillRect(r, QColor::fromRgb(kFace));
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), QColor::fromRgb(kBlack));
  int w = std::max(3, r.width() / 2), h = 3;
  QRect bar(r.left() + (r.width() - w) / 2, r.top() + (r.height() - h) / 2, w, h);
  p.fillRect(bar, QColor::fromRgb(kWhite));
  Frame(p, bar.adjusted(-1, -1, 1, 1), kBlack);
}

RealFont& CaptionFont() {
  LogFont lf{};
  lf.height = 13;
  lf.weight = 700;
  lf.charSet = CHARSET_ANSI;
  lf.pitchAndFamily = 0x22;
  std::copy_n("Helv", 5, lf.faceName);
  return RealizeFont(lf, 13, 0);
}

}  // namespace

void DrawCaptionText(QPainter& p, const std::string& bytes, const QRect& area, QRgb color) {
  RealFont& font = CaptionFont();
  int width = 0;
  for (unsigned char b : bytes)
    width += font.advance[b];
  // Centred as a whole when it fits, else from the left edge.
  int x = area.left() + std::max(2, (area.width() - width) / 2);
  int top = area.top() + (area.height() - font.Height()) / 2;
  p.save();
  p.setClipRect(area, Qt::IntersectClip);
  QColor ink = QColor::fromRgb(color);
  for (unsigned char b : bytes) {
    const GlyphMask& g = font.Glyph(b);
    for (const GlyphMask::Run& run : g.runs)
      p.fillRect(QRect(x + g.left + run.x0, top + g.top + run.y, run.x1 - run.x0, 1), ink);
    x += font.advance[b];
  }
  p.restore();
}

void DrawNonClient(QPainter& p, WindowHandle window, QPoint origin) {
  WindowLayout l = GetWindowLayout(window);
  QRect outer = Rect(l.outer, origin);
  uint32_t style = GetWindowStyle(window);
  if (l.edge > 0) {
    if (l.edge == 1) {
      Frame(p, outer, kBlack);
    } else {
      // A sizing border (or dialog frame): grey between two black lines.
      p.fillRect(outer, QColor::fromRgb(kFace));
      Frame(p, outer, kBlack);
      Frame(p, outer.adjusted(l.edge - 1, l.edge - 1, 1 - l.edge, 1 - l.edge), kBlack);
    }
  }
  QRect caption = Rect(l.caption, origin);
  QRect box = Rect(l.sysMenuBox, origin);
  if (!caption.isEmpty() || !box.isEmpty()) {
    QRect bar = caption | box;
    p.fillRect(bar, QColor::fromRgb(kCaption));
    SystemMenuBox(p, box);
    // The line between caption and client area.
    p.fillRect(QRect(bar.left(), bar.bottom(), bar.width(), 1), QColor::fromRgb(kBlack));
    char title[256];
    int16_t n = GetWindowTitle(window, title, sizeof title);
    DrawCaptionText(p, std::string(title, static_cast<size_t>(n)), caption.adjusted(0, 0, 0, -1),
                    kCaptionText);
  }
  QPoint clientAt = Rect(l.client, origin).topLeft();
  if (style & STYLE_HSCROLL) ScrollBar(p, window, BAR_HORZ, clientAt);
  if (style & STYLE_VSCROLL) ScrollBar(p, window, BAR_VERT, clientAt);
  QRect sizeBox = Rect(l.sizeBox, origin);
  if (!sizeBox.isEmpty()) p.fillRect(sizeBox, QColor::fromRgb(kFace));
}

}  // namespace frame_internal
