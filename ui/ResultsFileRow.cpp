#include "ui/ResultsFileRow.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "report/ResultsFile.h"

ResultsFileRow::ResultsFileRow(QWidget* parent) : QWidget(parent) {
  pathLabel = new QLabel(this);
  pathLabel->setWordWrap(true);
  pathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  pathLabel->setObjectName(QStringLiteral("resultsFileLabel"));
  chooseButton = new QPushButton(QStringLiteral("Results File…"), this);
  chooseButton->setObjectName(QStringLiteral("resultsFileButton"));
  chooseButton->setAccessibleName(QStringLiteral("Choose the results file"));
  chooseButton->setAccessibleDescription(
      QStringLiteral("Choose the file \"Append Results to file\" writes to in this session"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(pathLabel, 1);
  row->addWidget(chooseButton);
  connect(chooseButton, &QPushButton::clicked, this, &ResultsFileRow::AskForFile);
  pathLabel->setText(QStringLiteral("Results file: %1").arg(QDir::toNativeSeparators(FullPath())));
}

std::string ResultsFileRow::Path() const {
  return chosen_.isEmpty() ? std::string(ResultsFileName) : chosen_.toStdString();
}

QString ResultsFileRow::FullPath() const {
  return QFileInfo(QString::fromStdString(Path())).absoluteFilePath();
}

void ResultsFileRow::Choose(const QString& path) {
  chosen_ = path;
  pathLabel->setText(QStringLiteral("Results file: %1").arg(QDir::toNativeSeparators(FullPath())));
  emit Chosen();
}

void ResultsFileRow::SayAppended() {
  pathLabel->setText(QStringLiteral("Results appended to %1").arg(QDir::toNativeSeparators(FullPath())));
}

// An existing file is appended to, never replaced: the dialog does not ask
// to replace it.
void ResultsFileRow::AskForFile() {
  QFileDialog dialog(window(), QStringLiteral("Results File"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters({QStringLiteral("Text file (*.txt)"), QStringLiteral("Any file (*)")});
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.selectFile(FullPath());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  Choose(dialog.selectedFiles().front());
}
