// Cursors: the system's shapes and the program's own monochrome images, drawn here.
#include "platform/cursor.h"

#include <QtGui/QBitmap>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cstring>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/frame_internal.h"
#include "platform/queue.h"

namespace {

constexpr int kSize = 32;

struct Loaded {
  std::string name;
  QCursor cursor;
};
std::vector<Loaded> gCursors;  // handle - 1
CursorHandle gCurrent = 0;
bool gOverride = false;

// The tool cursors share a cross hair with its hot spot at its centre; the tool's
// figure sits below and to the right of it.
constexpr int kHot = 8;

void CrossHair(QPainter& p) {
  p.drawLine(kHot, 0, kHot, kHot - 2);
  p.drawLine(kHot, kHot + 2, kHot, 2 * kHot);
  p.drawLine(0, kHot, kHot - 2, kHot);
  p.drawLine(kHot + 2, kHot, 2 * kHot, kHot);
}

// Draws the black ink of a cursor; gives false for an unknown name.
bool DrawInk(const std::string& n, QPainter& p, int* hx, int* hy) {
  *hx = kHot;
  *hy = kHot;
  const QRect fig(14, 14, 14, 12);  // the tool figure's box
  if (n == "xhair_cur") {
    p.drawLine(kHot * 2, 0, kHot * 2, 30);
    p.drawLine(0, kHot * 2, 30, kHot * 2);
    *hx = *hy = kHot * 2;
    return true;
  }
  if (n == "text_cur") {  // an I-beam
    p.drawLine(8, 2, 14, 2);
    p.drawLine(8, 22, 14, 22);
    p.drawLine(11, 3, 11, 21);
    *hx = 11;
    *hy = 16;
    return true;
  }
  if (n == "fingers_cur") {  // a hand pointing up, hot spot at the fingertip
    QPolygon hand;
    hand << QPoint(10, 1) << QPoint(13, 1) << QPoint(13, 12) << QPoint(21, 12) << QPoint(24, 15)
         << QPoint(24, 24) << QPoint(20, 28) << QPoint(12, 28) << QPoint(6, 20) << QPoint(6, 15)
         << QPoint(10, 17);
    p.drawPolygon(hand);
    p.drawLine(17, 12, 17, 18);
    p.drawLine(21, 12, 21, 18);
    *hx = 11;
    *hy = 1;
    return true;
  }
  if (n == "drag_cur") {  // four arrows from the centre
    p.drawLine(16, 2, 16, 30);
    p.drawLine(2, 16, 30, 16);
    p.drawLine(16, 2, 12, 6);
    p.drawLine(16, 2, 20, 6);
    p.drawLine(16, 30, 12, 26);
    p.drawLine(16, 30, 20, 26);
    p.drawLine(2, 16, 6, 12);
    p.drawLine(2, 16, 6, 20);
    p.drawLine(30, 16, 26, 12);
    p.drawLine(30, 16, 26, 20);
    *hx = *hy = 16;
    return true;
  }
  if (n == "palette_cur") {  // a painter's palette with a thumb hole
    p.drawEllipse(QRect(4, 6, 24, 18));
    p.drawEllipse(QRect(8, 14, 4, 4));
    p.fillRect(QRect(16, 10, 3, 3), Qt::black);
    p.fillRect(QRect(21, 12, 3, 3), Qt::black);
    p.fillRect(QRect(20, 18, 3, 3), Qt::black);
    *hx = 4;
    *hy = 15;
    return true;
  }
  CrossHair(p);
  if (n == "group_cur") {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(fig);
  } else if (n == "connector_cur") {
    p.drawLine(16, 24, 27, 15);
    p.fillRect(QRect(14, 23, 3, 3), Qt::black);
    p.fillRect(QRect(26, 13, 3, 3), Qt::black);
  } else if (n == "box_cur") {
    p.drawRect(fig);
  } else if (n == "rounded_box_cur") {
    p.drawRoundedRect(fig, 4, 4);
  } else if (n == "elipse_cur") {
    p.drawEllipse(fig);
  } else if (n == "polygon_cur") {
    QPolygon poly;
    poly << QPoint(14, 26) << QPoint(18, 14) << QPoint(23, 20) << QPoint(28, 15) << QPoint(27, 26);
    p.drawPolygon(poly);
  } else if (n == "reg_polygon_cur") {
    QPolygon hex;
    hex << QPoint(18, 14) << QPoint(24, 14) << QPoint(28, 20) << QPoint(24, 26) << QPoint(18, 26)
        << QPoint(14, 20);
    p.drawPolygon(hex);
  } else if (n == "wedge_cur") {
    p.drawPie(QRect(10, 10, 20, 20), 0, 90 * 16);
  } else if (n == "picture_cur") {  // a frame with a mountain
    p.drawRect(fig);
    p.drawLine(15, 25, 20, 18);
    p.drawLine(20, 18, 23, 22);
    p.drawLine(23, 22, 25, 20);
    p.drawLine(25, 20, 27, 25);
  } else if (n == "label_cur") {  // a letter A
    p.drawLine(15, 27, 20, 14);
    p.drawLine(20, 14, 25, 27);
    p.drawLine(17, 22, 23, 22);
  } else if (n == "formgrp_cur") {  // two boxes, one behind the other
    p.drawRect(QRect(14, 14, 9, 7));
    p.drawRect(QRect(18, 18, 10, 8));
  } else {
    return false;
  }
  return true;
}

// Black ink with a white halo one pixel wide, so the cursor shows on any colour.
bool Cells(const char* name, uint8_t cells[kSize * kSize], int* hx, int* hy) {
  QImage ink(kSize, kSize, QImage::Format_RGB32);
  ink.fill(Qt::white);
  {
    QPainter p(&ink);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    if (!DrawInk(name, p, hx, hy)) return false;
  }
  auto black = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < kSize && y < kSize && (ink.pixel(x, y) & 0xFFFFFF) == 0;
  };
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      uint8_t c = 0;
      if (black(x, y)) {
        c = 1;
      } else {
        for (int dy = -1; dy <= 1 && !c; ++dy)
          for (int dx = -1; dx <= 1 && !c; ++dx)
            if (black(x + dx, y + dy)) c = 2;
      }
      cells[y * kSize + x] = c;
    }
  }
  return true;
}

QCursor Make(const char* name) {
  if (std::strcmp(name, "arrow") == 0) return QCursor(Qt::ArrowCursor);
  if (std::strcmp(name, "ibeam") == 0) return QCursor(Qt::IBeamCursor);
  if (std::strcmp(name, "wait") == 0) return QCursor(Qt::WaitCursor);
  if (std::strcmp(name, "cross") == 0) return QCursor(Qt::CrossCursor);
  uint8_t cells[kSize * kSize];
  int hx = 0, hy = 0;
  if (!Cells(name, cells, &hx, &hy)) return QCursor();
  // QBitmap: bit set = black in the image, set in the mask = drawn.
  QImage bits(kSize, kSize, QImage::Format_MonoLSB), mask(kSize, kSize, QImage::Format_MonoLSB);
  for (QImage* image : {&bits, &mask}) {
    image->setColorCount(2);
    image->setColor(0, 0xFFFFFFFFu);  // Qt::color0
    image->setColor(1, 0xFF000000u);  // Qt::color1
    image->fill(0);
  }
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      uint8_t c = cells[y * kSize + x];
      if (c == 1) bits.setPixel(x, y, 1);
      if (c != 0) mask.setPixel(x, y, 1);
    }
  }
  return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), hx, hy);
}

bool Known(const char* name) {
  static const char* const kSystem[] = {"arrow", "ibeam", "wait", "cross"};
  for (const char* s : kSystem) {
    if (std::strcmp(s, name) == 0) return true;
  }
  uint8_t cells[kSize * kSize];
  int hx, hy;
  return Cells(name, cells, &hx, &hy);
}

// Moves the host's pointer where the platform lets a program do so (X11 does;
// Wayland and the offscreen platform do not), and tells whether it is there now:
// a display can refuse silently.
bool HostWarps(WinPoint screen) {
  if (QCoreApplication::instance() == nullptr) return false;
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal") ||
      platform.startsWith(QLatin1String("wayland"))) {
    return false;
  }
  const QPoint target(screen.x, screen.y);
  QCursor::setPos(target);
  return QCursor::pos() == target;
}

}  // namespace

CursorHandle LoadNamedCursor(const char* name) {
  if (!name) return 0;
  for (size_t i = 0; i < gCursors.size(); ++i) {
    if (gCursors[i].name == name) return static_cast<CursorHandle>(i + 1);
  }
  EnsurePlatformStarted();
  if (!Known(name)) return 0;
  gCursors.push_back({name, Make(name)});
  return static_cast<CursorHandle>(gCursors.size());
}

CursorHandle SetCurrentCursor(CursorHandle cursor) {
  CursorHandle old = gCurrent;
  if (cursor == 0 || cursor > gCursors.size()) return old;
  gCurrent = cursor;
  const QCursor& c = gCursors[cursor - 1].cursor;
  if (!gOverride) {
    QGuiApplication::setOverrideCursor(c);
    gOverride = true;
  } else {
    QGuiApplication::changeOverrideCursor(c);
  }
  return old;
}

CursorHandle GetCurrentCursor() {
  return gCurrent;
}

const char* CursorName(CursorHandle cursor) {
  if (cursor == 0 || cursor > gCursors.size()) return "";
  return gCursors[cursor - 1].name.c_str();
}

void WarpCursor(WinPoint screen) {
  // The virtual pointer takes its offset from the queue's pointer before the warp.
  if (HostWarps(screen)) {
    frame_internal::EndVirtualPointer();
  } else {
    frame_internal::StartVirtualPointer(screen);
  }
  SetCursorPos(screen);
}

bool OwnCursorImage(const char* name, uint8_t cells[32 * 32], int* hotX, int* hotY) {
  if (!name) return false;
  return Cells(name, cells, hotX, hotY);
}
