// Composing the frame's client area from the windows' images. The composed image is
// kept: what changed since it was shown (drawing into window images, carets, tracking
// outlines, non-client parts) is composed into it again and shown, nothing else.
#include <QtWidgets/QWidget>
#include <vector>

#include "platform/frame_internal.h"
#include "platform/gdi_internal.h"
#include "platform/queue.h"

namespace frame_internal {

namespace {

constexpr int kOutlineWidth = 2;

QRect ToQRect(const WinRect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QRect ToQRect(const raster::IRect& r) {
  return QRect(r.l, r.t, r.r - r.l, r.b - r.t);
}

// Where the window's client area starts in the frame's client area.
QPoint ClientOrigin(WindowHandle window) {
  WinPoint at = ClientToScreen(window, {0, 0});
  WinPoint frame = ClientToScreen(State().window, {0, 0});
  return QPoint(at.x - frame.x, at.y - frame.y);
}

bool InFrame(WindowHandle window) {
  WindowHandle frame = State().window;
  return frame && IsWindow(window) && (window == frame || IsChildOf(frame, window));
}

// The size of the window's client image; a white image not made yet counts by the
// size it will have, and composing it as white does not make it.
QSize ClientImageSize(WindowHandle window) {
  const DcHandle dc = WindowDc(window);
  if (QSize blank = DeferredDcSize(dc); !blank.isEmpty()) return blank;
  const QImage* image = DcImage(dc);
  return image ? image->size() : QSize();
}

// The part of the window's client image inside `clip`, with its top-left at `origin`.
void DrawClientImage(QPainter& p, WindowHandle window, QPoint origin, const QRect& clip) {
  const DcHandle dc = WindowDc(window);
  if (QSize blank = DeferredDcSize(dc); !blank.isEmpty()) {
    QRect part = QRect(origin, blank) & clip;
    if (!part.isEmpty()) p.fillRect(part, Qt::white);
    return;
  }
  const QImage* image = DcImage(dc);
  if (!image || image->isNull()) return;
  QRect part = QRect(origin, image->size()) & clip;
  if (!part.isEmpty()) p.drawImage(part.topLeft(), *image, part.translated(-origin));
}

// Whether the window's client image covers all of its client area.
bool ImageCovers(WindowHandle window, const QRect& client) {
  const QSize size = ClientImageSize(window);
  return !size.isEmpty() && QRect(client.topLeft(), size).contains(client);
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
    QRect client = ToQRect(GetWindowLayout(child).client).translated(outer.topLeft());
    QRect clientClip = childClip & client;
    // Inside a client area that its image covers, the non-client parts do not show.
    if (clientClip != childClip || !ImageCovers(child, client)) {
      p.setClipRect(childClip);
      DrawNonClient(p, child, outer.topLeft());
    }
    if (clientClip.isEmpty()) continue;
    p.setClipRect(clientClip);
    DrawClientImage(p, child, client.topLeft(), clientClip);
    DrawCaret(p, child, client.topLeft(), clientClip);
    ComposeChildren(p, child, client.topLeft(), clientClip);
  }
}

// The move and size loops' outline in the frame's client coordinates.
QRect OutlineRect(const Outline& o) {
  if (!IsWindow(o.parent)) return QRect();
  return ToQRect(o.rect).translated(ClientOrigin(o.parent));
}

// The outline: inverted, so it shows on any background.
void DrawOutline(QPainter& p, const Outline& o, const QRect& clip) {
  QRect r = OutlineRect(o);
  if (r.width() <= 0 || r.height() <= 0) return;
  int w = std::min({kOutlineWidth, r.width(), r.height()});
  p.setClipRect(clip);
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

// Composes the part `area` of the frame's client area into `out` afresh.
void ComposeArea(QImage& out, const QRect& area) {
  FrameState& st = State();
  {
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(area, QColor(255, 255, 255));
    p.setClipRect(area);
    DrawClientImage(p, st.window, QPoint(0, 0), area);
    DrawCaret(p, st.window, QPoint(0, 0), area);
    ComposeChildren(p, st.window, QPoint(0, 0), area);
    for (const Outline& o : st.outlines)
      DrawOutline(p, o, area);
  }
  // The raster operations leave the alpha byte changed; the image is opaque.
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y));
    for (int x = area.left(); x <= area.right(); ++x)
      row[x] |= 0xFF000000u;
  }
}

// Moves what was drawn into the images of the frame's windows into the frame's list,
// in its client coordinates; what hidden windows drew shows nowhere.
void TakeDrawnAreas() {
  FrameState& st = State();
  for (const auto& [window, dc] : st.dcs) {
    Dc* d = FindDc(dc);
    if (!d || d->drawn.Empty()) continue;
    if (IsWindowVisible(window)) {
      QPoint at = ClientOrigin(window);
      for (const raster::IRect& r : d->drawn)
        st.damage.Add(raster::IRect{r.l + at.x(), r.t + at.y(), r.r + at.x(), r.b + at.y()});
    }
    d->drawn.Clear();
  }
}

QImage Compose() {
  FrameState& st = State();
  WinRect c = GetClientRect(st.window);
  QImage out(std::max<int>(1, c.right), std::max<int>(1, c.bottom), QImage::Format_RGB32);
  ComposeArea(out, out.rect());
  return out;
}

}  // namespace

void DamageFrameArea(const QRect& area) {
  State().damage.Add(raster::IRect{area.left(), area.top(), area.right() + 1, area.bottom() + 1});
}

void DamageClientArea(WindowHandle window, const WinRect& area) {
  if (InFrame(window)) DamageFrameArea(ToQRect(area).translated(ClientOrigin(window)));
}

void DamageWindow(WindowHandle window) {
  if (!InFrame(window) || window == State().window) return;
  WindowHandle parent = GetParent(window);
  DamageFrameArea(ToQRect(GetWindowRectInParent(window)).translated(ClientOrigin(parent)));
}

void DamageOutline(const Outline& outline) {
  DamageFrameArea(OutlineRect(outline));
}

void Present(bool all) {
  FrameState& st = State();
  if (!st.view) return;
  TakeDrawnAreas();
  if (!IsWindow(st.window)) return;
  WinRect c = GetClientRect(st.window);
  QSize size(std::max<int>(1, c.right), std::max<int>(1, c.bottom));
  if (all || st.dirty || st.composed.size() != size) {
    st.dirty = false;
    st.damage.Clear();
    st.composed = QImage();  // the old image goes first: one frame-sized image at a time
    st.composed = Compose();
    st.view->update();
    return;
  }
  const QRect whole(QPoint(0, 0), size);
  for (const raster::IRect& r : st.damage) {
    QRect area = ToQRect(r) & whole;
    if (area.isEmpty()) continue;
    ComposeArea(st.composed, area);
    st.view->update(area);
  }
  st.damage.Clear();
}

}  // namespace frame_internal
