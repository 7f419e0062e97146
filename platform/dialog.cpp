// Dialogs on Qt: a QDialog with one widget per template item, placed by its rectangle
// in dialog units. The widgets' signals and the dialog's keys only queue
// notifications; the dialog's loop (or IsDialogMessage for the modeless one) hands
// them to the procedure.
#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <map>

#include "platform/app.h"
#include "platform/codepage.h"
#include "platform/dialog_internal.h"
#include "platform/frame.h"
#include "platform/frame_internal.h"
#include "platform/queue.h"

using namespace dialog_internal;

namespace {

// Keeps the open dialogs in one registry, found by handle, and carries what happens in their
// widgets to a dialog procedure. Build makes a Dialog with its items and widgets, and Initialise
// lets the procedure set it up before it is shown. From then on the widgets' signals go through
// Notify into the dialog's own pending list. DialogBox empties that list in its loop and destroys
// the dialog at the end, while a modeless dialog depends on the main loop calling IsDialogMessage.
// An item's check and scrollPos hold the real state; when Qt changes a widget by itself, the
// widget is set back to them.
struct Registry {
  std::map<DialogHandle, Dialog*> open;
  std::vector<DialogHandle> stack;  // shown dialogs, front last
  DialogHandle next = 1;
  std::deque<std::vector<std::function<void(DialogHandle)>>> scripts;
};
Registry& Reg() {
  static Registry r;
  return r;
}

// A button showing a registered icon. Qt's own toggling is off: the procedure checks
// it, and a checked one is framed in black.
class IconButton : public QAbstractButton {
 public:
  explicit IconButton(QWidget* parent) : QAbstractButton(parent) { setCheckable(true); }

 protected:
  // Qt calls this on a click to flip a checkable button. Left empty, a click still emits clicked,
  // but the frame moves only when the check state is set from code.
  void nextCheckState() override {}
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, palette().button());
    QImage icon = IconImage(ToBytes(text()));
    // The image keeps clear of the frame by one pixel: with a frame of 2, each side loses 3, so a
    // 40 x 30 button leaves 34 x 24. A 68 x 24 icon is then scaled to 34 x 12, and a smaller icon
    // keeps its size and is centred.
    QRect inner = r.adjusted(kIconFrame + 1, kIconFrame + 1, -kIconFrame - 1, -kIconFrame - 1);
    QSize size = icon.size();
    if (size.width() > inner.width() || size.height() > inner.height()) {
      size.scale(inner.size(), Qt::KeepAspectRatio);
    }
    QRect target(QPoint(0, 0), size);
    target.moveCenter(inner.center());
    if (!isEnabled()) p.setOpacity(0.3);  // greyed
    p.drawImage(target, icon);
    p.setOpacity(1.0);
    if (isChecked()) {
      QColor black(Qt::black);
      p.fillRect(0, 0, r.width(), kIconFrame, black);
      p.fillRect(0, r.height() - kIconFrame, r.width(), kIconFrame, black);
      p.fillRect(0, 0, kIconFrame, r.height(), black);
      p.fillRect(r.width() - kIconFrame, 0, kIconFrame, r.height(), black);
    } else {
      p.setPen(palette().color(QPalette::Mid));
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (hasFocus()) {
      p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
      // Starts just inside the black frame. The extra 1 on the right and bottom is there because
      // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height.
      p.drawRect(r.adjusted(kIconFrame, kIconFrame, -kIconFrame - 1, -kIconFrame - 1));
    }
  }

 private:
  static constexpr int kIconFrame = 2;
};

// A black or white static rectangle.
class FilledRect : public QWidget {
 public:
  FilledRect(QColor color, QWidget* parent) : QWidget(parent), color_(color) {}

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), color_); }

 private:
  QColor color_;
};

class HostDialog : public QDialog {
 public:
  HostDialog(Dialog& d, QWidget* parent) : QDialog(parent), d_(d) {}

  // Only the procedure ends the dialog.
  void done(int) override {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    switch (e->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        NotifyCommand(d_, d_.defaultControl, NOTIFY_CLICKED);
        return;
      case Qt::Key_Escape:
        NotifyCommand(d_, kDialogCancel, NOTIFY_CLICKED);
        return;
      default:
        QDialog::keyPressEvent(e);
    }
  }
  void closeEvent(QCloseEvent* e) override {
    // Ignoring the event keeps the window open; the procedure gets the cancel command and may
    // decline to end the dialog.
    e->ignore();
    NotifyCommand(d_, kDialogCancel, NOTIFY_CLICKED);
  }

 private:
  Dialog& d_;
};

// A scroll-bar control: the end code follows everything a mouse release reports.
class ScrollBarControl : public QScrollBar {
 public:
  ScrollBarControl(Dialog& d, uint16_t control, uint16_t message, Qt::Orientation o,
                   QWidget* parent)
      : QScrollBar(o, parent), d_(d), control_(control), message_(message) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The base class goes first because it emits sliderReleased, which queues
    // SCROLL_THUMB_POSITION; the end code must be queued behind it.
    QScrollBar::mouseReleaseEvent(e);
    Item* item = FindItem(d_.handle, control_);
    if (item && e->button() == Qt::LeftButton) {
      Notify(d_, message_, SCROLL_END, MakeLong(item->scrollPos, control_));
    }
  }

 private:
  Dialog& d_;
  uint16_t control_;
  uint16_t message_;
};

int16_t ScrollCode(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      return SCROLL_LINE_UP;
    case QAbstractSlider::SliderSingleStepAdd:
      return SCROLL_LINE_DOWN;
    case QAbstractSlider::SliderPageStepSub:
      return SCROLL_PAGE_UP;
    case QAbstractSlider::SliderPageStepAdd:
      return SCROLL_PAGE_DOWN;
    case QAbstractSlider::SliderToMinimum:
      return SCROLL_TOP;
    case QAbstractSlider::SliderToMaximum:
      return SCROLL_BOTTOM;
    default:
      // Other actions have no code of their own and callers drop the negative value. Among them is
      // SliderMove, which Qt triggers for a drag already reported through sliderMoved and
      // sliderReleased.
      return -1;
  }
}

// A click on a check box or radio button: Qt has already changed what it shows; the
// state becomes what the kind says and is shown again.
void Clicked(Dialog& d, uint16_t control) {
  Item* item = FindItem(d.handle, control);
  if (!item) return;
  switch (item->kind) {
    case DITEM_AUTO_CHECK_BOX:
      item->check = item->check ? 0 : 1;
      break;
    case DITEM_AUTO_THREE_STATE:
      // Runs 0, 1, 2 and back: from 2, (2 + 1) % 3 gives 0.
      item->check = static_cast<int16_t>((item->check + 1) % 3);
      break;
    case DITEM_AUTO_RADIO_BUTTON:
      // Group numbers come from Build. The clicked button may be cleared here too if it was
      // already checked, so its own check is set after the loop.
      for (Item& other : d.items) {
        if (other.kind == DITEM_AUTO_RADIO_BUTTON && other.group == item->group && other.check) {
          other.check = 0;
          ShowCheck(other);
        }
      }
      item->check = 1;
      break;
    default:
      break;
  }
  // Needed for the kinds the switch leaves alone as well: their check is unchanged, so showing it
  // undoes Qt's toggle until the procedure sets a new state.
  ShowCheck(*item);
  NotifyCommand(d, control, NOTIFY_CLICKED);
}

// The handlers capture the dialog by reference and the control number by value, and look the item
// up again when they run. The dialog must therefore outlive its widgets, which Destroy sees to.
QWidget* MakeWidget(Dialog& d, Item& item, QWidget* parent) {
  QString text = FromBytes(item.bytes);
  uint16_t control = item.control;
  switch (item.kind) {
    case DITEM_PUSH_BUTTON:
    case DITEM_DEFAULT_PUSH_BUTTON: {
      auto* b = new QPushButton(text, parent);
      b->setDefault(item.kind == DITEM_DEFAULT_PUSH_BUTTON);
      QObject::connect(b, &QPushButton::clicked,
                       [&d, control] { NotifyCommand(d, control, NOTIFY_CLICKED); });
      return b;
    }
    case DITEM_CHECK_BOX:
    case DITEM_AUTO_CHECK_BOX:
    case DITEM_THREE_STATE:
    case DITEM_AUTO_THREE_STATE: {
      auto* b = new QCheckBox(text, parent);
      b->setTristate(item.kind == DITEM_THREE_STATE || item.kind == DITEM_AUTO_THREE_STATE);
      QObject::connect(b, &QCheckBox::clicked, [&d, control] { Clicked(d, control); });
      return b;
    }
    case DITEM_RADIO_BUTTON:
    case DITEM_AUTO_RADIO_BUTTON: {
      auto* b = new QRadioButton(text, parent);
      // All radio buttons share one parent, so Qt's exclusion would treat those of different
      // groups as a single group.
      b->setAutoExclusive(false);  // groups are ours
      QObject::connect(b, &QRadioButton::clicked, [&d, control] { Clicked(d, control); });
      return b;
    }
    case DITEM_GROUP_BOX:
      return NewGroupFrame(text, parent);
    case DITEM_STATIC_LEFT:
    case DITEM_STATIC_CENTER:
    case DITEM_STATIC_RIGHT: {
      auto* l = new QLabel(WithoutMnemonics(text), parent);
      // Without this QLabel guesses the format, and a text that looks like markup would be shown
      // as rich text.
      l->setTextFormat(Qt::PlainText);
      l->setWordWrap(true);
      l->setAlignment(Qt::AlignTop | (item.kind == DITEM_STATIC_CENTER  ? Qt::AlignHCenter
                                      : item.kind == DITEM_STATIC_RIGHT ? Qt::AlignRight
                                                                        : Qt::AlignLeft));
      return l;
    }
    case DITEM_ICON: {
      auto* l = new QLabel(parent);
      l->setPixmap(QPixmap::fromImage(IconImage(item.bytes)));
      return l;
    }
    case DITEM_ICON_BUTTON: {
      auto* b = new IconButton(parent);
      b->setText(text);
      QObject::connect(b, &QAbstractButton::clicked, [&d, control] { Clicked(d, control); });
      return b;
    }
    case DITEM_BLACK_RECT:
      return new FilledRect(Qt::black, parent);
    case DITEM_WHITE_RECT:
      return new FilledRect(Qt::white, parent);
    case DITEM_EDIT: {
      auto* e = new QLineEdit(text, parent);
      QObject::connect(e, &QLineEdit::textChanged,
                       [&d, control] { NotifyCommand(d, control, NOTIFY_EDIT_CHANGE); });
      return e;
    }
    case DITEM_LIST_BOX: {
      auto* l = new QListWidget(parent);
      l->setSelectionMode(QAbstractItemView::SingleSelection);
      QObject::connect(l, &QListWidget::currentRowChanged,
                       [&d, control] { NotifyCommand(d, control, NOTIFY_LIST_SELECTION); });
      QObject::connect(l, &QListWidget::itemDoubleClicked,
                       [&d, control] { NotifyCommand(d, control, NOTIFY_LIST_DOUBLE_CLICK); });
      return l;
    }
    case DITEM_HORZ_SCROLL_BAR:
    case DITEM_VERT_SCROLL_BAR: {
      bool horz = item.kind == DITEM_HORZ_SCROLL_BAR;
      uint16_t message = horz ? MSG_HSCROLL : MSG_VSCROLL;
      auto* s =
          new ScrollBarControl(d, control, message, horz ? Qt::Horizontal : Qt::Vertical, parent);
      s->setRange(item.scrollMin, item.scrollMax);
      // With tracking off, dragging the thumb emits sliderMoved but holds back valueChanged until
      // the release, so the handler below does not pull the thumb back during a drag.
      s->setTracking(false);
      QObject::connect(s, &QScrollBar::actionTriggered, [&d, control, message](int action) {
        Item* it = FindItem(d.handle, control);
        int16_t code = ScrollCode(action);
        if (!it || code < 0) return;
        // Sends the stored position, not the one Qt is about to move to; the procedure works out
        // the new position from the code and sets it.
        Notify(d, message, static_cast<uint16_t>(code), MakeLong(it->scrollPos, control));
      });
      QObject::connect(s, &QScrollBar::sliderMoved, [&d, control, message](int position) {
        Notify(d, message, SCROLL_THUMB_TRACK, MakeLong(static_cast<int16_t>(position), control));
      });
      QObject::connect(s, &QScrollBar::sliderReleased, [&d, control, message, s] {
        Notify(d, message, SCROLL_THUMB_POSITION,
               MakeLong(static_cast<int16_t>(s->sliderPosition()), control));
      });
      // The position is the program's: Qt's own change is taken back.
      QObject::connect(s, &QScrollBar::valueChanged, [&d, control, s](int value) {
        Item* it = FindItem(d.handle, control);
        // If scrollPos is 40 and a page step moves the bar to 50, it goes back to 40 until the
        // procedure sets another position. The blocker keeps the correction from emitting
        // valueChanged again.
        if (it && value != it->scrollPos && !s->isSliderDown()) {
          QSignalBlocker block(s);
          s->setValue(it->scrollPos);
        }
      });
      return s;
    }
  }
  return nullptr;
}

// Width and height are differences of converted edges, not converted sizes, so items that share an
// edge in dialog units share it in pixels. With an average width of 7, left 10 becomes 17 and
// right 15 becomes 26, a width of 9, where converting the width 5 alone would give 8.
QRect ToPixels(const WinRect& r, int aveWidth, int height) {
  auto x = [&](int v) { return v * aveWidth / 4; };
  auto y = [&](int v) { return v * height / 8; };
  return QRect(x(r.left), y(r.top), x(r.right) - x(r.left), y(r.bottom) - y(r.top));
}

// Builds the Qt dialog; the procedure has not seen it yet.
Dialog* Build(const DialogTemplate& t, WindowHandle owner, DialogProc proc, bool modeless) {
  Registry& reg = Reg();
  EnsurePlatformStarted();
  auto* d = new Dialog;
  d->handle = reg.next++;
  // Handle 0 means none, so the 16-bit counter skips it when it wraps after 65535.
  if (reg.next == 0) reg.next = 1;
  d->proc = proc;
  d->modeless = modeless;
  reg.open[d->handle] = d;

  auto* w = new HostDialog(*d, frame_internal::State().main);
  d->widget = w;
  w->setWindowTitle(FromBytes(t.caption ? t.caption : ""));
  QFont font = DialogFont();
  w->setFont(font);
  QFontMetrics fm(font);
  int aveWidth = DialogUnitWidth(fm), height = fm.height();

  size_t group = 0;
  bool previousRadio = false;
  d->items.reserve(t.items.size());  // the widgets' handlers hold the dialog, not items
  for (const DialogItemTemplate& it : t.items) {
    bool radio = it.kind == DITEM_AUTO_RADIO_BUTTON;
    // Automatic radio buttons in a row share a number until one has DITEM_GROUP; every other item
    // takes a new one. A push button, two radio buttons, one with DITEM_GROUP and one more get 1,
    // 2, 2, 3, 3.
    if (!radio || !previousRadio || (it.style & DITEM_GROUP)) ++group;
    previousRadio = radio;
    Item item{it.control, it.kind, nullptr, it.text ? it.text : ""};
    item.group = group;
    if (it.kind == DITEM_DEFAULT_PUSH_BUTTON) d->defaultControl = it.control;
    d->items.push_back(item);
  }
  for (size_t i = 0; i < d->items.size(); ++i) {
    Item& item = d->items[i];
    item.widget = MakeWidget(*d, item, w);
    if (qobject_cast<QAbstractButton*>(item.widget)) item.widget->setStyle(DialogItemStyle());
    if (t.items[i].style & DITEM_FIXED_PITCH) item.widget->setFont(FixedPitchDialogFont());
    item.widget->setGeometry(ToPixels(t.items[i].rect, aveWidth, height));
    if (t.items[i].style & DITEM_DISABLED) item.widget->setEnabled(false);
    // An explicitly hidden child stays hidden when the dialog is shown, while the others appear
    // with it.
    if (t.items[i].style & DITEM_HIDDEN) item.widget->hide();
    if (item.kind == DITEM_GROUP_BOX) item.widget->lower();  // behind what it groups
  }
  QRect r = ToPixels(t.rect, aveWidth, height);
  w->setFixedSize(std::max(1, r.width()), std::max(1, r.height()));
  WindowHandle at = owner ? owner : FrameWindow();
  if (at) {
    // The template's position counts from the client area of the owner, or of the frame when there
    // is no owner. With neither, the placing is left to Qt.
    WinPoint origin = ClientToScreen(at, {0, 0});
    w->move(origin.x + r.left(), origin.y + r.top());
  }
  // Each modal dialog takes the oldest waiting script, so a dialog opened from within another
  // takes the next one. Modeless dialogs leave the scripts alone.
  if (!modeless && !reg.scripts.empty()) {
    d->steps = std::move(reg.scripts.front());
    reg.scripts.pop_front();
  }
  return d;
}

void Destroy(Dialog* d) {
  Registry& reg = Reg();
  reg.open.erase(d->handle);
  std::erase(reg.stack, d->handle);
  // The widget goes before the Dialog because it and its handlers hold a reference to it. The
  // handle is already out of the registry, so a lookup during the deletion finds nothing.
  delete d->widget;
  delete d;
}

// The first control that takes the focus.
uint16_t FirstFocusable(const Dialog& d) {
  for (const Item& item : d.items) {
    // Uses isHidden rather than isVisible, since this runs before the dialog is shown, when no
    // child is visible yet.
    if (item.widget->focusPolicy() != Qt::NoFocus && item.widget->isEnabled() &&
        !item.widget->isHidden()) {
      return item.control;
    }
  }
  return 0;
}

void Deliver(Dialog& d, uint16_t message, uint16_t wParam, int32_t lParam) {
  if (d.proc) d.proc(d.handle, message, wParam, lParam);
}

void Initialise(Dialog& d, int32_t param) {
  uint16_t focus = FirstFocusable(d);
  // An answer of 0 means the procedure has placed the focus itself, so the default is not applied
  // over it.
  int16_t keep = d.proc ? d.proc(d.handle, MSG_INIT_DIALOG, focus, param) : 1;
  if (keep && focus) SetDialogFocus(d.handle, focus);
}

// Hands the waiting notifications to the procedure until the dialog ends.
void DeliverPending(Dialog& d) {
  // The ended flag is tested before each delivery, so notifications still waiting when the
  // procedure calls EndDialog are dropped. Each one is copied and removed first, as the procedure
  // may cause new ones.
  while (!d.ended && !d.pending.empty()) {
    Pending p = d.pending.front();
    d.pending.pop_front();
    Deliver(d, p.message, p.wParam, p.lParam);
  }
}

}  // namespace

namespace dialog_internal {

Dialog* Find(DialogHandle dialog) {
  auto it = Reg().open.find(dialog);
  return it == Reg().open.end() ? nullptr : it->second;
}

Item* FindItem(DialogHandle dialog, uint16_t control) {
  Dialog* d = Find(dialog);
  if (!d) return nullptr;
  for (Item& item : d->items) {
    if (item.control == control) return &item;
  }
  return nullptr;
}

Dialog* Front() {
  Registry& reg = Reg();
  return reg.stack.empty() ? nullptr : Find(reg.stack.back());
}

// The wake-up is posted only when the list goes from empty to filled, so the test has to come
// before the push. IsDialogMessage empties the list, and the next notification then posts again. A
// modal dialog needs no wake-up, because its loop checks the list itself.
void Notify(Dialog& d, uint16_t message, uint16_t wParam, int32_t lParam) {
  // The main loop may be waiting for the queue: wake it once for what waits here.
  if (d.modeless && d.pending.empty()) PostMessage(0, MSG_DIALOG_PENDING, d.handle, 0);
  d.pending.push_back({message, wParam, lParam});
}

void NotifyCommand(Dialog& d, uint16_t control, int16_t code) {
  Notify(d, MSG_COMMAND, control, MakeLong(0, code));
}

QString FromBytes(const std::string& bytes) {
  return frame_internal::AnsiToQString(bytes.c_str());
}

std::string ToBytes(const QString& text) {
  std::string out;
  for (QChar c : text) {
    int b = UnicodeToAnsiByte(c.unicode());
    // Works on single UTF-16 units: one without a Windows-1252 byte becomes a question mark, and a
    // character made of two units becomes two.
    out += static_cast<char>(b < 0 ? '?' : b);
  }
  return out;
}

QString WithoutMnemonics(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Skips the marker and copies what follows it, so "&Save && exit" becomes "Save & exit". A
    // lone ampersand at the very end is kept.
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

std::deque<std::vector<std::function<void(DialogHandle)>>>& Scripts() {
  return Reg().scripts;
}

}  // namespace dialog_internal

int16_t DialogBox(const DialogTemplate& t, WindowHandle owner, DialogProc proc, int32_t param) {
  Dialog* d = Build(t, owner, proc, false);
  // Runs before the dialog is shown, so a procedure that ends it here leaves nothing on the screen
  // and the loop below is passed over.
  Initialise(*d, param);
  if (!d->ended) {
    Reg().stack.push_back(d->handle);
    d->widget->setWindowModality(Qt::ApplicationModal);
    d->widget->show();
  }
  bool quit = false;  // a quit taken out of the queue goes back after the dialog
  int16_t quitCode = 0;
  while (!d->ended) {
    QCoreApplication::processEvents();
    DeliverPending(*d);
    if (d->ended) break;
    bool painted = false;
    QueuedMessage m;
    while (!d->ended && PeekMessage(&m, 0, MSG_PAINT, MSG_PAINT, PEEK_REMOVE)) {
      // A quit comes out although only paint messages are asked for. It is held until the end, and
      // if several arrive the last exit code counts.
      if (m.message == MSG_QUIT) {
        quit = true;
        quitCode = static_cast<int16_t>(m.wParam);
        continue;
      }
      DispatchMessage(m);
      painted = true;
    }
    // Starts over until a turn brings no paint message and no notification, so a script step acts
    // on a settled dialog and the wait below does not begin with work left.
    if (d->ended || painted || !d->pending.empty()) continue;
    if (d->nextStep < d->steps.size()) {
      // Test support, on an idle turn, as a user would act on what is shown.
      d->steps[d->nextStep++](d->handle);
      continue;
    }
    if (IsOffscreen()) {
      // Nobody could answer it on the offscreen platform once the script is done.
      d->ended = true;
      d->result = -1;
      break;
    }
    frame_internal::WaitForHostEvents();
  }
  // Read before Destroy, which frees the dialog.
  int16_t result = d->result;
  Destroy(d);
  frame_internal::RestoreFrameFocus();
  if (quit) PostQuitMessage(quitCode);
  return result;
}

// Only marks and hides the dialog, because its procedure is usually still running; DialogBox frees
// it once control is back in its loop. A modeless dialog is left alone here and goes through
// DestroyModelessDialog.
void EndDialog(DialogHandle dialog, int16_t result) {
  Dialog* d = Find(dialog);
  if (!d || d->modeless) return;
  d->ended = true;
  d->result = result;
  d->widget->hide();
}

bool IsDialog(DialogHandle dialog) {
  return Find(dialog) != nullptr;
}

bool AnyDialogOpen() {
  return !Reg().open.empty();
}

DialogHandle CreateModelessDialog(const DialogTemplate& t, WindowHandle owner, DialogProc proc,
                                  int32_t param) {
  Registry& reg = Reg();
  // IsDialogMessage serves just the first modeless dialog it finds, so a second one is refused.
  for (auto& [handle, d] : reg.open) {
    if (d->modeless) return 0;
  }
  Dialog* d = Build(t, owner, proc, true);
  reg.stack.insert(reg.stack.begin(), d->handle);  // behind any modal one
  Initialise(*d, param);
  d->widget->show();
  return d->handle;
}

void DestroyModelessDialog(DialogHandle dialog) {
  Dialog* d = Find(dialog);
  // A modal handle is ignored, since DialogBox still holds that dialog and destroys it itself.
  if (d && d->modeless) Destroy(d);
}

bool IsDialogMessage(const QueuedMessage& message) {
  for (auto& [handle, d] : Reg().open) {
    if (!d->modeless) continue;
    // A copy, because the map entry behind the loop's name is gone once the procedure destroys the
    // dialog. The lookup is repeated before each delivery for the same reason.
    DialogHandle h = handle;
    while (Dialog* live = Find(h)) {  // the procedure may destroy it
      if (live->pending.empty()) break;
      Pending p = live->pending.front();
      live->pending.pop_front();
      Deliver(*live, p.message, p.wParam, p.lParam);
    }
    // Leaves the loop at once: the entry it stands on may have been erased by the procedure.
    break;
  }
  // Whatever message comes in, the waiting notifications are delivered first. The answer depends
  // on the message alone, so a wake-up left over from a destroyed dialog is still skipped by the
  // caller.
  return message.window == 0 && message.message == MSG_DIALOG_PENDING;
}
