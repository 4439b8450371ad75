// The integer input field: an edit box with up and down arrow buttons at its
// right end. Its text is what the user sees; its value is read from the text
// whenever it is asked for and is not limited to the range while the user
// types. Leaving the field puts an out-of-range value back into the range.
// Assistive tools read it as a spin button with its value and range, and
// read and edit its text.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "model/InputRanges.h"

class QLineEdit;
class QToolButton;

class NumericField : public QWidget {
  Q_OBJECT

 public:
  // `decimalSeparator` is the one character besides digits and signs that
  // typing accepts.
  NumericField(const NumericFieldRange& range, const QString& decimalSeparator, QWidget* parent = nullptr);

  // Arrow buttons: the first repeat after this delay, then one per interval.
  static constexpr int RepeatDelayMs = 400;
  static constexpr int RepeatIntervalMs = 100;

  QString Text() const;
  // Sets the text; Changed follows only when the text differs.
  void SetText(const QString& text);
  // The integer the text holds, or the range's minimum when it holds none.
  int32_t Value() const;
  const NumericFieldRange& Range() const { return range_; }

  // Steps by the increment, limited to the range (the arrow buttons, Up, Down).
  void StepUp();
  void StepDown();

  // Whether a key that types `text` is taken: digits, signs, the decimal
  // separator and control characters.
  bool AcceptsTyped(const QString& text) const;

  // Height as the edit box needs it for the current font.
  QSize sizeHint() const override;

  // The name assistive tools announce for the field and its edit box, and
  // "Increase …" / "Decrease …" for its arrow buttons.
  void SetAccessibleNames(const QString& name);

  QLineEdit* Edit() const { return edit_; }
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

 signals:
  // Once per change of the text: typed, pasted, stepped or corrected.
  void Changed();
  // A typed character was discarded (the field also beeps).
  void KeyRejected();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The whole number the text holds (ParseWholeNumber), if any.
  std::optional<int32_t> TextValue() const;
  void Step(int64_t delta);
  void CorrectOnLeaving();

  NumericFieldRange range_;
  QString decimalSeparator_;
  QLineEdit* edit_;
  QToolButton* up_;
  QToolButton* down_;
};
