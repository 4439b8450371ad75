// The spray correlations as formulas over a real type, the one source of them:
// - CheckedReal (80-bit, every operation checked for faults) for the model run
//   that feeds the report, the results file and the window (Correlations.cpp);
// - double for searches and sweeps, where no report is written
//   (SprayKernel.cpp), whose callers check the results for non-finite values.
// Each right-hand side is evaluated left to right as written; powers are
// exp(b ln a). Constants are converted to the formula's type first, so double
// formulas compute in double throughout.
#pragma once

#include <cmath>
#include <limits>

#include "model/CheckedReal.h"
#include "model/SprayState.h"

// The model's functions in double precision, unchecked.
inline double Sqrt(double x) { return std::sqrt(x); }
inline double Ln(double x) { return std::log(x); }
inline double Exp(double x) { return std::exp(x); }
inline double Power(double a, double b) { return Exp(b * Ln(a)); }

namespace SprayFormulas {

// The correlations' exponents.
inline constexpr long double SauterExponent = -0.259L;        // of We^0.5 Re in d32 / d0
inline constexpr long double DensityRatioExponent = 0.3L;     // of rho_l / rho_v in the CHF group
inline constexpr long double ChfWeberExponent = -0.35L;       // of the flux Weber number in the CHF group
inline constexpr long double NucleateWeberExponent = 0.43L;   // of We_d32 in the nucleate flux
inline constexpr long double JakobExponent = 0.98L;           // of the Jakob number (the superheat) in it

// Eight significant digits, as in the correlations' original use; it cancels
// out of the fluxes and everything computed from them.
inline constexpr long double Pi = 3.1415927L;

// Nozzle exit velocity (Bernoulli), from the pressure drop in Pa.
template <class Real>
Real ExitVelocity(Real pressureDrop, Real liquidDensity) {
  return Sqrt(pressureDrop * 2 / liquidDensity);
}

// Area of a circle: the nozzle exit and the target footprint.
template <class Real>
Real CircleArea(Real diameter) {
  return Real(Pi) * diameter * diameter / 4;
}

template <class Real>
Real VolumeFlow(Real dischargeCoefficient, Real nozzleArea, Real exitVelocity) {
  return dischargeCoefficient * nozzleArea * exitVelocity;
}

template <class Real>
Real MassFlow(Real liquidDensity, Real volumeFlow) {
  return liquidDensity * volumeFlow;
}

// A flow per target area: volume flux from the volume flow, mass flux from the mass flow.
template <class Real>
Real PerTargetArea(Real flow, Real targetArea) {
  return flow / targetArea;
}

// rho U^2 d / sigma; the exit Weber number takes the vapour density.
template <class Real>
Real Weber(Real density, Real velocity, Real diameter, Real surfaceTension) {
  return density * velocity * velocity * diameter / surfaceTension;
}

template <class Real>
Real Reynolds(Real liquidDensity, Real velocity, Real diameter, Real liquidViscosity) {
  return liquidDensity * velocity * diameter / liquidViscosity;
}

// Sauter mean diameter over nozzle diameter (Estes & Mudawar 1995):
// 3.67 (We^0.5 Re)^-0.259.
template <class Real>
Real DiameterRatio(Real exitWeber, Real exitReynolds) {
  return Exp(Ln(Sqrt(exitWeber) * exitReynolds) * Real(SauterExponent)) * Real(3.67L);
}

template <class Real>
Real SauterDiameter(Real diameterRatio, Real nozzleDiameter) {
  return diameterRatio * nozzleDiameter;
}

// Weber number on the Sauter diameter, rho_l U^2 d32 / sigma.
template <class Real>
Real WeberD32(Real diameterRatio, Real liquidWeber) {
  return diameterRatio * liquidWeber;
}

// rho_l Q''^2 d32 / sigma.
template <class Real>
Real FluxWeber(Real liquidDensity, Real volumeFlux, Real sauterDiameter, Real surfaceTension) {
  return liquidDensity * volumeFlux * volumeFlux * sauterDiameter / surfaceTension;
}

// (rho_l / rho_v)^0.3, the part of the CHF group a fluid row fixes.
template <class Real>
Real DensityRatioFactor(Real liquidDensity, Real vaporDensity) {
  return Power(liquidDensity / vaporDensity, Real(DensityRatioExponent));
}

// CHF group of a saturated spray (Estes & Mudawar 1995): 2.3 (rho_l/rho_v)^0.3 We_flux^-0.35.
template <class Real>
Real ChfGroup(Real densityRatioFactor, Real fluxWeber) {
  return densityRatioFactor * Real(2.3L) * Power(fluxWeber, Real(ChfWeberExponent));
}

// rho_v h_fg Q'' in W/m^2, h_fg in kJ/kg.
template <class Real>
Real ChfScale(Real vaporDensity, Real latentHeat, Real volumeFlux) {
  return vaporDensity * latentHeat * 1000 * volumeFlux;
}

template <class Real>
Real CriticalHeatFlux(Real chfScale, Real chfGroup) {
  return chfScale * chfGroup;
}

// We_d32^0.43 of the nucleate-boiling correlation.
template <class Real>
Real WeberFactor(Real weberD32) {
  return Power(weberD32, Real(NucleateWeberExponent));
}

// mu_l h_fg / H in W/m^2, h_fg in kJ/kg.
template <class Real>
Real BoilingScale(Real liquidViscosity, Real latentHeat, Real targetDistance) {
  return liquidViscosity * latentHeat * 1000 / targetDistance;
}

// (cp_l dT / h_fg)^0.98, both in kJ.
template <class Real>
Real JakobFactor(Real liquidSpecificHeat, Real superheat, Real latentHeat) {
  return Exp(Real(JakobExponent) * Ln(liquidSpecificHeat * superheat / latentHeat));
}

// Nucleate-boiling flux (Cho & Ponzel 1997) in W/m^2:
// q H / (mu_l h_fg) = 93.8 We_d32^0.43 (cp_l dT / h_fg)^0.98.
template <class Real>
Real NucleateFlux(Real boilingScale, Real weberFactor, Real jakobFactor) {
  return boilingScale * (Real(93.8L) * weberFactor * jakobFactor);
}

// The superheat at which the nucleate-boiling flux reaches `heatFlux`, from
// the flux at 1 C (both in the same unit): the power law inverted.
template <class Real>
Real OperatingSuperheat(Real heatFlux, Real fluxAt1C) {
  return Power(heatFlux / fluxAt1C, Real(1) / Real(JakobExponent));
}

// CHF over the heat flux to remove, both in the same unit.
template <class Real>
Real ChfMargin(Real criticalHeatFlux, Real heatFlux) {
  return criticalHeatFlux / heatFlux;
}

// The wall superheat of the reference flux, C.
inline constexpr long double ReferenceSuperheat = 10;

// The boiling curve: points at wall superheats 1, 2, 4, ... C, each twice the
// last, until the nucleate-boiling flux passes the CHF; the first point above
// it is the last, and there are at most CurveSlots points. `point(slot,
// superheat)` computes the flux of a point, keeps what its caller needs of it
// and returns it; `superheat` then doubles, so it holds the superheat of the
// point in progress throughout, as a fault leaves it, and the next one's
// after the last point. Returns the number of points.
template <class Real, class Superheat, class Point>
int BoilingCurve(Superheat& superheat, const Real& chf, Point&& point) {
  superheat = 1;
  int slot = 0;
  Real flux = 0;
  do {
    flux = point(slot, superheat);
    superheat = superheat * 2;
    ++slot;
  } while (flux <= chf && slot < CurveSlots);
  return slot;
}

// Every slot's superheat, in BoilingCurve's steps (no flux passes an
// infinite CHF): for what a caller computes per point before any CHF is known.
template <class Real, class Each>
void ForEachCurveSuperheat(Each&& each) {
  Real superheat;
  BoilingCurve(superheat, std::numeric_limits<Real>::infinity(), [&](int slot, Real t) {
    each(slot, t);
    return Real(0);
  });
}

// How the design quantities of one fluid, temperature, nozzle and pressure
// drop go with the target distance H, each as a power of H. The target area
// goes as H^2, so the volume flux as H^-2; the CHF is the flux times the
// flux Weber number (the flux squared) to ChfWeberExponent, and the margin
// goes as the CHF. The boiling scale, and so the flux at 1 C, goes as H^-1;
// the operating superheat as that flux to -1 / JakobExponent.
inline constexpr long double ChfDistanceExponent = -2 * (1 + 2 * ChfWeberExponent);
inline constexpr long double FluxAt1CDistanceExponent = -1;
inline constexpr long double SuperheatDistanceExponent = -FluxAt1CDistanceExponent / JakobExponent;
inline constexpr long double HeatRemovedDistanceExponent = 2;

// And with the pressure drop dp at one nozzle and distance: the exit
// velocity U goes as dp^(1/2) (Bernoulli), the volume flow and the volume
// flux as U, the pump power as dp U. d32 / d0 goes as (We^0.5 Re)^SauterExponent,
// both factors as U, and the Weber number on d32 as (d32 / d0) U^2; the flux
// Weber number as the flux squared times d32. The CHF, the flux at 1 C and
// the operating superheat then follow as with the distance.
inline constexpr long double VelocityDropExponent = 0.5L;
inline constexpr long double FlowDropExponent = VelocityDropExponent;
inline constexpr long double PowerDropExponent = 1 + VelocityDropExponent;
inline constexpr long double WeberD32DropExponent = 2 * VelocityDropExponent * (1 + SauterExponent);
inline constexpr long double FluxWeberDropExponent = 2 * VelocityDropExponent * (1 + SauterExponent);
inline constexpr long double ChfDropExponent = VelocityDropExponent + ChfWeberExponent * FluxWeberDropExponent;
inline constexpr long double FluxAt1CDropExponent = NucleateWeberExponent * WeberD32DropExponent;
inline constexpr long double SuperheatDropExponent = -FluxAt1CDropExponent / JakobExponent;

// And with the nozzle diameter d0 at one pressure drop and distance: the
// volume flow, the pump power and the volume flux go as d0^2 (the exit area);
// the exit Weber number as d0 and the Reynolds number as d0, so d32 / d0 as
// d0^(1.5 SauterExponent); the Weber number on d32 as (d32 / d0) d0; the flux
// Weber number as the flux squared times d32.
inline constexpr long double FlowDiameterExponent = 2;
inline constexpr long double PowerDiameterExponent = 2;
inline constexpr long double WeberD32DiameterExponent = 1 + 1.5L * SauterExponent;
inline constexpr long double FluxWeberDiameterExponent = 2 * FlowDiameterExponent + 1 + 1.5L * SauterExponent;
inline constexpr long double ChfDiameterExponent = FlowDiameterExponent + ChfWeberExponent * FluxWeberDiameterExponent;
inline constexpr long double FluxAt1CDiameterExponent = NucleateWeberExponent * WeberD32DiameterExponent;
inline constexpr long double SuperheatDiameterExponent = -FluxAt1CDiameterExponent / JakobExponent;

// Hydraulic power of the pump in W: pressure drop (Pa) times volume flow (m^3/s).
template <class Real>
Real PumpPower(Real pressureDrop, Real volumeFlow) {
  return pressureDrop * volumeFlow;
}

// Heat removed in W at `heatFlux` (W/cm^2) over the target area (m^2).
template <class Real>
Real HeatRemoved(Real heatFlux, Real targetArea) {
  return heatFlux * 10000 * targetArea;
}

}  // namespace SprayFormulas
