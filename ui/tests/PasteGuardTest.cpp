// Pasting into the report box from an empty clipboard, under a real X server
// (the xcb platform): Qt 6.4 reads through a null pointer there unless the
// box refuses data without text. Each way of pasting is tried with nothing on
// the clipboard, then with text, which must still arrive.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

#include "ui/TextBox.h"
#include "ui/tests/MainWindowTestSupport.h"

namespace {

QAction* PasteAction(QMenu& menu) {
  for (QAction* action : menu.actions())
    if (action->objectName() == QStringLiteral("edit-paste")) return action;
  return nullptr;
}

}  // namespace

class PasteGuardTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"),
             "run under an X server (ui/tests/run_xvfb.sh): the fault lives in the xcb clipboard");
  }

  void init() {
    // No owner of either selection, as after a fresh log-in.
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
    QTRY_VERIFY(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard)->formats().isEmpty());
    fixture_ = std::make_unique<WindowFixture>();
    // An accepted run fills the report box; then open "Details" and click into the box.
    fixture_->window->InputChange(fixture_->window->fluidList);
    fixture_->window->tabs->setCurrentWidget(fixture_->window->detailsTab);
    QTest::mouseClick(Box()->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Box()));
    report_ = Box()->toPlainText();
    QVERIFY(!report_.isEmpty());
  }

  void cleanup() { fixture_.reset(); }

  void emptyClipboardPastesNothing_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Ctrl+V") << 0;
    QTest::newRow("Shift+Insert") << 1;
    QTest::newRow("Ctrl+C with nothing selected, then Ctrl+V") << 2;
    QTest::newRow("middle button (X11 selection)") << 3;
    QTest::newRow("paste, as the context menu's entry does") << 4;
  }

  void emptyClipboardPastesNothing() {
    QFETCH(int, way);
    QPlainTextEdit* box = Box();
    switch (way) {
      case 0: QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); break;
      case 1: QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier); break;
      case 2:
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
      case 3: QTest::mouseClick(box->viewport(), Qt::MiddleButton, {}, QPoint(60, 60)); break;
      case 4: box->paste(); break;
    }
    QCOMPARE(box->toPlainText(), report_);
  }

  // The context menu offers no paste while there is nothing to paste.
  void contextMenuPasteFollowsTheClipboard() {
    std::unique_ptr<QMenu> empty(Box()->createStandardContextMenu());
    QVERIFY(PasteAction(*empty) != nullptr);
    QVERIFY(!PasteAction(*empty)->isEnabled());

    QGuiApplication::clipboard()->setText(QStringLiteral("note"));
    std::unique_ptr<QMenu> full(Box()->createStandardContextMenu());
    QVERIFY(PasteAction(*full)->isEnabled());
    PasteAction(*full)->trigger();
    QVERIFY(Box()->toPlainText().contains(QStringLiteral("note")));
  }

  // The box stays editable: text on the clipboard or in the selection arrives.
  void textStillPastes() {
    QPlainTextEdit* box = Box();
    QGuiApplication::clipboard()->setText(QStringLiteral("by keys"));
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(box->toPlainText().endsWith(QStringLiteral("by keys")));

    QGuiApplication::clipboard()->setText(QStringLiteral("by middle button"), QClipboard::Selection);
    QTest::mouseClick(box->viewport(), Qt::MiddleButton, {}, QPoint(60, 60));
    QVERIFY(box->toPlainText().contains(QStringLiteral("by middle button")));
  }

  // Data with formats but no text (a picture, say) is refused too.
  void dataWithoutTextIsRefused() {
    auto* picture = new QMimeData;
    picture->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    QGuiApplication::clipboard()->setMimeData(picture);
    QTest::keyClick(Box(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Box()->toPlainText(), report_);
  }

 private:
  QPlainTextEdit* Box() const { return fixture_->window->reportBox; }

  std::unique_ptr<WindowFixture> fixture_;
  QString report_;
};

QTEST_MAIN(PasteGuardTest)
#include "PasteGuardTest.moc"
