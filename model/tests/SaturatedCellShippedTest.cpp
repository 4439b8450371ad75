// Between table rows the blend of the five shipped fluids' rows follows
// their reference equations of state at every whole degree (the project's
// copy of the 1 K reference file) within 2 %, wherever the upper row lies
// at least 15 K below the critical point and both rows are accepted.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/KnownFluids.h"
#include "data/testing/ReferenceStates.h"
#include "model/SaturatedCell.h"

TEST(SaturatedCellOfShippedFluids, FollowsTheReferenceBetweenRowsWithinTwoPercent) {
  LoadShippedFluids();
  const reference_states::Cells reference = reference_states::Read(SPRAY_REFERENCE_PROPERTIES_1K);
  for (const reference_states::ShippedFluid& shipped : reference_states::Shipped) {
    const std::optional<int32_t> fluid = FindFluidByShortName(shipped.shortName);
    ASSERT_TRUE(fluid) << shipped.shortName;
    int compared = 0;
    double worst = 0;
    for (int celsius = -40; celsius < 130; ++celsius) {
      if (celsius % 10 == 0) continue;  // the rows themselves
      const int upper = celsius - ((celsius % 10) + 10) % 10 + 10;
      if (upper > shipped.critical - 15) continue;
      const SaturatedCell cell = SaturatedCellAt(*fluid, celsius);
      if (cell.Status != StatusOkay) continue;
      for (int k = 0; k < FluidPropertyCount; ++k) {
        if (!cell.IsKnown(PropertyMembers[k])) continue;
        const reference_states::Cell& expected = reference.at({shipped.reference, celsius, k});
        if (expected.status != "ok") continue;
        const double value = static_cast<double>(cell.Properties.*PropertyMembers[k]);
        const double off = std::fabs(value / expected.value - 1);
        worst = std::max(worst, off);
        EXPECT_LT(off, 0.02) << shipped.shortName << " " << reference_states::Names[k] << " at " << celsius
                             << " C: " << value << " against " << expected.value;
        ++compared;
      }
    }
    EXPECT_GT(compared, 500) << shipped.shortName;
    RecordProperty(std::string(shipped.shortName) + "_worst_percent", std::to_string(worst * 100));
    std::printf("%s: %d values, largest difference %.2f %%\n", shipped.shortName, compared, worst * 100);
  }
}
