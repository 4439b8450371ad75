// Extended-precision arithmetic that turns the three floating-point faults the
// model must report (invalid operation, division by zero, overflow) into a
// FloatingPointFault. Testing the status flags after plain arithmetic is not
// reliable once the optimiser moves or reuses operations, so every operation
// checks its own result: a finite result needs nothing more, anything else is
// diagnosed from the operands. Underflow and precision loss pass.
#pragma once

#include <cmath>
#include <stdexcept>

class FloatingPointFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace FaultText {
inline constexpr const char* DivisionByZero = "Floating point division by zero";
inline constexpr const char* InvalidOperation = "Invalid floating point operation";
inline constexpr const char* Overflow = "Floating point overflow";
}  // namespace FaultText

enum class RealOperation { Add, Multiply, Divide, Sqrt, Ln, Exp };

// Raises the fault that a non-finite result r of `operation` on a (and b) means,
// or returns r when IEEE arithmetic raises nothing there (an infinite operand).
long double CheckNonFinite(RealOperation operation, long double r, long double a, long double b = 0);

// An 80-bit real whose operations raise FloatingPointFault. Formulas written
// with it read as their textbook form, evaluated left to right.
class CheckedReal {
 public:
  CheckedReal(long double v) : v_(v) {}  // NOLINT: implicit, so literals mix in
  long double Value() const { return v_; }

 private:
  long double v_;
};

inline CheckedReal Checked(RealOperation operation, long double r, long double a, long double b = 0) {
  if (std::isfinite(r)) [[likely]]
    return r;
  return CheckNonFinite(operation, r, a, b);
}

inline CheckedReal operator+(CheckedReal a, CheckedReal b) {
  return Checked(RealOperation::Add, a.Value() + b.Value(), a.Value(), b.Value());
}
inline CheckedReal operator-(CheckedReal a, CheckedReal b) { return a + CheckedReal(-b.Value()); }
inline CheckedReal operator*(CheckedReal a, CheckedReal b) {
  return Checked(RealOperation::Multiply, a.Value() * b.Value(), a.Value(), b.Value());
}
inline CheckedReal operator/(CheckedReal a, CheckedReal b) {
  return Checked(RealOperation::Divide, a.Value() / b.Value(), a.Value(), b.Value());
}
inline bool operator<=(CheckedReal a, CheckedReal b) { return a.Value() <= b.Value(); }

inline CheckedReal Sqrt(CheckedReal x) { return Checked(RealOperation::Sqrt, sqrtl(x.Value()), x.Value()); }
inline CheckedReal Ln(CheckedReal x) { return Checked(RealOperation::Ln, logl(x.Value()), x.Value()); }
inline CheckedReal Exp(CheckedReal x) { return Checked(RealOperation::Exp, expl(x.Value()), x.Value()); }
// a^b as exp(b ln a), the one form of non-integer power the model uses.
inline CheckedReal Power(CheckedReal a, CheckedReal b) { return Exp(b * Ln(a)); }
