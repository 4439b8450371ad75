// Fluid files kept for the next start: copied into the user's fluid folder
// once, never over another file of the folder, and in the window only after
// the user says Yes; a kept file is known to spray-eval at its next start.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "report/Study.h"
#include "ui/FontSetup.h"
#include "ui/KeptFluidFiles.h"
#include "ui/tests/FileDialogTestSupport.h"
#include "ui/tests/MainWindowTestSupport.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

QStringList Names(const fs::path& folder) {
  QStringList names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.append(QString::fromStdString(entry.path().filename().string()));
  names.sort();
  return names;
}

// A data folder of the test's own as XDG_DATA_HOME while it lives, the
// one before given back however the test ends; its fluid files' folder.
class OwnDataHome {
 public:
  OwnDataHome() : previous_(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", QFile::encodeName(data_.path())); }
  ~OwnDataHome() { qputenv("XDG_DATA_HOME", previous_); }
  OwnDataHome(const OwnDataHome&) = delete;
  OwnDataHome& operator=(const OwnDataHome&) = delete;
  QString Path() const { return data_.path(); }
  QString FluidFolder() const { return data_.path() + QStringLiteral("/spraycool/fluids"); }

 private:
  QTemporaryDir data_;
  QByteArray previous_;
};

}  // namespace

class KeptFluidFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallFontSubstitutions(); }
  void aFileIsCopiedOnceAndNeverOverAnother_data();
  void aFileIsCopiedOnceAndNeverOverAnother();
  void theWindowAsksAndKeepsOnYesOnly();
  void aStudysFluidFileIsOfferedForKeeping();
};

void KeptFluidFilesTest::aFileIsCopiedOnceAndNeverOverAnother_data() {
  QTest::addColumn<QString>("folderHolds");  // "name=text;..." before the keep
  QTest::addColumn<QString>("source");       // the file kept, "name=text", outside the folder
  QTest::addColumn<QString>("keptAs");
  QTest::addColumn<QStringList>("afterwards");
  QTest::newRow("a missing folder is made") << "" << "CoolX.csv=a" << "CoolX.csv" << QStringList{"CoolX.csv"};
  QTest::newRow("the same bytes are not copied again")
      << "Other.csv=a" << "CoolX.csv=a" << "Other.csv" << QStringList{"Other.csv"};
  QTest::newRow("a name taken by other bytes gets the next free one")
      << "CoolX.csv=b;CoolX (2).csv=c" << "CoolX.csv=a" << "CoolX (3).csv"
      << QStringList{"CoolX (2).csv", "CoolX (3).csv", "CoolX.csv"};
  QTest::newRow("a name of another case is another name")
      << "coolx.csv=b" << "CoolX.csv=a" << "CoolX.csv" << QStringList{"CoolX.csv", "coolx.csv"};
  QTest::newRow("a file the loader would skip is kept as a .csv")
      << "" << "sheet.txt=a" << "sheet.txt.csv" << QStringList{"sheet.txt.csv"};
}

void KeptFluidFilesTest::aFileIsCopiedOnceAndNeverOverAnother() {
  QFETCH(QString, folderHolds);
  QFETCH(QString, source);
  QFETCH(QString, keptAs);
  QFETCH(QStringList, afterwards);
  QTemporaryDir dir;
  const fs::path folder = fs::path(dir.path().toStdString()) / "spraycool" / "fluids";
  std::map<QString, std::string> before;
  for (const QString& entry : folderHolds.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    fs::create_directories(folder);
    const QStringList parts = entry.split(QLatin1Char('='));
    Write(folder / parts[0].toStdString(), parts[1].toStdString());
    before[parts[0]] = parts[1].toStdString();
  }
  const QStringList parts = source.split(QLatin1Char('='));
  const fs::path file = fs::path(dir.path().toStdString()) / parts[0].toStdString();
  Write(file, parts[1].toStdString());

  QCOMPARE(KeepFluidFile(file, folder), folder / keptAs.toStdString());
  QCOMPARE(Names(folder), afterwards);
  QCOMPARE(Read(folder / keptAs.toStdString()), parts[1].toStdString());
  for (const auto& [name, text] : before) QCOMPARE(Read(folder / name.toStdString()), text);  // none written over
  // Kept again, from the folder or from outside: the same file, no new one.
  QCOMPARE(KeepFluidFile(folder / keptAs.toStdString(), folder), folder / keptAs.toStdString());
  QCOMPARE(KeepFluidFile(file, folder), folder / keptAs.toStdString());
  QCOMPARE(Names(folder), afterwards);
}

void KeptFluidFilesTest::theWindowAsksAndKeepsOnYesOnly() {
  const OwnDataHome data;
  const QString folder = data.FluidFolder();
  {
    WindowFixture f;
    RecordingWindow& w = *f.window;
    w.askToKeepFluidFiles = true;
    FileDialogAnswerer dialogs;
    const QString kept = WriteFluidFile(f.WorkDir(), QStringLiteral("keep.csv"), "H2O.csv",
                                        {{QStringLiteral("short name,H2O"), QStringLiteral("short name,KEEP1")}});
    const QString notKept = WriteFluidFile(f.WorkDir(), QStringLiteral("other.csv"), "H2O.csv",
                                           {{QStringLiteral("short name,H2O"), QStringLiteral("short name,KEEP2")}});
    QVERIFY(!kept.isEmpty() && !notKept.isEmpty());

    f.messages.answers = {QMessageBox::Yes};
    dialogs.Answer(kept);
    ChooseAddFluidFile(w.fluidList, AddEntryWay::PopupClick);
    QTRY_COMPARE(f.messages.boxes.size(), size_t(1));
    QCOMPARE(f.messages.boxes[0].Icon, QMessageBox::Question);
    QCOMPARE(f.messages.boxes[0].Text, QStringLiteral("Keep \"keep.csv\" for the next start?"));
    QCOMPARE(f.messages.boxes[0].Buttons, QMessageBox::Yes | QMessageBox::No);
    QTRY_VERIFY(QFile::exists(folder + QStringLiteral("/keep.csv")));
    QFile source(kept), copy(folder + QStringLiteral("/keep.csv"));
    QVERIFY(source.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), source.readAll());

    // No: nothing is copied.
    f.messages.answers = {QMessageBox::No};
    dialogs.Answer(notKept);
    ChooseAddFluidFile(w.fluidList, AddEntryWay::PopupClick);
    QTRY_COMPARE(f.messages.boxes.size(), size_t(2));
    QCOMPARE(f.messages.boxes[1].Text, QStringLiteral("Keep \"other.csv\" for the next start?"));
    QTest::qWait(50);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("keep.csv")});

    // The kept copy added again: its fluid is known, nothing is asked.
    dialogs.Answer(folder + QStringLiteral("/keep.csv"));
    ChooseAddFluidFile(w.fluidList, AddEntryWay::PopupClick);
    QTest::qWait(100);
    QCOMPARE(f.messages.boxes.size(), size_t(2));
  }
  // At the next start (another program here), the kept fluid is known.
  QProcess eval;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"), data.Path());
  eval.setProcessEnvironment(env);
  eval.start(QStringLiteral(SPRAY_EVAL_PROGRAM), {QStringLiteral("--fluid"), QStringLiteral("keep1")});
  QVERIFY(eval.waitForFinished(20000));
  QCOMPARE(eval.exitCode(), 0);
  QVERIFY(eval.readAllStandardOutput().contains("Selected Fluid is --------------------------------------   KEEP1"));
  eval.start(QStringLiteral(SPRAY_EVAL_PROGRAM), {QStringLiteral("--fluid"), QStringLiteral("keep2")});
  QVERIFY(eval.waitForFinished(20000));
  QCOMPARE(eval.exitCode(), 2);
}

// A study carries its fluid files by content: opening it on a machine whose
// folder lacks them offers each for keeping, under the file's own name.
void KeptFluidFilesTest::aStudysFluidFileIsOfferedForKeeping() {
  const OwnDataHome data;
  const QString folder = data.FluidFolder();
  {
    WindowFixture f;
    RecordingWindow& w = *f.window;
    const QString file = WriteFluidFile(f.WorkDir(), QStringLiteral("carried.csv"), "H2O.csv",
                                        {{QStringLiteral("short name,H2O"), QStringLiteral("short name,CARRY1")}});
    QFile source(file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray text = source.readAll();
    Study study;
    study.FluidFiles.push_back({"carried.csv", text.toStdString()});
    study.Inputs.Fluid = "CARRY1";
    const std::string json = StudyJson(study);
    w.askToKeepFluidFiles = true;
    f.messages.answers = {QMessageBox::Yes};
    w.OpenStudyText(json);
    QTRY_COMPARE(f.messages.boxes.size(), size_t(1));
    QCOMPARE(f.messages.boxes[0].Text, QStringLiteral("Keep \"carried.csv\" for the next start?"));
    QFile copy(folder + QStringLiteral("/carried.csv"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), text);
    // Opened again: the folder holds it, nothing is asked.
    w.OpenStudyText(json);
    QTest::qWait(50);
    QCOMPARE(f.messages.boxes.size(), size_t(1));
  }
}

QTEST_MAIN(KeptFluidFilesTest)
#include "KeptFluidFilesTest.moc"
