// A design search's part read back from its bytes: everything it held, and
// a refusal for bytes it did not write.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "model/DesignSearchPartBytes.h"

namespace {

DesignSearchPart Example() {
  DesignSearchPart part;
  // A design failing both margin and wall counts under each: 1000 accepted less 120 meeting leaves
  // 880, yet 800 + 300 = 1100, so 220 fail both.
  part.Counts = {0, 1000, 120, 800, 300, 7};
  part.MissFound = true;
  part.MissChf = 135.75;
  part.MissIndex = 4242;
  // At equal flow and power, design 18 has more superheat and less margin than 17, so 17 beats it
  // and alone is flagged and in Front.
  part.Top = {{17, 2.5e-6, 0.75, 12.5, 1.25, true}, {18, 2.5e-6, 0.75, 13.0, 1.2, false}};
  part.Front = {{17, 2.5e-6, 0.75, 12.5, 1.25, true}};
  return part;
}

}  // namespace

TEST(DesignSearchPartBytes, ReadBackWhole) {
  const DesignSearchPart read = ReadDesignSearchPart(DesignSearchPartBytes(Example()));
  EXPECT_EQ(read.Counts.Accepted, 1000u);
  EXPECT_EQ(read.Counts.Meeting, 120u);
  EXPECT_EQ(read.Counts.FailedMargin, 800u);
  EXPECT_EQ(read.Counts.FailedWall, 300u);
  EXPECT_EQ(read.Counts.Faulted, 7u);
  EXPECT_TRUE(read.MissFound);
  EXPECT_EQ(read.MissChf, 135.75);
  EXPECT_EQ(read.MissIndex, 4242u);
  EXPECT_FALSE(read.Cancelled);
  ASSERT_EQ(read.Top.size(), 2u);
  EXPECT_EQ(read.Top[1].SweepIndex, 18u);
  EXPECT_EQ(read.Top[1].OperatingSuperheat, 13.0);
  // 1.2 has no exact double, so a value rounded on the way would fail here.
  EXPECT_EQ(read.Top[1].ChfMargin, 1.2);
  EXPECT_TRUE(read.Top[0].Pareto);
  EXPECT_FALSE(read.Top[1].Pareto);
  ASSERT_EQ(read.Front.size(), 1u);
  EXPECT_EQ(read.Front[0].VolumeFlow, 2.5e-6);
}

TEST(DesignSearchPartBytes, RefusesBytesItDidNotWrite) {
  const std::string whole = DesignSearchPartBytes(Example());
  std::string flag = whole;
  flag[flag.size() - 1] = 2;  // the last design's Pareto flag neither 0 nor 1
  std::string count = whole;
  // Skips the header line and 48 + 1 + 8 + 8 + 1 = 66 bytes; a change to the layout before the top
  // designs moves this offset.
  count[whole.find('\n') + 1 + 6 * 8 + 1 + 8 + 8 + 1] = 100;  // more top designs than bytes
  // The changed header keeps its body, so the header alone must be refused; the next two are one
  // byte short and one byte long.
  const std::string cases[] = {"", "design-search-part 2\n" + whole.substr(whole.find('\n') + 1),
                               whole.substr(0, whole.size() - 1), whole + '\0', flag, count};
  for (const std::string& bytes : cases) EXPECT_THROW(ReadDesignSearchPart(bytes), std::invalid_argument) << bytes.size();
}
