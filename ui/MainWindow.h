// The main window: five tabs (the fifth, "Design", is a DesignTab), the fluid list, the four numeric fields,
// the status panel, the buttons, the report box and the pictures. It keeps no
// state of its own: every input change hands the fields to the model
// (ApplyFieldInputs), and the model run reaches back through WindowOperations and
// ReportBox. It has five handlers; every handler runs through RunHandler,
// where a fault ends the handler and is shown in the error box. The chart's
// context menu shows its own failures in the same error box (SprayChart's
// error reporter).
#pragma once

#include <QWidget>
#include <filesystem>
#include <string>

#include "data/ConditionStatus.h"
#include "model/InputRanges.h"
#include "model/SprayRun.h"
#include "model/Sweep.h"
#include "model/WindowOperations.h"
#include "report/RegionalSettings.h"
#include "report/ReportLines.h"
#include "ui/FluidList.h"

class CaptionPanel;
class DesignTab;
class NumericField;
class PageControl;
class PictureBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class SprayChart;
class ResultsFileRow;

class MainWindow : public QWidget, public WindowOperations, public ReportBox {
  Q_OBJECT

 public:
  // Builds the window from its layout with the fields at their start values;
  // no model run and no change event. `state` is the program's one record.
  MainWindow(SprayState& state, const RegionalSettings& settings, QWidget* parent = nullptr);

  // The handlers. Each takes the control that raised the event.
  void InputChange(QObject* sender);
  void PrintGraphButtonClick(QObject* sender);
  void AppendResultsButtonClick(QObject* sender);
  void ExitButtonClick(QObject* sender);
  // "Add fluid file…" of the fluid list: asks for a fluid file and loads it
  // (a refused file raises: the error box), lists it on "User Input" and the
  // Design tab, selects it, shows its warnings and runs as for any fluid
  // change. The same file again only selects its fluid; cancelling changes
  // nothing.
  void AddFluidFileClick(QObject* sender);
  // After a new fluid's file is added: where askToKeepFluidFiles is set and
  // the user's fluid folder does not hold the file yet, asks whether to keep
  // it for the next start and, on Yes, copies it there
  // (ui/MainWindowFluidFolder.cpp, ui/KeptFluidFiles.h).
  void OfferToKeepFluidFile(const QString& path);
  // The same for a fluid file carried by its bytes (a study's), under its name.
  void OfferToKeepFluidText(const std::filesystem::path& name, const std::string& bytes);
  // Set by the program (app/SprayCoolProgram.cpp); a test that answers the
  // question sets it too, so that no other test is asked.
  bool askToKeepFluidFiles = false;
  // "Save Study…" and "Open Study…" on Details (ui/MainWindowStudy.cpp): the
  // study of what the window shows, and one read whole before anything of
  // it is applied (a broken one raises: the error box, nothing changed).
  void SaveStudyClick(QObject* sender);
  void OpenStudyClick(QObject* sender);
  // The window's study as the file's text; a study file opened (also from
  // the command line, `spraycool study.json`).
  std::string StudyText() const;
  void OpenStudyText(const std::string& text);

  // "Use this design" on the Design tab: the list and the four fields take
  // the combination, the input handler runs once for it, and "User Input"
  // comes to the front.
  void UseDesign(const SweepCombination& combination);

  // The window's outer place and size on a screen whose available area
  // (without panels and docks) is `available`.
  static QRect PlaceWithin(const QRect& available);

  // WindowOperations
  void ClearChartSeries() override;
  void ClearReportBox() override;  // also ReportBox's
  void ShowConditionStatus(ConditionStatus status) override;
  void PlotBoilingCurve(const SprayState& state) override;
  void FillDetailsReport(const SprayState& state) override;
  void EnablePrintGraph() override;
  void ShowFieldRefusal(std::string_view caption) override;
  void WithdrawResults() override;

  // ReportBox
  void AddReportLine(std::string_view line) override;
  void EnableAppendResults() override;

  // The controls, owned by the window through Qt's parent chain.
  PageControl* tabs;
  QWidget* inputTab;  // "User Input", a page that scrolls where the window is smaller than its layout
  QPushButton* exitButton;
  CaptionPanel* statusPanel;
  FluidList* fluidList;  // the known fluids, then "Add fluid file…"
  QLabel* temperatureLabel;
  NumericField* temperatureField;
  SprayChart* chart;
  CaptionPanel* nozzlePanel;
  QLabel* diameterLabel;
  NumericField* diameterField;
  QLabel* pressureDropLabel;
  NumericField* pressureDropField;
  QLabel* distanceLabel;
  NumericField* distanceField;
  QPushButton* printGraphButton;
  PictureBox* bannerPicture;
  QWidget* detailsTab;  // "Details", scrolling as "User Input"
  QPushButton* appendResultsButton;
  QPlainTextEdit* reportBox;
  ResultsFileRow* resultsFileRow;  // where appends go; "Results File…"
  QPushButton* saveStudyButton;    // "Save Study…"
  QPushButton* openStudyButton;    // "Open Study…"
  QWidget* aboutTab;  // "About"
  PictureBox* aboutPicture;
  QWidget* schematicTab;  // "Schematic"
  PictureBox* schematicPicture;
  DesignTab* designTab;  // "Design"

 private:
  void CreateUserInputTab();
  void CreateChart(QWidget* page);
  void CreateDetailsTab();
  void CreatePictureTabs();
  void CreateDesignTab();
  void NameControls();
  void SetAccessibleNames();
  void SetTabOrder();
  void ConnectHandlers();
  void BringInputTabForward();
  // The fluid list and the Design tab's fluids list every known fluid.
  void ShowKnownFluids();
  NumericField* CreateNumericField(const NumericFieldRange& range, const QRect& place, QWidget* parent);
  // The list and the temperature field grow with the status panel's font
  // where their boxes no longer hold it.
  void FitStatusPanelControls();
  // The status panel's accepted or refused look with a caption.
  void ShowStatusCaption(bool accepted, const QString& caption);
  InputFields ReadInputFields() const;
  // Runs one handler; a fault it raises ends it and shows the error box.
  void RunHandler(void (MainWindow::*handler)(QObject*), QObject* sender) noexcept;

  SprayState& state_;
  const RegionalSettings settings_;
};
