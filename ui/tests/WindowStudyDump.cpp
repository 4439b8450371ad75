// The window's side of the study round trips with the page
// (web/tests/study.test.mjs runs it offscreen): with SPRAY_STUDY_IN naming a
// study, opens it as "Open Study…" does; without, sets up one of its own (a
// fluid file's fluid, a spray, a Design requirement) and writes its study to
// study.json. Either way writes the report (file form) to report.txt and the
// Design tab's table, as "Copy Table" gives it, to table.tsv, in the folder
// SPRAY_STUDY_OUT names.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QSpinBox>
#include <QTest>

#include "data/KnownFluids.h"
#include "report/ReportLines.h"
#include "ui/DesignTab.h"
#include "ui/FontSetup.h"
#include "ui/tests/MainWindowTestSupport.h"

namespace {

bool WriteTo(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

class WindowStudyDump : public QObject {
  Q_OBJECT

 private slots:
  void writeTheWindowsStudy() {
    const QString out = QString::fromLocal8Bit(qgetenv("SPRAY_STUDY_OUT"));
    QVERIFY2(!out.isEmpty(), "SPRAY_STUDY_OUT names the folder to write");
    const QString in = QString::fromLocal8Bit(qgetenv("SPRAY_STUDY_IN"));
    InstallFontSubstitutions();
    WindowFixture f;
    RecordingWindow& w = *f.window;
    DesignTab& tab = *w.designTab;
    if (!in.isEmpty()) {
      QFile file(in);
      QVERIFY(file.open(QIODevice::ReadOnly));
      w.OpenStudyText(file.readAll().toStdString());
    } else {
      const FluidAdded added = AddFluidFile(FixturePath("CoolX.csv").toStdString());
      w.fluidList->ShowKnownFluids();
      w.fluidList->setCurrentIndex(added.FluidIndex - 1);
      TypeOver(w.temperatureField, QStringLiteral("20"));
      TypeOver(w.diameterField, QStringLiteral("650"));
      TypeOver(w.pressureDropField, QStringLiteral("4"));
      w.tabs->setCurrentWidget(&tab);
      QTRY_VERIFY_WITH_TIMEOUT(!tab.Searching(), 60000);
      tab.heatFluxField->setValue(150);
      tab.wallLimitList->setCurrentIndex(1);  // maximum wall temperature
      tab.wallLimitField->setValue(90);
      tab.fromTemperatureField->setValue(10);
      tab.toTemperatureField->setValue(40);
      QVERIFY(WriteTo(out + QStringLiteral("/study.json"), QByteArray::fromStdString(w.StudyText())));
    }
    if (tab.Built()) {
      QTest::qWait(50);
      QTRY_VERIFY_WITH_TIMEOUT(!tab.Searching(), 60000);
      QVERIFY(WriteTo(out + QStringLiteral("/table.tsv"), tab.TableText().toUtf8()));
    }
    QCOMPARE(w.runs.back().Status, "Okay");
    QVERIFY(WriteTo(out + QStringLiteral("/report.txt"),
                    QByteArray::fromStdString(ReportText(f.State(), SystemRegionalSettings(), ReportForm::File))));
  }
};

QTEST_MAIN(WindowStudyDump)
#include "WindowStudyDump.moc"
