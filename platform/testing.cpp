// Driving the frame in tests and in the demonstration's script.
#include "platform/testing.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <cstdlib>
#include <deque>

#include "platform/app.h"
#include "platform/frame.h"
#include "platform/frame_internal.h"
#include "platform/gdi_internal.h"
#include "platform/keyboard.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/window_internal.h"

using namespace frame_internal;

namespace {

constexpr int kMaxDispatches = 100000;  // a loop that never idles is a test failure

// The result is a copy of its own, so later drawing does not change it; a null image gives an
// empty buffer. The top byte is forced to FF so that two grabs compare by colour alone: 0x00123456
// and 0xFF123456 both come out as 0xFF123456.
PixelBuffer FromImage(const QImage& image) {
  PixelBuffer b;
  if (image.isNull()) return b;
  QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  b.width = rgb.width();
  b.height = rgb.height();
  // Widened before multiplying, so that the product is not computed in int.
  b.pixels.resize(static_cast<size_t>(b.width) * b.height);
  for (int y = 0; y < b.height; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
    for (int x = 0; x < b.width; ++x)
      b.pixels[static_cast<size_t>(y) * b.width + x] = row[x] | 0xFF000000u;
  }
  return b;
}

Qt::KeyboardModifiers QtModifiers(uint32_t m) {
  Qt::KeyboardModifiers q;
  if (m & HOST_SHIFT) q |= Qt::ShiftModifier;
  if (m & HOST_CONTROL) q |= Qt::ControlModifier;
  if (m & HOST_ALT) q |= Qt::AltModifier;
  return q;
}

// `local` is in the view's coordinates. The event is sent, not posted, so its handlers have run on
// return. Without an open view nothing happens.
void SendMouse(QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers) {
  FrameState& st = State();
  if (!st.view) return;
  // The event goes to the top-level window, which finds the widget (or the open
  // popup) under the point as it does for real input.
  QWindow* window = st.main->windowHandle();
  QPoint inWindow = st.view->mapTo(st.main, local);
  QPoint global = st.view->mapToGlobal(local);
  // The event is addressed to the top-level window, so its local and scene positions are the same
  // point.
  QMouseEvent e(type, inWindow, inWindow, global, button, held, modifiers);
  QCoreApplication::sendEvent(window, &e);
}

}  // namespace

WindowHandle StartTestFrame(WindowProc proc, int16_t width, int16_t height) {
  // Qt reads the variable when the application object is made, so it must be set before
  // EnsurePlatformStarted. The final 0 keeps a platform the caller has already chosen in the
  // environment.
  if (QCoreApplication::instance() == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  EnsurePlatformStarted();
  // While the class stays registered, a later call's `proc` is ignored and the first one goes on
  // serving.
  if (!IsWindowClass("TestFrame")) {
    RegisterWindowClass({"TestFrame", proc ? proc : DefWindowProc, 0, 0});
  }
  WindowHandle frame = CreateWindowIn("TestFrame", "Test", 0, 0, 0, width, height, 0);
  if (!frame || !OpenFrame(frame, true)) return 0;
  ShowWindow(frame, SHOW_NORMAL);
  return frame;
}

bool FrameHasKeyboardFocus() {
  FrameState& st = frame_internal::State();
  return st.view && QApplication::focusWidget() == st.view;
}

void TestCloseFrame() {
  // QWidget::close sends a close event first, so the frame's handler can still refuse, as when a
  // user closes the window.
  if (QMainWindow* main = frame_internal::State().main) main->close();
}

void StopTestFrame() {
  CloseFrame();
  ResetWindowSystem();
}

void TestMouse(MouseAction action, int x, int y, uint32_t modifiers) {
  QPoint p(x, y);
  Qt::KeyboardModifiers mods = QtModifiers(modifiers);
  // A move carries no button of its own; it counts as a drag only if the left button is recorded
  // as down at this moment.
  bool held = window_internal::AsyncKeyDown(KEY_LBUTTON);
  switch (action) {
    case MOUSE_PRESS:
      SendMouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
      break;
    case MOUSE_RELEASE:
      // Qt reports the buttons still down after the event, so a release lists none while a press
      // lists the left one.
      SendMouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
      break;
    case MOUSE_MOVE:
      SendMouse(QEvent::MouseMove, p, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton, mods);
      break;
  }
}

void TestClick(int x, int y) {
  TestMouse(MOUSE_PRESS, x, y);
  TestMouse(MOUSE_RELEASE, x, y);
}

void TestHostKey(int qtKey, uint32_t modifiers, uint32_t nativeScanCode, const char* text,
                 bool down) {
  FrameState& st = State();
  if (!st.view) return;
  QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, QtModifiers(modifiers),
              nativeScanCode, 0, 0, text ? QString::fromUtf8(text) : QString());
  // Through the window to its focus widget, as the host delivers keys.
  QWindow* window = st.main->windowHandle();
  // A window without keyboard focus has no focus widget to pass the key to, so the key then goes
  // straight to the view.
  if (QApplication::focusWidget() == st.view || st.view->hasFocus()) {
    QCoreApplication::sendEvent(window, &e);
  } else {
    QCoreApplication::sendEvent(st.view, &e);
  }
}

// Dispatches until the queue is empty, a quit message is taken out or kMaxDispatches is reached.
// The quit message is removed and not posted again, so an outer loop will not see it. Messages
// posted by the final round of host events are not dispatched by this loop.
void RunUntilIdle() {
  QueuedMessage m;
  for (int i = 0; i < kMaxDispatches && PeekMessage(&m, 0, 0, 0, PEEK_REMOVE); ++i) {
    if (m.message == MSG_QUIT) break;
    // Translation comes before the dispatch of the same message, the usual order of a message
    // loop; key releases are not translated.
    if (m.message == MSG_KEY_DOWN || m.message == MSG_SYS_KEY_DOWN) TranslateKeyMessage(m);
    DispatchMessage(m);
  }
  QCoreApplication::processEvents();
  Present(false);
}

void WhenQueueWaits(void (*action)()) {
  // Holds one action at a time: a second call replaces the first.
  State().onWait = action;
}

PixelBuffer GrabFrame() {
  // Brings the composed picture up to date before it is copied.
  Present(false);
  return FromImage(State().composed);
}

// Reads the image behind the window's own DC instead of the composed frame, so no Present is
// needed first. A window without such an image gives an empty buffer.
PixelBuffer GrabWindowClient(WindowHandle window) {
  const QImage* image = DcImage(WindowDc(window));
  return image ? FromImage(*image) : PixelBuffer{};
}

int64_t WindowImageBytes(WindowHandle window) {
  return DcPixelBytes(WindowDc(window));
}

bool SavePng(const PixelBuffer& b, const char* path) {
  if (b.width <= 0 || b.height <= 0) return false;
  QImage image(b.width, b.height, QImage::Format_RGB32);
  for (int y = 0; y < b.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < b.width; ++x)
      row[x] = b.At(x, y);
  }
  return image.save(QString::fromUtf8(path), "PNG");
}

// Gives pixels in the same form as FromImage, top byte FF, so a loaded picture can be compared
// directly with a grabbed one. On failure `out` is left as it was.
bool LoadImageFile(const char* path, PixelBuffer* out) {
  EnsurePlatformStarted();
  QImage image;
  if (!image.load(QString::fromUtf8(path))) return false;
  image = image.convertToFormat(QImage::Format_RGB32);
  out->width = image.width();
  out->height = image.height();
  out->pixels.resize(static_cast<size_t>(out->width) * out->height);
  for (int y = 0; y < out->height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < out->width; ++x)
      out->pixels[static_cast<size_t>(y) * out->width + x] = row[x] | 0xFF000000u;
  }
  return true;
}

bool IsMouseGrabbed() {
  FrameState& st = State();
  return st.view && QWidget::mouseGrabber() == st.view;
}

bool IsSystemMenuOpen() {
  QMenu* menu = State().sysMenu;
  return menu && menu->isVisible();
}

namespace {

// A left-button press or release at `at` (in the coordinates of the top-level
// widget `top`), sent to its host window as the host delivers input.
// A user's click carries the modifier keys held at the time.
Qt::KeyboardModifiers HeldModifiers() {
  // Taken from the window system's key state, so a simulated click agrees with the keys recorded
  // as down.
  Qt::KeyboardModifiers mods;
  if (window_internal::AsyncKeyDown(KEY_SHIFT)) mods |= Qt::ShiftModifier;
  if (window_internal::AsyncKeyDown(KEY_CONTROL)) mods |= Qt::ControlModifier;
  if (window_internal::AsyncKeyDown(KEY_ALT)) mods |= Qt::AltModifier;
  return mods;
}

// `top` must already have a host window, because the event is sent to its windowHandle.
void SendHostButton(QWidget* top, QPoint at, QEvent::Type type) {
  Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  QMouseEvent e(type, at, at, top->mapToGlobal(at), Qt::LeftButton, held, HeldModifiers());
  QCoreApplication::sendEvent(top->windowHandle(), &e);
}

// Both events are handled before this returns, and `top` must survive the press, since the release
// is sent through it as well.
void ClickHost(QWidget* top, QPoint at) {
  SendHostButton(top, at, QEvent::MouseButtonPress);
  SendHostButton(top, at, QEvent::MouseButtonRelease);
}

// Clicks the item of an open menu with this text; false when it has none.
bool ClickMenuItem(QMenu* menu, const char* text) {
  if (!menu || !menu->isVisible() || !menu->windowHandle()) return false;
  QString wanted = QString::fromUtf8(text);
  for (QAction* action : menu->actions()) {
    // Compares only the label: "&Save\tCtrl+S" is cut at the tab to "&Save" and then matches
    // "Save". Every ampersand goes, doubled ones too, so "A && B" has to be asked for as "A  B"
    // with two spaces.
    if (action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')) != wanted) {
      continue;
    }
    ClickHost(menu, menu->actionGeometry(action).center());
    QCoreApplication::processEvents();
    // True means that the item was found and clicked, not that its command ran; a disabled item
    // gives true as well.
    return true;
  }
  return false;
}

}  // namespace

bool ChooseSystemMenuItem(const char* text) {
  return ClickMenuItem(State().sysMenu, text);
}

// `menu` counts the entries of the menu bar from 0. A press on the entry opens its popup as for a
// user, and the item is then clicked inside it.
bool ChooseMenuItem(int16_t menu, const char* text) {
  FrameState& st = State();
  if (!st.main) return false;
  QMenuBar* bar = st.main->menuBar();
  if (menu < 0 || menu >= bar->actions().size()) return false;
  QAction* popup = bar->actions()[menu];
  SendHostButton(st.main, bar->mapTo(st.main, bar->actionGeometry(popup).center()),
                 QEvent::MouseButtonPress);
  QCoreApplication::processEvents();
  bool chosen = ClickMenuItem(popup->menu(), text);
  // Without a matching item the popup would stay open and take the input of the next test step.
  if (popup->menu() && popup->menu()->isVisible()) popup->menu()->hide();
  return chosen;
}

bool IsMenuPopupOpen(int16_t menu) {
  FrameState& st = State();
  if (!st.main) return false;
  QMenuBar* bar = st.main->menuBar();
  if (menu < 0 || menu >= bar->actions().size()) return false;
  QMenu* popup = bar->actions()[menu]->menu();
  return popup && popup->isVisible();
}

namespace {

// One planned answer: the button's label without ampersands, and how long the box waits before the
// click.
struct BoxAnswer {
  std::string button;
  int delayMs = 0;
};

struct BoxTesting {
  // Used first in, first out: each box shown takes one answer, whether or not it has the named
  // button.
  std::deque<BoxAnswer> answers;
  std::vector<HostMessageBox> shown;
};
BoxTesting& Boxes() {
  // Made on first use, so it does not depend on the order in which static objects are set up.
  static BoxTesting boxes;
  return boxes;
}

std::string Plain(const QString& text) {
  return QString(text).remove(QLatin1Char('&')).toStdString();
}

// A left click at the button's centre, through the box's window as the host delivers it.
void ClickButton(QMessageBox* box, QAbstractButton* button) {
  ClickHost(box, button->mapTo(box, button->rect().center()));
}

}  // namespace

namespace frame_internal {

// Records the box, then picks the button to click. A queued answer picks by label; with none
// queued, the default button is clicked offscreen, where no user could answer, while on a real
// screen the box is left to the user. A queued label that matches no button leaves the box open
// even offscreen, with `clicked` empty in the record.
void AnswerShownBox(QMessageBox* box) {
  BoxTesting& t = Boxes();
  QCoreApplication::processEvents();  // laid out and exposed
  HostMessageBox record;
  record.caption = box->windowTitle().toStdString();
  record.text = box->text().toStdString();
  record.icon = box->icon() == QMessageBox::Warning    ? BOX_ICONWARNING
                : box->icon() == QMessageBox::Question ? BOX_ICONQUESTION
                                                       : 0;
  QAbstractButton* target = nullptr;
  BoxAnswer wanted;
  bool answering = !t.answers.empty();
  if (answering) {
    wanted = t.answers.front();
    t.answers.pop_front();
  }
  // The record lists buttons in this fixed order, whatever their order on screen.
  for (auto which : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
    QAbstractButton* b = box->button(which);
    if (!b) continue;
    record.buttons.push_back(Plain(b->text()));
    if (answering && Plain(b->text()) == wanted.button) target = b;
  }
  if (box->defaultButton()) record.defaultButton = Plain(box->defaultButton()->text());
  if (!answering && IsOffscreen()) target = box->defaultButton();
  if (target) record.clicked = Plain(target->text());
  // Stored before the click, because the click can run code that looks at the list or shows
  // another box.
  t.shown.push_back(record);
  if (!target) return;
  // The box is the timer's context object, so Qt drops the pending click if the box is destroyed
  // first.
  if (wanted.delayMs > 0) {
    // The box waits as it does for a user who takes a while to answer.
    QTimer::singleShot(wanted.delayMs, Qt::PreciseTimer, box,
                       [box, target] { ClickButton(box, target); });
  } else {
    ClickButton(box, target);
  }
}

}  // namespace frame_internal

void AnswerNextMessageBox(const char* buttonText) {
  AnswerNextMessageBoxAfter(buttonText, 0);
}
// Must be called before the box appears, since the answer is looked up as it is shown. Null
// becomes an empty label.
void AnswerNextMessageBoxAfter(const char* buttonText, int milliseconds) {
  Boxes().answers.push_back({buttonText ? buttonText : "", milliseconds});
}
// Refers to the live list: later boxes are added to it and ClearHostMessageBoxes empties it, so
// copy a record that must outlast either.
const std::vector<HostMessageBox>& HostMessageBoxes() {
  return Boxes().shown;
}
void ClearHostMessageBoxes() {
  Boxes().shown.clear();
  // Unused answers go too, or they would answer boxes of the next test.
  Boxes().answers.clear();
}

namespace {

// A zero-interval timer fires once in every round of the host's events, which the
// queue's pump runs at every look at the queue.
QTimer* gPumpTimer = nullptr;
void (*gPumpAction)() = nullptr;

}  // namespace

// Null stops the calls. The first action needs the Qt application to exist, since a timer cannot
// start without an event dispatcher.
void WhilePumping(void (*action)()) {
  gPumpAction = action;
  // Kept once made: the action may stop it from inside its own timeout.
  if (!gPumpTimer && action) {
    gPumpTimer = new QTimer;
    gPumpTimer->setInterval(0);
    QObject::connect(gPumpTimer, &QTimer::timeout, [] {
      if (gPumpAction) gPumpAction();
    });
  }
  // Reached with no timer when null is passed before any action was set.
  if (!gPumpTimer) return;
  if (action) {
    gPumpTimer->start();
  } else {
    gPumpTimer->stop();
  }
}

// Text is decoded from UTF-8; other types keep their bytes exactly, zeros included, because the
// size is passed along.
void TestPutOutsideClipboard(const std::vector<std::pair<std::string, std::string>>& data) {
  EnsurePlatformStarted();
  auto* mime = new QMimeData;
  for (const auto& [type, bytes] : data) {
    const QByteArray b(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (type == "text/plain") {
      mime->setText(QString::fromUtf8(b));
    } else {
      mime->setData(QString::fromStdString(type), b);
    }
  }
  // The clipboard takes ownership of `mime`, so it must not be deleted here.
  QGuiApplication::clipboard()->setMimeData(mime);
}

// An absent type and an empty one both give an empty string. `mime` must not be null.
std::string TestReadClipboard(const char* mime) {
  EnsurePlatformStarted();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return {};
  if (std::string(mime) == "text/plain") {
    const QByteArray b = data->text().toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
  }
  const QByteArray b = data->data(mime);
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}
