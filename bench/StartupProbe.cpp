#include "bench/StartupProbe.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>

StartupProbe::StartupProbe(QWidget& window, std::function<void()> firstRun, QObject* parent)
    : QObject(parent),
      window_(window),
      firstRun_(std::move(firstRun)),
      runOnce_(QCoreApplication::arguments().contains(QStringLiteral("--run-once"))) {
  window_.installEventFilter(this);
}

bool StartupProbe::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::Paint && !painted_) {
    painted_ = true;
    // The frame is flushed once the paint events of this update are done.
    QTimer::singleShot(0, this, [this] {
      if (runOnce_ && firstRun_) {
        firstRun_();
        window_.repaint();
      }
      Quit();
    });
  }
  return false;
}

void StartupProbe::Quit() {
  if (runOnce_) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
      for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:") || line.startsWith("VmHWM:")) std::fprintf(stderr, "%s\n", line.constData());
  }
  QApplication::quit();
}
