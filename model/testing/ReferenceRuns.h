// Reference runs: check figures of the model worked out by hand, step by step,
// from the correlations and the fluid table's row of each run. Every test that
// checks a model number against a figure found apart from the code takes it
// from here.
//
// The work was done in 50-digit decimal arithmetic, with pi = 3.1415927 and a
// discharge coefficient of 0.6 as the model has them and powers a^b as
// exp(b ln a). Each step is written as its formula with the numbers put in;
// its result is given to ten significant digits, which the model's run meets
// to a relative HandFigureTolerance. Units are the model's: m, m^2, m^3/s,
// kg/s, kg/(m^2 s), W/m^2, the pressure drop in Pa; the table's properties in
// its units (h_fg kJ/kg, cp_l kJ/(kg K)); the curve's points in W/cm^2.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/SprayState.h"

// Ten significant digits are met to this, relative.
inline constexpr long double HandFigureTolerance = 1e-9L;

// One step of a hand calculation: the formula with its numbers, the model's
// field that holds the same quantity, and the step's result.
struct HandStep {
  std::string_view Work;
  long double SprayState::*Field;
  long double Figure;
};

// A point of the boiling curve by hand: the flux at 2^slot C, in W/cm^2.
struct HandCurvePoint {
  std::string_view Work;
  long double FluxWPerCm2;
};

struct ReferenceRun {
  std::string_view Name;
  int32_t Fluid, Temperature, Diameter, PressureDrop, Distance;  // as the window takes them
  std::vector<HandStep> Steps;
  // Every point the curve stores: the superheat doubles from 1 C until the
  // flux passes the CHF, and that point is the last.
  std::vector<HandCurvePoint> Curve;

  // The hand figure of a model field; throws for a field not worked out.
  long double Figure(long double SprayState::*field) const {
    for (const HandStep& step : Steps)
      if (step.Field == field) return step.Figure;
    throw std::logic_error(std::string(Name) + ": no hand figure for that field");
  }
};

// The start values: Water at 30 C, 400 micrometres, 3 bar, 30 mm.
inline const ReferenceRun DefaultWaterRun{
    "Water, start values", 7, 30, 400, 3, 30,
    {
        {"rho_l, the table's", &SprayState::LiquidDensity, 995.72L},
        {"rho_v, the table's", &SprayState::VaporDensity, 0.03036L},
        {"mu_l, the table's", &SprayState::LiquidViscosity, 7.9768e-4L},
        {"mu_v, the table's", &SprayState::VaporViscosity, 1.001e-5L},
        {"sigma, the table's", &SprayState::SurfaceTension, 0.0712L},
        {"h_fg, the table's", &SprayState::LatentHeat, 2430.24L},
        {"cp_l, the table's", &SprayState::LiquidSpecificHeat, 4.173L},
        {"U = sqrt(dp 2 / rho_l) = sqrt(300000 * 2 / 995.72)", &SprayState::ExitVelocity, 24.54748538L},
        {"A0 = pi d0 d0 / 4 = 3.1415927 * 4e-4 * 4e-4 / 4", &SprayState::NozzleArea, 1.256637080e-7L},
        {"Q = Cd A0 U = 0.6 * 1.256637080e-7 * 24.54748538", &SprayState::VolumeFlow, 1.850836821e-6L},
        {"m = rho_l Q = 995.72 * 1.850836821e-6", &SprayState::MassFlow, 0.001842915239L},
        {"Dt = H = 0.03", &SprayState::TargetDiameter, 0.03L},
        {"At = pi H H / 4 = 3.1415927 * 0.03 * 0.03 / 4", &SprayState::TargetArea, 7.068583575e-4L},
        {"Q'' = Q / At = 1.850836821e-6 / 7.068583575e-4", &SprayState::VolumeFlux, 0.002618398440L},
        {"G = m / At = 0.001842915239 / 7.068583575e-4", &SprayState::MassFlux, 2.607191695L},
        {"We_l = rho_l U U d0 / sigma = 995.72 * 24.54748538^2 * 4e-4 / 0.0712", &SprayState::LiquidWeber, 3370.786517L},
        {"We = rho_v U U d0 / sigma = 0.03036 * 24.54748538^2 * 4e-4 / 0.0712", &SprayState::ExitWeber, 0.1027769641L},
        {"Re = rho_l U d0 / mu_l = 995.72 * 24.54748538 * 4e-4 / 7.9768e-4", &SprayState::ExitReynolds, 12256.75566L},
        {"d32/d0 = 3.67 (We^0.5 Re)^-0.259 = 3.67 * 3929.374486^-0.259", &SprayState::DiameterRatio, 0.4302652759L},
        {"d32 = d32/d0 d0 = 0.4302652759 * 4e-4", &SprayState::SauterDiameter, 1.721061104e-4L},
        {"We_d32 = d32/d0 We_l = 0.4302652759 * 3370.786517", &SprayState::WeberD32, 1450.332391L},
        {"We_flux = rho_l Q'' Q'' d32 / sigma = 995.72 * 0.002618398440^2 * 1.721061104e-4 / 0.0712", &SprayState::FluxWeber, 1.650155965e-5L},
        {"group = (rho_l / rho_v)^0.3 2.3 We_flux^-0.35 = 22.63344379 * 2.3 * 47.19176845", &SprayState::ChfGroup, 2456.658148L},
        {"scale = rho_v h_fg 1000 Q'' = 0.03036 * 2430.24 * 1000 * 0.002618398440", &SprayState::ChfScale, 193.1908999L},
        {"CHF = scale group = 193.1908999 * 2456.658148", &SprayState::CriticalHeatFlux, 474603.9985L},
        {"q_scale = mu_l h_fg 1000 / H = 7.9768e-4 * 2430.24 * 1000 / 0.03", &SprayState::BoilingScale, 64618.46144L},
        {"q_ref = q_scale 93.8 We_d32^0.43 (cp_l 10 / h_fg)^0.98 = 64618.46144 * 93.8 * 22.87868427 * 0.01862529823", &SprayState::ReferenceFlux, 2582817.570L},
    },
    // q(dT) = q_scale 93.8 We_d32^0.43 (cp_l dT / h_fg)^0.98, in W/cm^2
    {
        {"q(1 C) = 64618.46144 * 93.8 * 22.87868427 * 0.001950308150 / 10000", 27.04542012L},
        {"q(2 C) = 64618.46144 * 93.8 * 22.87868427 * 0.003846915362 / 10000", 53.34615566L},
    }};

// FC-87 at the start values: six curve points, the sixth above the CHF.
inline const ReferenceRun Fc87Run{
    "FC-87, start values", 1, 30, 400, 3, 30,
    {
        {"rho_l, the table's", &SprayState::LiquidDensity, 1892.64L},
        {"rho_v, the table's", &SprayState::VaporDensity, 12.2558L},
        {"mu_l, the table's", &SprayState::LiquidViscosity, 2.8204e-4L},
        {"mu_v, the table's", &SprayState::VaporViscosity, 1.175e-5L},
        {"sigma, the table's", &SprayState::SurfaceTension, 0.0096L},
        {"h_fg, the table's", &SprayState::LatentHeat, 92.031L},
        {"cp_l, the table's", &SprayState::LiquidSpecificHeat, 1.033L},
        {"U = sqrt(dp 2 / rho_l) = sqrt(300000 * 2 / 1892.64)", &SprayState::ExitVelocity, 17.80498524L},
        {"A0 = pi d0 d0 / 4 = 3.1415927 * 4e-4 * 4e-4 / 4", &SprayState::NozzleArea, 1.256637080e-7L},
        {"Q = Cd A0 U = 0.6 * 1.256637080e-7 * 17.80498524", &SprayState::VolumeFlow, 1.342464280e-6L},
        {"m = rho_l Q = 1892.64 * 1.342464280e-6", &SprayState::MassFlow, 0.002540801594L},
        {"Dt = H = 0.03", &SprayState::TargetDiameter, 0.03L},
        {"At = pi H H / 4 = 3.1415927 * 0.03 * 0.03 / 4", &SprayState::TargetArea, 7.068583575e-4L},
        {"Q'' = Q / At = 1.342464280e-6 / 7.068583575e-4", &SprayState::VolumeFlux, 0.001899198426L},
        {"G = m / At = 0.002540801594 / 7.068583575e-4", &SprayState::MassFlux, 3.594498908L},
        {"We_l = rho_l U U d0 / sigma = 1892.64 * 17.80498524^2 * 4e-4 / 0.0096", &SprayState::LiquidWeber, 25000L},
        {"We = rho_v U U d0 / sigma = 12.2558 * 17.80498524^2 * 4e-4 / 0.0096", &SprayState::ExitWeber, 161.8876279L},
        {"Re = rho_l U d0 / mu_l = 1892.64 * 17.80498524 * 4e-4 / 2.8204e-4", &SprayState::ExitReynolds, 47792.40854L},
        {"d32/d0 = 3.67 (We^0.5 Re)^-0.259 = 3.67 * 608087.0399^-0.259", &SprayState::DiameterRatio, 0.1165786269L},
        {"d32 = d32/d0 d0 = 0.1165786269 * 4e-4", &SprayState::SauterDiameter, 4.663145075e-5L},
        {"We_d32 = d32/d0 We_l = 0.1165786269 * 25000", &SprayState::WeberD32, 2914.465672L},
        {"We_flux = rho_l Q'' Q'' d32 / sigma = 1892.64 * 0.001899198426^2 * 4.663145075e-5 / 0.0096", &SprayState::FluxWeber, 3.316014276e-5L},
        {"group = (rho_l / rho_v)^0.3 2.3 We_flux^-0.35 = 4.535424114 * 2.3 * 36.96445122", &SprayState::ChfGroup, 385.5937658L},
        {"scale = rho_v h_fg 1000 Q'' = 12.2558 * 92.031 * 1000 * 0.001899198426", &SprayState::ChfScale, 2142.131600L},
        {"CHF = scale group = 2142.131600 * 385.5937658", &SprayState::CriticalHeatFlux, 825992.5906L},
        {"q_scale = mu_l h_fg 1000 / H = 2.8204e-4 * 92.031 * 1000 / 0.03", &SprayState::BoilingScale, 865.2141080L},
        {"q_ref = q_scale 93.8 We_d32^0.43 (cp_l 10 / h_fg)^0.98 = 865.2141080 * 93.8 * 30.88590605 * 0.1172635012", &SprayState::ReferenceFlux, 293933.8706L},
    },
    // q(dT) = q_scale 93.8 We_d32^0.43 (cp_l dT / h_fg)^0.98, in W/cm^2
    {
        {"q(1 C) = 865.2141080 * 93.8 * 30.88590605 * 0.01227899597 / 10000", 3.077865472L},
        {"q(2 C) = 865.2141080 * 93.8 * 30.88590605 * 0.02421989481 / 10000", 6.070983177L},
        {"q(4 C) = 865.2141080 * 93.8 * 30.88590605 * 0.04777290472 / 10000", 11.97480431L},
        {"q(8 C) = 865.2141080 * 93.8 * 30.88590605 * 0.09423040205 / 10000", 23.61988729L},
        {"q(16 C) = 865.2141080 * 93.8 * 30.88590605 * 0.1858662085 / 10000", 46.58941064L},
        {"q(32 C) = 865.2141080 * 93.8 * 30.88590605 * 0.3666146670 / 10000", 91.89600092L},
    }};

// NH3 at 30 C, 2000 micrometres, 1 bar, 50 mm: eleven curve points, the last
// at 1024 C.
inline const ReferenceRun AmmoniaRun{
    "NH3 at 30 C, 2000 um, 1 bar, 50 mm", 9, 30, 2000, 1, 50,
    {
        {"rho_l, the table's", &SprayState::LiquidDensity, 593.89L},
        {"rho_v, the table's", &SprayState::VaporDensity, 8.67827L},
        {"mu_l, the table's", &SprayState::LiquidViscosity, 1.2485e-4L},
        {"mu_v, the table's", &SprayState::VaporViscosity, 1.052e-5L},
        {"sigma, the table's", &SprayState::SurfaceTension, 0.0191L},
        {"h_fg, the table's", &SprayState::LatentHeat, 1187.36L},
        {"cp_l, the table's", &SprayState::LiquidSpecificHeat, 5.096L},
        {"U = sqrt(dp 2 / rho_l) = sqrt(100000 * 2 / 593.89)", &SprayState::ExitVelocity, 18.35109534L},
        {"A0 = pi d0 d0 / 4 = 3.1415927 * 0.002 * 0.002 / 4", &SprayState::NozzleArea, 3.141592700e-6L},
        {"Q = Cd A0 U = 0.6 * 3.141592700e-6 * 18.35109534", &SprayState::VolumeFlow, 3.459100029e-5L},
        {"m = rho_l Q = 593.89 * 3.459100029e-5", &SprayState::MassFlow, 0.02054324916L},
        {"Dt = H = 0.05", &SprayState::TargetDiameter, 0.05L},
        {"At = pi H H / 4 = 3.1415927 * 0.05 * 0.05 / 4", &SprayState::TargetArea, 0.001963495438L},
        {"Q'' = Q / At = 3.459100029e-5 / 0.001963495438", &SprayState::VolumeFlux, 0.01761705153L},
        {"G = m / At = 0.02054324916 / 0.001963495438", &SprayState::MassFlux, 10.46259073L},
        {"We_l = rho_l U U d0 / sigma = 593.89 * 18.35109534^2 * 0.002 / 0.0191", &SprayState::LiquidWeber, 20942.40838L},
        {"We = rho_v U U d0 / sigma = 8.67827 * 18.35109534^2 * 0.002 / 0.0191", &SprayState::ExitWeber, 306.0227893L},
        {"Re = rho_l U d0 / mu_l = 593.89 * 18.35109534 * 0.002 / 1.2485e-4", &SprayState::ExitReynolds, 174586.0154L},
        {"d32/d0 = 3.67 (We^0.5 Re)^-0.259 = 3.67 * 3054121.693^-0.259", &SprayState::DiameterRatio, 0.07675037441L},
        {"d32 = d32/d0 d0 = 0.07675037441 * 0.002", &SprayState::SauterDiameter, 1.535007488e-4L},
        {"We_d32 = d32/d0 We_l = 0.07675037441 * 20942.40838", &SprayState::WeberD32, 1607.337684L},
        {"We_flux = rho_l Q'' Q'' d32 / sigma = 593.89 * 0.01761705153^2 * 1.535007488e-4 / 0.0191", &SprayState::FluxWeber, 0.001481322410L},
        {"group = (rho_l / rho_v)^0.3 2.3 We_flux^-0.35 = 3.552890776 * 2.3 * 9.778509060", &SprayState::ChfGroup, 79.90654167L},
        {"scale = rho_v h_fg 1000 Q'' = 8.67827 * 1187.36 * 1000 * 0.01761705153", &SprayState::ChfScale, 181530.1626L},
        {"CHF = scale group = 181530.1626 * 79.90654167", &SprayState::CriticalHeatFlux, 1.450544750e7L},
        {"q_scale = mu_l h_fg 1000 / H = 1.2485e-4 * 1187.36 * 1000 / 0.05", &SprayState::BoilingScale, 2964.837920L},
        {"q_ref = q_scale 93.8 We_d32^0.43 (cp_l 10 / h_fg)^0.98 = 2964.837920 * 93.8 * 23.91255955 * 0.04570819431", &SprayState::ReferenceFlux, 303965.2413L},
    },
    // q(dT) = q_scale 93.8 We_d32^0.43 (cp_l dT / h_fg)^0.98, in W/cm^2
    {
        {"q(1 C) = 2964.837920 * 93.8 * 23.91255955 * 0.004786235515 / 10000", 3.182906818L},
        {"q(2 C) = 2964.837920 * 93.8 * 23.91255955 * 0.009440683992 / 10000", 6.278173598L},
        {"q(4 C) = 2964.837920 * 93.8 * 23.91255955 * 0.01862142261 / 10000", 12.38348025L},
        {"q(8 C) = 2964.837920 * 93.8 * 23.91255955 * 0.03673011197 / 10000", 24.42598644L},
        {"q(16 C) = 2964.837920 * 93.8 * 23.91255955 * 0.07244887532 / 10000", 48.17941334L},
        {"q(32 C) = 2964.837920 * 93.8 * 23.91255955 * 0.1429029005 / 10000", 95.03222624L},
        {"q(64 C) = 2964.837920 * 93.8 * 23.91255955 * 0.2818710281 / 10000", 187.4477790L},
        {"q(128 C) = 2964.837920 * 93.8 * 23.91255955 * 0.5559808527 / 10000", 369.7342601L},
        {"q(256 C) = 2964.837920 * 93.8 * 23.91255955 * 1.096653000 / 10000", 729.2880385L},
        {"q(512 C) = 2964.837920 * 93.8 * 23.91255955 * 2.163110108 / 10000", 1438.495429L},
        {"q(1024 C) = 2964.837920 * 93.8 * 23.91255955 * 4.266659864 / 10000", 2837.382475L},
    }};

inline const ReferenceRun* const ReferenceRuns[] = {&DefaultWaterRun, &Fc87Run, &AmmoniaRun};
