// The desktop program's start as the shipped program runs it (RunSprayCool):
// the standard fluids, the user's folder's among them, are known before the
// window is built, and what the folder's files had to say (a refused file, a
// warning) shows once, in one box, once the window is up. The user's folder
// here holds a refused file, a file with a warning and a good one.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/SprayCoolProgram.h"
#include "data/KnownFluids.h"
#include "ui/ApplicationTitle.h"
#include "ui/DesignTab.h"
#include "ui/MainWindow.h"
#include "ui/PageControl.h"
#include "ui/tests/MainWindowTestSupport.h"

namespace {

struct UserFolder {
  QString Path;
  QString Refused, Warned;          // the files' paths
  std::pair<int, int> RefusedPlace;  // line and column of the fault
  int WarnedLine = 0;                // the row with the warning
};

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 public:
  StartupTest(MainWindow& window, const UserFolder& folder, bool boxBeforeShown)
      : window_(window), folder_(folder), boxBeforeShown_(boxBeforeShown) {}

 private slots:
  // One box over the shown window, warning icon, the application's title:
  // the refused file's line, then the warning's, as the core writes them,
  // in the order of the files' names. None before the window was shown, and
  // none after it is closed.
  void folderMessagesShowOnceOverTheShownWindow() {
    QVERIFY(!boxBeforeShown_);
    QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr);
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(window_.isVisible());
    QCOMPARE(box->parentWidget(), &window_);
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->windowTitle(), ApplicationTitle());
    QCOMPARE(box->textFormat(), Qt::PlainText);
    const QStringList lines = box->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    const auto [line, column] = folder_.RefusedPlace;
    const QString refusedPlace = QStringLiteral("%1:%2:%3: ").arg(folder_.Refused).arg(line).arg(column);
    QVERIFY2(lines[0].startsWith(refusedPlace) && lines[0].endsWith(QStringLiteral(" (not loaded)")),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(QStringLiteral("%1:%2: warning: ").arg(folder_.Warned).arg(folder_.WarnedLine)),
             qPrintable(lines[1]));
    box->button(QMessageBox::Ok)->click();
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QTest::qWait(200);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }

  // The folder's two good files are known and listed after the shipped
  // fluids, before the add entry, and searched on the Design tab.
  void folderFluidsAreListed() {
    QCOMPARE(KnownFluidCount(), 16);
    QCOMPARE(FluidOriginOf(15), FluidOrigin::UserFolder);
    QCOMPARE(FluidOriginOf(16), FluidOrigin::UserFolder);
    QCOMPARE(window_.fluidList->count(), 17);
    QCOMPARE(window_.fluidList->itemText(14), QStringLiteral("Warm water (MW=18)"));
    QCOMPARE(window_.fluidList->itemText(15), QStringLiteral("Coolant X (MW=250)"));
    QCOMPARE(window_.fluidList->itemText(16), FluidList::AddEntryText);
    QCOMPARE(window_.fluidList->currentText(), QStringLiteral("Water (MW=18)"));
    window_.tabs->setCurrentWidget(window_.designTab);
    QCOMPARE(window_.designTab->fluidBoxes.size(), size_t{16});
    QCOMPARE(window_.designTab->fluidBoxes[14]->text(), QStringLiteral("Warm"));
    QCOMPARE(window_.designTab->fluidBoxes[15]->text(), QStringLiteral("CoolX"));
  }

 private:
  MainWindow& window_;
  const UserFolder& folder_;
  bool boxBeforeShown_;
};

int main(int argc, char** argv) {
  QTemporaryDir data;
  if (!data.isValid()) return 1;
  UserFolder folder;
  folder.Path = data.filePath(QStringLiteral("spraycool/fluids"));
  if (!QDir().mkpath(folder.Path)) return 1;
  folder.Refused = WriteFluidFile(folder.Path, QStringLiteral("A-broken.csv"), "CoolX.csv",
                                  {{"10,1680,", "10,16z0,"}, {"CoolX", "Broken"}});
  folder.RefusedPlace = LineAndColumn(folder.Refused, QStringLiteral("10,"), QStringLiteral("16z0"));
  folder.Warned = WriteFluidFile(folder.Path, QStringLiteral("B-warm.csv"), "H2O.csv",
                                 {{"40,992.26,", "40,999.00,"}, {"H2O", "Warm"}, {"Water file", "Warm water"}});
  folder.WarnedLine = LineAndColumn(folder.Warned, QStringLiteral("40,"), QStringLiteral("40")).first;
  if (WriteFluidFile(folder.Path, QStringLiteral("C-good.csv"), "CoolX.csv", {}).isEmpty() || folder.WarnedLine == 0 ||
      folder.RefusedPlace.first == 0)
    return 1;
  qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));

  int result = 1;
  const int code = RunSprayCool(argc, argv, [&](MainWindow& window) {
    const bool boxBeforeShown = QApplication::activeModalWidget() != nullptr;
    QTimer::singleShot(0, &window, [&, boxBeforeShown] {
      StartupTest test(window, folder, boxBeforeShown);
      result = QTest::qExec(&test, argc, argv);
      QApplication::exit(0);
    });
  });
  return code != 0 ? code : result;
}

#include "StartupTest.moc"
