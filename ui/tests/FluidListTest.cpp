// The window's fluid list says where each fluid's data come from (a tooltip
// and an accessible description per entry, the core's text), and tells two
// fluid files of one display name apart by their short names.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include "ui/tests/FileDialogTestSupport.h"
#include "ui/tests/MainWindowTestSupport.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// What an assistive tool reads of the opened list's entry at `position`.
QString AccessibleDescription(FluidList* list, int position) {
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list->view());
  if (view == nullptr || view->tableInterface() == nullptr) return QStringLiteral("<no accessible table>");
  QAccessibleInterface* cell = view->tableInterface()->cellAt(position, 0);
  return cell ? cell->text(QAccessible::Description) : QStringLiteral("<no cell>");
}

}  // namespace

class FluidListTest : public QObject {
  Q_OBJECT

 private slots:
  void everyEntryNotesItsSources();
  void theOpenedListShowsAnEntrysSourcesAsItsTooltip();
  void twoFilesOfOneDisplayNameAreListedWithTheirShortNames();
};

void FluidListTest::everyEntryNotesItsSources() {
  WindowFixture f;
  FluidList* list = f.window->fluidList;
  QCOMPARE(list->FluidCount(), KnownFluidCount());
  for (int position = 0; position < list->FluidCount(); ++position) {
    const QString sources = Text(FluidSourcesText(position + 1));
    QVERIFY(!sources.isEmpty());
    QCOMPARE(list->itemData(position, Qt::ToolTipRole).toString(), sources);
    QCOMPARE(list->itemData(position, Qt::AccessibleDescriptionRole).toString(), sources);
    QCOMPARE(AccessibleDescription(list, position), sources);
    QCOMPARE(list->itemText(position), Text(FluidListLabel(position + 1)));
  }
  // FC-72's note is the core's, with its ratios; the add entry has none.
  QVERIFY(list->itemData(1, Qt::ToolTipRole).toString().contains(QStringLiteral("liquid density is 1.38×")));
  QVERIFY(list->itemData(list->AddEntryPosition(), Qt::ToolTipRole).isNull());
}

void FluidListTest::theOpenedListShowsAnEntrysSourcesAsItsTooltip() {
  WindowFixture f;
  FluidList* list = f.window->fluidList;
  list->showPopup();
  QAbstractItemView* view = list->view();
  QTRY_VERIFY(view->isVisible());
  const QModelIndex fc72 = view->model()->index(1, 0);
  const QPoint at = view->visualRect(fc72).center();
  QHelpEvent event(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
  QApplication::sendEvent(view->viewport(), &event);
  QTRY_VERIFY(QToolTip::isVisible());
  QCOMPARE(QToolTip::text(), Text(FluidSourcesText(2)));
  if (qEnvironmentVariableIsSet("SPRAY_FLUID_LIST_SHOT"))  // a picture for a person to look at
    list->window()->screen()->grabWindow(0).save(qEnvironmentVariable("SPRAY_FLUID_LIST_SHOT"));
  QToolTip::hideText();
  list->hidePopup();
}

// Two files of one display name: the first is listed under the name alone
// until the second comes, then both with their short names; the runs and
// the chart's caption still name the fluid by its display name.
void FluidListTest::twoFilesOfOneDisplayNameAreListedWithTheirShortNames() {
  WindowFixture f;
  RecordingWindow& w = *f.window;
  FileDialogAnswerer dialogs;
  const QString first = WriteFluidFile(f.WorkDir(), QStringLiteral("w1.csv"), "H2O.csv",
                                       {{QStringLiteral("short name,H2O"), QStringLiteral("short name,W1")},
                                        {QStringLiteral("the built-in Water table"), QStringLiteral("Lab sheet 1")}});
  const QString second = WriteFluidFile(f.WorkDir(), QStringLiteral("w2.csv"), "H2O.csv",
                                        {{QStringLiteral("short name,H2O"), QStringLiteral("short name,W2")},
                                         {QStringLiteral("the built-in Water table"), QStringLiteral("Lab sheet 2")}});
  QVERIFY(!first.isEmpty() && !second.isEmpty());

  const size_t runs = w.runs.size();
  dialogs.Answer(first);
  ChooseAddFluidFile(w.fluidList, AddEntryWay::PopupClick);
  QTRY_COMPARE(w.runs.size(), runs + 1);
  const int one = w.fluidList->currentIndex();
  QCOMPARE(w.fluidList->itemText(one), QStringLiteral("Water file (MW=18)"));

  dialogs.Answer(second);
  ChooseAddFluidFile(w.fluidList, AddEntryWay::PopupClick);
  QTRY_COMPARE(w.runs.size(), runs + 2);
  const int two = w.fluidList->currentIndex();
  QCOMPARE(two, one + 1);
  QCOMPARE(w.fluidList->itemText(one), QStringLiteral("Water file (MW=18) (W1)"));
  QCOMPARE(w.fluidList->itemText(two), QStringLiteral("Water file (MW=18) (W2)"));
  QCOMPARE(w.fluidList->itemText(two + 1), FluidList::AddEntryText);
  QCOMPARE(w.fluidList->itemData(one, Qt::ToolTipRole).toString(), QStringLiteral("Lab sheet 1"));
  QCOMPARE(w.fluidList->itemData(two, Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Lab sheet 2"));
  QCOMPARE(w.runs.back().FluidIndex, two + 1);
  QVERIFY(Text(f.State().ChartFootText).contains(QStringLiteral("Fluid= Water file (MW=18); ")));

  // A window opened now lists them so from the start.
  WindowFixture later;
  QCOMPARE(later.window->fluidList->itemText(one), QStringLiteral("Water file (MW=18) (W1)"));
  QCOMPARE(later.window->fluidList->itemText(two), QStringLiteral("Water file (MW=18) (W2)"));
  QVERIFY(f.messages.boxes.empty());
}

QTEST_MAIN(FluidListTest)
#include "FluidListTest.moc"
