// Test support: how the dialog at the front lays out its items, measured as the
// style draws them (bevels, indicators, frames) in each item's own font, so tests
// can find cut texts and items lying on one another.
#include <QtGui/QFontMetrics>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

#include "platform/dialog_internal.h"
#include "platform/testing.h"

using namespace dialog_internal;

namespace {

// Measures the items of the front dialog, giving the room each one's style leaves for its text
// beside the size that text needs. ReadTestDialogLayout hands every widget to the helper for its
// Qt class; the helpers work in the widget's own coordinates and shift the results into the
// dialog's. TestDialogTextX finds where a single character of a label starts. Rectangles leave
// with right and bottom one past the last pixel: a left of 10 and a width of 5 give a right of 15,
// where QRect::right() says 14.
WinRect ToWinRect(const QRect& r) {
  return {static_cast<int16_t>(r.left()), static_cast<int16_t>(r.top()),
          static_cast<int16_t>(r.left() + r.width()), static_cast<int16_t>(r.top() + r.height())};
}

// A rectangle of the widget's own coordinates in the dialog's client area.
QRect InDialog(const QWidget* w, const QRect& r) {
  // pos() is relative to the parent widget, so this holds for direct children of the dialog.
  return r.translated(w->pos());
}

// The room a static gives its text, as QLabel draws it.
QRect LabelRoom(const QLabel* l) {
  // QLabel's margin lies inside its contents rectangle and has to be taken off separately.
  QRect r = l->contentsRect();
  int m = l->margin();
  return r.adjusted(m, m, -m, -m);
}

void MeasureButton(const QAbstractButton* b, TestDialogItemLayout* out) {
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  QFontMetrics fm(b->font());
  // TextShowMnemonic leaves the ampersand out of the width, since it is drawn as an underline.
  QSize text = b->text().isEmpty() ? QSize(0, 0) : fm.size(Qt::TextShowMnemonic, b->text());
  // SE_CustomBase marks "no indicator"; push buttons keep it, so their indicator rectangle is not
  // set.
  QStyle::SubElement room = QStyle::SE_PushButtonContents, indicator = QStyle::SE_CustomBase;
  if (qobject_cast<const QCheckBox*>(b)) {
    room = QStyle::SE_CheckBoxContents;
    indicator = QStyle::SE_CheckBoxIndicator;
  } else if (qobject_cast<const QRadioButton*>(b)) {
    room = QStyle::SE_RadioButtonContents;
    indicator = QStyle::SE_RadioButtonIndicator;
  } else if (!qobject_cast<const QPushButton*>(b)) {
    return;  // icon buttons scale their image to fit
  }
  out->room = ToWinRect(InDialog(b, b->style()->subElementRect(room, &opt, b)));
  if (indicator != QStyle::SE_CustomBase) {
    out->indicator = ToWinRect(InDialog(b, b->style()->subElementRect(indicator, &opt, b)));
  }
  out->textWidth = text.width();
  out->textHeight = text.height();
}

void MeasureLabel(const QLabel* l, TestDialogItemLayout* out) {
  QRect room = LabelRoom(l);
  out->room = ToWinRect(InDialog(l, room));
  // A label with a pixmap reports the picture's size in place of a text size.
  if (!l->pixmap().isNull()) {
    out->textWidth = l->pixmap().width();
    out->textHeight = l->pixmap().height();
    return;
  }
  if (l->text().isEmpty()) return;
  QFontMetrics fm(l->font());
  int flags = static_cast<int>(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
  // The room's width makes wrapped text break as it does in the label, while the great height lets
  // it grow, so a result taller than the room reveals cut text. Only the size is used, not the
  // position.
  QRect text = fm.boundingRect(QRect(0, 0, room.width(), 0x4000), flags, l->text());
  out->textWidth = text.width();
  out->textHeight = text.height();
}

void MeasureEdit(const QLineEdit* e, TestDialogItemLayout* out) {
  QStyleOptionFrame opt;
  opt.initFrom(e);
  // The style takes the frame's thickness from the option, and a frameless field must not lose
  // room to one.
  opt.lineWidth =
      e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
  QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
  // Text margins belong to the field and not to the style's answer, so they come off afterwards.
  out->room = ToWinRect(InDialog(e, room.marginsRemoved(e->textMargins())));
  // One line of text; a longer text scrolls inside the field.
  out->textHeight = QFontMetrics(e->font()).height();
}

void MeasureGroup(const QGroupBox* g, TestDialogItemLayout* out) {
  out->room = ToWinRect(InDialog(g, GroupTitleRoom(g)));
  out->inside = ToWinRect(InDialog(g, GroupInside(g)));
  if (g->title().isEmpty()) return;
  QSize text = QFontMetrics(g->font()).size(Qt::TextShowMnemonic, g->title());
  out->textWidth = text.width();
  out->textHeight = text.height();
}

}  // namespace

// The result is built apart and assigned at the end, so layout is untouched when this returns
// false.
bool ReadTestDialogLayout(TestDialogLayout* layout) {
  Dialog* d = Front();
  if (!d || !layout) return false;
  TestDialogLayout r;
  r.width = d->widget->width();
  r.height = d->widget->height();
  for (const Item& item : d->items) {
    TestDialogItemLayout it;
    QWidget* w = item.widget;
    it.control = item.control;
    it.kind = item.kind;
    // isHidden concerns the item itself; isVisible would also be false whenever the dialog is not
    // shown.
    it.visible = !w->isHidden();
    it.rect = ToWinRect(w->geometry());
    // The whole item is the default room, kept for kinds without a measurement, such as list
    // boxes, scroll bars and icon buttons.
    it.room = it.rect;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) MeasureButton(b, &it);
    if (auto* l = qobject_cast<QLabel*>(w)) MeasureLabel(l, &it);
    if (auto* e = qobject_cast<QLineEdit*>(w)) MeasureEdit(e, &it);
    if (auto* g = qobject_cast<QGroupBox*>(w)) MeasureGroup(g, &it);
    r.items.push_back(it);
  }
  *layout = r;
  return true;
}

// Gives -1 when there is no such label or the index is not that of an existing character, so the
// position after the last one is refused too.
int TestDialogTextX(uint16_t control, int index) {
  Dialog* d = Front();
  Item* item = d ? FindItem(d->handle, control) : nullptr;
  auto* l = item ? qobject_cast<QLabel*>(item->widget) : nullptr;
  if (!l || index < 0 || index >= l->text().size()) return -1;
  QFontMetrics fm(l->font());
  // The style places the line by the label's alignment, so centred text is measured from where it
  // is drawn.
  QRect line = l->style()->itemTextRect(fm, LabelRoom(l), static_cast<int>(l->alignment()),
                                        l->isEnabled(), l->text());
  // A label at 20 whose line starts at 4, with 18 pixels of text before the character, gives 42.
  return l->x() + line.left() + fm.horizontalAdvance(l->text().left(index));
}
