// Test support for the system-message sources: a session request with a session
// manager of the test's own, WIN.INI written on disk, and Qt's font-change signal.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <cstdio>

#include "platform/sysmsg_internal.h"
#include "platform/testing.h"

using namespace sysmsg_internal;

namespace {

constexpr int kWatcherWaitMs = 2000;

bool WriteFile(const QString& path, const char* text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(text) >= 0;
}

}  // namespace

TestSessionAnswer TestSessionRequest(bool allowsInteraction) {
  TestSessionAnswer answer;
  SessionOutcome outcome =
      HandleSessionRequest({[allowsInteraction] { return allowsInteraction; }, [] {}});
  answer.delivered = outcome.delivered;
  answer.cancelled = outcome.cancelled;
  return answer;
}

bool TestTouchWinIni(const char* text, bool byRename) {
  QString path = WatchedWinIni();
  if (path.isEmpty()) return false;
  int before = WatcherReports();
  if (byRename) {
    QString fresh = path + QStringLiteral(".new");
    if (!WriteFile(fresh, text)) return false;
    // rename(2) replaces the old file in one step, as editors save.
    if (std::rename(fresh.toLocal8Bit().constData(), path.toLocal8Bit().constData()) != 0)
      return false;
  } else if (!WriteFile(path, text)) {
    return false;
  }
  QElapsedTimer clock;
  clock.start();
  while (WatcherReports() == before && clock.elapsed() < kWatcherWaitMs)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  return WatcherReports() != before;
}

void TestFontDatabaseChange() {
  emit qGuiApp->fontDatabaseChanged();
}
