// The host window of the frame: a QMainWindow whose central widget presents the
// layer's windows, the queue pump, the window observer that keeps client images
// sized, and the system-menu popup.
#include "platform/frame.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QScreen>
#include <QtGui/QStyleHints>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QWidget>
#include <algorithm>

#include "platform/app.h"
#include "platform/codepage.h"
#include "platform/frame_internal.h"
#include "platform/gdi_internal.h"
#include "platform/msgbox.h"
#include "platform/narrow.h"
#include "platform/queue.h"
#include "platform/sysmsg_internal.h"
#include "platform/window_input.h"

using namespace frame_internal;

namespace {

QString FromAnsi(const std::string& bytes) {
  QString s;
  for (unsigned char b : bytes)
    s += QChar(ByteToUnicode(CHARSET_ANSI, b));
  return s;
}

std::string TitleOf(WindowHandle window) {
  char buffer[256];
  int16_t n = GetWindowTitle(window, buffer, sizeof buffer);
  return std::string(buffer, static_cast<size_t>(n));
}

// The client widget: shows the composed image; its input goes to the layer.
class FrameView : public QWidget {
 public:
  FrameView() {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    const QImage& composed = State().composed;
    for (const QRect& r : e->region())
      p.drawImage(r.topLeft(), composed, r);
  }
  void mousePressEvent(QMouseEvent* e) override { HandleMouse(e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { HandleMouse(e); }
  void mouseMoveEvent(QMouseEvent* e) override { HandleMouse(e); }
  void mouseReleaseEvent(QMouseEvent* e) override { HandleMouse(e); }
  void keyPressEvent(QKeyEvent* e) override { HandleKey(e, true); }
  void keyReleaseEvent(QKeyEvent* e) override { HandleKey(e, false); }
  // A menu of the frame taking the keyboard leaves the keys held: a command chosen
  // with Ctrl down reads it. When the menu gives the keyboard back, the keys the user
  // let go of meanwhile are released.
  void focusOutEvent(QFocusEvent* e) override {
    if (e->reason() != Qt::PopupFocusReason) ReleaseHeldModifiers();
  }
  void focusInEvent(QFocusEvent* e) override {
    if (e->reason() == Qt::PopupFocusReason)
      ReleaseModifiersNotIn(QGuiApplication::queryKeyboardModifiers());
  }
  // Tab and Backtab are keys of the program, not focus moves.
  bool focusNextPrevChild(bool) override { return false; }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride) {
      // Every key is ours (accelerators come from the layer), except Alt with a
      // popup's mnemonic, which the menu bar opens.
      if (IsMenuMnemonic(static_cast<QKeyEvent*>(e))) return QWidget::event(e);
      e->accept();
      return true;
    }
    return QWidget::event(e);
  }
};

class FrameMainWindow : public QMainWindow {
 protected:
  // The user's close goes to the program as the system command; it decides.
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    WindowHandle frame = State().window;
    if (frame) {
      WinPoint p = GetCursorPos();
      PostMessage(frame, MSG_SYS_COMMAND, SYSCMD_CLOSE, MakeLong(p.x, p.y));
    }
  }
};

bool InFrame(WindowHandle window) {
  WindowHandle frame = State().window;
  return frame && (window == frame || IsChildOf(frame, window));
}

void AttachDc(WindowHandle window) {
  FrameState& st = State();
  if (WindowDc(window) != 0) return;
  WinRect c = GetClientRect(window);
  DcHandle dc = CreateBitmapDc(c.right, c.bottom);
  if (!dc) return;
  SetWindowDc(window, dc);
  st.dcs[window] = dc;
}

void AttachAll(WindowHandle window) {
  AttachDc(window);
  for (WindowHandle c = GetFirstChild(window); c; c = GetNextSibling(c))
    AttachAll(c);
}

// The host's client widget to the layer's frame rectangle.
void ApplyHostGeometry() {
  FrameState& st = State();
  if (!st.view || !st.window || st.syncing) return;
  QPoint at = st.view->mapToGlobal(QPoint(0, 0));
  WinRect r = GetWindowRectOnScreen(st.window);
  int w = st.view->width(), h = st.view->height();
  if (r.left == at.x() && r.top == at.y() && r.right - r.left == w && r.bottom - r.top == h) {
    return;
  }
  st.syncing = true;
  MoveWindow(st.window, Clamp16(at.x()), Clamp16(at.y()), Clamp16(w), Clamp16(h));
  st.syncing = false;
}

void ResizeHostTo(int width, int height) {
  FrameState& st = State();
  if (!st.view || (st.view->width() == width && st.view->height() == height)) return;
  if (st.view->minimumSize() == st.view->maximumSize()) {
    st.view->setFixedSize(width, height);
  }
  QSize outer = st.main->size() - st.view->size() + QSize(width, height);
  st.main->resize(outer);
}

void Observe(WindowHandle window, WindowChange change) {
  FrameState& st = State();
  // A title, a scroll bar or the enabled state shows in the window's own frame; every
  // other change may move or uncover other windows.
  if (change == CHANGE_TITLE || change == CHANGE_SCROLL_BAR || change == CHANGE_ENABLED) {
    DamageWindow(window);
  } else {
    st.dirty = true;
  }
  switch (change) {
    case CHANGE_CREATED:
      if (InFrame(window)) AttachDc(window);
      break;
    case CHANGE_GEOMETRY: {
      auto it = st.dcs.find(window);
      WinRect c = GetClientRect(window);
      if (it != st.dcs.end()) ResizeBitmapDc(it->second, c.right, c.bottom);
      if (window == st.window && !st.syncing) ResizeHostTo(c.right, c.bottom);
      break;
    }
    case CHANGE_TITLE:
      if (window == st.window && st.main) st.main->setWindowTitle(FromAnsi(TitleOf(window)));
      break;
    case CHANGE_DESTROYED: {
      ForgetCaret(window);
      auto it = st.dcs.find(window);
      if (it != st.dcs.end()) {
        DeleteDc(it->second);
        st.dcs.erase(it);
      }
      if (window == st.sysMenuWindow && st.sysMenu) st.sysMenu->hide();
      if (window == st.window) {
        st.window = 0;
        if (st.main) st.main->hide();
      }
      break;
    }
    default:
      break;
  }
}

// Set while the pump is inside Qt's event processing: a procedure that a host event
// runs from there (the session manager's request) must not process Qt events again,
// unless a NestedPumpScope lets it.
bool inQt = false;

}  // namespace

void frame_internal::WaitForHostEvents() {
  int32_t wake = -1;
  for (int32_t ms : {MillisecondsToNextTimer(), MillisecondsToNextBlink()})
    if (ms >= 0 && (wake < 0 || ms < wake)) wake = ms;
  QTimer timer;
  if (wake >= 0) {
    timer.setSingleShot(true);
    timer.start(wake);
  }
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

namespace {

void Pump(bool wait) {
  FrameState& st = State();
  if (inQt || !st.main) return;
  auto inHost = [](void (*work)()) {
    inQt = true;
    SyncMouseGrab();  // capture changes only while procedures run, between pumps
    work();
    inQt = false;
  };
  inHost([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
  ApplyHostGeometry();  // may send size messages
  DamageBlinkedCarets();
  if (wait && st.onWait) {
    void (*action)() = st.onWait;
    st.onWait = nullptr;
    Present(false);
    action();
  } else if (wait) {
    Present(false);
    inHost(WaitForHostEvents);
    ApplyHostGeometry();
    DamageBlinkedCarets();
  }
  // Drawing marks what it changed, so a pump after nothing changed composes nothing.
  Present(false);
}

// Erases what was invalid, in the client area's own pixels whatever mapping the
// window's context has (a page window's port moves its origin).
void EraseWhite(WindowHandle window, DcHandle dc) {
  if (!DeferredDcSize(dc).isEmpty()) return;  // still all white
  WinRect r;
  if (!GetEraseRect(window, &r) && !GetUpdateRect(window, &r)) r = GetClientRect(window);
  int16_t level = SaveDc(dc);
  SetMapMode(dc, MAP_TEXT);
  SetWindowOrg(dc, 0, 0);
  SetViewportOrg(dc, 0, 0);
  FillRectWith(dc, r.left, r.top, r.right, r.bottom, GetStockObject(STOCK_WHITE_BRUSH));
  RestoreDc(dc, level);
}

void TrackOutline(WindowHandle parent, const WinRect& rect, bool show) {
  FrameState& st = State();
  auto same = [&](const Outline& o) {
    return o.parent == parent && o.rect.left == rect.left && o.rect.top == rect.top &&
           o.rect.right == rect.right && o.rect.bottom == rect.bottom;
  };
  if (show) {
    st.outlines.push_back({parent, rect});
  } else {
    auto it = std::find_if(st.outlines.begin(), st.outlines.end(), same);
    if (it != st.outlines.end()) st.outlines.erase(it);
  }
  DamageOutline({parent, rect});
}

// The open system menu holds the mouse: its input keeps the layer's cursor
// position current (the move and size commands start from it). A press outside it
// on the same window's box closes the menu and reaches the layer as a press again,
// so a double click on the box arrives.
class SystemMenuFilter : public QObject {
 protected:
  bool eventFilter(QObject* object, QEvent* e) override {
    FrameState& st = State();
    if (object != st.sysMenu) return false;
    QEvent::Type type = e->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseMove) {
      return false;
    }
    auto* m = static_cast<QMouseEvent*>(e);
    QPoint global = m->globalPosition().toPoint();
    SetCursorPos({Clamp16(global.x()), Clamp16(global.y())});
    if (type != QEvent::MouseButtonPress) return false;
    if (st.sysMenu->rect().contains(st.sysMenu->mapFromGlobal(global))) return false;
    WindowHandle window = st.sysMenuWindow;
    st.sysMenu->hide();
    if (IsWindow(window) && st.window && m->button() == Qt::LeftButton &&
        HitTestWindow(window, {Clamp16(global.x()), Clamp16(global.y())}) == HIT_SYSMENU) {
      WinPoint c = ScreenToClient(st.window, {Clamp16(global.x()), Clamp16(global.y())});
      Qt::KeyboardModifiers mods = m->modifiers();
      InjectModifierKeys(mods & Qt::ShiftModifier, mods & Qt::ControlModifier,
                         mods & Qt::AltModifier);
      InjectMouse(st.window, MOUSE_PRESS, c.x, c.y);
    }
    return true;
  }
};

}  // namespace

namespace frame_internal {

void RestoreFrameFocus() {
  FrameState& st = State();
  if (!st.main || !st.view) return;
  st.main->activateWindow();
  st.view->setFocus(Qt::ActiveWindowFocusReason);
  // Activation arrives as an event; take it now, before the next key.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

NestedPumpScope::NestedPumpScope() : saved_(inQt) {
  inQt = false;
}
NestedPumpScope::~NestedPumpScope() {
  inQt = saved_;
}

FrameState& State() {
  static FrameState state;
  return state;
}

void MarkDirty() {
  State().dirty = true;
}

void SyncMouseGrab() {
  FrameState& st = State();
  if (!st.view) return;
  bool want = GetCapture() != 0 && st.view->isVisible() &&
              QApplication::activePopupWidget() == nullptr &&
              QApplication::activeModalWidget() == nullptr;
  if (want == st.grabbing) return;
  st.grabbing = want;
  if (want) {
    st.view->grabMouse();
  } else {
    st.view->releaseMouse();
  }
}

QString AnsiToQString(const char* bytes) {
  return FromAnsi(bytes ? bytes : "");
}

void ShowSystemMenu(WindowHandle window, WinPoint) {
  FrameState& st = State();
  if (!st.main) return;
  if (!st.sysMenu) {
    st.sysMenu = new QMenu(st.main);
    st.sysMenu->setAttribute(Qt::WA_NoMouseReplay);
    auto* filter = new SystemMenuFilter;
    filter->setParent(st.sysMenu);
    st.sysMenu->installEventFilter(filter);
    // Each item posts its command to the window the menu was opened for.
    auto add = [](const char* text, uint16_t command) {
      QAction* action = State().sysMenu->addAction(QString::fromLatin1(text));
      QObject::connect(action, &QAction::triggered, [command] {
        WindowHandle w = State().sysMenuWindow;
        WinPoint p = GetCursorPos();
        if (IsWindow(w)) PostMessage(w, MSG_SYS_COMMAND, command, MakeLong(p.x, p.y));
      });
      return action;
    };
    add("Move", SYSCMD_MOVE);
    st.sysMenuSize = add("Size", SYSCMD_SIZE);
    st.sysMenu->addSeparator();
    add("Close", SYSCMD_CLOSE);
  }
  st.sysMenuWindow = window;
  st.sysMenuSize->setEnabled(GetWindowStyle(window) & STYLE_SIZING_BORDER);
  WinRect outer = GetWindowRectOnScreen(window);
  WindowLayout l = GetWindowLayout(window);
  st.sysMenu->popup(QPoint(outer.left + l.sysMenuBox.left, outer.top + l.sysMenuBox.bottom));
}

}  // namespace frame_internal

bool OpenFrame(WindowHandle frame, bool fixedSize) {
  if (!IsWindow(frame) || GetParent(frame) != 0) return false;
  EnsurePlatformStarted();
  CloseFrame();
  FrameState& st = State();
  st.window = frame;
  WinRect c = GetClientRect(frame);
  int w = std::max<int>(1, c.right), h = std::max<int>(1, c.bottom);

  st.main = new FrameMainWindow;
  st.main->setMenuBar(new QMenuBar);  // the shell fills it
  st.view = new FrameView;
  st.main->setCentralWidget(st.view);
  st.main->setWindowTitle(FromAnsi(TitleOf(frame)));
  if (fixedSize) {
    st.view->setFixedSize(w, h);
  } else {
    st.view->setMinimumSize(1, 1);
    st.view->resize(w, h);
  }
  st.main->adjustSize();
  st.main->show();
  ResizeHostTo(w, h);
  st.view->setFocus();
  st.main->activateWindow();

  SetWindowObserver(Observe);
  SetQueuePump(Pump);
  SetEraseBackgroundHook(EraseWhite);
  SetTrackingOutlineHook(TrackOutline);
  SetSystemMenuHook(ShowSystemMenu);
  SetMessageBoxBackend(ShowHostMessageBox);
  sysmsg_internal::InstallSystemMessages(frame);
  // The user's double-click settings; offscreen keeps the layer's fixed ones.
  if (!IsOffscreen()) {
    QStyleHints* hints = QGuiApplication::styleHints();
    SetDoubleClickLimits(static_cast<uint32_t>(std::max(0, hints->mouseDoubleClickInterval())),
                         Clamp16(hints->mouseDoubleClickDistance()));
  }
  AttachAll(frame);
  QCoreApplication::processEvents();
  ApplyHostGeometry();
  InvalidateRect(frame, nullptr, true);
  Present(true);
  return true;
}

void MaximizeFrame() {
  FrameState& st = State();
  if (!st.main) return;
  // Without a window manager (a bare X server) nobody would act on the request,
  // so the window takes the screen's available area itself first.
  if (QScreen* screen = st.main->screen()) st.main->setGeometry(screen->availableGeometry());
  st.main->showMaximized();
}

void CloseFrame() {
  FrameState& st = State();
  if (!st.main) return;
  for (auto& [window, dc] : st.dcs) {
    if (IsWindow(window) && WindowDc(window) == dc) SetWindowDc(window, 0);
    DeleteDc(dc);
  }
  st.dcs.clear();
  SetWindowObserver(nullptr);
  SetQueuePump(nullptr);
  SetTrackingOutlineHook(nullptr);
  SetSystemMenuHook(nullptr);
  SetEraseBackgroundHook(nullptr);
  SetMessageBoxBackend(nullptr);
  sysmsg_internal::RemoveSystemMessages();
  ForgetAllCarets();
  if (st.grabbing) st.view->releaseMouse();
  delete st.main;  // the view and the menu with it
  st = FrameState{};
  QCoreApplication::processEvents();
}

WindowHandle FrameWindow() {
  return State().window;
}

void PresentFrame() {
  Present(true);
}
