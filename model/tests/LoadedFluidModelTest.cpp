// Fluids loaded from fluid files in the model: the five shipped ones chosen
// in lists of fluids, and run at 30 C with the start values (400 micrometres, 3 bar, 30 mm), against hand calculations of
// the Sauter diameter and the CHF from the files' own 30 C rows. The work
// was done in 50-digit decimal arithmetic with pi = 3.1415927, Cd = 0.6 and
// a^b = exp(b ln a), as the model has them; each result to ten digits.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "model/SprayRun.h"
#include "model/Sweep.h"
#include "model/testing/ModelTestSupport.h"

namespace {

using Values = std::vector<int32_t>;

Values Range(int32_t from, int32_t to, int32_t step) {
  Values v;
  for (int32_t x = from; x <= to; x += step) v.push_back(x);
  return v;
}

// Fluids loaded from files are chosen by number and short name; "all" keeps
// its meaning, the nine built-in fluids, and "known" is every known fluid, as
// is the whole search space.
TEST(SweepValues, LoadedFluidsByNumberAndShortNameAllStillTheNine) {
  LoadShippedFluids();
  const int32_t methanol = FindFluidByShortName("Methanol").value();
  const int32_t count = KnownFluidCount();
  EXPECT_EQ(ParseFluids("all"), Range(1, 9, 1));
  EXPECT_EQ(ParseFluids("Known"), Range(1, count, 1));
  EXPECT_EQ(ParseFluids("methanol," + std::to_string(methanol) + ",water"), (Values{methanol, methanol, 7}));
  EXPECT_EQ(ParseFluids("R1234ZE"), Values{methanol - 3});
  EXPECT_EQ(WholeSearchSpace().FluidIndices, Range(1, count, 1));
  for (const std::string& text : {std::string("R1234ze(E)"), std::to_string(count + 1)}) {
    try {
      ParseFluids(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const SweepValueError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.rfind("'" + text + "' names no fluid (1.." + std::to_string(count) + ", FC-87,", 0), 0u)
          << message;
      EXPECT_NE(message.find(", Methanol, a comma list of these, all for the nine built-in ones, or known for every one)"),
                std::string::npos)
          << message;
    }
  }
  SweepInputs inputs;
  inputs.FluidIndices = Values{count + 1};
  EXPECT_THROW(CheckSweepInputs(inputs), SweepValueError);
}

struct ShippedRun {
  std::string_view ShortName;
  // The file's 30 C row: rho_l, rho_v (kg/m^3), mu_l (kg/(m s)), sigma (N/m), h_fg (kJ/kg).
  long double LiquidDensity, VaporDensity, LiquidViscosity, SurfaceTension, LatentHeat;
  std::string_view Work;
  long double SauterMicrons;  // d32, micrometres
  long double ChfWPerCm2;     // CHF, W/cm^2
};

// Steps shared by all five: A0 = pi d0^2 / 4 = 1.256637080e-7 m^2,
// At = pi H^2 / 4 = 7.068583575e-4 m^2, U = sqrt(2 dp / rho_l),
// Q'' = Cd A0 U / At, We = rho_v U^2 d0 / sigma, Re = rho_l U d0 / mu_l,
// d32 = 3.67 (We^0.5 Re)^-0.259 d0, We_flux = rho_l Q''^2 d32 / sigma,
// CHF = rho_v h_fg 1000 Q'' (rho_l / rho_v)^0.3 2.3 We_flux^-0.35.
const ShippedRun Runs[] = {
    {"R1234yf", 1073.3L, 43.7289L, 1.36395e-4L, 0.00556417L, 141.238L,
     "U = 23.64367933, Q'' = 0.002521992462, We = 1757.350037, Re = 74421.38208, "
     "d32/d0 = 3.67 * 3119800.824^-0.259 = 0.07632858393, We_flux = 3.745894174e-5, "
     "CHF = 15576.28540 * 2.612075784 * 2.3 * 35.42057228 = 3314614.903 W/m^2",
     30.53143357L, 331.4614903L},
    {"R1234ze", 1146.45L, 30.5232L, 1.76642e-4L, 0.00824201L, 163.057L,
     "U = 22.87694699, Q'' = 0.002440207679, We = 775.2701242, Re = 59390.80372, "
     "d32/d0 = 3.67 * 1653658.116^-0.259 = 0.08996811495, We_flux = 2.980740530e-5, "
     "CHF = 12144.96589 * 2.967683055 * 2.3 * 38.36953531 = 3180740.157 W/m^2",
     35.98724598L, 318.0740157L},
    {"R245fa", 1324.79L, 10.1019L, 3.72309e-4L, 0.012992L, 188.334L,
     "U = 21.28149359, Q'' = 0.002270025983, We = 140.8611578, Re = 30290.44143, "
     "d32/d0 = 3.67 * 359501.9324^-0.259 = 0.1335793869, We_flux = 2.807579889e-5, "
     "CHF = 4318.795336 * 4.318403238 * 2.3 * 39.18174348 = 1680727.900 W/m^2",
     53.43175477L, 168.0727900L},
    {"R1233zd", 1250.58L, 8.50821L, 4.33407e-4L, 0.0138301L, 188.518L,
     "U = 21.90382120, Q'' = 0.002336407595, We = 118.0626816, Re = 25281.06904, "
     "d32/d0 = 3.67 * 274695.6336^-0.259 = 0.1432199308, We_flux = 2.827787875e-5, "
     "CHF = 3747.482674 * 4.468708063 * 2.3 * 39.08351454 = 1505369.329 W/m^2",
     57.28797230L, 150.5369329L},
    {"Methanol", 781.8L, 0.284626L, 5.06744e-4L, 0.0217298L, 1163.59L,
     "U = 27.70306316, Q'' = 0.002954993404, We = 4.021003175, Re = 17096.01280, "
     "d32/d0 = 3.67 * 34281.67571^-0.259 = 0.2455189371, We_flux = 3.085303949e-5, "
     "CHF = 978.6582588 * 10.75588943 * 2.3 * 37.90929568 = 917806.1134 W/m^2",
     98.20757484L, 91.78061134L},
};

constexpr int32_t Row30C = 8;

void ExpectNear(long double actual, long double figure, std::string_view what) {
  EXPECT_LE(std::fabs(actual - figure), 1e-9L * std::fabs(figure)) << what << ": " << static_cast<double>(actual)
                                                                    << " against " << static_cast<double>(figure);
}

TEST(ShippedFluidRuns, MeetTheHandCalculationsFromTheFilesRows) {
  LoadShippedFluids();
  for (const ShippedRun& run : Runs) {
    SCOPED_TRACE(std::string(run.ShortName) + ": " + std::string(run.Work));
    const std::optional<int32_t> fluid = FindFluidByShortName(run.ShortName);
    ASSERT_TRUE(fluid.has_value());
    // The hand calculation starts from the file's row, as the model does.
    const SaturatedProperties p = SelectProperties(*fluid, Row30C);
    EXPECT_EQ(p.LiquidDensity, run.LiquidDensity);
    EXPECT_EQ(p.VaporDensity, run.VaporDensity);
    EXPECT_EQ(p.LiquidViscosity, run.LiquidViscosity);
    EXPECT_EQ(p.SurfaceTension, run.SurfaceTension);
    EXPECT_EQ(p.LatentHeat, run.LatentHeat);

    RecordingWindow window;
    SprayState s;
    ModelStartUp(s);
    ApplyInputs(s, Fields(*fluid, 30), window);
    ASSERT_EQ(window.calls.at(2), "ShowConditionStatus Okay");
    ExpectNear(s.SauterDiameter * 1e6L, run.SauterMicrons, "Sauter diameter (micrometres)");
    ExpectNear(s.CriticalHeatFlux / 1e4L, run.ChfWPerCm2, "CHF (W/cm^2)");
  }
}

}  // namespace
