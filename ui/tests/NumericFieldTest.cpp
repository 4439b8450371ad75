// The numeric field on its own: the value it reads from its text, what typing
// lets through, stepping, the correction on leaving, and the arrow buttons'
// repeat. Each case builds a small window with two fields and a button.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "ui/NumericField.h"

Q_DECLARE_METATYPE(Qt::Key)

namespace {

// Two fields (the diameter's range and the temperature's) and a button.
struct FieldWindow {
  explicit FieldWindow(const QString& decimalSeparator = QStringLiteral(".")) {
    auto* layout = new QVBoxLayout(&window);
    diameter = new NumericField(DiameterField, decimalSeparator);
    temperature = new NumericField(TemperatureField, decimalSeparator);
    button = new QPushButton(QStringLiteral("Other control"));
    layout->addWidget(diameter);
    layout->addWidget(temperature);
    layout->addWidget(button);
    window.show();
    window.activateWindow();
    active = QTest::qWaitForWindowActive(&window);
    diameter->Edit()->setFocus(Qt::OtherFocusReason);
  }
  QWidget window;
  NumericField* diameter;
  NumericField* temperature;
  QPushButton* button;
  bool active = false;
};

}  // namespace

class NumericFieldTest : public QObject {
  Q_OBJECT

 private slots:
  void startValueRaisesNothing();
  void value_data();
  void value();
  void typing_data();
  void typing();
  void pasteIsNotFiltered();
  void stepping_data();
  void stepping();
  void leaving_data();
  void leaving();
  void arrowPressFocusesItsField();
  void holdingAnArrowRepeats();
};

void NumericFieldTest::startValueRaisesNothing() {
  NumericField field(DiameterField, QStringLiteral("."));
  QCOMPARE(field.Text(), QStringLiteral("400"));
  QCOMPARE(field.Value(), 400);
  QSignalSpy changes(&field, &NumericField::Changed);
  field.SetText(QStringLiteral("400"));  // the same text: no change event
  QCOMPARE(changes.count(), 0);
  field.SetText(QStringLiteral("450"));
  QCOMPARE(changes.count(), 1);
}

void NumericFieldTest::value_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("expected");  // in the diameter field, minimum 200
  QTest::newRow("integer") << "400" << 400;
  QTest::newRow("above the range, unclamped") << "5000" << 5000;
  QTest::newRow("below the range, unclamped") << "5" << 5;
  QTest::newRow("leading plus") << "+450" << 450;
  QTest::newRow("negative") << "-45" << -45;
  QTest::newRow("leading zeros") << "0012" << 12;
  QTest::newRow("zero") << "0" << 0;
  QTest::newRow("32-bit maximum") << "2147483647" << 2147483647;
  QTest::newRow("32-bit minimum") << "-2147483648" << int{-2147483647 - 1};
  QTest::newRow("empty") << "" << 200;
  QTest::newRow("lone minus") << "-" << 200;
  QTest::newRow("lone plus") << "+" << 200;
  QTest::newRow("two signs") << "+-4" << 200;
  QTest::newRow("decimal number") << "4.5" << 200;
  QTest::newRow("decimal comma") << "4,5" << 200;
  QTest::newRow("letters") << "abc" << 200;
  QTest::newRow("digits then letter") << "12x" << 200;
  QTest::newRow("leading blank") << " 12" << 200;
  QTest::newRow("trailing blank") << "12 " << 200;
  QTest::newRow("beyond 32 bits") << "2147483648" << 200;
  QTest::newRow("below 32 bits") << "-2147483649" << 200;
  QTest::newRow("twenty digits") << "99999999999999999999" << 200;
  QTest::newRow("other script's digits") << QString::fromUtf8("\u0661\u0662") << 200;
}

void NumericFieldTest::value() {
  QFETCH(QString, text);
  QFETCH(int, expected);
  NumericField field(DiameterField, QStringLiteral("."));
  field.SetText(text);
  QCOMPARE(field.Value(), expected);
}

void NumericFieldTest::typing_data() {
  QTest::addColumn<QString>("separator");
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<QString>("keyText");
  QTest::addColumn<QString>("expectedText");  // typed at the end of "400"
  QTest::addColumn<bool>("rejected");
  QTest::newRow("digit") << "." << Qt::Key_7 << "7" << "4007" << false;
  QTest::newRow("plus") << "." << Qt::Key_Plus << "+" << "400+" << false;
  QTest::newRow("minus") << "." << Qt::Key_Minus << "-" << "400-" << false;
  QTest::newRow("decimal point") << "." << Qt::Key_Period << "." << "400." << false;
  QTest::newRow("comma where the separator is a point") << "." << Qt::Key_Comma << "," << "400" << true;
  QTest::newRow("decimal comma") << "," << Qt::Key_Comma << "," << "400," << false;
  QTest::newRow("point where the separator is a comma") << "," << Qt::Key_Period << "." << "400" << true;
  QTest::newRow("letter") << "." << Qt::Key_A << "a" << "400" << true;
  QTest::newRow("blank") << "." << Qt::Key_Space << " " << "400" << true;
  QTest::newRow("Enter") << "." << Qt::Key_Return << "\r" << "400" << true;
  QTest::newRow("keypad Enter") << "." << Qt::Key_Enter << "\r" << "400" << true;
  QTest::newRow("backspace") << "." << Qt::Key_Backspace << "\b" << "40" << false;
  QTest::newRow("Delete at the start") << "." << Qt::Key_Delete << "" << "00" << false;
}

void NumericFieldTest::typing() {
  QFETCH(QString, separator);
  QFETCH(Qt::Key, key);
  QFETCH(QString, keyText);
  QFETCH(QString, expectedText);
  QFETCH(bool, rejected);
  FieldWindow w(separator);
  QVERIFY(w.active);
  QLineEdit* edit = w.diameter->Edit();
  edit->setCursorPosition(key == Qt::Key_Delete ? 0 : 3);
  QSignalSpy changes(w.diameter, &NumericField::Changed);
  QSignalSpy beeps(w.diameter, &NumericField::KeyRejected);
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText);
  QApplication::sendEvent(edit, &press);
  QCOMPARE(w.diameter->Text(), expectedText);
  QCOMPARE(beeps.count(), rejected ? 1 : 0);
  QCOMPARE(changes.count(), expectedText == QLatin1String("400") ? 0 : 1);
}

void NumericFieldTest::pasteIsNotFiltered() {
  FieldWindow w;
  QVERIFY(w.active);
  QSignalSpy changes(w.diameter, &NumericField::Changed);
  QSignalSpy beeps(w.diameter, &NumericField::KeyRejected);
  QApplication::clipboard()->setText(QStringLiteral("12x"));
  QTest::keyClick(w.diameter->Edit(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(w.diameter->Edit(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(w.diameter->Text(), QStringLiteral("12x"));
  QCOMPARE(w.diameter->Value(), DiameterField.Minimum);
  QCOMPARE(changes.count(), 1);
  QCOMPARE(beeps.count(), 0);
}

void NumericFieldTest::stepping_data() {
  QTest::addColumn<bool>("temperature");  // else the diameter field
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("how");  // "up key", "down key", "up arrow", "down arrow"
  QTest::addColumn<QString>("expectedText");
  QTest::newRow("up key") << false << "400" << "up key" << "450";
  QTest::newRow("down key") << false << "400" << "down key" << "350";
  QTest::newRow("up arrow") << false << "400" << "up arrow" << "450";
  QTest::newRow("down arrow") << false << "400" << "down arrow" << "350";
  QTest::newRow("up at the maximum") << false << "2000" << "up key" << "2000";
  QTest::newRow("down at the minimum") << false << "200" << "down arrow" << "200";
  QTest::newRow("up at 130 C") << true << "130" << "up key" << "130";
  QTest::newRow("down from 0 C") << true << "0" << "down key" << "-10";
  QTest::newRow("up from a typed 5000") << false << "5000" << "up key" << "2000";
  QTest::newRow("down from a typed 5") << false << "5" << "down arrow" << "200";
  QTest::newRow("up from a value off the grid") << false << "410" << "up arrow" << "460";
  QTest::newRow("up from an empty text") << false << "" << "up key" << "250";
  QTest::newRow("down from letters") << false << "abc" << "down key" << "200";
  QTest::newRow("up from a plus sign") << false << "+400" << "up key" << "450";
}

void NumericFieldTest::stepping() {
  QFETCH(bool, temperature);
  QFETCH(QString, text);
  QFETCH(QString, how);
  QFETCH(QString, expectedText);
  FieldWindow w;
  QVERIFY(w.active);
  NumericField* field = temperature ? w.temperature : w.diameter;
  field->SetText(text);
  field->Edit()->setFocus(Qt::OtherFocusReason);
  QSignalSpy changes(field, &NumericField::Changed);
  if (how == QLatin1String("up key")) QTest::keyClick(field->Edit(), Qt::Key_Up);
  else if (how == QLatin1String("down key")) QTest::keyClick(field->Edit(), Qt::Key_Down);
  else QTest::mouseClick(how == QLatin1String("up arrow") ? field->UpButton() : field->DownButton(), Qt::LeftButton);
  QCOMPARE(field->Text(), expectedText);
  // One change event per step that changes the text, none for one that does not.
  QCOMPARE(changes.count(), expectedText == text ? 0 : 1);
}

void NumericFieldTest::leaving_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("how");  // "tab", "button click", "window deactivated"
  QTest::addColumn<QString>("expectedText");
  QTest::newRow("above the range, by Tab") << "5000" << "tab" << "2000";
  QTest::newRow("above the range, by a click") << "5000" << "button click" << "2000";
  QTest::newRow("below the range") << "5" << "tab" << "200";
  QTest::newRow("negative") << "-45" << "tab" << "200";
  QTest::newRow("within the range") << "450" << "tab" << "450";
  QTest::newRow("within the range with a plus") << "+450" << "tab" << "+450";
  QTest::newRow("off the grid") << "410" << "tab" << "410";
  QTest::newRow("empty stays empty") << "" << "tab" << "";
  QTest::newRow("no integer stays") << "12x" << "button click" << "12x";
  QTest::newRow("decimal number stays") << "4.5" << "tab" << "4.5";
  QTest::newRow("beyond 32 bits stays") << "99999999999" << "tab" << "99999999999";
  QTest::newRow("another window activated") << "5000" << "window deactivated" << "5000";
}

void NumericFieldTest::leaving() {
  QFETCH(QString, text);
  QFETCH(QString, how);
  QFETCH(QString, expectedText);
  FieldWindow w;
  QVERIFY(w.active);
  w.diameter->SetText(text);
  QSignalSpy changes(w.diameter, &NumericField::Changed);
  if (how == QLatin1String("tab")) {
    QTest::keyClick(w.diameter->Edit(), Qt::Key_Tab);
    QVERIFY(w.temperature->Edit()->hasFocus());
  } else if (how == QLatin1String("button click")) {
    QTest::mouseClick(w.button, Qt::LeftButton);
    QVERIFY(w.button->hasFocus());
  } else {
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w.diameter->Edit(), &out);
  }
  QCOMPARE(w.diameter->Text(), expectedText);
  QCOMPARE(changes.count(), expectedText == text ? 0 : 1);
}

// Pressing an arrow of another field moves the focus there; leaving the first
// field corrects it before the step in the second one.
void NumericFieldTest::arrowPressFocusesItsField() {
  FieldWindow w;
  QVERIFY(w.active);
  w.diameter->SetText(QStringLiteral("5000"));
  QStringList order;
  connect(w.diameter, &NumericField::Changed, this, [&] { order << "diameter " + w.diameter->Text(); });
  connect(w.temperature, &NumericField::Changed, this, [&] { order << "temperature " + w.temperature->Text(); });
  QTest::mouseClick(w.temperature->UpButton(), Qt::LeftButton);
  QVERIFY(w.temperature->Edit()->hasFocus());
  QCOMPARE(order, QStringList({"diameter 2000", "temperature 40"}));
}

// Holding an arrow: one step at the press, the first repeat 400 ms later,
// then one every 100 ms, nothing more at the release. Both arrows are set up
// so. Measured times are checked only from below, and from the press: each
// repeat timer is started when the previous one fires, so step i comes no
// sooner than 400 + 100 (i - 1) ms after the press, less 5 % for coarse timers
// firing early. A busy machine only makes steps late; timing one step from the
// previous one would not hold when that previous step was handled late.
void NumericFieldTest::holdingAnArrowRepeats() {
  FieldWindow w;
  QVERIFY(w.active);
  for (QToolButton* arrow : {w.diameter->UpButton(), w.diameter->DownButton()}) {
    QVERIFY(arrow->autoRepeat());
    QCOMPARE(arrow->autoRepeatDelay(), 400);     // not a style's default of 500
    QCOMPARE(arrow->autoRepeatInterval(), 100);  // nor its 150
  }
  QElapsedTimer clock;
  std::vector<qint64> stepTimes;
  connect(w.diameter, &NumericField::Changed, this, [&] { stepTimes.push_back(clock.elapsed()); });
  clock.start();
  QTest::mousePress(w.diameter->UpButton(), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(stepTimes.size() >= 3, 10000);  // the press and two repeats
  QTest::mouseRelease(w.diameter->UpButton(), Qt::LeftButton);
  const size_t stepsHeld = stepTimes.size();
  QTest::qWait(250);
  QCOMPARE(stepTimes.size(), stepsHeld);  // released: no further step
  for (size_t i = 1; i < stepsHeld; ++i) {
    const qint64 earliest = (400 + 100 * static_cast<qint64>(i - 1)) * 95 / 100;
    QVERIFY2(stepTimes[i] >= earliest,
             qPrintable(QStringLiteral("step %1 at %2 ms").arg(i).arg(stepTimes[i])));
  }
  QCOMPARE(w.diameter->Text(), QString::number(400 + 50 * static_cast<int>(stepsHeld)));
}

QTEST_MAIN(NumericFieldTest)
#include "NumericFieldTest.moc"
#include "model/InputRanges.h"
