// glibc's vector exp and log (libmvec), declared as its math.h declares them
// under -ffast-math, so that the vector loops below call them without the
// rest of -ffast-math. Each lane gives a fixed function of its own argument.
extern "C" {
#pragma omp declare simd notinbranch
double exp(double) noexcept;
#pragma omp declare simd notinbranch
double log(double) noexcept;
}

#include "model/SprayKernel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <mutex>

#include "model/SaturatedCell.h"
#include "model/ReportUnits.h"
#include "model/ResultScales.h"
#include "model/SprayFormulas.h"
#include "model/SprayRun.h"

using namespace SprayFormulas;

namespace {

// Vector builds for AVX-512 and AVX2 beside the baseline one; the loader picks one per
// process, so every value of a run comes from the same code. WebAssembly has
// one build.
#ifdef __EMSCRIPTEN__
#define SPRAY_VECTOR_CLONES
#else
#define SPRAY_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#endif

// Loops run over whole vectors: the padding repeats the last value, so no
// value is ever computed by a scalar remainder loop.
constexpr size_t Lanes = 8;
size_t Padded(size_t n) { return (n + Lanes - 1) / Lanes * Lanes; }

// The nozzle's quantities for each pressure drop (Pa) at one diameter (m).
SPRAY_VECTOR_CLONES
void NozzleStage(size_t n, const double* dpPa, double rhoL, double rhoV, double sigma, double muL, double d0,
                 double cd, double* u, double* q, double* mdot, double* weV, double* re, double* d32, double* wf,
                 double* power) {
  const double a0 = CircleArea(d0);
#pragma omp simd
  for (size_t j = 0; j < n; ++j) {
    const double uj = ExitVelocity(dpPa[j], rhoL);
    const double qj = VolumeFlow(cd, a0, uj);
    const double weL = Weber(rhoL, uj, d0, sigma);
    const double weVj = Weber(rhoV, uj, d0, sigma);
    const double rej = Reynolds(rhoL, uj, d0, muL);
    const double ratio = DiameterRatio(weVj, rej);
    u[j] = uj;
    q[j] = qj;
    mdot[j] = MassFlow(rhoL, qj);
    weV[j] = weVj;
    re[j] = rej;
    d32[j] = SauterDiameter(ratio, d0);
    wf[j] = WeberFactor(WeberD32(ratio, weL));
    power[j] = PumpPower(dpPa[j], qj);
  }
}

struct SprayStageIn {
  const double *h, *q, *mdot, *d32, *wf;
  double rhoL, rhoV, sigma, muL, hfg, densityFactor, jakob1;
};
struct SprayStageOut {
  double *at, *qf, *g, *chf, *bs, *q1;
};

// The target, the CHF and the flux at 1 C for each pair.
SPRAY_VECTOR_CLONES
void SprayStage(size_t n, const SprayStageIn& in, const SprayStageOut& out) {
  const double *h = in.h, *q = in.q, *mdot = in.mdot, *d32 = in.d32, *wf = in.wf;
  double *at = out.at, *qf = out.qf, *g = out.g, *chf = out.chf, *bs = out.bs, *q1 = out.q1;
  const double rhoL = in.rhoL, rhoV = in.rhoV, sigma = in.sigma, muL = in.muL, hfg = in.hfg,
               densityFactor = in.densityFactor, jakob1 = in.jakob1;
#pragma omp simd
  for (size_t i = 0; i < n; ++i) {
    const double ati = CircleArea(h[i]);
    const double qfi = PerTargetArea(q[i], ati);
    const double group = ChfGroup(densityFactor, FluxWeber(rhoL, qfi, d32[i], sigma));
    const double bsi = BoilingScale(muL, hfg, h[i]);
    at[i] = ati;
    qf[i] = qfi;
    g[i] = PerTargetArea(mdot[i], ati);
    chf[i] = CriticalHeatFlux(ChfScale(rhoV, hfg, qfi), group);
    bs[i] = bsi;
    q1[i] = NucleateFlux(bsi, wf[i], jakob1) / SquareCentimetresPerSquareMetre;
  }
}

// The design quantities at a heat flux (W/cm^2) for each pair, and flags:
// whether the values the search uses are finite, and the two tests of the
// requirement.
SPRAY_VECTOR_CLONES
void DesignStage(size_t n, const KernelDesignTest& test, const double* q1, const double* chf, const double* at,
                 const double* flow, const double* power, double* dt, double* margin, double* heat,
                 uint8_t* flags) {
  const double heatFlux = test.HeatFlux, safety = test.SafetyFactor, allowed = test.AllowedSuperheat,
               largest = DBL_MAX;
  // Only doubles in the loop with exp and log: a loop with narrower types
  // would take more lanes than the padding, and some values would come from
  // the remainder loop's other exp and log.
#pragma omp simd
  for (size_t i = 0; i < n; ++i) {
    dt[i] = OperatingSuperheat(heatFlux, q1[i]);
    margin[i] = ChfMargin(chf[i] / SquareCentimetresPerSquareMetre, heatFlux);
    heat[i] = HeatRemoved(heatFlux, at[i]);
  }
  for (size_t i = 0; i < n; ++i) {
    const double dti = dt[i], mi = margin[i];
    // Bitwise, not short-circuit: no branches.
    const int finite = (std::fabs(dti) <= largest) & (std::fabs(mi) <= largest) & (std::fabs(heat[i]) <= largest) &
                       (std::fabs(q1[i]) <= largest) & (std::fabs(flow[i]) <= largest) &
                       (std::fabs(power[i]) <= largest);
    flags[i] = static_cast<uint8_t>(finite * KernelFinite + (mi >= safety) * KernelMeetsMargin +
                                    (dti <= allowed) * KernelMeetsWall);
  }
}

template <class T>
void Fit(std::vector<T>& v, size_t n) {
  if (v.size() < n) v.resize(n);
}

// Repeats element n - 1 up to the padded size.
template <class T>
void Pad(std::vector<T>& v, size_t n, size_t padded) {
  std::fill(v.begin() + static_cast<ptrdiff_t>(n), v.begin() + static_cast<ptrdiff_t>(padded), v[n - 1]);
}

}  // namespace

namespace {

KernelCell KernelCellOf(int32_t fluidIndex, int32_t temperatureCelsius) {
  KernelCell c;
  c.FluidIndex = fluidIndex;
  c.TemperatureCelsius = temperatureCelsius;
  const SaturatedCell cell = SaturatedCellAt(fluidIndex, temperatureCelsius);
  c.Status = cell.Status;
  if (c.Status != StatusOkay) return c;
  const SaturatedProperties& p = cell.Properties;
  c.LiquidDensity = static_cast<double>(p.LiquidDensity);
  c.VaporDensity = static_cast<double>(p.VaporDensity);
  c.LiquidSpecificHeat = static_cast<double>(p.LiquidSpecificHeat);
  c.LiquidViscosity = static_cast<double>(p.LiquidViscosity);
  c.SurfaceTension = static_cast<double>(p.SurfaceTension);
  c.LatentHeat = static_cast<double>(p.LatentHeat);
  c.DensityRatioFactor = DensityRatioFactor(c.LiquidDensity, c.VaporDensity);
  ForEachCurveSuperheat<double>([&c](int slot, double superheat) {
    c.CurveJakob[static_cast<size_t>(slot)] = JakobFactor(c.LiquidSpecificHeat, superheat, c.LatentHeat);
  });
  c.ReferenceJakob = JakobFactor(c.LiquidSpecificHeat, static_cast<double>(ReferenceSuperheat), c.LatentHeat);
  return c;
}

// The cells made lately, one per slot by fluid and temperature. A cell's
// properties are blended between table rows in 80-bit reals, which the
// page's WebAssembly computes in software, and every search and its rows ask
// for the same cells again. A known fluid's record never changes, so a cell
// once made stays right.
class KernelCellCache {
 public:
  KernelCell Cell(int32_t fluidIndex, int32_t temperatureCelsius) {
    const size_t slot = (static_cast<uint32_t>(fluidIndex) * 211u + static_cast<uint32_t>(temperatureCelsius)) % Slots;
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      const KernelCell& kept = cells_[slot];
      if (filled_[slot] && kept.FluidIndex == fluidIndex && kept.TemperatureCelsius == temperatureCelsius) return kept;
    }
    const KernelCell made = KernelCellOf(fluidIndex, temperatureCelsius);
    const std::lock_guard<std::mutex> hold(mutex_);
    cells_[slot] = made;
    filled_[slot] = true;
    return made;
  }

 private:
  static constexpr size_t Slots = 1024;
  std::mutex mutex_;
  std::array<KernelCell, Slots> cells_{};
  std::array<bool, Slots> filled_{};
};

}  // namespace

KernelCell MakeKernelCell(int32_t fluidIndex, int32_t temperatureCelsius) {
  CheckKnownFluid(fluidIndex);
  static KernelCellCache cache;
  return cache.Cell(fluidIndex, temperatureCelsius);
}

void SprayKernel::Begin(const KernelCell& cell, int32_t diameterMicrons, size_t first, size_t end) {
  cell_ = &cell;
  diameter_ = diameterMicrons;
  first_ = first;
  size_ = end - first;
  padded_ = Padded(size_);
}

void SprayKernel::Nozzle(const KernelCell& cell, int32_t diameterMicrons, const SweepAxis& pressureDrops,
                          size_t dpFirst, size_t dpEnd) {
  const size_t ndp = dpEnd - dpFirst, ndpPadded = Padded(ndp);
  for (auto* v : {&dpPa_, &u_, &q_, &mdot_, &weV_, &re_, &d32_, &wf_, &power_}) Fit(*v, ndpPadded);
  SweepAxis::Iterator drop = pressureDrops.IteratorAt(dpFirst);
  for (size_t j = 0; j < ndp; ++j, ++drop) dpPa_[j] = static_cast<double>(*drop) * PascalsPerBar;
  Pad(dpPa_, ndp, ndpPadded);
  const double cd = static_cast<double>(NozzleDischargeCoefficient);
  const double d0 = static_cast<double>(diameterMicrons) / MicrometresPerMetre;
  NozzleStage(ndpPadded, dpPa_.data(), cell.LiquidDensity, cell.VaporDensity, cell.SurfaceTension,
              cell.LiquidViscosity, d0, cd, u_.data(), q_.data(), mdot_.data(), weV_.data(), re_.data(),
              d32_.data(), wf_.data(), power_.data());
  Fit(pairDp_, padded_);
  Fit(h_, padded_);
}

void SprayKernel::Run(const KernelCell& cell, int32_t diameterMicrons, const SweepAxis& pressureDrops,
                      const SweepAxis& distances, size_t first, size_t end, const KernelDesignTest* design) {
  Begin(cell, diameterMicrons, first, end);
  const size_t nh = distances.Size();
  const size_t dpFirst = first / nh, dpEnd = (end - 1) / nh + 1;
  Nozzle(cell, diameterMicrons, pressureDrops, dpFirst, dpEnd);
  // The distances count along with the pairs, from the first pair's.
  SweepAxis::Iterator distance = distances.IteratorAt(first % nh);
  for (size_t i = 0; i < size_; ++i, ++distance) {
    const size_t pair = first + i;
    if (distance == distances.end()) distance = distances.begin();
    pairDp_[i] = static_cast<uint32_t>(pair / nh - dpFirst);
    h_[i] = static_cast<double>(*distance) / MillimetresPerMetre;
  }
  Spray(design);
}

void SprayKernel::RunPoints(const KernelCell& cell, int32_t diameterMicrons, const SweepAxis& pressureDrops,
                            size_t dpFirst, size_t dpEnd, const uint32_t* drops, const int32_t* distances, size_t n,
                            const KernelDesignTest* design, bool nozzleKept) {
  Begin(cell, diameterMicrons, 0, n);
  if (nozzleKept) {
    Fit(pairDp_, padded_);
    Fit(h_, padded_);
  } else {
    Nozzle(cell, diameterMicrons, pressureDrops, dpFirst, dpEnd);
  }
  for (size_t i = 0; i < n; ++i) {
    pairDp_[i] = drops[i];
    h_[i] = static_cast<double>(distances[i]) / MillimetresPerMetre;
  }
  Spray(design);
}

void SprayKernel::Spray(const KernelDesignTest* design) {
  const KernelCell& cell = *cell_;
  for (auto* v : {&ExitVelocity, &VolumeFlow, &MassFlow, &ExitWeber, &ExitReynolds, &SauterDiameter, &WeberFactor,
                  &PumpPower, &TargetArea, &VolumeFlux, &MassFlux, &CriticalHeatFlux, &BoilingScale, &FluxAt1C})
    Fit(*v, padded_);
  // Each pair takes its pressure drop's nozzle quantities.
  for (size_t i = 0; i < size_; ++i) {
    const size_t j = pairDp_[i];
    ExitVelocity[i] = u_[j];
    VolumeFlow[i] = q_[j];
    MassFlow[i] = mdot_[j];
    ExitWeber[i] = weV_[j];
    ExitReynolds[i] = re_[j];
    SauterDiameter[i] = d32_[j];
    WeberFactor[i] = wf_[j];
    PumpPower[i] = power_[j];
  }
  for (auto* v : {&h_, &ExitVelocity, &VolumeFlow, &MassFlow, &ExitWeber, &ExitReynolds, &SauterDiameter,
                  &WeberFactor, &PumpPower})
    Pad(*v, size_, padded_);

  SprayStage(padded_,
             {h_.data(), VolumeFlow.data(), MassFlow.data(), SauterDiameter.data(), WeberFactor.data(),
              cell.LiquidDensity, cell.VaporDensity, cell.SurfaceTension, cell.LiquidViscosity, cell.LatentHeat,
              cell.DensityRatioFactor, cell.CurveJakob[0]},
             {TargetArea.data(), VolumeFlux.data(), MassFlux.data(), CriticalHeatFlux.data(), BoilingScale.data(),
              FluxAt1C.data()});
  if (design) {
    for (auto* v : {&OperatingSuperheat, &ChfMargin, &HeatRemoved}) Fit(*v, padded_);
    Fit(DesignFlags, padded_);
    DesignStage(padded_, *design, FluxAt1C.data(), CriticalHeatFlux.data(), TargetArea.data(), VolumeFlow.data(),
                PumpPower.data(), OperatingSuperheat.data(), ChfMargin.data(), HeatRemoved.data(),
                DesignFlags.data());
  }
}

void SprayKernel::RunDesign(const KernelCell& cell, int32_t diameterMicrons, const SweepAxis& distances,
                            size_t first, size_t end, const double* fluxAt1C, const double* chf,
                            const double* flowPerDrop, const double* powerPerDrop, const KernelDesignTest& design) {
  Begin(cell, diameterMicrons, first, end);
  const size_t nh = distances.Size();
  for (auto* v : {&FluxAt1C, &CriticalHeatFlux, &TargetArea, &VolumeFlow, &PumpPower, &OperatingSuperheat,
                  &ChfMargin, &HeatRemoved})
    Fit(*v, padded_);
  Fit(DesignFlags, padded_);
  std::copy_n(fluxAt1C, size_, FluxAt1C.begin());
  std::copy_n(chf, size_, CriticalHeatFlux.begin());
  // The distances count along with the pairs, from the first pair's.
  SweepAxis::Iterator distance = distances.IteratorAt(first % nh);
  for (size_t i = 0; i < size_; ++i, ++distance) {
    const size_t pair = first + i, j = pair / nh;
    if (distance == distances.end()) distance = distances.begin();
    // As SprayStage computes the target area from the distance.
    TargetArea[i] = CircleArea(static_cast<double>(*distance) / MillimetresPerMetre);
    VolumeFlow[i] = flowPerDrop[j];
    PumpPower[i] = powerPerDrop[j];
  }
  for (auto* v : {&FluxAt1C, &CriticalHeatFlux, &TargetArea, &VolumeFlow, &PumpPower}) Pad(*v, size_, padded_);
  DesignStage(padded_, design, FluxAt1C.data(), CriticalHeatFlux.data(), TargetArea.data(), VolumeFlow.data(),
              PumpPower.data(), OperatingSuperheat.data(), ChfMargin.data(), HeatRemoved.data(), DesignFlags.data());
}

namespace {

// The arrays every value of a row comes from: the row is finite when they are.
using PairArray = std::vector<double> SprayKernel::*;
constexpr PairArray RowArrays[] = {&SprayKernel::ExitVelocity,   &SprayKernel::VolumeFlow,  &SprayKernel::MassFlow,
                                   &SprayKernel::ExitWeber,      &SprayKernel::ExitReynolds,
                                   &SprayKernel::SauterDiameter, &SprayKernel::WeberFactor, &SprayKernel::VolumeFlux,
                                   &SprayKernel::MassFlux,       &SprayKernel::CriticalHeatFlux,
                                   &SprayKernel::BoilingScale,   &SprayKernel::FluxAt1C};

// The results that are a pair's own value, in the order of SweepRowResults
// (the reference flux, computed, comes after them); each goes into the
// report's unit by its ResultScales entry, as the 80-bit rows scale it.
constexpr PairArray PairResults[] = {&SprayKernel::ExitVelocity, &SprayKernel::ExitWeber,
                                     &SprayKernel::ExitReynolds, &SprayKernel::MassFlow,
                                     &SprayKernel::VolumeFlow,   &SprayKernel::SauterDiameter,
                                     &SprayKernel::MassFlux,     &SprayKernel::VolumeFlux,
                                     &SprayKernel::CriticalHeatFlux};
static_assert(std::size(PairResults) + 1 == std::size(ResultScales));
constexpr const ResultScale& ReferenceScale = ResultScales[std::size(PairResults)];
static_assert(ReferenceScale.Row == &SweepRow::ReferenceFlux);

}  // namespace

bool SprayKernel::RowFinite(size_t i) const {
  for (const PairArray values : RowArrays)
    if (!std::isfinite((this->*values)[i])) return false;
  return true;
}

int SprayKernel::Results(size_t i, double* values, CurveArray* superheats, CurveArray* fluxes) const {
  const double chf = CriticalHeatFlux[i], bs = BoilingScale[i], wf = WeberFactor[i];
  for (size_t k = 0; k < std::size(PairResults); ++k) values[k] = ResultScales[k].Of((this->*PairResults[k])[i]);
  values[std::size(PairResults)] = ReferenceScale.Of(NucleateFlux(bs, wf, cell_->ReferenceJakob));
  // The curve as the model run builds it.
  double superheat = 0;
  return BoilingCurve(superheat, chf, [&](int slot, double t) {
    const double flux = NucleateFlux(bs, wf, cell_->CurveJakob[static_cast<size_t>(slot)]);
    if (superheats) (*superheats)[static_cast<size_t>(slot)] = t;
    if (fluxes) (*fluxes)[static_cast<size_t>(slot)] = flux / SquareCentimetresPerSquareMetre;
    return flux;
  });
}

void SprayKernel::WriteColumns(size_t from, size_t to, double* const* results, int32_t* curvePoints,
                               uint8_t* finite) const {
  const size_t n = to - from;
  // RowFinite's test, array by array.
  std::fill_n(finite, n, uint8_t{1});
  for (const PairArray values : RowArrays) {
    const double* v = (this->*values).data() + from;
    for (size_t i = 0; i < n; ++i) finite[i] &= static_cast<uint8_t>(std::fabs(v[i]) <= DBL_MAX);
  }
  // Each column as Results computes its value, one column at a time.
  for (size_t k = 0; k < std::size(PairResults); ++k) {
    const double factor = ResultScales[k].Factor;
    const double* in = (this->*PairResults[k]).data() + from;
    double* out = results[k];
    if (ResultScales[k].Divided)
      for (size_t i = 0; i < n; ++i) out[i] = in[i] / factor;
    else
      for (size_t i = 0; i < n; ++i) out[i] = in[i] * factor;
  }
  const double *chf = CriticalHeatFlux.data() + from, *bs = BoilingScale.data() + from, *wf = WeberFactor.data() + from;
  double* reference = results[std::size(PairResults)];
  const double referenceJakob = cell_->ReferenceJakob;
  for (size_t i = 0; i < n; ++i) reference[i] = ReferenceScale.Of(NucleateFlux(bs[i], wf[i], referenceJakob));
  // A scaled result past what a double holds sends the row to the 80-bit run
  // too, which makes it a Fault.
  for (size_t k = 0; k < std::size(SweepRowResults); ++k)
    for (size_t i = 0; i < n; ++i) finite[i] &= static_cast<uint8_t>(std::fabs(results[k][i]) <= DBL_MAX);
  // The curve's length as Results finds it.
  const std::array<double, CurveSlots>& jakob = cell_->CurveJakob;
  for (size_t i = 0; i < n; ++i) {
    double superheat = 0;
    curvePoints[i] = BoilingCurve(superheat, chf[i], [&](int slot, double) {
      return NucleateFlux(bs[i], wf[i], jakob[static_cast<size_t>(slot)]);
    });
  }
}

void SprayKernel::FillRow(size_t i, SweepRow& row) const {
  row.Status = StatusOkay;
  row.FaultText.clear();
  row.CurveSuperheat.fill(0);
  row.CurveFlux.fill(0);
  double values[std::size(SweepRowResults)];
  row.CurvePoints = Results(i, values, &row.CurveSuperheat, &row.CurveFlux);
  for (size_t k = 0; k < std::size(SweepRowResults); ++k) row.*SweepRowResults[k] = values[k];
}
