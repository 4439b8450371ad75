#include "ui/AccessibleControls.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

#include "ui/CaptionPanel.h"
#include "ui/NumericField.h"
#include "ui/PictureBox.h"

namespace {

// The field's text is read and edited through its edit box, as Qt's own
// spin boxes do, so that a screen reader or a voice-control tool can set a
// value on the spin button itself. An edit that inserts what typing would
// refuse (letters, say) is ignored, as the keys are.
class NumericFieldAccessible : public QAccessibleWidget,
                               public QAccessibleValueInterface,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface {
 public:
  explicit NumericFieldAccessible(NumericField* field) : QAccessibleWidget(field, QAccessible::SpinBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Field()->Text();  // as shown, also while out of range
    return QAccessibleWidget::text(t);
  }

  // The value the model reads: the whole number the text holds, else the minimum.
  QVariant currentValue() const override { return Field()->Value(); }
  void setCurrentValue(const QVariant& value) override { Field()->SetText(QString::number(value.toInt())); }
  QVariant maximumValue() const override { return Field()->Range().Maximum; }
  QVariant minimumValue() const override { return Field()->Range().Minimum; }
  QVariant minimumStepSize() const override { return Field()->Range().Increment; }

  // Text, cursor and selection: the edit box's.
  void selection(int index, int* start, int* end) const override { EditText()->selection(index, start, end); }
  int selectionCount() const override { return EditText()->selectionCount(); }
  void addSelection(int start, int end) override { EditText()->addSelection(start, end); }
  void removeSelection(int index) override { EditText()->removeSelection(index); }
  void setSelection(int index, int start, int end) override { EditText()->setSelection(index, start, end); }
  int cursorPosition() const override { return EditText()->cursorPosition(); }
  void setCursorPosition(int position) override { EditText()->setCursorPosition(position); }
  QString text(int start, int end) const override { return EditText()->text(start, end); }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return EditText()->textBeforeOffset(offset, type, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return EditText()->textAfterOffset(offset, type, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return EditText()->textAtOffset(offset, type, start, end);
  }
  int characterCount() const override { return EditText()->characterCount(); }
  QRect characterRect(int offset) const override { return EditText()->characterRect(offset); }
  int offsetAtPoint(const QPoint& point) const override { return EditText()->offsetAtPoint(point); }
  void scrollToSubstring(int start, int end) override { EditText()->scrollToSubstring(start, end); }
  QString attributes(int offset, int* start, int* end) const override {
    return EditText()->attributes(offset, start, end);
  }

  // Editing: the edit box's, for text that typing would take.
  void deleteText(int start, int end) override { EditableText()->deleteText(start, end); }
  void insertText(int offset, const QString& text) override {
    if (Typeable(text)) EditableText()->insertText(offset, text);
  }
  void replaceText(int start, int end, const QString& text) override {
    if (Typeable(text)) EditableText()->replaceText(start, end, text);
  }

 private:
  NumericField* Field() const { return static_cast<NumericField*>(widget()); }
  // Whether `text` is what keys could type: each character one that a key
  // types and the field takes, and none a control character, which a key
  // sends as an editing command rather than as text.
  bool Typeable(const QString& text) const {
    return std::all_of(text.begin(), text.end(), [this](QChar c) {
      return c.category() != QChar::Other_Control && Field()->AcceptsTyped(QString(c));
    });
  }
  QAccessibleInterface* Edit() const { return QAccessible::queryAccessibleInterface(Field()->Edit()); }
  QAccessibleTextInterface* EditText() const { return Edit()->textInterface(); }
  QAccessibleEditableTextInterface* EditableText() const { return Edit()->editableTextInterface(); }
};

class CaptionPanelAccessible : public QAccessibleWidget {
 public:
  explicit CaptionPanelAccessible(CaptionPanel* panel) : QAccessibleWidget(panel, QAccessible::Grouping) {}

  QString text(QAccessible::Text t) const override {
    const QString caption = static_cast<CaptionPanel*>(widget())->Caption();
    if (t == QAccessible::Value) return caption;
    const QString text = QAccessibleWidget::text(t);
    if (t != QAccessible::Name || caption.isEmpty()) return text;
    return text.isEmpty() ? caption : text + QStringLiteral(": ") + caption;
  }
};

class PictureAccessible : public QAccessibleWidget, public QAccessibleImageInterface {
 public:
  explicit PictureAccessible(PictureBox* picture) : QAccessibleWidget(picture, QAccessible::Graphic) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ImageInterface) return static_cast<QAccessibleImageInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString imageDescription() const override { return text(QAccessible::Description); }
  QSize imageSize() const override { return Picture()->PictureRect().size(); }
  QPoint imagePosition() const override { return Picture()->mapToGlobal(Picture()->PictureRect().topLeft()); }

 private:
  PictureBox* Picture() const { return static_cast<PictureBox*>(widget()); }
};

// A drop-down list without typing: its one child is the list of entries
// shown when it drops down.
class ListAccessible : public QAccessibleWidget {
 public:
  explicit ListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return List()->currentText();
    const QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && text.isEmpty()) return List()->currentText();  // an unnamed list, as Qt has it
    return text;
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = List()->view()->isVisible();
    s.collapsed = !s.expanded;
    return s;
  }

  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(List()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == List()->view() ? 0 : -1;
  }

  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) List()->showPopup();
    else QAccessibleWidget::doAction(action);
  }

 private:
  QComboBox* List() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* CreateInterface(const QString& className, QObject* object) {
  if (className == QLatin1String("NumericField")) return new NumericFieldAccessible(static_cast<NumericField*>(object));
  if (className == QLatin1String("CaptionPanel")) return new CaptionPanelAccessible(static_cast<CaptionPanel*>(object));
  if (className == QLatin1String("PictureBox")) return new PictureAccessible(static_cast<PictureBox*>(object));
  if (className == QLatin1String("QComboBox")) {
    auto* list = static_cast<QComboBox*>(object);
    if (!list->isEditable()) return new ListAccessible(list);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleControls() {
  static const bool installed = [] {
    QAccessible::installFactory(CreateInterface);
    return true;
  }();
  (void)installed;
}
