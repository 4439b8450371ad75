#include "report/ReportLines.h"

#include <cmath>

#include "data/KnownFluids.h"
#include "model/ReportUnits.h"
#include "model/ResultScales.h"
#include "report/DateTimeText.h"
#include "report/FormatFixed.h"
#include "report/ResultsFile.h"

namespace {

// The assumed semi-vertex angle of the spray cone, degrees; printed only.
constexpr long double SemiVertexAngle = 30;

// A report-only property that a fluid file marks unknown reaches the state
// as NaN (data/KnownFluids.h) and is printed as this text in its value's place.
const char* const NotAvailable = "not available";

const char* const Asterisks =
    "********************************************************************************";

}  // namespace

std::vector<std::string> ReportLines(const SprayState& s, const RegionalSettings& settings,
                                     ReportForm form) {
  const bool memo = form == ReportForm::Memo;
  const std::string blank = memo ? " " : "";
  std::vector<std::string> lines;
  lines.reserve(FileLineCount);
  // Label (43 characters) directly followed by the value, no alignment.
  const auto value = [&](const char* label, long double v, int decimals, const char* remark = "") {
    lines.push_back(std::string(label) + FormatFixed(v, decimals, settings.DecimalSeparator) + remark);
  };
  const auto reportOnly = [&](const char* label, long double v, int decimals) {
    if (std::isnan(v))
      lines.push_back(std::string(label) + NotAvailable);
    else
      value(label, v, decimals);
  };

  lines.push_back(" Spray Results; Created on " + DateTimeText(s.ReportTime, settings) +
                  ";  Version:" + std::string(VersionText));
  lines.push_back(blank);
  lines.push_back(memo ? "    Parameter                  Units        Value          Remarks"
                       : "    Parameter                  Units      Value          Remarks");
  lines.push_back(" Nozzle Parameters --------------------------------------");
  value("   Exit diameter               (mm)        ", s.NozzleDiameter * MillimetresPerMetre, 2);
  value("   Pressure loss               (bar)       ", s.PressureDrop / PascalsPerBar, 2);
  value("   Exit Velocity               (m/s)       ", ReportValue(s, &SprayState::ExitVelocity), 2);
  value("   Exit Weber Number           (---)       ", ReportValue(s, &SprayState::ExitWeber), 2);
  value("   Exit Reynolds Number        (---)       ", ReportValue(s, &SprayState::ExitReynolds), 0);
  value(memo ? "   Discharge Coefficent        (---)       "
             : "   Discharge Coefficient       (---)       ",
        s.DischargeCoefficient, 2);
  value("   Mass flow                   (g/s)       ", ReportValue(s, &SprayState::MassFlow), 2);
  value("   Volume flow                 (mL/s)      ", ReportValue(s, &SprayState::VolumeFlow), 2);
  value("   Sauder mean diameter        (micro-m)   ", ReportValue(s, &SprayState::SauterDiameter), 2);
  lines.push_back(" Target Properties --------------------------------------");
  value("   Assumed semi-vertex angle   (degrees)   ", SemiVertexAngle, 2);
  value("   Target diameter             (mm)        ", s.TargetDiameter * MillimetresPerMetre, 2);
  value("   Target mass flux            (kg/m^2.s)  ", ReportValue(s, &SprayState::MassFlux), 4);
  value("   Target volume flux          (mm/s)      ", ReportValue(s, &SprayState::VolumeFlux), 4);
  lines.push_back(" Fluid Properties ---------------------------------------");
  lines.push_back(" Selected Fluid is --------------------------------------   " +
                  std::string(FluidShortName(s.FluidIndex)));
  value("   Liquid density              (kg/m^3)    ", s.LiquidDensity, 2);
  value("   Liquid viscosity(*1E6)      (kg/m.s)    ", s.LiquidViscosity * MicroPerUnit, 2);
  value("   Liquid specific heat        (kJ/kg.K)   ", s.LiquidSpecificHeat, 3);
  reportOnly("   Liquid thermal conductivity (W/m.K)     ", s.LiquidConductivity, 3);
  lines.push_back(blank);
  value("   Vapor density               (kg/m^3)    ", s.VaporDensity, 4);
  reportOnly("   Vapor viscosity(*1E6)       (kg/m.s)    ", s.VaporViscosity * MicroPerUnit, 2);
  reportOnly("   Vapor specific heat         (kJ/kg.K)   ", s.VaporSpecificHeat, 4);
  reportOnly("   Vapor thermal conductivity  (W/m.K)     ", s.VaporConductivity, 3);
  lines.push_back(" Operating Saturated Conditions -------------------------");
  value("   Temperature                 (C)         ", s.SaturationTemp, 2);
  reportOnly("   Pressure                    (bar)       ", s.SaturationPressure, 4);
  lines.push_back(blank);
  value("   Latent heat of vaporization (kJ/kg)     ", s.LatentHeat, 1);
  value("   Surface tension             (N/m)       ", s.SurfaceTension, 4);
  lines.push_back(blank);
  lines.push_back(" Calculated Values --(for saturated conditions)----------");
  value("   Critical heat flux          (W/cm^2)    ", ReportValue(s, &SprayState::CriticalHeatFlux), 2,
        " Source: Estes & Mudawar(1995)");
  value("   Reference flux at 10-C DT   (W/cm^2)    ", ReportValue(s, &SprayState::ReferenceFlux), 2,
        " Source: Cho & Ponzel(1997)");
  lines.push_back(blank);
  lines.push_back(Asterisks);
  if (!memo) lines.push_back("\f");
  return lines;
}

std::string ReportText(const SprayState& state, const RegionalSettings& settings, ReportForm form) {
  return JoinLines(ReportLines(state, settings, form), form == ReportForm::File ? FileLineEnd : "\n");
}

void FillDetailsReport(const SprayState& state, const RegionalSettings& settings, ReportBox& box) {
  box.ClearReportBox();
  for (const std::string& line : ReportLines(state, settings, ReportForm::Memo)) box.AddReportLine(line);
  box.EnableAppendResults();
}

void AppendResultsToFile(const SprayState& state, const RegionalSettings& settings) {
  AppendLinesToFile(ResultsFileName, ReportLines(state, settings, ReportForm::File));
}
