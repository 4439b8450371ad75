// Under the report on "Details": where "Append Results to file" writes (the
// full path), what the last append did, and "Results File…" to choose
// another file for the session. The default stays SprayResults.txt in the
// working folder, as the command line's --append writes it.
#pragma once

#include <QString>
#include <QWidget>
#include <string>

class QLabel;
class QPushButton;

class ResultsFileRow : public QWidget {
  Q_OBJECT

 public:
  explicit ResultsFileRow(QWidget* parent = nullptr);

  // The file the next append goes to, as AppendLinesToFile takes it.
  std::string Path() const;
  // The same as a full path, as the row shows it.
  QString FullPath() const;
  // Takes `path` as the session's results file (an empty one: the default).
  void Choose(const QString& path);
  // After an append: says where the block went.
  void SayAppended();

  QLabel* pathLabel;
  QPushButton* chooseButton;

 signals:
  // Another file was chosen: the current report may be appended to it.
  void Chosen();

 private:
  void AskForFile();
  QString chosen_;  // empty: SprayResults.txt in the working folder
};
