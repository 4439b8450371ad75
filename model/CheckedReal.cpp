#include "model/CheckedReal.h"

namespace {
[[noreturn]] void Fault(const char* text) { throw FloatingPointFault(text); }
}  // namespace

long double CheckNonFinite(RealOperation operation, long double r, long double a, long double b) {
  if (std::isnan(a) || std::isnan(b)) Fault(FaultText::InvalidOperation);
  const bool finiteOperands = std::isfinite(a) && std::isfinite(b);
  switch (operation) {
    case RealOperation::Divide:
      if (b == 0) Fault(a == 0 ? FaultText::InvalidOperation : FaultText::DivisionByZero);
      break;
    case RealOperation::Ln:
      if (a == 0) Fault(FaultText::DivisionByZero);
      break;
    case RealOperation::Exp:
      if (std::isfinite(a)) Fault(FaultText::Overflow);  // b plays no part
      return r;
    default:
      break;
  }
  // A NaN from numbers: inf - inf, inf * 0, inf / inf, sqrt or ln of a negative.
  if (std::isnan(r)) Fault(FaultText::InvalidOperation);
  if (finiteOperands) Fault(FaultText::Overflow);
  return r;
}
