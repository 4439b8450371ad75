// The model's correlations in double precision over blocks of combinations
// that share a fluid, a temperature and a nozzle diameter, for searches and
// sweeps. What a block shares is computed once: the fluid row's factors per
// cell, the nozzle's quantities per pressure drop; the rest per combination,
// in vector loops (glibc's vector exp and log). Every value is a fixed
// function of its own combination, whatever block it is computed in, so a row
// computed again alone has the values the search saw. The formulas are those
// of model/SprayFormulas.h, shared with the 80-bit model run.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/ConditionStatus.h"
#include "model/Sweep.h"

// A fluid at a saturation temperature as entered, and what every combination
// with them shares.
struct KernelCell {
  int32_t FluidIndex = 0;
  int32_t TemperatureCelsius = 0;
  ConditionStatus Status = StatusOkay;  // Okay, Plimit, Freeze, NoData or Range
  double LiquidDensity = 0, VaporDensity = 0, LiquidSpecificHeat = 0, LiquidViscosity = 0,
         SurfaceTension = 0, LatentHeat = 0;
  double DensityRatioFactor = 0;              // (rho_l / rho_v)^0.3
  std::array<double, CurveSlots> CurveJakob{};  // Jakob factors at 1, 2, 4, ... C
  double ReferenceJakob = 0;                  // at 10 C
};

// Throws std::out_of_range for a fluid index of no known fluid, as FieldsOf does.
KernelCell MakeKernelCell(int32_t fluidIndex, int32_t temperatureCelsius);

// A requirement as the kernel tests it (see DesignStage in SprayKernel.cpp).
struct KernelDesignTest {
  double HeatFlux = 0;          // W/cm^2
  double SafetyFactor = 1;      // margin >= this
  double AllowedSuperheat = 0;  // dT_op <= this (model/DesignRequirement.h gives it)
};
// Bits of DesignFlags.
inline constexpr uint8_t KernelFinite = 1, KernelMeetsMargin = 2, KernelMeetsWall = 4;

// The combinations of one cell and diameter: every pressure drop with every
// distance, as pairs in sweep order (the distance fastest), numbered
// p = pressure-drop position x distances + distance position. A run covers
// pairs [first, end), at most MaxPairs of them; its arrays hold one value per
// pair, position p - first.
class SprayKernel {
 public:
  static constexpr size_t MaxPairs = 1024;

  // With `design`, also the design quantities and flags at its requirement.
  // Reads only the pressure drops and distances of pairs [first, end).
  void Run(const KernelCell& cell, int32_t diameterMicrons, const SweepAxis& pressureDrops,
           const SweepAxis& distances, size_t first, size_t end, const KernelDesignTest* design);

  // Points of one cell and diameter chosen one by one: point i takes
  // pressure drop dpFirst + drops[i] of `pressureDrops` and distances[i]
  // (mm); drops[i] < dpEnd - dpFirst. The arrays hold one value per point,
  // each the value Run gives its pair (First() is 0, Size() n). With
  // `nozzleKept` the nozzle's quantities of the last RunPoints are taken
  // again: the caller vouches that it had the same cell, diameter and drops.
  void RunPoints(const KernelCell& cell, int32_t diameterMicrons, const SweepAxis& pressureDrops, size_t dpFirst,
                 size_t dpEnd, const uint32_t* drops, const int32_t* distances, size_t n,
                 const KernelDesignTest* design, bool nozzleKept = false);

  // The design quantities and flags of pairs [first, end) at `design` from
  // values a Run computed before (a DesignGridCache keeps them): the flux at 1 C
  // (W/cm^2) and the CHF per pair, pointers at pair `first`'s; the volume flow
  // and the pump power per pressure drop, pointers at the first pressure
  // drop's. Every value Run gives of these is given exactly; FluxAt1C,
  // CriticalHeatFlux, TargetArea, VolumeFlow and PumpPower are filled, the
  // other per-pair arrays not.
  void RunDesign(const KernelCell& cell, int32_t diameterMicrons, const SweepAxis& distances, size_t first, size_t end, const double* fluxAt1C, const double* chf, const double* flowPerDrop,
                 const double* powerPerDrop, const KernelDesignTest& design);

  size_t Size() const { return size_; }
  const KernelCell& Cell() const { return *cell_; }
  int32_t DiameterMicrons() const { return diameter_; }
  size_t First() const { return first_; }

  // True when every value of the pair's row is finite.
  bool RowFinite(size_t i) const;
  // The sweep row of pair i (status Okay; inputs as given). Check RowFinite first.
  void FillRow(size_t i, SweepRow& row) const;
  // The results of pair i in the report's units, in the order of
  // SweepRowResults, into `values`; the boiling curve's points into the
  // arrays given. Returns the number of curve points. Check RowFinite first.
  int Results(size_t i, double* values, CurveArray* superheats, CurveArray* fluxes) const;
  // Pairs [from, to) at once, each pointer at the element of pair `from`:
  // what Results gives, in columns in the order of SweepRowResults, and the
  // curve's point count; `finite` says RowFinite. The other columns of a row
  // that is not finite hold whatever came out: the caller replaces them.
  void WriteColumns(size_t from, size_t to, double* const* results, int32_t* curvePoints, uint8_t* finite) const;

  // Per pair, in the model's working units (SI, fluxes in W/m^2) unless noted.
  std::vector<double> ExitVelocity, VolumeFlow, MassFlow, ExitWeber, ExitReynolds, SauterDiameter,
      WeberFactor, PumpPower, TargetArea, VolumeFlux, MassFlux, CriticalHeatFlux, BoilingScale;
  // Design quantities, when run with a heat flux: q1 and the margin in W/cm^2 terms.
  std::vector<double> FluxAt1C, OperatingSuperheat, ChfMargin, HeatRemoved;
  std::vector<uint8_t> DesignFlags;

 private:
  // Sets what a run covers: the cell, the diameter, pairs [first, end).
  void Begin(const KernelCell& cell, int32_t diameterMicrons, size_t first, size_t end);
  // The nozzle's quantities of pressure drops [dpFirst, dpEnd).
  void Nozzle(const KernelCell& cell, int32_t diameterMicrons, const SweepAxis& pressureDrops, size_t dpFirst,
              size_t dpEnd);
  // The per-pair stages, from pairDp_ and h_ set for the pairs of the run.
  void Spray(const KernelDesignTest* design);

  const KernelCell* cell_ = nullptr;
  int32_t diameter_ = 0;
  size_t first_ = 0, size_ = 0, padded_ = 0;
  // Per pressure drop of the run, and the pressure drop of each pair.
  std::vector<double> dpPa_, u_, q_, mdot_, weV_, re_, d32_, wf_, power_;
  std::vector<uint32_t> pairDp_;
  std::vector<double> h_;
};
