// The reference for the start-up benchmark: a bare Qt Widgets window of the
// main window's size, started and quit the same way as the probe build of
// spraycool.
#include <QApplication>
#include <QWidget>

#include "bench/StartupProbe.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  window.resize(937, 705);
  window.show();
  StartupProbe probe(window);
  return QApplication::exec();
}
