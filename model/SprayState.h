// The one record of everything the program knows: the inputs in working units,
// the selected saturated properties, every computed quantity, the curve arrays
// for the chart, the time of the last accepted run and the chart's caption.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Shown in the report header and the chart caption.
inline constexpr std::string_view VersionText = "1.0/4/18/05";

// The nozzle's discharge coefficient Cd: the model's start-up gives it to the
// state, and the double kernel of sweeps and searches takes it too.
inline constexpr long double NozzleDischargeCoefficient = 0.6L;

// Curve and goal arrays have 15 slots; slot i (1..15) is element i - 1.
inline constexpr int CurveSlots = 15;
using CurveArray = std::array<long double, CurveSlots>;

// Fields in their declared order. Reals are 80-bit; units as commented.
// Latent heat and specific heats are in kJ, saturation pressure in bar, the
// curve fluxes in W/cm^2. A new record is zero-filled; ModelStartUp
// (model/SprayRun.h) gives it its defaults.
struct SprayState {
  long double NozzleDiameter = 0;        // d0, m
  long double PressureDrop = 0;          // Pa
  long double DischargeCoefficient = 0;  // Cd
  long double NozzleArea = 0;            // A0, m^2
  long double TargetDistance = 0;        // H, m
  long double SaturationTemp = 0;        // C, as entered
  int32_t TempIndex = 0;                 // table row of SaturationTemp
  long double LiquidDensity = 0;         // kg/m^3
  long double VolumeFlow = 0;            // Q, m^3/s
  long double MassFlow = 0;              // kg/s
  long double ExitVelocity = 0;          // U, m/s
  long double VolumeFlux = 0;            // Q'', m^3/(m^2 s)
  long double MassFlux = 0;              // G, kg/(m^2 s)
  long double TargetDiameter = 0;        // Dt, m
  long double TargetArea = 0;            // At, m^2
  long double LiquidWeber = 0;
  long double ExitWeber = 0;
  long double ExitReynolds = 0;
  long double DiameterRatio = 0;         // d32 / d0
  long double LiquidViscosity = 0;       // kg/(m s)
  long double SurfaceTension = 0;        // N/m
  long double LiquidConductivity = 0;    // W/(m K)
  long double SaturationPressure = 0;    // bar
  long double VaporViscosity = 0;        // kg/(m s)
  long double VaporSpecificHeat = 0;     // kJ/(kg K)
  long double VaporConductivity = 0;     // W/(m K)
  long double SauterDiameter = 0;        // d32, m
  long double WeberD32 = 0;
  long double VaporDensity = 0;          // kg/m^3
  long double FluxWeber = 0;
  long double ChfGroup = 0;
  long double ChfScale = 0;              // W/m^2
  long double CriticalHeatFlux = 0;      // W/m^2
  long double WallSuperheat = 0;         // C, curve step in progress
  long double LatentHeat = 0;            // kJ/kg
  long double LiquidSpecificHeat = 0;    // kJ/(kg K)
  long double BoilingScale = 0;          // W/m^2
  long double NucleateFlux = 0;          // W/m^2, curve step in progress
  long double ReferenceFlux = 0;         // W/m^2 at 10 C superheat
  CurveArray CurveSuperheat{};           // C
  CurveArray CurveNucleateFlux{};        // W/cm^2
  CurveArray CurveChf{};                 // W/cm^2
  CurveArray GoalX{};                    // slot 1: goal superheat, C
  CurveArray GoalY{};                    // slot 1: goal flux, W/cm^2
  int32_t FluidIndex = 0;                // a known fluid (data/KnownFluids.h)
  double ReportTime = 0;                 // days since 30 Dec 1899, local time
  std::string ChartFootText;
};

// Table row of an entered saturation temperature: trunc((T + 40) / 10) + 1,
// truncating toward zero, so 35 C gives row 8 and -45 C row 1. The result can
// lie outside 1..18; the run refuses such a row.
int32_t TempRowOf(long double saturationTemp);
