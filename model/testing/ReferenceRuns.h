// Reference runs: the published check values of the model, one table that
// every test checking a model number against an independent figure takes it
// from. Each value is given with the digits it was published with and is met
// to half a unit of its last digit. Hand calculations of the default run are
// written out in model/tests/CorrelationsTest.cpp.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// A published figure: its text as printed (e.g. "24.55") and its value.
struct PublishedValue {
  std::string_view Text;
  double Value;
  double Tolerance;  // half a unit of the last digit
};

// One boiling-curve point: its slot (superheat 2^slot C) and its flux.
struct PublishedCurvePoint {
  int Slot;
  PublishedValue FluxWPerCm2;
};

struct ReferenceRun {
  std::string_view Name;
  int32_t Fluid, Temperature, Diameter, PressureDrop, Distance;  // as the window takes them
  PublishedValue ExitVelocityMPerS;       // {} where not published
  PublishedValue SauterDiameterMicrons;   // {} where not published
  PublishedValue ChfWPerCm2;
  int CurvePoints;
  std::vector<PublishedCurvePoint> Curve;
};

// The start values: Water at 30 C, 400 micrometres, 3 bar, 30 mm.
inline const ReferenceRun DefaultWaterRun{
    "Water, start values", 7, 30, 400, 3, 30,
    {"24.55", 24.55, 0.005}, {"172.1", 172.1, 0.05}, {"47.46", 47.46, 0.005},
    2, {{0, {"27.0", 27.0, 0.05}}, {1, {"53.3", 53.3, 0.05}}}};

// FC-87 at the start values: six curve points, the sixth above the CHF.
inline const ReferenceRun Fc87Run{
    "FC-87, start values", 1, 30, 400, 3, 30,
    {}, {}, {"82.6", 82.6, 0.05},
    6, {{5, {"91.9", 91.9, 0.05}}}};

inline const ReferenceRun* const ReferenceRuns[] = {&DefaultWaterRun, &Fc87Run};
