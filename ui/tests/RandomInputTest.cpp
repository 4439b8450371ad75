// Random input to the whole window under a real X server, from a seed that is
// printed and can be replayed: clicks anywhere but on "Exit" (left, right,
// middle, double), keys to whatever has the focus (Enter, arrows, Tab,
// Escape, Ctrl+A/C/V/X/Z, digits, signs, letters) and tab changes. Any box or
// menu that opens is closed again, as a user would close it. The window must
// survive every action, and the results file, whatever the appends did, must
// hold only whole blocks.
//
// SPRAY_RANDOM_SEED=N replays seed N; SPRAY_RANDOM_ACTIONS=N sets the count.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "ui/tests/MainWindowTestSupport.h"

namespace {

quint32 EnvNumber(const char* name, quint32 fallback) {
  bool ok = false;
  const quint32 value = qEnvironmentVariable(name).toUInt(&ok);
  return ok ? value : fallback;
}

// Closes whatever modal box, dialog or menu is open, the way Escape or the
// box's own button would.
class BoxCloser : public QObject {
 public:
  BoxCloser() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        ++closed;
      } else if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
          if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
          else box->reject();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
          dialog->reject();
        } else {
          modal->close();
        }
        ++closed;
      }
    });
    timer_.start();
  }
  int closed = 0;

 private:
  QTimer timer_;
};

struct Key {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

const Key Keys[] = {
    {Qt::Key_Return, {}},  {Qt::Key_Enter, {}},   {Qt::Key_Up, {}},        {Qt::Key_Down, {}},
    {Qt::Key_Left, {}},    {Qt::Key_Right, {}},   {Qt::Key_Tab, {}},       {Qt::Key_Backtab, Qt::ShiftModifier},
    {Qt::Key_Escape, {}},  {Qt::Key_Backspace, {}}, {Qt::Key_Delete, {}},  {Qt::Key_Home, {}},
    {Qt::Key_End, {}},     {Qt::Key_PageUp, {}},  {Qt::Key_PageDown, {}},  {Qt::Key_Space, {}},
    {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier},
    {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier},
    {Qt::Key_Plus, {}},    {Qt::Key_Minus, {}},   {Qt::Key_Comma, {}},     {Qt::Key_Period, {}},
};

}  // namespace

class RandomInputTest : public QObject {
  Q_OBJECT

 private slots:
  void windowSurvivesRandomInput() {
    QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"),
             "run under an X server (ui/tests/run_xvfb.sh)");
    const quint32 seed = EnvNumber("SPRAY_RANDOM_SEED", 20261216);
    const quint32 actions = EnvNumber("SPRAY_RANDOM_ACTIONS", 1000);
    std::printf("random input: seed %u, %u actions (replay with SPRAY_RANDOM_SEED=%u)\n", seed, actions, seed);
    std::fflush(stdout);
    QRandomGenerator random(seed);

    bool quitRequested = false;
    connect(qApp, &QCoreApplication::aboutToQuit, this, [&quitRequested] { quitRequested = true; });
    WindowFixture fixture;
    BoxCloser closer;
    RecordingWindow& window = *fixture.window;
    QWidget* const exitButton = window.exitButton;

    for (quint32 i = 0; i < actions; ++i) {
      const quint32 kind = random.bounded(10);
      if (kind < 4) {  // a click somewhere in the window
        // Half the clicks land on a point of the window, half on a point of
        // one of its visible controls, which are small beside the pictures.
        QPoint at(random.bounded(window.width()), random.bounded(window.height()));
        if (random.bounded(2) == 0) {
          QList<QWidget*> shown;
          for (QWidget* w : window.findChildren<QWidget*>())
            if (w->isVisible() && w->focusPolicy() != Qt::NoFocus) shown.append(w);
          if (!shown.isEmpty()) {
            QWidget* control = shown[random.bounded(static_cast<quint32>(shown.size()))];
            at = control->mapTo(&window, QPoint(random.bounded(control->width()), random.bounded(control->height())));
          }
        }
        QWidget* target = window.childAt(at);
        if (target == nullptr) target = &window;
        if (target == exitButton || exitButton->isAncestorOf(target)) continue;
        const QPoint local = target->mapFrom(&window, at);
        const quint32 how = random.bounded(8);
        if (how == 0)
          QTest::mouseDClick(target, Qt::LeftButton, {}, local);
        else
          QTest::mouseClick(target, how == 1 ? Qt::RightButton : how == 2 ? Qt::MiddleButton : Qt::LeftButton, {},
                            local);
      } else if (kind < 9) {  // a key to the focus
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) focus = &window;
        Key key{};
        const quint32 which = random.bounded(3);
        if (which == 0)
          key = {static_cast<Qt::Key>(Qt::Key_0 + random.bounded(10)), {}};
        else if (which == 1)
          key = {static_cast<Qt::Key>(Qt::Key_A + random.bounded(26)), {}};
        else
          key = Keys[random.bounded(static_cast<quint32>(std::size(Keys)))];
        // Space or Enter on "Exit" would end the program: move on instead.
        if (focus == exitButton) key = {Qt::Key_Tab, {}};
        QTest::keyClick(focus, key.key, key.modifiers);
      } else {  // another tab
        window.tabs->setCurrentIndex(random.bounded(window.tabs->count()));
      }
      QCoreApplication::processEvents();
      if (QApplication::activeWindow() != &window && QApplication::activeModalWidget() == nullptr &&
          QApplication::activePopupWidget() == nullptr)
        fixture.Activate();
      QVERIFY2(!quitRequested, qPrintable(QStringLiteral("the program quit at action %1").arg(i)));
      QVERIFY2(window.isVisible(), qPrintable(QStringLiteral("the window closed at action %1").arg(i)));
    }
    std::printf("random input: %zu model runs, %d boxes or menus closed\n", window.runs.size(), closer.closed);

    // Whole blocks only: each ends with a line of 80 asterisks and a form-feed line.
    QFile results(fixture.WorkDir() + QStringLiteral("/SprayResults.txt"));
    if (!results.exists()) return;
    QVERIFY(results.open(QIODevice::ReadOnly));
    const QByteArray text = results.readAll();
    const QByteArray blockEnd = QByteArray(80, '*') + "\r\n\f\r\n";
    QVERIFY2(text.endsWith(blockEnd), "the results file ends inside a block");
    const QList<QByteArray> blocks = text.split('\f');
    std::printf("random input: %lld blocks in the results file\n", static_cast<long long>(blocks.size() - 1));
    for (qsizetype b = 0; b + 1 < blocks.size(); ++b) {
      QByteArray block = blocks[b];
      if (b > 0) {
        QVERIFY(block.startsWith("\r\n"));
        block.remove(0, 2);
      }
      QCOMPARE(block.count("\r\n"), 41);  // 40 report lines and the asterisks
      QVERIFY(block.endsWith(QByteArray(80, '*') + "\r\n"));
    }
  }
};

QTEST_MAIN(RandomInputTest)
#include "RandomInputTest.moc"
