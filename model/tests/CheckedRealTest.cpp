#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "model/CheckedReal.h"

namespace {

constexpr long double Inf = std::numeric_limits<long double>::infinity();
const long double NaN = std::nanl("");
constexpr long double Huge = std::numeric_limits<long double>::max();

std::string FaultOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const FloatingPointFault& fault) {
    return fault.what();
  }
  return "no fault";
}

TEST(CheckedReal, FaultsCarryTheirTexts) {
  const std::string div0 = "Floating point division by zero";
  const std::string invalid = "Invalid floating point operation";
  const std::string overflow = "Floating point overflow";
  const struct {
    const char* name;
    std::function<void()> op;
    std::string expected;
  } cases[] = {
      {"1/0", [] { CheckedReal(1) / 0; }, div0},
      {"-1/-0", [] { CheckedReal(-1) / -0.0L; }, div0},
      {"ln 0", [] { Ln(0); }, div0},
      {"0/0", [] { CheckedReal(0) / 0; }, invalid},
      {"sqrt -1", [] { Sqrt(-1); }, invalid},
      {"ln -1", [] { Ln(-1); }, invalid},
      {"NaN operand", [=] { CheckedReal(NaN) * 2; }, invalid},
      {"inf * 0", [] { CheckedReal(Inf) * 0; }, invalid},
      {"inf - inf", [] { CheckedReal(Inf) - Inf; }, invalid},
      {"inf / inf", [] { CheckedReal(Inf) / Inf; }, invalid},
      {"max * 2", [] { CheckedReal(Huge) * 2; }, overflow},
      {"max + max", [] { CheckedReal(Huge) + Huge; }, overflow},
      {"max / 0.5", [] { CheckedReal(Huge) / 0.5L; }, overflow},
      {"exp 20000", [] { Exp(20000); }, overflow},
      {"underflow passes", [] { Exp(-20000); CheckedReal(1e-4000L) * 1e-4000L; }, "no fault"},
      {"sqrt -0 passes", [] { Sqrt(-0.0L); }, "no fault"},
  };
  for (const auto& c : cases) EXPECT_EQ(FaultOf(c.op), c.expected) << c.name;
}

// Results against values known independently of the code: exact binary
// fractions, and constants written to 34 digits that the compiler rounds once.
TEST(CheckedReal, ResultsAgreeWithKnownValues) {
  EXPECT_EQ((CheckedReal(1.5L) * 2.5L).Value(), 3.75L);
  EXPECT_EQ((CheckedReal(1) / 8).Value(), 0.125L);
  EXPECT_EQ((CheckedReal(10) - 0.25L).Value(), 9.75L);
  EXPECT_EQ((CheckedReal(0x1p62L) + 1).Value(), 0x1.0000000000000004p62L);  // all 64 bits of the extended real
  EXPECT_EQ((CheckedReal(1) / 3).Value(), 0.3333333333333333333333333333333333L);
  EXPECT_EQ(Sqrt(6.25L).Value(), 2.5L);
  EXPECT_EQ(Sqrt(2).Value(), 1.414213562373095048801688724209698L);  // a square root is rounded once

  // Logarithm, exponential and power are not rounded once: within a few units
  // in the last place of the 64-bit significand.
  const long double ulp = std::numeric_limits<long double>::epsilon();
  const struct {
    const char* name;
    long double actual, expected, units;
  } near[] = {
      {"ln 2", Ln(2).Value(), 0.6931471805599453094172321214581766L, 1},
      {"ln 10", Ln(10).Value(), 2.302585092994045684017991454684364L, 1},
      {"exp 1", Exp(1).Value(), 2.718281828459045235360287471352662L, 1},
      {"exp -2.5", Exp(-2.5L).Value(), 0.08208499862389879516952867446715980L, 1},
      {"2^0.5", Power(2, 0.5L).Value(), 1.414213562373095048801688724209698L, 2},
      {"10^3", Power(10, 3).Value(), 1000, 8},
      {"2^-20", Power(2, -20).Value(), 0x1p-20L, 16},
      {"1.5^-0.259", Power(1.5L, -0.259L).Value(), 0.9003106009757949482074841056107392L, 2},
  };
  for (const auto& c : near) EXPECT_LE(fabsl(c.actual - c.expected), c.units * ulp * fabsl(c.expected)) << c.name;
}

}  // namespace
