// The "Design" tab: a requirement (heat flux, wall limit, safety factor,
// fluids, temperature span), the best designs that meet it in a sortable
// table, a colour map of the CHF margin over the nozzle field of the selected
// design, and the boiling curves of the designs selected.
//
// Every change of the requirement starts a new search on a worker thread and
// cancels the one before; a result that arrives after a newer request is
// dropped. The tab keeps no model state of the window: "Use this design"
// hands the combination to whoever listens.
#pragma once

#include <QPersistentModelIndex>
#include <QThreadPool>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/KnownFluids.h"
#include "model/DesignRequirement.h"
#include "model/DesignSearch.h"
#include "report/DesignTabTexts.h"
#include "report/Requests.h"

class CellGridLayout;
class DesignCurves;
class DesignMap;
class DesignTableModel;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QTimer;
class SteadyLabel;
class TextBox;

class DesignTab : public QWidget {
  Q_OBJECT

 public:
  // Rows the table holds: the best ranked meeting designs.
  static constexpr uint64_t TableRows = DesignTabTableRows;
  // A search running longer than this shows the busy indicator.
  static constexpr int BusyDelayMs = 100;
  // Designs drawn together in the curves chart.
  static constexpr int MaxCurveDesigns = 5;

  // The tab starts empty: its controls are built, and its first search
  // started, when it is first shown (or by Build).
  explicit DesignTab(QWidget* parent = nullptr);
  ~DesignTab() override;

  bool Built() const { return heatFluxField != nullptr; }
  void Build();

  // A box, ticked, for each known fluid that has none yet, and a new search
  // when there is one. Nothing before the tab is built, which makes a box
  // for every fluid known then.
  void ShowKnownFluids();

  // The requirement and the space to search, as the controls hold them.
  DesignRequirement Requirement() const;
  SweepInputs SearchSpace() const;
  // The field's steps, as the step fields hold them.
  DesignTabSteps Steps() const;
  // The ticked fluids, by FluidIndex.
  std::vector<int32_t> TickedFluids() const;

  // True from a change of the requirement until its search's result is shown.
  bool Searching() const { return searching_; }
  // The result shown last (the table's rows are its ranked rows).
  const DesignSearchResult& ShownResult() const { return shown_; }

  // The search the tab runs on its worker thread: SearchDesigns, unless
  // replaced (a test slows it down). Takes effect from the next request.
  using SearchFunction =
      std::function<DesignSearchResult(const SweepInputs&, const DesignRequirement&, const DesignSearchOptions&)>;
  void SetSearchFunction(SearchFunction search) { search_ = std::move(search); }

  // The table's rows in the view's order, tab-separated, with a header row.
  QString TableText() const;
  // Writes the shown designs as CSV (the columns of the command-line design
  // search), whole or not at all; throws std::runtime_error.
  void SaveTable(const QString& path) const;

  // The controls, owned through Qt's parent chain; null until the tab is
  // first shown (Build).
  QDoubleSpinBox* heatFluxField = nullptr;
  QComboBox* wallLimitList = nullptr;  // maximum superheat or maximum wall temperature
  QDoubleSpinBox* wallLimitField = nullptr;
  QDoubleSpinBox* safetyFactorField = nullptr;
  std::vector<QCheckBox*> fluidBoxes;  // by FluidIndex - 1, every known fluid
  QSpinBox* fromTemperatureField = nullptr;
  QSpinBox* toTemperatureField = nullptr;
  // The field's steps, in the order of DesignTabStepSettings: diameter,
  // pressure drop, distance, temperature.
  std::vector<QSpinBox*> stepFields;
  QProgressBar* busyIndicator = nullptr;
  SteadyLabel* summaryLine = nullptr;  // its Label() is named summaryLabel
  QStackedWidget* resultStack = nullptr;  // the table or the explanation
  QTableView* designTable = nullptr;
  TextBox* explanationBox = nullptr;
  QPushButton* useDesignButton = nullptr;
  QPushButton* copyTableButton = nullptr;
  QPushButton* saveTableButton = nullptr;
  DesignMap* marginMap = nullptr;
  DesignCurves* curvesChart = nullptr;
  DesignTableModel* tableModel = nullptr;
  QSortFilterProxyModel* sortedModel = nullptr;

 signals:
  // "Use this design" or a double-click on a row.
  void UseDesign(const SweepCombination& combination);
  // A search's result has been shown (the table, map and curves repainted).
  void SearchShown();
  // The requirement's controls may have changed (Requirement()).
  void RequirementChanged();

 public slots:
  // Reruns the search for the controls' requirement.
  void StartSearch();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void LayOut();
  void NameControls();
  void SetTabOrder();
  void ConnectControls();
  // Makes the next fluid's box (FluidIndex fluidBoxes.size() + 1), ticked,
  // named and in the fluids' grid.
  QCheckBox* AddFluidBox();
  void ShowOutcome(uint64_t generation, const DesignTabOutcome& outcome);
  void ShowExplanation(const QString& text);
  // The designs selected in the table, in the view's order; the current one first.
  std::vector<const DesignRow*> SelectedDesigns() const;
  // The designs selected in the table in the order they were selected: the
  // curves draw the first MaxCurveDesigns.
  std::vector<const DesignRow*> CurveDesigns() const;
  void KeepSelectionOrder();
  void SelectionChanged();
  // The table's current cell, kept aside while the table has no focus.
  void SetCurrentCellAside();
  void UseCurrentDesign();
  void CopyTable();
  void SaveTableAs();

  SearchFunction search_ = SearchDesigns;
  QThreadPool pool_;
  QTimer* busyTimer_;
  QWidget* busyHolder_ = nullptr;  // holds busyIndicator, see CreateControls
  CellGridLayout* fluidGrid_ = nullptr;  // the fluid boxes, wrapped onto rows
  uint64_t generation_ = 0;  // of the latest request, on the interface thread only
  std::shared_ptr<std::atomic<bool>> cancel_;  // the latest request's
  bool searching_ = false;
  bool columnsFitted_ = false;
  bool selecting_ = false;  // ShowOutcome is setting the selection
  QPersistentModelIndex asideCurrent_;
  DesignSearchResult shown_;
  std::vector<int> selectionOrder_;  // the table model's rows, in the order they were selected
  QString nothingShown_;             // why the map or the curves show nothing
};
