// The command line's words on a design search: how many combinations
// faulted is said only when some did (their design quantities are not finite
// numbers), in the table's first line and in the reason nothing meets.
#include <gtest/gtest.h>

#include <string>

#include "model/DesignSearch.h"
#include "report/DesignRows.h"

namespace {

DesignSearchResult Counted(uint64_t combinations, uint64_t accepted, uint64_t meeting, uint64_t failedMargin,
                           uint64_t failedWall, uint64_t faulted) {
  DesignSearchResult r;
  r.Counts = {.Combinations = combinations,
              .Accepted = accepted,
              .Meeting = meeting,
              .FailedMargin = failedMargin,
              .FailedWall = failedWall,
              .Faulted = faulted};
  r.Ranked.resize(meeting < 3 ? meeting : 3);
  return r;
}

}  // namespace

TEST(DesignRowsText, FaultedCombinationsAreCountedWhenSomeFaulted) {
  const char* const requirement = "200 W/cm^2 at a wall superheat of at most 20 C, CHF safety factor 1";
  const struct {
    std::string text, expected;
  } cases[] = {
      {DesignSummaryLine(Counted(3885, 12, 10, 2, 0, 3)),
       std::string(requirement) +
           ": 10 of 12 accepted combinations meet it, and 3 faulted (results that are not finite numbers); the "
           "first 3 by pump power, least first:\n"},
      {DesignSummaryLine(Counted(3885, 12, 10, 2, 0, 0)),
       std::string(requirement) +
           ": 10 of 12 accepted combinations meet it; the first 3 by pump power, least first:\n"},
      {NothingMeetsText(Counted(3885, 0, 0, 0, 0, 3885)),
       "no design meets " + std::string(requirement) +
           ".\nSearched 0 accepted combinations (of 3885): 0 failed the CHF margin, 0 the wall limit; 3885 faulted "
           "(results that are not finite numbers).\n"},
      {NothingMeetsText(Counted(3885, 3885, 0, 3885, 12, 0)),
       "no design meets " + std::string(requirement) +
           ".\nSearched 3885 accepted combinations (of 3885): 3885 failed the CHF margin, 12 the wall limit.\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}
