// Helpers shared by the window's tests: a window that records the model runs
// it takes part in, a catcher that closes message boxes by itself, and a
// fresh working folder for the results file.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/SystemRegionalSettings.h"
#include "data/ConditionStatus.h"
#include "data/KnownFluids.h"
#include "model/SprayRun.h"
#include "report/ResultsFile.h"
#include "ui/NumericField.h"
#include "ui/PageControl.h"
#include "ui/MainWindow.h"

// What one model run was asked to do, read from the state as the run began,
// and the condition status the run showed.
struct RecordedRun {
  long long NozzleDiameterMicrons;  // rounded
  long double SaturationTemp;
  int32_t FluidIndex;
  std::string Status;
};

// The real window, recording every run through the window operations the
// run calls. Each run begins with ClearChartSeries.
class RecordingWindow : public MainWindow {
 public:
  RecordingWindow(SprayState& state, const RegionalSettings& settings) : MainWindow(state, settings), state_(state) {}

  std::vector<RecordedRun> runs;
  int plots = 0;

  void ClearChartSeries() override {
    runs.push_back({std::llround(state_.NozzleDiameter * 1000000), state_.SaturationTemp, state_.FluidIndex, {}});
    MainWindow::ClearChartSeries();
  }
  void ShowConditionStatus(ConditionStatus status) override {
    if (!runs.empty()) runs.back().Status = std::string(ConditionStatusWord(status));
    MainWindow::ShowConditionStatus(status);
  }
  void PlotBoilingCurve(const SprayState& state) override {
    ++plots;
    MainWindow::PlotBoilingCurve(state);
  }

  std::vector<long long> Diameters() const {
    std::vector<long long> d;
    for (const RecordedRun& r : runs) d.push_back(r.NozzleDiameterMicrons);
    return d;
  }

 private:
  SprayState& state_;
};

struct ShownBox {
  QMessageBox::Icon Icon;
  QString Title;
  QString Text;
  QMessageBox::StandardButtons Buttons;
};

// Closes every modal message box shortly after it opens, as a user pressing
// its OK button would (or the button a test gave as its answer), and keeps
// what it showed. No test waits for a person.
class MessageBoxCatcher : public QObject {
 public:
  MessageBoxCatcher() {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      boxes.push_back({box->icon(), box->windowTitle(), box->text(), box->standardButtons()});
      if (!answers.empty() && box->button(answers.front()) != nullptr) {
        QAbstractButton* answer = box->button(answers.front());
        answers.erase(answers.begin());
        answer->click();
      } else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        ok->click();
      } else {
        box->reject();
      }
    });
    timer_.start();
  }
  std::vector<ShownBox> boxes;
  // The buttons a test answers with, in order: the next one is clicked in
  // the next box that has it.
  std::vector<QMessageBox::StandardButton> answers;

 private:
  QTimer timer_;
};

// A window of its own for each test, in a fresh working folder, shown and
// active (without a window manager a shown window is not activated by itself).
// The known fluids are loaded first, as the program loads them; fluids a
// test loads stay known for the tests after it, as in the program.
class WindowFixture {
 public:
  WindowFixture() : previousDir_(QDir::currentPath()) {
    QDir::setCurrent(workDir_.path());
    LoadStandardFluids();
    ModelStartUp(state_);
    window = std::make_unique<RecordingWindow>(state_, SystemRegionalSettings());
    window->show();
    Activate();
  }
  ~WindowFixture() {
    window.reset();
    ModelShutDown(state_);
    QDir::setCurrent(previousDir_);
  }
  WindowFixture(const WindowFixture&) = delete;
  WindowFixture& operator=(const WindowFixture&) = delete;

  // Again after a modal box has closed.
  bool Activate() {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
  }

  const SprayState& State() const { return state_; }
  QString WorkDir() const { return workDir_.path(); }

  std::unique_ptr<RecordingWindow> window;
  MessageBoxCatcher messages;

 private:
  QTemporaryDir workDir_;
  QString previousDir_;
  SprayState state_;
};

// The ways a user chooses "Add fluid file…" of the fluid list: a click on
// it in the opened list, the keys in the opened list (End, Enter), or the
// list's context menu.
enum class AddEntryWay { PopupClick, PopupKeys, ContextMenu };

inline void ChooseAddFluidFile(FluidList* list, AddEntryWay way) {
  list->setFocus(Qt::MouseFocusReason);
  if (way == AddEntryWay::ContextMenu) {
    QTimer choose;  // the menu's first entry, with the keys, once it is open
    choose.setInterval(10);
    QObject::connect(&choose, &QTimer::timeout, list, [&choose] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr || !menu->isVisible()) return;
      choose.stop();
      QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    choose.start();
    const QPoint centre = list->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, centre, list->mapToGlobal(centre));
    QApplication::sendEvent(list, &event);  // returns once the menu has closed
    return;
  }
  if (way == AddEntryWay::PopupKeys) QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
  else QTest::mouseClick(list, Qt::LeftButton);
  QAbstractItemView* view = list->view();
  QTRY_VERIFY(view->isVisible());
  if (way == AddEntryWay::PopupKeys) {
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClick(view, Qt::Key_Return);
  } else {
    // The opened list takes no click within a double-click's time of the
    // click that opened it; a person moves to the entry, then clicks.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    const QModelIndex entry = view->model()->index(list->AddEntryPosition(), 0);
    view->scrollTo(entry);
    const QPoint at = view->visualRect(entry).center();
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  }
  QTRY_VERIFY(!view->isVisible());
}

#ifdef SPRAY_FLUID_FIXTURES
// A fluid file of the core's test fixtures (data/tests/fixtures).
inline QString FixturePath(const char* name) { return QStringLiteral(SPRAY_FLUID_FIXTURES "/") + QLatin1String(name); }

// Writes a fluid file made from a fixture's text with some of its texts
// replaced; returns its path.
inline QString WriteFluidFile(const QString& dir, const QString& name, const char* fixture,
                       const std::vector<std::pair<QString, QString>>& replacements) {
  QFile source(FixturePath(fixture));
  if (!source.open(QIODevice::ReadOnly)) return {};
  QString text = QString::fromUtf8(source.readAll());
  for (const auto& [from, to] : replacements) text.replace(from, to);
  const QString path = dir + QLatin1Char('/') + name;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(text.toUtf8());
  return path;
}

// The 1-based line of a file's text that starts with `start`, and the
// 1-based column where the last `field` on it starts; 0 when not found.
inline std::pair<int, int> LineAndColumn(const QString& path, const QString& start, const QString& field) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {0, 0};
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i].startsWith(start)) return {i + 1, static_cast<int>(lines[i].lastIndexOf(field)) + 1};
  return {0, 0};
}
#endif

// Focuses a field and replaces its whole text by typing `text` key by key.
inline void TypeOver(NumericField* field, const QString& text) {
  field->Edit()->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(field->Edit(), Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) QTest::keyClick(field->Edit(), Qt::Key_Backspace);
  else QTest::keyClicks(field->Edit(), text);
}

// Whether a label is large enough for its whole text in its font: laid out
// with word wrap at the label's width, the text is no wider and no taller.
inline bool ShowsWholeText(const QLabel* label) {
  const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 100000),
                                                         Qt::TextWordWrap, label->text());
  return needed.width() <= label->width() && needed.height() <= label->height();
}
