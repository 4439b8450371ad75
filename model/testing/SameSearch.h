// Two design searches compared as the tests compare them: the counts, the
// nearest miss and every ranked design in order, bit for bit (the same
// kernel values, not merely close ones). GoogleTest assertions.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/DesignSearch.h"

inline void ExpectSameCounts(const DesignSearchResult& a, const DesignSearchResult& b) {
  EXPECT_EQ(a.Counts.Combinations, b.Counts.Combinations);
  EXPECT_EQ(a.Counts.Accepted, b.Counts.Accepted);
  EXPECT_EQ(a.Counts.Meeting, b.Counts.Meeting);
  EXPECT_EQ(a.Counts.FailedMargin, b.Counts.FailedMargin);
  EXPECT_EQ(a.Counts.FailedWall, b.Counts.FailedWall);
  EXPECT_EQ(a.Counts.Faulted, b.Counts.Faulted);
  ASSERT_EQ(a.NearestMiss.has_value(), b.NearestMiss.has_value());
  if (a.NearestMiss) {
    EXPECT_EQ(a.NearestMiss->SweepIndex, b.NearestMiss->SweepIndex);
  }
}

inline void ExpectSameDesign(const DesignCandidate& a, const DesignCandidate& b) {
  EXPECT_EQ(a.SweepIndex, b.SweepIndex);
  EXPECT_EQ(a.Pareto, b.Pareto);
  EXPECT_EQ(a.VolumeFlow, b.VolumeFlow);
  EXPECT_EQ(a.PumpPower, b.PumpPower);
  EXPECT_EQ(a.OperatingSuperheat, b.OperatingSuperheat);
  EXPECT_EQ(a.ChfMargin, b.ChfMargin);
}

inline void ExpectSameSearch(const DesignSearchResult& a, const DesignSearchResult& b) {
  ExpectSameCounts(a, b);
  ASSERT_EQ(a.Ranked.size(), b.Ranked.size());
  for (size_t i = 0; i < a.Ranked.size(); ++i) {
    SCOPED_TRACE("place " + std::to_string(i));
    ExpectSameDesign(a.Ranked[i], b.Ranked[i]);
  }
}
