// Start-up benchmark support, compiled only into the probe builds of
// bench/: quits the application once the watched window has been painted for
// the first time. With the argument --run-once it first performs one model
// run (`firstRun`), lets the window paint its result and then quits; it
// prints the resident memory at that moment to standard error.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

class StartupProbe : public QObject {
 public:
  explicit StartupProbe(QWidget& window, std::function<void()> firstRun = {}, QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Quit();

  QWidget& window_;
  std::function<void()> firstRun_;
  bool runOnce_;
  bool painted_ = false;
};
