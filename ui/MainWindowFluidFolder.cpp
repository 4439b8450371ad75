// Fluid files kept for the next start: the question after "Add fluid file…"
// and the copy into the user's fluid folder.
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include "data/KnownFluids.h"
#include "ui/ApplicationTitle.h"
#include "ui/KeptFluidFiles.h"
#include "ui/MainWindow.h"

void MainWindow::OfferToKeepFluidFile(const QString& path) {
  if (!askToKeepFluidFiles) return;
  const std::filesystem::path source(QFile::encodeName(path).toStdString());
  const std::filesystem::path folder = UserFluidFolder();
  if (folder.empty() || KeptCopyOf(source, folder)) return;
  QMessageBox box(QMessageBox::Question, ApplicationTitle(),
                  QStringLiteral("Keep \"%1\" for the next start?").arg(QString::fromStdString(source.filename().string())),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setInformativeText(QStringLiteral("It is copied into %1, whose fluid files are loaded at every start.")
                             .arg(QString::fromStdString(folder.string())));
  box.setDefaultButton(QMessageBox::Yes);
  if (box.exec() != QMessageBox::Yes) return;
  KeepFluidFile(source, folder);
}
