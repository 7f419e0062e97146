// Answering dialogs in tests: mouse and key events sent to the dialog's Qt window,
// which hands them to the widget under the point (or the focus) as it does for the
// host's input, so every notification takes the user's path.
#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <cstring>

#include "platform/dialog_internal.h"
#include "platform/testing.h"

using namespace dialog_internal;

namespace {

// Plays the user for dialogs under test and reads back what they show. Scripts are queued ahead
// for coming dialogs, and the other functions act on the dialog at the front, mostly by control
// number. Clicks, drags and keys are sent synchronously to the dialog's QWindow, so Qt itself
// chooses the widget that receives them. The readers take text, state and pixels straight from the
// widgets and send no input.
QWidget* ItemWidget(uint16_t control) {
  Dialog* d = Front();
  Item* item = d ? FindItem(d->handle, control) : nullptr;
  return item ? item->widget : nullptr;
}

// Without a native window the event is dropped silently, so a true result from the callers tells
// only that the target was found.
void SendMouse(QWidget* widget, QPoint local, QEvent::Type type) {
  Dialog* d = Front();
  if (!d || !d->widget->windowHandle()) return;
  // The window expects positions in the dialog's coordinates. mapTo also handles deeper widgets,
  // such as a list's viewport, as long as the dialog is an ancestor.
  QPoint at = widget->mapTo(d->widget, local);
  QPoint global = widget->mapToGlobal(local);
  // Qt separates the button that caused an event from the buttons held during it. A move has no
  // causing button but needs the left one held to count as a drag; a release is caused by the left
  // button, which is then no longer held.
  bool down = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
              type == QEvent::MouseMove;
  Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, at, at, global, button, down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(d->widget->windowHandle(), &e);
}

void Click(QWidget* widget, QPoint local) {
  SendMouse(widget, local, QEvent::MouseButtonPress);
  SendMouse(widget, local, QEvent::MouseButtonRelease);
}

void SendKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  Dialog* d = Front();
  if (!d || !d->widget->windowHandle()) return;
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent e(type, key, modifiers, text);
    QCoreApplication::sendEvent(d->widget->windowHandle(), &e);
  }
}

// Lets tests name a button by the text a user sees: "&Open" compares as "Open".
QString Plain(const QString& text) {
  return QString(text).remove(QLatin1Char('&'));
}

// Built by hand because QScrollBar::initStyleOption is protected. The style needs the range,
// position and page step to work out where the thumb and the page areas lie.
QStyleOptionSlider ScrollOption(QScrollBar* bar) {
  QStyleOptionSlider opt;
  opt.initFrom(bar);
  opt.subControls = QStyle::SC_All;
  opt.orientation = bar->orientation();
  if (bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
  opt.minimum = bar->minimum();
  opt.maximum = bar->maximum();
  opt.sliderPosition = bar->sliderPosition();
  opt.sliderValue = bar->value();
  opt.singleStep = bar->singleStep();
  opt.pageStep = bar->pageStep();
  return opt;
}

}  // namespace

// Calls add up in order, so two calls made beforehand answer the next two dialogs in turn.
void AnswerNextDialog(std::vector<DialogStep> steps) {
  Scripts().push_back(std::move(steps));
}

// Where a user clicks on the widget: check boxes and radio buttons only take clicks
// on their box and text.
QPoint ClickPoint(QWidget* w) {
  // initFrom does not fill in the text, and the click area depends on its width, so each class
  // adds its own.
  QStyleOptionButton opt;
  opt.initFrom(w);
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    opt.text = c->text();
    return w->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &opt, w).center();
  }
  if (auto* r = qobject_cast<QRadioButton*>(w)) {
    opt.text = r->text();
    return w->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &opt, w).center();
  }
  return w->rect().center();
}

// Drops scripts no dialog has taken, which would otherwise answer dialogs of a later test.
void ClearDialogScripts() {
  Scripts().clear();
}

bool TestClickDialogItem(uint16_t control) {
  QWidget* w = ItemWidget(control);
  if (!w) return false;
  Click(w, ClickPoint(w));
  return true;
}

bool TestClickDialogButtonText(const char* text) {
  Dialog* d = Front();
  if (!d) return false;
  // Items are searched in template order, and the first button with this text is the one clicked.
  for (Item& item : d->items) {
    auto* b = qobject_cast<QAbstractButton*>(item.widget);
    if (b && Plain(b->text()) == QString::fromUtf8(text)) {
      Click(b, b->rect().center());
      return true;
    }
  }
  return false;
}

bool TestTypeDialogText(uint16_t control, const char* text, bool replace) {
  auto* edit = qobject_cast<QLineEdit*>(ItemWidget(control));
  if (!edit) return false;
  // Keys go to the focused widget, so the field is clicked first to give it the focus.
  Click(edit, edit->rect().center());
  // Ctrl+A selects the old text so that the first typed character replaces it; End moves the
  // cursor from where the click put it to after the old text.
  if (replace) {
    SendKey(Qt::Key_A, Qt::ControlModifier, QString());
  } else {
    SendKey(Qt::Key_End, Qt::NoModifier, QString());
  }
  for (QChar c : QString::fromUtf8(text)) {
    // Qt's letter keys have the codes of the capitals, so "a" is sent as Key_A with the text "a".
    // The field inserts the text, so capitals need no Shift.
    SendKey(c.toUpper().unicode(), Qt::NoModifier, QString(c));
  }
  return true;
}

void TestDialogKey(int qtKey) {
  SendKey(qtKey, Qt::NoModifier, QString());
}

// The dialog gets the same event as when the user closes its window from the title bar.
void TestCloseDialog() {
  Dialog* d = Front();
  if (!d || !d->widget->windowHandle()) return;
  QCloseEvent e;
  QCoreApplication::sendEvent(d->widget->windowHandle(), &e);
}

bool TestChooseDialogListEntry(uint16_t control, int index, bool doubleClick) {
  auto* list = qobject_cast<QListWidget*>(ItemWidget(control));
  if (!list || index < 0 || index >= list->count()) return false;
  // An entry scrolled out of view cannot be clicked, and its rectangle changes with scrolling, so
  // this must come before the point is taken.
  list->scrollToItem(list->item(index));
  // visualItemRect answers in the viewport's coordinates, and the viewport is the widget that
  // takes the clicks.
  QWidget* viewport = list->viewport();
  QPoint at = list->visualItemRect(list->item(index)).center();
  Click(viewport, at);
  // Qt reports the second press of a double click as MouseButtonDblClick, so the whole sequence is
  // press, release, double click, release.
  if (doubleClick) {
    SendMouse(viewport, at, QEvent::MouseButtonDblClick);
    SendMouse(viewport, at, QEvent::MouseButtonRelease);
  }
  return true;
}

bool TestClickDialogScrollArrow(uint16_t control, bool down) {
  auto* bar = qobject_cast<QScrollBar*>(ItemWidget(control));
  if (!bar) return false;
  QStyleOptionSlider opt = ScrollOption(bar);
  // AddLine is the arrow towards the maximum, so on a horizontal bar "down" also means towards
  // larger values.
  QRect arrow = bar->style()->subControlRect(
      QStyle::CC_ScrollBar, &opt, down ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine,
      bar);
  Click(bar, arrow.center());
  return true;
}

bool TestClickDialogScrollPage(uint16_t control, bool down) {
  auto* bar = qobject_cast<QScrollBar*>(ItemWidget(control));
  if (!bar) return false;
  QStyleOptionSlider opt = ScrollOption(bar);
  QRect page = bar->style()->subControlRect(
      QStyle::CC_ScrollBar, &opt, down ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage,
      bar);
  // With the thumb at that end of the bar there is no page area left to click.
  if (page.isEmpty()) return false;
  Click(bar, page.center());
  return true;
}

bool TestDragDialogScrollThumb(uint16_t control, int pixels) {
  auto* bar = qobject_cast<QScrollBar*>(ItemWidget(control));
  if (!bar) return false;
  QStyleOptionSlider opt = ScrollOption(bar);
  QPoint from = bar->style()
                    ->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar)
                    .center();
  // Negative values drag towards the top or the left.
  QPoint to = from + (bar->orientation() == Qt::Horizontal ? QPoint(pixels, 0) : QPoint(0, pixels));
  SendMouse(bar, from, QEvent::MouseButtonPress);
  // The halfway move makes the drag arrive in steps: 30 pixels give moves at 15 and 30 from the
  // start, then the release at 30.
  SendMouse(bar, (from + to) / 2, QEvent::MouseMove);
  SendMouse(bar, to, QEvent::MouseMove);
  SendMouse(bar, to, QEvent::MouseButtonRelease);
  return true;
}

// No dialog and a dialog without a title both give an empty string.
std::string TestDialogCaption() {
  Dialog* d = Front();
  return d ? d->widget->windowTitle().toStdString() : "";
}

bool ReadTestDialogItem(uint16_t control, TestDialogItem* out) {
  Dialog* d = Front();
  Item* item = d ? FindItem(d->handle, control) : nullptr;
  if (!item || !out) return false;
  // Fields that do not apply to the item's class keep their defaults, and out is written only on
  // success.
  TestDialogItem r;
  QWidget* w = item->widget;
  if (auto* b = qobject_cast<QAbstractButton*>(w)) r.text = Plain(b->text()).toStdString();
  if (auto* l = qobject_cast<QLabel*>(w)) r.text = l->text().toStdString();
  if (auto* g = qobject_cast<QGroupBox*>(w)) r.text = Plain(g->title()).toStdString();
  if (auto* e = qobject_cast<QLineEdit*>(w)) r.text = e->text().toStdString();
  // Check boxes come before the general button case because isChecked has only two values and
  // cannot tell the partial state, reported as 2, from checked.
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    r.check = c->checkState() == Qt::PartiallyChecked ? 2 : c->checkState() == Qt::Checked ? 1 : 0;
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    r.check = b->isChecked() ? 1 : 0;
  }
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    for (int i = 0; i < l->count(); ++i)
      r.entries.push_back(l->item(i)->text().toStdString());
    // The row of the first selected entry, or -1 when none is selected.
    r.selection = l->selectedItems().isEmpty() ? -1 : l->row(l->selectedItems().front());
  }
  if (auto* s = qobject_cast<QScrollBar*>(w)) r.scrollValue = s->value();
  r.enabled = w->isEnabled();
  // The dialog remembers its focus widget even while its window is inactive, when hasFocus would
  // be false.
  r.focused = d->widget->focusWidget() == w;
  *out = r;
  return true;
}

bool GrabTestDialogItem(uint16_t control, int* width, int* height, std::vector<uint32_t>* pixels) {
  Dialog* d = Front();
  // Control 0 stands for the whole dialog. grab renders the widget itself, so it need not be
  // uncovered on the screen.
  QWidget* w = control == 0 && d ? d->widget : ItemWidget(control);
  if (!w || !width || !height || !pixels) return false;
  // RGB32 holds one pixel in 32 bits, matching the elements of pixels.
  QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  *width = image.width();
  *height = image.height();
  pixels->resize(static_cast<size_t>(image.width()) * image.height());
  // Rows are copied one at a time so that the result has no padding between them: in an image 10
  // wide, the pixel at x 3, y 2 is element 23.
  for (int y = 0; y < image.height(); ++y) {
    std::memcpy(pixels->data() + static_cast<size_t>(y) * image.width(), image.constScanLine(y),
                static_cast<size_t>(image.width()) * sizeof(uint32_t));
  }
  return true;
}
