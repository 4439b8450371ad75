#include "model/Correlations.h"

#include "model/CheckedReal.h"
#include "model/ReportUnits.h"
#include "model/SprayFormulas.h"

using namespace SprayFormulas;

void ComputeHydrodynamics(SprayState& s) {
  using R = CheckedReal;
  const R dp = s.PressureDrop, d0 = s.NozzleDiameter, rhoL = s.LiquidDensity, rhoV = s.VaporDensity,
          sigma = s.SurfaceTension, muL = s.LiquidViscosity;

  const R u = ExitVelocity(dp, rhoL);
  s.ExitVelocity = u.Value();
  const R a0 = CircleArea(d0);
  s.NozzleArea = a0.Value();
  const R q = VolumeFlow(R(s.DischargeCoefficient), a0, u);
  s.VolumeFlow = q.Value();
  const R mdot = MassFlow(rhoL, q);
  s.MassFlow = mdot.Value();
  // The footprint's diameter is the nozzle-to-target distance.
  const R dt = s.TargetDistance;
  s.TargetDiameter = dt.Value();
  const R at = CircleArea(dt);
  s.TargetArea = at.Value();
  s.VolumeFlux = PerTargetArea(q, at).Value();
  s.MassFlux = PerTargetArea(mdot, at).Value();
  const R weL = Weber(rhoL, u, d0, sigma);
  s.LiquidWeber = weL.Value();
  // The exit Weber number is taken on the vapour density.
  const R weV = Weber(rhoV, u, d0, sigma);
  s.ExitWeber = weV.Value();
  const R re = Reynolds(rhoL, u, d0, muL);
  s.ExitReynolds = re.Value();
  const R ratio = DiameterRatio(weV, re);
  s.DiameterRatio = ratio.Value();
  s.SauterDiameter = SauterDiameter(ratio, d0).Value();
  s.WeberD32 = WeberD32(ratio, weL).Value();
}

void ComputeCriticalHeatFlux(SprayState& s) {
  using R = CheckedReal;
  const R rhoL = s.LiquidDensity, rhoV = s.VaporDensity, qf = s.VolumeFlux;

  const R fluxWeber = FluxWeber(rhoL, qf, R(s.SauterDiameter), R(s.SurfaceTension));
  s.FluxWeber = fluxWeber.Value();
  const R group = ChfGroup(DensityRatioFactor(rhoL, rhoV), fluxWeber);
  s.ChfGroup = group.Value();
  const R scale = ChfScale(rhoV, R(s.LatentHeat), qf);
  s.ChfScale = scale.Value();
  s.CriticalHeatFlux = CriticalHeatFlux(scale, group).Value();
}

void ComputeBoilingCurve(SprayState& s) {
  using R = CheckedReal;
  s.CurveSuperheat.fill(0);
  s.CurveNucleateFlux.fill(0);
  s.CurveChf.fill(0);
  // BoilingCurve's first superheat, also when a fault comes before the curve.
  s.WallSuperheat = 1;

  const R cpl = s.LiquidSpecificHeat, hfg = s.LatentHeat, chf = s.CriticalHeatFlux;
  const R weberFactor = WeberFactor(R(s.WeberD32));
  const R boilingScale = BoilingScale(R(s.LiquidViscosity), hfg, R(s.TargetDistance));
  s.BoilingScale = boilingScale.Value();

  // Each point stored as it is computed; nothing is written past the last slot.
  BoilingCurve(s.WallSuperheat, chf, [&](int slot, long double superheat) {
    const R flux = NucleateFlux(boilingScale, weberFactor, JakobFactor(cpl, R(superheat), hfg));
    s.NucleateFlux = flux.Value();
    s.CurveSuperheat[slot] = superheat;
    s.CurveNucleateFlux[slot] = (flux / SquareCentimetresPerSquareMetre).Value();
    s.CurveChf[slot] = (chf / SquareCentimetresPerSquareMetre).Value();
    return flux;
  });

  s.ReferenceFlux = NucleateFlux(boilingScale, weberFactor, JakobFactor(cpl, R(ReferenceSuperheat), hfg)).Value();
  s.GoalX[0] = 20;
  s.GoalY[0] = 200;
}
