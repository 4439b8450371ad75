#include "ui/AccessibleControls.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

#include "ui/CaptionPanel.h"
#include "ui/NumericField.h"
#include "ui/PictureBox.h"

namespace {

class NumericFieldAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit NumericFieldAccessible(NumericField* field) : QAccessibleWidget(field, QAccessible::SpinBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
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

 private:
  NumericField* Field() const { return static_cast<NumericField*>(widget()); }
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
