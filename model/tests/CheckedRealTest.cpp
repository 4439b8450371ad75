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

TEST(CheckedReal, ResultsEqualPlainExtendedArithmetic) {
  const long double a = 2.718281828459045235L, b = 0.1L;
  EXPECT_EQ((CheckedReal(a) * b).Value(), a * b);
  EXPECT_EQ((CheckedReal(a) / b).Value(), a / b);
  EXPECT_EQ((CheckedReal(a) - b).Value(), a - b);
  EXPECT_EQ(Sqrt(a).Value(), sqrtl(a));
  EXPECT_EQ(Power(a, b).Value(), expl(b * logl(a)));
}

}  // namespace
