// Fluid files kept for the next start: the question after "Add fluid file…"
// and the copy into the user's fluid folder.
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>
#include <system_error>

#include "data/KnownFluids.h"
#include "ui/ApplicationTitle.h"
#include "ui/KeptFluidFiles.h"
#include "ui/MainWindow.h"

// Reads the file's bytes and passes them on with the bare file name. A file that cannot be opened
// ends this without a message.
void MainWindow::OfferToKeepFluidFile(const QString& path) {
  if (!askToKeepFluidFiles) return;
  const std::filesystem::path source(QFile::encodeName(path).toStdString());
  const std::filesystem::path folder = UserFluidFolder();
  std::error_code error;
  // With the error code, a folder that does not exist yet counts as not equivalent instead of
  // throwing, so the question is still asked.
  if (folder.empty() || std::filesystem::equivalent(source.parent_path(), folder, error)) return;  // kept already
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  OfferToKeepFluidText(source.filename(), file.readAll().toStdString());
}

void MainWindow::OfferToKeepFluidText(const std::filesystem::path& name, const std::string& bytes) {
  // Checked here too, since OpenStudyText calls this directly for each fluid file of a study.
  if (!askToKeepFluidFiles) return;
  const std::filesystem::path folder = UserFluidFolder();
  if (folder.empty() || KeptCopyOfText(bytes, folder)) return;
  QMessageBox box(QMessageBox::Question, ApplicationTitle(),
                  QStringLiteral("Keep \"%1\" for the next start?").arg(QString::fromStdString(name.filename().string())),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setInformativeText(QStringLiteral("It is copied into %1, whose fluid files are loaded at every start.")
                             .arg(QString::fromStdString(folder.string())));
  box.setDefaultButton(QMessageBox::Yes);
  // Only Yes copies. The box blocks until it is answered, and Escape counts as No.
  if (box.exec() != QMessageBox::Yes) return;
  KeepFluidText(name, bytes, folder);
}
