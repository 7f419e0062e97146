// The host sources of the frame's system messages. Qt's handlers only post to the
// layer's queue, except the session request, whose answer the session manager
// takes before Qt's handler returns.
#include "platform/sysmsg.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QFileInfo>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QObject>
#include <QtCore/QSocketNotifier>
#include <QtGui/QGuiApplication>
#include <QtGui/QSessionManager>
#include <optional>

#include "platform/dosnames.h"
#include "platform/frame_internal.h"
#include "platform/memory.h"
#include "platform/queue.h"
#include "platform/sysmsg_internal.h"

using namespace sysmsg_internal;

namespace {

// What tells a change of WIN.INI from another file of its directory changing.
struct FileStamp {
  bool exists = false;
  off_t size = 0;
  ino_t inode = 0;
  struct timespec mtime = {};
  bool operator==(const FileStamp& o) const {
    return exists == o.exists && size == o.size && inode == o.inode &&
           mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

struct SysMsgState {
  WindowHandle frame = 0;
  QObject* context = nullptr;  // owns the connections and the watcher
  QFileSystemWatcher* watcher = nullptr;
  QString winIni;
  FileStamp stamp;
  int watcherReports = 0;
  std::optional<SessionRequest> recorded;
  bool delivering = false;
};

SysMsgState& St() {
  static SysMsgState state;
  return state;
}

FileStamp StampOf(const QString& path) {
  FileStamp s;
  struct stat st;
  if (::stat(path.toLocal8Bit().constData(), &st) != 0) return s;
  s.exists = true;
  s.size = st.st_size;
  s.inode = st.st_ino;
  s.mtime = st.st_mtim;
  return s;
}

// Termination signals (SIGTERM, SIGHUP, SIGINT) close the frame as its close box
// does, so the user is asked about unsaved changes and the paging files go. The
// handler only writes a byte into a pipe that the main loop watches; a second
// signal before the first has reached the queue, or one with no frame open, ends
// the program at once.
int g_signalPipe[2] = {-1, -1};
volatile sig_atomic_t g_frameOpen = 0;
volatile sig_atomic_t g_closeAsked = 0;

void OnTerminationSignal(int sig) {
  if (!g_frameOpen || g_closeAsked) {
    signal(sig, SIG_DFL);
    raise(sig);
    return;
  }
  g_closeAsked = 1;
  char byte = 1;
  ssize_t ignored = write(g_signalPipe[1], &byte, 1);
  (void)ignored;
}

void WatchTerminationSignals(QObject* context) {
  if (g_signalPipe[0] < 0 && pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, context);
  QObject::connect(notifier, &QSocketNotifier::activated, context, [] {
    char bytes[16];
    while (read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    WindowHandle frame = St().frame;
    if (IsWindow(frame)) PostMessage(frame, MSG_SYS_COMMAND, SYSCMD_CLOSE, 0);
    g_closeAsked = 0;  // the user may cancel the close; a later signal asks again
  });
  struct sigaction action = {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGTERM, SIGHUP, SIGINT})
    sigaction(sig, &action, nullptr);
  g_frameOpen = 1;
}

// Posts unless the frame has the same message waiting still, so that a burst of
// changes gives one message.
void PostOnce(uint16_t message) {
  WindowHandle frame = St().frame;
  if (!IsWindow(frame)) return;
  QueuedMessage waiting;
  if (PeekMessage(&waiting, frame, message, message, PEEK_KEEP | PEEK_NO_PUMP)) return;
  PostMessage(frame, message, 0, 0);
}

// A change of the file itself always counts; one of its directory only when it
// replaced or changed WIN.INI. An editor's replace by rename drops the file from
// the watcher, so the new file is watched again here.
void OnWinIniEvent(bool fileEvent) {
  SysMsgState& s = St();
  ++s.watcherReports;
  if (!s.watcher) return;
  bool changed = fileEvent;
  FileStamp now = StampOf(s.winIni);
  if (now.exists && !s.watcher->files().contains(s.winIni)) {
    s.watcher->addPath(s.winIni);
    changed = true;
  }
  if (!(now == s.stamp)) changed = true;
  s.stamp = now;
  if (changed) PostOnce(MSG_PROFILE_CHANGE);
}

void WatchWinIni() {
  SysMsgState& s = St();
  s.winIni = QString::fromStdString(WinIniHostPath());
  if (s.winIni.isEmpty()) return;
  s.watcher = new QFileSystemWatcher(s.context);
  QString dir = QFileInfo(s.winIni).absolutePath();
  if (QFileInfo::exists(dir)) s.watcher->addPath(dir);
  if (QFileInfo::exists(s.winIni)) s.watcher->addPath(s.winIni);
  s.stamp = StampOf(s.winIni);
  QObject::connect(s.watcher, &QFileSystemWatcher::fileChanged, s.context,
                   [](const QString&) { OnWinIniEvent(true); });
  QObject::connect(s.watcher, &QFileSystemWatcher::directoryChanged, s.context,
                   [](const QString&) { OnWinIniEvent(false); });
}

void OnLowMemory() {
  if (IsWindow(St().frame)) PostMessage(St().frame, MSG_SYSTEM_ERROR, 0, 0);
}

// Sends the shutdown question for each recorded request. A request that arrives
// while the frame is answering one already is not asked again.
void DeliverRecorded(SessionOutcome* outcome) {
  SysMsgState& s = St();
  if (s.delivering) return;
  s.delivering = true;
  while (s.recorded) {
    SessionRequest request = *s.recorded;
    s.recorded.reset();
    if (!IsWindow(s.frame)) break;
    bool mayCancel = request.allowsInteraction && request.allowsInteraction();
    // The answer may need a dialog (Save As), which must get host input here.
    frame_internal::NestedPumpScope nested;
    int32_t answer = SendMessage(s.frame, MSG_SHUTDOWN, 1, 0);
    outcome->delivered = true;
    if (answer == 0 && mayCancel && request.cancel) {
      request.cancel();
      outcome->cancelled = true;
    }
  }
  s.delivering = false;
}

}  // namespace

namespace sysmsg_internal {

// The session manager takes the answer, and a cancel, only while Qt's
// commitDataRequest handler runs, so this is the one host event that cannot just
// be posted for the main loop. The handler records the request, and the layer's
// own delivery then runs nested right here: the question reaches the frame's
// procedure through the queue's SendMessage, and every loop the procedure runs
// while answering (its Yes/No box, a save) is the layer's. The question is sent,
// not posted, so messages waiting in the queue stay behind it, as with any sent
// message.
SessionOutcome HandleSessionRequest(const SessionRequest& request) {
  SessionOutcome outcome;
  if (!St().recorded) St().recorded = request;
  DeliverRecorded(&outcome);
  return outcome;
}

int WatcherReports() {
  return St().watcherReports;
}

QString WatchedWinIni() {
  return St().winIni;
}

void InstallSystemMessages(WindowHandle frame) {
  RemoveSystemMessages();
  SysMsgState& s = St();
  s.frame = frame;
  s.context = new QObject;
  auto* app = qGuiApp;
  // commitDataRequest asks the question; saveStateRequest follows it in the same
  // round (and comes alone for checkpoints), so it carries nothing for the frame.
  QObject::connect(
      app, &QGuiApplication::commitDataRequest, s.context, [](QSessionManager& manager) {
        HandleSessionRequest(
            {[&manager] { return manager.allowsInteraction(); }, [&manager] { manager.cancel(); }});
      });
  QObject::connect(app, &QGuiApplication::fontDatabaseChanged, s.context,
                   [] { PostOnce(MSG_FONT_CHANGE); });
  WatchWinIni();
  WatchTerminationSignals(s.context);
  SetLowMemoryHook(OnLowMemory);
}

void RemoveSystemMessages() {
  SysMsgState& s = St();
  if (!s.context) return;
  SetLowMemoryHook(nullptr);
  g_frameOpen = 0;
  delete s.context;  // the watcher and the connections with it
  s = SysMsgState{};
}

}  // namespace sysmsg_internal

void NotifyDeviceModeChange() {
  PostOnce(MSG_DEVICE_MODE_CHANGE);
}
