// The window's study (report/Study.h): saved from what the window shows,
// opened whole or not at all.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSpinBox>
#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "data/FluidFile.h"
#include "data/KnownFluids.h"
#include "report/ExportContext.h"
#include "report/Study.h"
#include "ui/ApplicationTitle.h"
#include "ui/DesignTab.h"
#include "ui/FluidList.h"
#include "ui/MainWindow.h"
#include "ui/NumericField.h"
#include "ui/SaveFileDialog.h"

namespace {

// The texts of the fluids a study brought, which have no file here: a study
// saved again carries them as it got them.
std::map<int32_t, StudyFluidFile>& StudyFluids() {
  // One map for the whole process, keyed by the fluid's number counted from 1. Entries are added
  // in OpenStudyText and read in StudyText, and they stay until the program ends.
  static std::map<int32_t, StudyFluidFile> fluids;
  return fluids;
}

// std::to_string writes six decimals, and the trailing zeros are then cut. 2.5 goes from
// "2.500000" to "2.5". 100 goes from "100.000000" to "100.", and the point is dropped last;
// because the cut stops at the point, the zeros of 100 itself survive. Anything finer than six
// decimals is lost.
std::string Number(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

// Takes the four inputs as the text standing in the fields, not as corrected values, so a
// half-typed entry is saved as it is seen. The design part is written only once the Design tab has
// been built; until then the study has none.
std::string MainWindow::StudyText() const {
  Study study;
  study.Program = StudyProgram();
  study.Saved = UtcTimeText();
  // List rows count from 0 and fluids from 1, so row 0 is fluid 1.
  const int32_t fluid = fluidList->currentIndex() + 1;
  study.Inputs.Fluid = std::string(TrimmedFluidShortName(fluid));
  study.Inputs.Temperature = temperatureField->Text().toStdString();
  study.Inputs.Diameter = diameterField->Text().toStdString();
  study.Inputs.PressureDrop = pressureDropField->Text().toStdString();
  study.Inputs.Distance = distanceField->Text().toStdString();
  if (designTab->Built()) {
    const DesignRequirement r = designTab->Requirement();
    DesignTexts d;
    // Just one of the two limit texts is filled, chosen by the requirement's kind of limit; the
    // other keeps its default.
    d.HeatFlux = Number(r.HeatFlux);
    (r.Limit == WallLimit::MaxSuperheat ? d.MaxSuperheat : d.MaxWallTemperature) = Number(r.LimitValue);
    d.SafetyFactor = Number(r.SafetyFactor);
    std::string fluids;
    // Ticked fluids are joined by commas without spaces: 1, 3 and 7 become "1,3,7".
    for (const int32_t f : designTab->TickedFluids()) fluids += (fluids.empty() ? "" : ",") + std::to_string(f);
    d.Space.Fluid = fluids;
    const int from = designTab->fromTemperatureField->value(), to = designTab->toTemperatureField->value();
    const DesignTabSteps steps = designTab->Steps();
    // One temperature is written alone, a range as from:to:step. 60 to 60 gives "60", while 20 to
    // 80 by 10 gives "20:80:10".
    d.Space.Temperature = from == to ? std::to_string(from)
                                     : std::to_string(from) + ":" + std::to_string(to) + ":" +
                                           std::to_string(static_cast<int>(steps.Temperature));
    // A step other than the field's own: the whole field by that step.
    const auto stepped = [](std::optional<std::string>& text, const NumericFieldRange& range, double step) {
      // At the field's own increment the text stays unset.
      if (static_cast<int>(step) != range.Increment)
        text = std::to_string(range.Minimum) + ":" + std::to_string(range.Maximum) + ":" +
               std::to_string(static_cast<int>(step));
    };
    stepped(d.Space.Diameter, DiameterField, steps.Diameter);
    stepped(d.Space.PressureDrop, PressureDropField, steps.PressureDrop);
    stepped(d.Space.Distance, DistanceField, steps.Distance);
    study.Design = d;
  }
  // Every fluid loaded from a file, carried by its text.
  for (int32_t f = 1; f <= KnownFluidCount(); ++f) {
    // Fluids that did not come from a file are skipped.
    if (FluidOriginOf(f) != FluidOrigin::File) continue;
    // The carried text must be looked up first: such a fluid's path is only the name given in the
    // study, with no file behind it to read.
    if (const auto carried = StudyFluids().find(f); carried != StudyFluids().end()) {
      study.FluidFiles.push_back(carried->second);
      continue;
    }
    // The file is read again at each save, and only its name goes into the study, not its folder.
    const std::filesystem::path path(std::string(FluidPath(f)));
    study.FluidFiles.push_back({path.filename().string(), ReadFluidFileText(path)});
  }
  return StudyJson(study);
}

// The order matters: the text is parsed, its fluids are loaded, the study is checked, and only
// then are the lists and fields touched. UseDesign comes after the Design tab is filled.
void MainWindow::OpenStudyText(const std::string& text) {
  const Study study = ParseStudy(text);  // its form whole, before anything changes
  const std::vector<int32_t> loaded = LoadStudyFluids(study);
  // Entry i of the loaded numbers is matched with fluid file i of the study. A text is remembered
  // only if the fluid's path is exactly the study's name for it, which marks a fluid the study
  // brought. A fluid already loaded from disk under a fuller path keeps being read from there, and
  // a text already remembered is not replaced.
  for (size_t i = 0; i < loaded.size(); ++i)
    if (FluidOriginOf(loaded[i]) == FluidOrigin::File && !StudyFluids().contains(loaded[i]) &&
        FluidPath(loaded[i]) == study.FluidFiles[i].Name)
      StudyFluids()[loaded[i]] = study.FluidFiles[i];
  CheckStudy(study);
  ShowKnownFluids();
  // A study's fluid files new to this machine may be kept for the next start,
  // as an added file may.
  for (const StudyFluidFile& file : study.FluidFiles)
    if (const std::filesystem::path name = std::filesystem::path(file.Name).filename(); !name.empty())
      OfferToKeepFluidText(name, file.Text);
  // The tab's controls are used below, so it has to be built first. A study without a design
  // leaves the tab as it is.
  if (study.Design && !designTab->Built()) designTab->Build();
  if (study.Design) {
    const DesignRequest request = ParseDesignRequest(*study.Design);
    // The blockers last to the end of this block, so setting the controls one after another raises
    // no change signals while they hold a mix of old and new values. StartSearch then runs once on
    // the complete set.
    const QSignalBlocker blockers[] = {QSignalBlocker(designTab->heatFluxField), QSignalBlocker(designTab->wallLimitList),
                                       QSignalBlocker(designTab->wallLimitField),
                                       QSignalBlocker(designTab->safetyFactorField),
                                       QSignalBlocker(designTab->fromTemperatureField),
                                       QSignalBlocker(designTab->toTemperatureField)};
    designTab->heatFluxField->setValue(request.Requirement.HeatFlux);
    // Row 0 of the list is the superheat limit, row 1 the wall temperature limit.
    designTab->wallLimitList->setCurrentIndex(request.Requirement.Limit == WallLimit::MaxSuperheat ? 0 : 1);
    designTab->wallLimitField->setValue(request.Requirement.LimitValue);
    designTab->safetyFactorField->setValue(request.Requirement.SafetyFactor);
    const std::vector<int32_t> fluids = DistinctFluids(request.Space.FluidIndices);
    for (size_t i = 0; i < designTab->fluidBoxes.size(); ++i) {
      const QSignalBlocker blocker(designTab->fluidBoxes[i]);
      // Box i stands for fluid i + 1. Every box is set either way, so ticks left from before are
      // cleared for fluids the study does not name.
      designTab->fluidBoxes[i]->setChecked(std::find(fluids.begin(), fluids.end(), int32_t(i + 1)) != fluids.end());
    }
    // Starts both ends from the first temperature, so the request must hold at least one. The
    // order does not matter: 40, 20, 60 gives 20 and 60.
    int lowest = *request.Space.Temperatures.begin(), highest = lowest;
    for (const int32_t t : request.Space.Temperatures) lowest = std::min(lowest, t), highest = std::max(highest, t);
    designTab->fromTemperatureField->setValue(lowest);
    designTab->toTemperatureField->setValue(highest);
    // The tab's steps that search the study's field, where they can.
    if (const std::optional<DesignTabSteps> steps = DesignTabStepsOf(*study.Design)) {
      // The order here must match that of stepFields: diameter, pressure drop, distance,
      // temperature. The values are matched by position alone.
      const double values[] = {steps->Diameter, steps->PressureDrop, steps->Distance, steps->Temperature};
      for (size_t i = 0; i < designTab->stepFields.size() && i < std::size(values); ++i) {
        const QSignalBlocker blocker(designTab->stepFields[i]);
        designTab->stepFields[i]->setValue(static_cast<int>(values[i]));
      }
    }
    // The signals are still blocked here, so the search has to be started by hand.
    designTab->StartSearch();
  }
  UseDesign(ParseCombination(study.Inputs));
  // The Design tab searches every diameter, pressure drop and distance: a
  // study's narrower field of them is said, not dropped unseen.
  if (const std::string note = DesignFieldNotKeptText(study); !note.empty()) {
    // The box is on the heap because open() returns at once and this method ends while the box is
    // still showing. It deletes itself when closed.
    auto* box = new QMessageBox(QMessageBox::Information, ApplicationTitle(), QString::fromStdString(note),
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  }
}

void MainWindow::SaveStudyClick(QObject*) {
  const QString path = AskSaveFileName(this, QStringLiteral("Save Study"), QStringLiteral("study.json"),
                                       {QStringLiteral("Study file (*.json)")});
  if (path.isEmpty()) return;
  // The text is built before the file is opened, since opening for writing empties an existing
  // file. If building it raises, the earlier study on disk is untouched.
  const std::string text = StudyText();
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
    throw std::runtime_error(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()).toStdString());
}

void MainWindow::OpenStudyClick(QObject*) {
  QFileDialog dialog(this, QStringLiteral("Open Study"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("Study files (*.json)"), QStringLiteral("All files (*)")});
  // Cancelling ends here, before anything is read or changed.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  QFile file(dialog.selectedFiles().front());
  // The exception ends the handler, and RunHandler shows its text in the error box.
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error(QStringLiteral("Cannot read \"%1\": %2").arg(file.fileName(), file.errorString()).toStdString());
  OpenStudyText(file.readAll().toStdString());
}
