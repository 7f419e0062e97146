// Starting Qt: one QApplication for the process, offscreen when there is no display.
#include "platform/app.h"

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Creates the process's QApplication on demand and answers questions that depend on whether a real
// display is behind it. ScreenDpi and MessageBeep start Qt themselves, while IsOffscreen can
// answer beforehand by repeating the environment test that startup applies.
int gBeeps = 0;

bool NoDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x == nullptr || *x == '\0') && (w == nullptr || *w == '\0');
}

}  // namespace

void QuietHostDiagnostics() {
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

void EnsurePlatformStarted() {
  if (QCoreApplication::instance() != nullptr) return;
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  // Must come before the QApplication is constructed, which reads the variable; a platform named
  // by the user is kept.
  if ((qpa == nullptr || *qpa == '\0') && NoDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt keeps references to argc and argv for the application's lifetime.
  static int argc = 1;
  static char name[] = "vezeze";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives until the process ends
}

bool IsOffscreen() {
  // Asking must not start Qt, so before startup the answer is predicted from the environment.
  if (QCoreApplication::instance() == nullptr) {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    return (qpa != nullptr && std::strcmp(qpa, "offscreen") == 0) ||
           ((qpa == nullptr || *qpa == '\0') && NoDisplay());
  }
  return QGuiApplication::platformName() == QLatin1String("offscreen");
}

int ScreenDpi() {
  EnsurePlatformStarted();
  if (IsOffscreen()) return 96;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 96;
  return static_cast<int>(std::lround(screen->logicalDotsPerInch()));
}

void MessageBeep(int16_t) {
  // Counted before the offscreen test, so silent beeps are counted too.
  ++gBeeps;
  EnsurePlatformStarted();
  if (!IsOffscreen()) QApplication::beep();
}

int BeepCount() {
  return gBeeps;
}
