// The baseline of the memory figures: a bare Qt Widgets window with a menu bar,
// maximized as the editor's frame is, that ends after `seconds` (the first argument,
// default 3) so its peak resident set can be read as the editor's is.
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <cstdlib>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  for (const char* title : {"&File", "&Edit", "&Page", "&Help"})
    window.menuBar()->addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("&Item"));
  window.setWindowTitle(QStringLiteral("bare"));
  // Without a window manager nobody maximizes it: it takes the screen's area itself.
  if (QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
  window.showMaximized();
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 3;
  QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
  return app.exec();
}
