#include "ui/NumericField.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

#include "model/FieldTexts.h"
#include "model/WholeNumber.h"

namespace {

// The arrow buttons sit inside the edit box's frame, one above the other.
constexpr int ArrowButtonWidth = 15;
constexpr int EditFrameWidth = 1;

QToolButton* MakeArrowButton(Qt::ArrowType arrow, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setFocusPolicy(Qt::NoFocus);  // pressing an arrow focuses the edit box instead
  button->setAutoRepeat(true);
  button->setAutoRepeatDelay(NumericField::RepeatDelayMs);
  button->setAutoRepeatInterval(NumericField::RepeatIntervalMs);
  return button;
}

}  // namespace

NumericField::NumericField(const NumericFieldRange& range, const QString& decimalSeparator, QWidget* parent)
    : QWidget(parent),
      range_(range),
      decimalSeparator_(decimalSeparator),
      edit_(new QLineEdit(this)),
      up_(MakeArrowButton(Qt::UpArrow, this)),
      down_(MakeArrowButton(Qt::DownArrow, this)) {
  edit_->setText(QString::number(range.Start));  // before any connection: no change event
  edit_->setTextMargins(0, 0, ArrowButtonWidth, 0);
  // Typed text goes through the key filter; an input method would bypass it.
  edit_->setAttribute(Qt::WA_InputMethodEnabled, false);
  edit_->installEventFilter(this);
  setFocusProxy(edit_);
  setFocusPolicy(edit_->focusPolicy());

  connect(edit_, &QLineEdit::textChanged, this, &NumericField::Changed);
  connect(edit_, &QLineEdit::textChanged, this, [this] {
    QAccessibleValueChangeEvent changed(this, Value());  // for assistive tools, which read it as a spin button
    QAccessible::updateAccessibility(&changed);
  });
  // Stepping on `pressed`: auto-repeat emits it once at the press and again
  // at every repeat, but not on release.
  connect(up_, &QToolButton::pressed, this, [this] {
    edit_->setFocus(Qt::MouseFocusReason);
    StepUp();
  });
  connect(down_, &QToolButton::pressed, this, [this] {
    edit_->setFocus(Qt::MouseFocusReason);
    StepDown();
  });
}

void NumericField::SetAccessibleNames(const QString& name) {
  setAccessibleName(name);
  edit_->setAccessibleName(name);
  up_->setAccessibleName(QStringLiteral("Increase ") + name);
  down_->setAccessibleName(QStringLiteral("Decrease ") + name);
}

QSize NumericField::sizeHint() const { return edit_->sizeHint(); }

QString NumericField::Text() const { return edit_->text(); }

void NumericField::SetText(const QString& text) { edit_->setText(text); }  // emits only on a real change

std::optional<int32_t> NumericField::TextValue() const { return ParseWholeNumber(Text().toStdString()); }

int32_t NumericField::Value() const { return FieldValueOf(range_, Text().toStdString()); }

void NumericField::StepUp() { Step(range_.Increment); }
void NumericField::StepDown() { Step(-static_cast<int64_t>(range_.Increment)); }

void NumericField::Step(int64_t delta) {
  SetText(QString::number(SteppedFieldValue(range_, Text().toStdString(), delta)));
}

// Digits, signs, the decimal separator and control characters (backspace,
// clipboard shortcuts); a key without text (arrows, Delete) passes as well.
bool NumericField::AcceptsTyped(const QString& text) const {
  return FieldTakesTyped(text.toStdString(), decimalSeparator_.toStdString());
}

void NumericField::CorrectOnLeaving() {
  // A text that holds no whole number stays as it is.
  if (const std::optional<int32_t> corrected = CorrectedFieldValue(range_, Text().toStdString()))
    SetText(QString::number(*corrected));
}

bool NumericField::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up) {
      StepUp();
      return true;
    }
    if (key->key() == Qt::Key_Down) {
      StepDown();
      return true;
    }
    // Shortcuts with Ctrl or Alt are the edit box's own (copy, paste, undo).
    const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter || (!shortcut && !AcceptsTyped(key->text()))) {
      QApplication::beep();
      emit KeyRejected();
      return true;
    }
  } else if (event->type() == QEvent::FocusOut) {
    // Only a move to another control of the window counts as leaving; the
    // window losing activation or a context menu opening does not.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) CorrectOnLeaving();
  }
  return false;
}

void NumericField::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  edit_->setGeometry(rect());
  const int x = width() - EditFrameWidth - ArrowButtonWidth;
  const int inner = height() - 2 * EditFrameWidth;
  up_->setGeometry(x, EditFrameWidth, ArrowButtonWidth, inner / 2);
  down_->setGeometry(x, EditFrameWidth + inner / 2, ArrowButtonWidth, inner - inner / 2);
}
