// The Design tab when its search throws, on the search's own thread or on one
// of the helper threads it starts: the window shows the fault in its error
// box, and the tab goes on searching at the next change.
#include <QDoubleSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <new>
#include <stdexcept>

#include "model/DesignRequirement.h"
#include "model/DesignSearch.h"
#include "model/SweepRunner.h"
#include "ui/ApplicationTitle.h"
#include "ui/DesignTab.h"
#include "ui/DesignTableModel.h"
#include "ui/FontSetup.h"
#include "ui/SteadyLabel.h"
#include "ui/TextBox.h"
#include "ui/tests/MainWindowTestSupport.h"

namespace {

constexpr int SearchTimeoutMs = 60000;

// A search that starts helper threads as the design search does, one of
// which throws before any result is made.
template <typename Exception>
DesignTab::SearchFunction SearchWhoseHelperThrows(Exception exception) {
  return [exception](const SweepInputs& space, const DesignRequirement& r, const DesignSearchOptions& o) {
    RunOnThreads(3, [&exception](unsigned thread) {
      if (thread == 2) throw exception;
    });
    return SearchDesigns(space, r, o);
  };
}

}  // namespace

class DesignTabFaultTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallFontSubstitutions(); }
  void aFaultOfTheSearchIsTheErrorBox();
};

#define WAIT_FOR_RESULTS(tab) QTRY_VERIFY_WITH_TIMEOUT(!(tab).Searching(), SearchTimeoutMs)

void DesignTabFaultTest::aFaultOfTheSearchIsTheErrorBox() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  QVERIFY(tab.tableModel->rowCount() > 0);

  struct Case {
    const char* name;
    DesignTab::SearchFunction search;
    QString shown;  // the error box's text
  };
  const Case cases[] = {
      {"no memory in a helper", SearchWhoseHelperThrows(std::bad_alloc()),
       QStringLiteral("Not enough memory for the design search.")},
      {"a fault in a helper", SearchWhoseHelperThrows(std::runtime_error("vector length error")),
       QStringLiteral("vector length error.")},
      {"a fault on the search's thread",
       [](const SweepInputs&, const DesignRequirement&, const DesignSearchOptions&) -> DesignSearchResult {
         throw std::length_error("cannot create std::vector larger than max_size()");
       },
       QStringLiteral("cannot create std::vector larger than max_size().")},
  };
  double heatFlux = 200;
  for (const Case& c : cases) {
    const size_t boxesBefore = f.messages.boxes.size();
    tab.SetSearchFunction(c.search);
    tab.heatFluxField->setValue(heatFlux += 10);
    QTRY_VERIFY2_WITH_TIMEOUT(f.messages.boxes.size() > boxesBefore, c.name, SearchTimeoutMs);
    const ShownBox& box = f.messages.boxes.back();
    QCOMPARE(box.Icon, QMessageBox::Critical);
    QCOMPARE(box.Text, c.shown);
    QCOMPARE(box.Title, ApplicationTitle());
    QVERIFY2(!tab.Searching(), c.name);
    QCOMPARE(tab.summaryLine->Label()->text(), QStringLiteral("The search failed."));
    QCOMPARE(tab.resultStack->currentWidget(), static_cast<QWidget*>(tab.explanationBox));
    QCOMPARE(tab.tableModel->rowCount(), 0);
    QVERIFY(f.window->isVisible());
    QVERIFY(f.Activate());

    // The next change searches again, and shows its designs.
    tab.SetSearchFunction(SearchDesigns);
    tab.heatFluxField->setValue(heatFlux += 10);
    WAIT_FOR_RESULTS(tab);
    QCOMPARE(tab.ShownResult().Requirement.HeatFlux, heatFlux);
    QVERIFY2(tab.tableModel->rowCount() > 0, c.name);
    QCOMPARE(tab.resultStack->currentWidget(), static_cast<QWidget*>(tab.designTable));
    QCOMPARE(f.messages.boxes.size(), boxesBefore + 1);
  }
}

QTEST_MAIN(DesignTabFaultTest)
#include "DesignTabFaultTest.moc"
