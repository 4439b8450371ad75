#include "model/Correlations.h"

#include "model/CheckedReal.h"

namespace {

// Eight significant digits, as in the correlations' original use; it cancels
// out of the fluxes and everything computed from them.
constexpr long double Pi = 3.1415927L;

// Nucleate-boiling flux at one superheat; h_fg in kJ/kg inside the Jakob factor.
CheckedReal NucleateBoilingFlux(CheckedReal boilingScale, CheckedReal weberFactor,
                                CheckedReal cpl, CheckedReal superheat, CheckedReal hfg) {
  const CheckedReal jakobFactor = Exp(0.98L * Ln(cpl * superheat / hfg));
  return boilingScale * (93.8L * weberFactor * jakobFactor);
}

}  // namespace

void ComputeHydrodynamics(SprayState& s) {
  const CheckedReal dp = s.PressureDrop, d0 = s.NozzleDiameter, rhoL = s.LiquidDensity,
                    rhoV = s.VaporDensity, sigma = s.SurfaceTension, muL = s.LiquidViscosity;

  const CheckedReal u = Sqrt(dp * 2 / rhoL);
  s.ExitVelocity = u.Value();
  const CheckedReal a0 = Pi * d0 * d0 / 4;
  s.NozzleArea = a0.Value();
  const CheckedReal q = s.DischargeCoefficient * a0 * u;
  s.VolumeFlow = q.Value();
  const CheckedReal mdot = rhoL * q;
  s.MassFlow = mdot.Value();
  // The footprint's diameter is the nozzle-to-target distance.
  const CheckedReal dt = s.TargetDistance;
  s.TargetDiameter = dt.Value();
  const CheckedReal at = Pi * dt * dt / 4;
  s.TargetArea = at.Value();
  s.VolumeFlux = (q / at).Value();
  s.MassFlux = (mdot / at).Value();
  const CheckedReal weL = rhoL * u * u * d0 / sigma;
  s.LiquidWeber = weL.Value();
  // The exit Weber number is taken on the vapour density.
  const CheckedReal weV = rhoV * u * u * d0 / sigma;
  s.ExitWeber = weV.Value();
  const CheckedReal re = rhoL * u * d0 / muL;
  s.ExitReynolds = re.Value();
  const CheckedReal ratio = Exp(Ln(Sqrt(weV) * re) * -0.259L) * 3.67L;
  s.DiameterRatio = ratio.Value();
  s.SauterDiameter = (ratio * d0).Value();
  s.WeberD32 = (ratio * weL).Value();
}

void ComputeCriticalHeatFlux(SprayState& s) {
  const CheckedReal rhoL = s.LiquidDensity, rhoV = s.VaporDensity, qf = s.VolumeFlux;

  const CheckedReal fluxWeber = rhoL * qf * qf * s.SauterDiameter / s.SurfaceTension;
  s.FluxWeber = fluxWeber.Value();
  const CheckedReal group = Power(rhoL / rhoV, 0.3L) * 2.3L * Power(fluxWeber, -0.35L);
  s.ChfGroup = group.Value();
  const CheckedReal scale = rhoV * s.LatentHeat * 1000 * qf;
  s.ChfScale = scale.Value();
  s.CriticalHeatFlux = (scale * group).Value();
}

void ComputeBoilingCurve(SprayState& s) {
  s.CurveSuperheat.fill(0);
  s.CurveNucleateFlux.fill(0);
  s.CurveChf.fill(0);
  s.WallSuperheat = 1;

  const CheckedReal cpl = s.LiquidSpecificHeat, hfg = s.LatentHeat, chf = s.CriticalHeatFlux;
  const CheckedReal weberFactor = Power(s.WeberD32, 0.43L);
  const CheckedReal boilingScale = CheckedReal(s.LiquidViscosity) * hfg * 1000 / s.TargetDistance;
  s.BoilingScale = boilingScale.Value();

  // Double the superheat until the flux passes the CHF; the last stored point
  // is the first above it. Nothing is written past the last slot.
  int slot = 0;
  CheckedReal flux = 0;
  do {
    flux = NucleateBoilingFlux(boilingScale, weberFactor, cpl, s.WallSuperheat, hfg);
    s.NucleateFlux = flux.Value();
    s.CurveSuperheat[slot] = s.WallSuperheat;
    s.CurveNucleateFlux[slot] = (flux / 10000).Value();
    s.CurveChf[slot] = (chf / 10000).Value();
    s.WallSuperheat = (CheckedReal(s.WallSuperheat) * 2).Value();
    ++slot;
  } while (flux <= chf && slot < CurveSlots);

  s.ReferenceFlux = NucleateBoilingFlux(boilingScale, weberFactor, cpl, 10, hfg).Value();
  s.GoalX[0] = 20;
  s.GoalY[0] = 200;
}
