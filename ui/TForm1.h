// The main window Form1: four tabs, the fluid list, the four numeric fields,
// the status panel, the buttons, the report box and the pictures. It keeps no
// state of its own: every input change hands the fields to the model
// (ApplyInputs), and the model run reaches back through WindowOperations and
// ReportBox. It has four handlers; every handler runs through RunHandler,
// the one place where a fault ends the handler and is shown in the error box.
#pragma once

#include <QWidget>

#include "model/SprayRun.h"
#include "report/RegionalSettings.h"
#include "report/ReportLines.h"

class CaptionPanel;
class NumericField;
class PageControl;
class PictureBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class SprayChart;

class TForm1 : public QWidget, public WindowOperations, public ReportBox {
  Q_OBJECT

 public:
  // Builds the window from its layout with the fields at their start values;
  // no model run and no change event. `state` is the program's one record.
  TForm1(SprayState& state, const RegionalSettings& settings, QWidget* parent = nullptr);

  // The handlers. Each takes the control that raised the event.
  void FluidComboBoxChange(QObject* sender);
  void RunButtonClick(QObject* sender);
  void PrintButtonClick(QObject* sender);
  void ExitButtonClick(QObject* sender);

  // WindowOperations
  void ClearChartSeries() override;
  void ClearReportBox() override;  // also ReportBox's
  void ShowConditionStatus(ConditionStatus status) override;
  void PlotBoilingCurve(const SprayState& state) override;
  void FillDetailsReport(const SprayState& state) override;
  void EnablePrintGraph() override;

  // ReportBox
  void AddReportLine(std::string_view line) override;
  void EnableAppendResults() override;

  // The controls, owned by the window through Qt's parent chain.
  PageControl* PageControl1;
  QWidget* TabSheet1;  // "User Input"
  QPushButton* ExitButton;
  CaptionPanel* FluidPanel;
  QComboBox* FluidComboBox;
  QLabel* TempLabel;
  NumericField* TempSpinEdit;
  SprayChart* Chart1;
  CaptionPanel* SelectPanel;
  QLabel* DiaLabel;
  NumericField* DiaSpinEdit;
  QLabel* DPLabel;
  NumericField* DPSpinEdit;
  QLabel* DistanceLabel;
  NumericField* DistanceSpinEdit;
  QPushButton* RunButton;
  PictureBox* Image1;
  QWidget* TabSheet2;  // "Details"
  QPushButton* PrintButton;
  QPlainTextEdit* Memo1;
  QWidget* TabSheet3;  // "About"
  PictureBox* Image2;
  QWidget* Tabsheet4;  // "Schematic"
  PictureBox* Image3;

 private:
  void CreateUserInputTab();
  void CreateChart1();
  void CreateDetailsTab();
  void CreatePictureTabs();
  void NameControls();
  void SetTabOrder();
  void ConnectHandlers();
  NumericField* CreateNumericField(const NumericFieldRange& range, const QRect& place, QWidget* parent);
  // The list and the temperature field grow with the status panel's font
  // where their boxes no longer hold it.
  void FitFluidPanelControls();
  InputFields ReadInputFields() const;
  // Runs one handler; a fault it raises ends it and shows the error box.
  void RunHandler(void (TForm1::*handler)(QObject*), QObject* sender) noexcept;

  SprayState& state_;
  const RegionalSettings settings_;
};
