#include "ui/SaveFileDialog.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace {

// "PNG image (*.png)" -> "png".
QString SuffixOf(const QString& filter) {
  static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
  return pattern.match(filter).captured(1);
}

// Qt's dialog adds its default suffix to a typed name before it asks about
// replacing the file; the suffix follows the file type chosen last, however
// it was chosen.
class SaveDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void accept() override {
    setDefaultSuffix(SuffixOf(selectedNameFilter()));
    QFileDialog::accept();
  }
};

}  // namespace

QString AskSaveFileName(QWidget* parent, const QString& title, const QString& startName, const QStringList& filters) {
  SaveDialog dialog(parent, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(SuffixOf(filters.value(0)));
  // A native dialog tells its chosen type by this signal only.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& filter) { dialog.setDefaultSuffix(SuffixOf(filter)); });
  dialog.selectFile(startName);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}
