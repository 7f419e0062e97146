// How dialogs look: the dialog font and the size of its units, the style their
// buttons are drawn in, and group boxes framed as dialogs have always framed them.
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QProxyStyle>
#include <algorithm>

#include "platform/app.h"
#include "platform/dialog_internal.h"
#include "platform/text.h"

namespace dialog_internal {
namespace {

// The desktop's style, with check boxes and radio buttons no taller than a line of
// the item's font plus one pixel, so that they fit the rows the templates give them
// whatever size the style draws them at.
class DialogStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    int size = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
        if (widget) size = std::min(size, widget->fontMetrics().height() + 1);
        return size;
      default:
        return size;
    }
  }
};
// A line of text as Qt lays it out, which may be a pixel taller than the font's
// rounded height.
int GroupTitleHeight(const QGroupBox* box) {
  QFontMetrics fm(box->font());
  return std::max(fm.height(), fm.size(Qt::TextSingleLine, QStringLiteral("X")).height());
}

// A group box drawn as dialogs always drew one: the top line of its frame runs
// through the middle of the title, so the items under the title lie inside the
// frame. (Qt's own styles draw the whole title above the frame.)
class GroupFrame : public QGroupBox {
 public:
  static constexpr int kTitleGap = 2;  // frame line left clear either side of the title

  GroupFrame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QFontMetrics fm(font());
    QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    int line = GroupTitleHeight(this) / 2;
    p.setPen(palette().color(group, QPalette::Dark));
    p.drawRect(0, line, width() - 1, height() - 1 - line);
    if (title().isEmpty()) return;
    QRect room = GroupTitleRoom(this);
    int textWidth = std::min(room.width(), fm.size(Qt::TextShowMnemonic, title()).width());
    QRect text(room.left(), room.top(), textWidth, room.height());
    p.fillRect(text.adjusted(-kTitleGap, 0, kTitleGap, 0),
               palette().color(group, QPalette::Window));
    p.setPen(palette().color(group, QPalette::WindowText));
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, title());
  }
};

}  // namespace

QFont DialogFont() {
  QFont f(FontsPinned() ? QStringLiteral("DejaVu Sans") : QApplication::font().family());
  f.setPixelSize(8 * ScreenDpi() / 72);
  return f;
}

QFont FixedPitchDialogFont() {
  QFont f(FontsPinned() ? QStringLiteral("DejaVu Sans Mono")
                        : QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
  f.setStyleHint(QFont::Monospace);
  f.setPixelSize(DialogFont().pixelSize());
  return f;
}

// The width of a horizontal dialog unit times four: the letters' average width, as
// dialog units have always been measured. Qt's average character width averages
// every glyph of the font and comes out narrower, which cuts the templates' texts.
int DialogUnitWidth(const QFontMetrics& fm) {
  int letters =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return std::max(1, (letters / 26 + 1) / 2);
}

QStyle* DialogItemStyle() {
  static QStyle* style = new DialogStyle;  // kept for the process
  return style;
}

QGroupBox* NewGroupFrame(const QString& title, QWidget* parent) {
  return new GroupFrame(title, parent);
}

// The title starts half a line in from the frame's left side and may reach as far
// from its right side; the inside lies within the frame's lines, below the title.
QRect GroupTitleRoom(const QGroupBox* box) {
  int h = GroupTitleHeight(box);
  int indent = h / 2 + GroupFrame::kTitleGap;
  return QRect(indent, 0, std::max(0, box->width() - 2 * indent), h);
}

QRect GroupInside(const QGroupBox* box) {
  int h = GroupTitleHeight(box);
  return QRect(1, h, std::max(0, box->width() - 2), std::max(0, box->height() - 1 - h));
}

}  // namespace dialog_internal
