// Rows whose 80-bit results do not fit a double: every double output (sweep
// and design rows, Python) makes them Fault rows, never "Okay" rows holding
// an infinity.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <limits>
#include <string>

#include "model/CheckedReal.h"
#include "model/Sweep.h"

namespace {

// Starting point of each case: 1.5, 1, 2 and 3 all fit a double, so only the case's own change can
// turn the row into a Fault.
SweepRow OkayRow() {
  SweepRow row;
  row.Status = StatusOkay;
  for (const auto result : SweepRowResults) row.*result = 1.5L;
  row.CurvePoints = 3;
  // Fills slots 0 to 2 only; slot 3 lies past CurvePoints, where one case puts a value that must
  // not count.
  for (int k = 0; k < 3; ++k) row.CurveSuperheat[static_cast<size_t>(k)] = 1 + k, row.CurveFlux[static_cast<size_t>(k)] = 2;
  return row;
}

TEST(FaultRowOutsideDouble, FaultsOkayRowsOnlyWhenAResultPassesADouble) {
  // The cast comes before the doubling: in double arithmetic the product would already be
  // infinity, and these cases would only repeat the infinity one.
  const long double past = static_cast<long double>(DBL_MAX) * 2;  // 80-bit: still finite
  const struct {
    const char* name;
    std::function<void(SweepRow&)> change;
    ConditionStatus status;
  } cases[] = {
      {"finite", [](SweepRow&) {}, StatusOkay},
      {"DBL_MAX itself", [](SweepRow& r) { r.ExitWeber = DBL_MAX; }, StatusOkay},
      {"Weber number 8.8235294E308", [](SweepRow& r) { r.ExitWeber = 8.8235294e308L; }, StatusFault},
      {"reference flux past a double", [past](SweepRow& r) { r.ReferenceFlux = past; }, StatusFault},
      {"negative past a double", [past](SweepRow& r) { r.MassFlow = -past; }, StatusFault},
      {"infinity", [](SweepRow& r) { r.CriticalHeatFlux = std::numeric_limits<long double>::infinity(); },
       StatusFault},
      {"NaN", [](SweepRow& r) { r.SauterDiameter = std::numeric_limits<long double>::quiet_NaN(); }, StatusFault},
      {"curve flux past a double", [past](SweepRow& r) { r.CurveFlux[2] = past; }, StatusFault},
      {"slot after the curve's last point", [past](SweepRow& r) { r.CurveFlux[3] = past; }, StatusOkay},
      {"refused row keeps its status", [past](SweepRow& r) { r.Status = StatusPressureLimit, r.ExitWeber = past; },
       StatusPressureLimit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, since both the change and the call under test alter the row in
    // place.
    SweepRow row = OkayRow();
    c.change(row);
    FaultRowOutsideDouble(row);
    EXPECT_EQ(row.Status, c.status);
    if (c.status == StatusFault) {
      EXPECT_EQ(row.FaultText, FaultText::Overflow);
      // One result out of range clears them all: the others still held 1.5 before the call.
      for (const auto result : SweepRowResults) EXPECT_EQ(row.*result, 0);
      EXPECT_EQ(row.CurvePoints, 0);
    } else {
      // Also holds for the refused row, whose ExitWeber is past a double.
      EXPECT_EQ(row.FaultText, "");
    }
  }
}

}  // namespace
