// "Append Results to file" through the button: the block it writes is the
// file form that spray-eval prints for the same inputs, and a results file
// that cannot be written gives the error box with the button still enabled.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "report/ResultsFile.h"
#include "ui/ApplicationTitle.h"
#include "ui/FontSetup.h"
#include "ui/ResultsFileRow.h"
#include "ui/tests/MainWindowTestSupport.h"

namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A results file that nobody may write to. As an ordinary user its mode
// suffices; root ignores modes, so for root the file lies on a tmpfs mounted
// read-only. Returns why that could not be done, or an empty text.
class ReadOnlyResultsFile {
 public:
  explicit ReadOnlyResultsFile(const QString& dir) : mountPoint_(dir + QStringLiteral("/ro")) {}
  ~ReadOnlyResultsFile() {
    if (mounted_ && ::umount2(mountPoint_.toLocal8Bit().constData(), 0) != 0)
      ::umount2(mountPoint_.toLocal8Bit().constData(), MNT_DETACH);
  }
  ReadOnlyResultsFile(const ReadOnlyResultsFile&) = delete;
  ReadOnlyResultsFile& operator=(const ReadOnlyResultsFile&) = delete;

  QString Create() {
    const QByteArray dir = mountPoint_.toLocal8Bit();
    if (::mkdir(dir.constData(), 0755) != 0) return QStringLiteral("mkdir: ") + QString::fromLocal8Bit(std::strerror(errno));
    if (::geteuid() == 0) {
      if (::mount("tmpfs", dir.constData(), "tmpfs", 0, "size=64k") != 0)
        return QStringLiteral("cannot mount a tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
      mounted_ = true;
    }
    QFile file(FilePath());
    if (!file.open(QIODevice::WriteOnly) || file.write("earlier block\r\n") < 0) return QStringLiteral("cannot create the file");
    file.close();
    if (::geteuid() == 0) {
      if (::mount(nullptr, dir.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return QStringLiteral("cannot remount read-only: ") + QString::fromLocal8Bit(std::strerror(errno));
    } else if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther)) {
      return QStringLiteral("cannot make the file read-only");
    }
    return {};
  }
  QString Dir() const { return mountPoint_; }
  QString FilePath() const { return mountPoint_ + QLatin1Char('/') + QString::fromLatin1(ResultsFileName); }

 private:
  QString mountPoint_;
  bool mounted_ = false;
};

}  // namespace

class AppendResultsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallFontSubstitutions(); }
  void blockIsSprayEvalsFileForm();
  void readOnlyFileShowsAccessDenied();
  void theRowSaysWhereTheBlockWentAndTakesAnotherFile();
};

void AppendResultsTest::blockIsSprayEvalsFileForm() {
  WindowFixture f;
  MainWindow& w = *f.window;
  w.fluidList->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(w.fluidList, Qt::Key_Home);
  QTest::keyClick(w.fluidList, Qt::Key_Down);  // FC-72
  TypeOver(w.temperatureField, QStringLiteral("50"));
  TypeOver(w.diameterField, QStringLiteral("700"));
  TypeOver(w.pressureDropField, QStringLiteral("5"));
  TypeOver(w.distanceField, QStringLiteral("40"));
  QCOMPARE(f.window->runs.back().Status, "Okay");
  w.tabs->setCurrentWidget(w.detailsTab);
  QTest::mouseClick(w.appendResultsButton, Qt::LeftButton);
  QVERIFY(f.messages.boxes.empty());
  const QByteArray appended = ReadAll(QString::fromLatin1(ResultsFileName));

  QProcess eval;
  eval.setWorkingDirectory(f.WorkDir());
  eval.start(QStringLiteral(SPRAY_EVAL_PROGRAM), {"--fluid", "2", "--temperature", "50", "--diameter", "700",
                                                  "--pressure-drop", "5", "--distance", "40"});
  QVERIFY(eval.waitForFinished(10000));
  QCOMPARE(eval.exitCode(), 0);
  const QByteArray printed = eval.readAllStandardOutput();

  // Equal apart from the time in the header line.
  QList<QByteArray> a = appended.split('\n'), b = printed.split('\n');
  QCOMPARE(a.size(), FileLineCount + 1);  // the last piece follows the last line end
  QCOMPARE(a.size(), b.size());
  const QRegularExpression header(QStringLiteral("^ Spray Results; Created on .+;  Version:1\\.0/4/18/05\\r$"));
  QVERIFY2(header.match(QString::fromUtf8(a[0])).hasMatch(), a[0].constData());
  QVERIFY2(header.match(QString::fromUtf8(b[0])).hasMatch(), b[0].constData());
  for (qsizetype i = 1; i < a.size(); ++i) QCOMPARE(a[i], b[i]);
  QVERIFY(a[19].contains("FC-72"));
}

void AppendResultsTest::readOnlyFileShowsAccessDenied() {
  WindowFixture f;
  ReadOnlyResultsFile readOnly(f.WorkDir());
  if (const QString why = readOnly.Create(); !why.isEmpty()) {
    if (qEnvironmentVariableIsSet("CI")) QFAIL(qPrintable(why));
    QSKIP(qPrintable(why));
  }
  QDir::setCurrent(readOnly.Dir());
  MainWindow& w = *f.window;
  QTest::keyClick(w.diameterField->Edit(), Qt::Key_Up);
  w.tabs->setCurrentWidget(w.detailsTab);
  QTest::mouseClick(w.appendResultsButton, Qt::LeftButton);
  QTRY_COMPARE(f.messages.boxes.size(), size_t{1});
  // Root's read-only mount or another user's read-only file: the file and
  // the fault in words.
  const QString fault = ::geteuid() == 0 ? QStringLiteral("the file system is read-only")
                                         : QStringLiteral("permission denied");
  QCOMPARE(f.messages.boxes[0].Text,
           QStringLiteral("SprayResults.txt: ") + fault + QStringLiteral("; nothing was appended."));
  QCOMPARE(f.messages.boxes[0].Icon, QMessageBox::Critical);
  QCOMPARE(f.messages.boxes[0].Title, ApplicationTitle());
  QVERIFY(w.appendResultsButton->isEnabled());
  QCOMPARE(ReadAll(readOnly.FilePath()), QByteArray("earlier block\r\n"));
  QDir::setCurrent(f.WorkDir());  // out of the mount before it goes
}

// Under the report: the results file's full path before an append, where the
// block went after it; another file chosen for the session takes the next
// append (the button enabled again for the report shown), the first file
// keeping what it had.
void AppendResultsTest::theRowSaysWhereTheBlockWentAndTakesAnotherFile() {
  WindowFixture f;
  MainWindow& w = *f.window;
  const QString first = QDir(f.WorkDir()).absoluteFilePath(QStringLiteral("SprayResults.txt"));
  QCOMPARE(w.resultsFileRow->pathLabel->text(), QStringLiteral("Results file: ") + first);
  QTest::keyClick(w.diameterField->Edit(), Qt::Key_Up);
  w.tabs->setCurrentWidget(w.detailsTab);
  QTest::mouseClick(w.appendResultsButton, Qt::LeftButton);
  QVERIFY(f.messages.boxes.empty());
  QCOMPARE(w.resultsFileRow->pathLabel->text(), QStringLiteral("Results appended to ") + first);
  QVERIFY(!w.appendResultsButton->isEnabled());
  const QByteArray block = ReadAll(first);
  QCOMPARE(block.count("\r\n"), FileLineCount);

  const QString other = f.WorkDir() + QStringLiteral("/runs/other results.txt");
  QVERIFY(QDir(f.WorkDir()).mkdir(QStringLiteral("runs")));
  w.resultsFileRow->Choose(other);
  QCOMPARE(w.resultsFileRow->pathLabel->text(), QStringLiteral("Results file: ") + other);
  QVERIFY(w.appendResultsButton->isEnabled());
  QTest::mouseClick(w.appendResultsButton, Qt::LeftButton);
  QVERIFY(f.messages.boxes.empty());
  QCOMPARE(w.resultsFileRow->pathLabel->text(), QStringLiteral("Results appended to ") + other);
  QCOMPARE(ReadAll(other).count("\r\n"), FileLineCount);
  QCOMPARE(ReadAll(first), block);
}

QTEST_MAIN(AppendResultsTest)
#include "AppendResultsTest.moc"
