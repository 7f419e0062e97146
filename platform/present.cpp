// Composing the frame's client area from the windows' images.
#include <QtWidgets/QWidget>
#include <vector>

#include "platform/frame_internal.h"
#include "platform/gdi_internal.h"
#include "platform/queue.h"

namespace frame_internal {

namespace {

constexpr uint32_t kPresentIntervalMs = 15;  // drawing into images is not observed
constexpr int kOutlineWidth = 2;

QRect ToQRect(const WinRect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void DrawClientImage(QPainter& p, WindowHandle window, QPoint origin) {
  const DcHandle dc = WindowDc(window);
  if (QSize blank = DeferredDcSize(dc); !blank.isEmpty()) {  // white, not made yet
    p.fillRect(QRect(origin, blank), Qt::white);
  } else if (const QImage* image = DcImage(dc); image && !image->isNull()) {
    p.drawImage(origin, *image);
  }
}

// Children of `parent`, whose client area starts at `origin`, clipped to `clip`.
void ComposeChildren(QPainter& p, WindowHandle parent, QPoint origin, const QRect& clip) {
  std::vector<WindowHandle> children;  // front first
  for (WindowHandle c = GetFirstChild(parent); c; c = GetNextSibling(c))
    children.push_back(c);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    WindowHandle child = *it;
    if (!(GetWindowStyle(child) & STYLE_VISIBLE)) continue;
    QRect outer = ToQRect(GetWindowRectInParent(child)).translated(origin);
    QRect childClip = clip & outer;
    if (childClip.isEmpty()) continue;
    p.setClipRect(childClip);
    DrawNonClient(p, child, outer.topLeft());
    QRect client = ToQRect(GetWindowLayout(child).client).translated(outer.topLeft());
    QRect clientClip = childClip & client;
    if (clientClip.isEmpty()) continue;
    p.setClipRect(clientClip);
    DrawClientImage(p, child, client.topLeft());
    DrawCaret(p, child, client.topLeft(), clientClip);
    ComposeChildren(p, child, client.topLeft(), clientClip);
  }
}

// The move and size loops' outline: inverted, so it shows on any background.
void DrawOutline(QPainter& p, const Outline& o, QPoint frameOrigin) {
  if (!IsWindow(o.parent)) return;
  WinPoint at = ClientToScreen(o.parent, {0, 0});
  QRect r = ToQRect(o.rect).translated(at.x - frameOrigin.x(), at.y - frameOrigin.y());
  if (r.width() <= 0 || r.height() <= 0) return;
  int w = std::min({kOutlineWidth, r.width(), r.height()});
  p.setClipping(false);
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  QColor white(255, 255, 255);
  p.fillRect(QRect(r.left(), r.top(), r.width(), w), white);
  p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), white);
  if (r.height() > 2 * w) {
    p.fillRect(QRect(r.left(), r.top() + w, w, r.height() - 2 * w), white);
    p.fillRect(QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w), white);
  }
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

}  // namespace

QImage Compose() {
  FrameState& st = State();
  if (!IsWindow(st.window)) return QImage();
  WinRect c = GetClientRect(st.window);
  QImage out(std::max<int>(1, c.right), std::max<int>(1, c.bottom), QImage::Format_RGB32);
  out.fill(0xFFFFFFFFu);
  {
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing, false);
    QRect all = out.rect();
    DrawClientImage(p, st.window, QPoint(0, 0));
    DrawCaret(p, st.window, QPoint(0, 0), all);
    ComposeChildren(p, st.window, QPoint(0, 0), all);
    WinPoint origin = ClientToScreen(st.window, {0, 0});
    for (const Outline& o : st.outlines)
      DrawOutline(p, o, QPoint(origin.x, origin.y));
  }
  // The raster operations leave the alpha byte changed; the image is opaque.
  const int width = out.width(), height = out.height();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y));
    for (int x = 0; x < width; ++x)
      row[x] |= 0xFF000000u;
  }
  return out;
}

void Present(bool force) {
  FrameState& st = State();
  if (!st.view) return;
  uint32_t now = CurrentTime();
  if (!force && !st.dirty && now - st.lastPresent < kPresentIntervalMs) return;
  st.dirty = false;
  st.lastPresent = now;
  st.composed = QImage();  // the old image goes first: one frame-sized image at a time
  st.composed = Compose();
  st.view->update();
}

}  // namespace frame_internal
