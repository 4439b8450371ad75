// The design search over runs of distances against the search of every
// combination one by one, on random fields and requirements: the counts,
// the ranked designs in order with their Pareto flags, and the nearest miss
// must be the same to the bit; so must the search made of parts, each part
// searched on its own and sent as bytes, then merged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "data/KnownFluids.h"
#include "model/DesignRequirement.h"
#include "model/DesignSearch.h"
#include "model/DesignSearchPartBytes.h"
#include "model/Sweep.h"
#include "model/testing/SameSearch.h"

namespace {

std::string Describe(const SweepAxis& axis) {
  std::string text;
  for (const int32_t v : axis) text += (text.empty() ? "" : ",") + std::to_string(v);
  return text;
}

std::string Describe(const SweepInputs& in, const DesignRequirement& r, const DesignSearchOptions& o) {
  std::string fluids;
  for (const int32_t f : in.FluidIndices) fluids += (fluids.empty() ? "" : ",") + std::to_string(f);
  return "fluids " + fluids + "; temperatures " + Describe(in.Temperatures) + "; diameters " +
         Describe(in.Diameters) + "; drops " + Describe(in.PressureDrops) + "; distances " + Describe(in.Distances) +
         "; q " + std::to_string(r.HeatFlux) + " limit " + std::to_string(static_cast<int>(r.Limit)) + " " +
         std::to_string(r.LimitValue) + " safety " + std::to_string(r.SafetyFactor) + "; rank " +
         std::to_string(static_cast<int>(o.RankBy)) + " top " + std::to_string(o.Top) +
         (o.ParetoOnly ? " pareto-only" : "") + " threads " + std::to_string(o.Threads);
}

// A list of `count` values in [low, high], in no order, some repeated.
SweepAxis RandomList(std::mt19937& random, size_t count, int32_t low, int32_t high) {
  std::uniform_int_distribution<int32_t> value(low, high);
  std::vector<int32_t> values;
  for (size_t i = 0; i < count; ++i) {
    const bool repeat = !values.empty() && random() % 5 == 0;
    values.push_back(repeat ? values[random() % values.size()] : value(random));
  }
  return SweepAxis(values);
}

// A list made of ranges, each up or down, with a step of its own.
SweepAxis RandomRanges(std::mt19937& random, int32_t low, int32_t high) {
  SweepAxis axis;
  const int parts = 1 + static_cast<int>(random() % 3);
  for (int p = 0; p < parts; ++p) {
    const int32_t from = low + static_cast<int32_t>(random() % static_cast<uint32_t>(high - low + 1));
    const int32_t step = 1 + static_cast<int32_t>(random() % 7);
    const uint64_t count = 1 + random() % 12;
    for (uint64_t i = 0; i < count; ++i) {
      const int32_t v = random() % 2 ? from + static_cast<int32_t>(i) * step : from - static_cast<int32_t>(i) * step;
      if (v >= low && v <= high) axis.Append(v);
    }
  }
  if (axis.Empty()) axis.Append(low);
  return axis;
}

SweepAxis RandomAxis(std::mt19937& random, int32_t low, int32_t high, size_t most) {
  switch (random() % 4) {
    case 0:
      return SweepAxis{low + static_cast<int32_t>(random() % static_cast<uint32_t>(high - low + 1))};  // one value
    case 1:
      return RandomRanges(random, low, high);
    default:
      return RandomList(random, 1 + random() % most, low, high);
  }
}

}  // namespace

TEST(DesignSearchComparison, RunsOfDistancesFindWhatEveryCombinationFinds) {
  std::mt19937 random(20270104);
  const int32_t fluids = KnownFluidCount();
  const DesignRank ranks[] = {DesignRank::PumpPower, DesignRank::VolumeFlow, DesignRank::Superheat,
                              DesignRank::Margin};
  const uint64_t tops[] = {1, 3, 20, 200};
  int searched = 0, meeting = 0, missing = 0;
  for (int round = 0; round < 400; ++round) {
    SweepInputs in;
    const size_t fluidCount = 1 + random() % 3;
    for (size_t i = 0; i < fluidCount; ++i)
      in.FluidIndices.Append(1 + static_cast<int32_t>(random() % static_cast<uint32_t>(fluids)));
    // Temperatures beyond some fluids' tables: refused cells.
    in.Temperatures = RandomAxis(random, -60, 200, 6);
    in.Diameters = RandomAxis(random, 100, 3000, 12);
    in.PressureDrops = RandomAxis(random, 1, 20, 8);
    // Now and then a long list of distances: long runs, far-off bounds.
    in.Distances = RandomAxis(random, 5, 120, round % 7 == 0 ? 150 : 14);
    // Now and then a distance or diameter of 0 or below: faulted and
    // non-finite combinations among the others.
    if (round % 23 == 0) in.Distances.Append(round % 2 ? 0 : -7);
    if (round % 29 == 0) in.Diameters.Append(0);
    if (round % 31 == 0) in.PressureDrops.Append(round % 2 ? 0 : -3);
    // Sizes that overflow: a kilometre nozzle.
    if (round % 37 == 0) in.Diameters.Append(2000000000);

    DesignRequirement r;
    std::uniform_real_distribution<double> unit(0, 1);
    r.HeatFlux = std::exp(std::log(0.5) + unit(random) * (std::log(5000.0) - std::log(0.5)));
    r.SafetyFactor = random() % 3 == 0 ? 1 : 1 + 3 * unit(random);
    r.Limit = random() % 2 ? WallLimit::MaxSuperheat : WallLimit::MaxTemperature;
    r.LimitValue = r.Limit == WallLimit::MaxSuperheat ? 0.2 + 80 * unit(random) : -30 + 230 * unit(random);
    if (round % 5 == 0) {
      // A requirement exactly at one combination's figures: designs sit on
      // the bounds, where only the kernel can decide.
      const uint64_t count = *CombinationCount(in);
      const SweepCombination c = CombinationAt(in, random() % count);
      const DesignRow row = EvaluateDesign(c, r);
      if (row.Design.ChfMargin >= 1 && std::isfinite(row.Design.ChfMargin)) r.SafetyFactor = row.Design.ChfMargin;
      if (r.Limit == WallLimit::MaxSuperheat && row.Design.OperatingSuperheat >= 0.1 &&
          row.Design.OperatingSuperheat <= 1000)
        r.LimitValue = row.Design.OperatingSuperheat;
      else if (r.Limit == WallLimit::MaxTemperature && row.Design.WallTemperature <= 1000 &&
               row.Design.WallTemperature >= -100)
        r.LimitValue = row.Design.WallTemperature;
      if (RequirementProblem(r) != "") r.SafetyFactor = 1;
    }
    DesignSearchOptions options;
    options.RankBy = ranks[random() % 4];
    options.Top = tops[random() % 4];
    options.ParetoOnly = random() % 4 == 0;
    options.Threads = 1 + static_cast<unsigned>(random() % 3);
    SCOPED_TRACE(Describe(in, r, options));
    const DesignSearchResult fast = SearchDesigns(in, r, options);
    const DesignSearchResult each = SearchDesignsEachCombination(in, r, options);
    ExpectSameSearch(fast, each);
    if (options.Top != 0) {
      SCOPED_TRACE("in parts");
      const size_t parts = 1 + round % 5;
      std::vector<DesignSearchPart> found;
      for (size_t p = 0; p < parts; ++p)
        found.push_back(ReadDesignSearchPart(DesignSearchPartBytes(SearchDesignsPart(in, r, options, p, parts))));
      ExpectSameSearch(MergeDesignSearchParts(in, r, options, std::move(found)), each);
    }
    ++searched;
    meeting += each.Counts.Meeting > 0;
    missing += each.NearestMiss.has_value();
    if (HasFailure()) break;
  }
  // The rounds span both outcomes, not one alone.
  EXPECT_GT(meeting, searched / 5);
  EXPECT_GT(missing, searched / 5);
}

// The fields the command line searches: whole lists, every key, both limits.
TEST(DesignSearchComparison, WholeFieldsUnderEveryKey) {
  SweepInputs in;
  for (int32_t f = 1; f <= KnownFluidCount(); ++f) in.FluidIndices.Append(f);
  in.Temperatures = SweepAxis::FromSegments({{-40, 17, 11}});
  in.Diameters = SweepAxis::FromSegments({{200, 61, 30}});
  in.PressureDrops = SweepAxis::FromSegments({{1, 2, 8}});
  in.Distances = SweepAxis::FromSegments({{20, 3, 11}});
  const struct {
    double heatFlux;
    WallLimit limit;
    double value;
  } requirements[] = {{200, WallLimit::MaxSuperheat, 20},  {30, WallLimit::MaxTemperature, 60},
                      {80, WallLimit::MaxSuperheat, 5},    {2000, WallLimit::MaxSuperheat, 20},
                      {300, WallLimit::MaxTemperature, 10}, {100000, WallLimit::MaxSuperheat, 20}};
  for (const auto& q : requirements)
    for (const DesignRank rank : {DesignRank::PumpPower, DesignRank::VolumeFlow, DesignRank::Superheat,
                                  DesignRank::Margin})
      for (const bool paretoOnly : {false, true}) {
        DesignRequirement r;
        r.HeatFlux = q.heatFlux;
        r.Limit = q.limit;
        r.LimitValue = q.value;
        DesignSearchOptions options;
        options.RankBy = rank;
        options.ParetoOnly = paretoOnly;
        options.Top = 50;
        SCOPED_TRACE(Describe(in, r, options));
        ExpectSameSearch(SearchDesigns(in, r, options), SearchDesignsEachCombination(in, r, options));
      }
}

// Every meeting design ranked (Top 0), against a ranking made here from each
// combination's evaluation: the meeting designs sorted under the key, each
// flagged when no other one equals or beats it in pump power, superheat and
// margin while beating it in one (every pair compared), the front alone with
// ParetoOnly. The same order and flags to the bit.
TEST(DesignSearchComparison, EveryMeetingDesignRankedWithItsFront) {
  std::mt19937 random(20270105);
  const int32_t fluids = KnownFluidCount();
  const DesignRank ranks[] = {DesignRank::PumpPower, DesignRank::VolumeFlow, DesignRank::Superheat,
                              DesignRank::Margin};
  int withFront = 0;
  for (int round = 0; round < 48; ++round) {
    SweepInputs in;
    in.FluidIndices.Append(1 + static_cast<int32_t>(random() % static_cast<uint32_t>(fluids)));
    if (round % 2) in.FluidIndices.Append(1 + static_cast<int32_t>(random() % static_cast<uint32_t>(fluids)));
    in.Temperatures = RandomAxis(random, -60, 200, 4);
    in.Diameters = RandomAxis(random, 100, 3000, 8);
    in.PressureDrops = RandomAxis(random, 1, 20, 6);
    in.Distances = RandomAxis(random, 5, 120, 8);
    DesignRequirement r;
    std::uniform_real_distribution<double> unit(0, 1);
    r.HeatFlux = std::exp(std::log(5.0) + unit(random) * (std::log(1000.0) - std::log(5.0)));
    r.SafetyFactor = 1 + unit(random);
    r.Limit = random() % 2 ? WallLimit::MaxSuperheat : WallLimit::MaxTemperature;
    r.LimitValue = r.Limit == WallLimit::MaxSuperheat ? 1 + 60 * unit(random) : 20 + 150 * unit(random);

    std::vector<DesignCandidate> meeting;
    EvaluateDesigns(in, r, [&meeting](uint64_t index, const DesignRow& row) {
      if (row.Row.Status == StatusOkay && row.Design.Meets())
        // The row's volume flow is in mL/s: the same order as the search's m^3/s.
        meeting.push_back({index, static_cast<double>(row.Row.VolumeFlow), row.Design.PumpPower,
                           row.Design.OperatingSuperheat, row.Design.ChfMargin, false});
    });
    for (DesignCandidate& p : meeting) {
      p.Pareto = true;
      for (const DesignCandidate& q : meeting)
        if (q.PumpPower <= p.PumpPower && q.OperatingSuperheat <= p.OperatingSuperheat &&
            q.ChfMargin >= p.ChfMargin &&
            (q.PumpPower < p.PumpPower || q.OperatingSuperheat < p.OperatingSuperheat || q.ChfMargin > p.ChfMargin))
          p.Pareto = false;
    }
    for (const DesignRank rank : ranks)
      for (const bool paretoOnly : {false, true}) {
        std::vector<DesignCandidate> expected = meeting;
        if (paretoOnly) std::erase_if(expected, [](const DesignCandidate& c) { return !c.Pareto; });
        std::sort(expected.begin(), expected.end(),
                  [rank](const DesignCandidate& a, const DesignCandidate& b) { return RanksBefore(a, b, rank); });
        DesignSearchOptions options;
        options.RankBy = rank;
        options.Top = 0;
        options.ParetoOnly = paretoOnly;
        options.Threads = 1 + static_cast<unsigned>(random() % 3);
        SCOPED_TRACE(Describe(in, r, options));
        const DesignSearchResult found = SearchDesigns(in, r, options);
        EXPECT_EQ(found.Counts.Meeting, meeting.size());
        ASSERT_EQ(found.Ranked.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
          SCOPED_TRACE("place " + std::to_string(i));
          EXPECT_EQ(found.Ranked[i].SweepIndex, expected[i].SweepIndex);
          EXPECT_EQ(found.Ranked[i].Pareto, expected[i].Pareto);
          EXPECT_NEAR(found.Ranked[i].VolumeFlow * 1e6, expected[i].VolumeFlow, expected[i].VolumeFlow * 1e-12);
          EXPECT_EQ(found.Ranked[i].PumpPower, expected[i].PumpPower);
          EXPECT_EQ(found.Ranked[i].OperatingSuperheat, expected[i].OperatingSuperheat);
          EXPECT_EQ(found.Ranked[i].ChfMargin, expected[i].ChfMargin);
        }
      }
    withFront += std::count_if(meeting.begin(), meeting.end(), [](const DesignCandidate& c) { return c.Pareto; }) > 1;
    if (HasFailure()) break;
  }
  // Fronts of several designs, not only the trivial ones.
  EXPECT_GT(withFront, 10);
}

// The ranking in windows of the rank key against the whole ranking of the
// search of every combination, on random fields and requirements with
// windows of a few designs: many windows, and key values held by more
// designs than a window (repeated list values give equal keys). Window after
// window, the designs, their order and flags, and the counts must be the
// same to the bit, and no key value may be split between two windows.
TEST(DesignSearchComparison, RankingInWindowsIsTheWholeRanking) {
  std::mt19937 random(20270106);
  const int32_t fluids = KnownFluidCount();
  const DesignRank ranks[] = {DesignRank::PumpPower, DesignRank::VolumeFlow, DesignRank::Superheat,
                              DesignRank::Margin};
  const size_t windowSizes[] = {1, 2, 3, 7, 60};
  int searched = 0, manyWindows = 0, tiesTakenWhole = 0;
  for (int round = 0; round < 160; ++round) {
    SweepInputs in;
    const size_t fluidCount = 1 + random() % 3;
    for (size_t i = 0; i < fluidCount; ++i)
      in.FluidIndices.Append(1 + static_cast<int32_t>(random() % static_cast<uint32_t>(fluids)));
    in.Temperatures = RandomAxis(random, -60, 200, 5);
    in.Diameters = RandomAxis(random, 100, 3000, 10);
    in.PressureDrops = RandomAxis(random, 1, 20, 6);
    in.Distances = RandomAxis(random, 5, 120, round % 7 == 0 ? 60 : 12);
    // Now and then faulted and non-finite combinations among the others.
    if (round % 11 == 0) in.Distances.Append(round % 2 ? 0 : -7);
    if (round % 13 == 0) in.Diameters.Append(0);
    if (round % 17 == 0) in.PressureDrops.Append(round % 2 ? 0 : -3);

    DesignRequirement r;
    std::uniform_real_distribution<double> unit(0, 1);
    r.HeatFlux = std::exp(std::log(2.0) + unit(random) * (std::log(2000.0) - std::log(2.0)));
    r.SafetyFactor = random() % 3 == 0 ? 1 : 1 + 2 * unit(random);
    r.Limit = random() % 2 ? WallLimit::MaxSuperheat : WallLimit::MaxTemperature;
    r.LimitValue = r.Limit == WallLimit::MaxSuperheat ? 1 + 60 * unit(random) : 20 + 150 * unit(random);
    DesignSearchOptions options;
    options.RankBy = ranks[random() % 4];
    options.Top = round % 10 == 9 ? 5 : 0;
    options.ParetoOnly = random() % 5 == 0;
    options.Threads = 1 + static_cast<unsigned>(random() % 3);
    const size_t windowSize = windowSizes[random() % 5];
    SCOPED_TRACE(Describe(in, r, options) + " window " + std::to_string(windowSize));

    const DesignSearchResult each = SearchDesignsEachCombination(in, r, options);
    WindowedRanking ranking(in, r, options, windowSize);
    const DesignSearchResult& counted = ranking.Result();
    ExpectSameCounts(counted, each);
    EXPECT_TRUE(counted.Ranked.empty());
    EXPECT_EQ(ranking.RankedCount(), each.Ranked.size());
    std::vector<int32_t> rankedFluids;
    for (const DesignCandidate& c : each.Ranked) rankedFluids.push_back(CombinationAt(in, c.SweepIndex).FluidIndex);
    std::sort(rankedFluids.begin(), rankedFluids.end());
    rankedFluids.erase(std::unique(rankedFluids.begin(), rankedFluids.end()), rankedFluids.end());
    EXPECT_EQ(ranking.RankedFluids(), rankedFluids);

    const auto keyOf = [rank = options.RankBy](const DesignCandidate& c) {
      switch (rank) {
        case DesignRank::PumpPower:
          return c.PumpPower;
        case DesignRank::VolumeFlow:
          return c.VolumeFlow;
        case DesignRank::Superheat:
          return c.OperatingSuperheat;
        case DesignRank::Margin:
          break;
      }
      return c.ChfMargin;
    };
    std::vector<DesignCandidate> window, previous;
    size_t place = 0, windows = 0;
    while (ranking.Next(window)) {
      SCOPED_TRACE("window " + std::to_string(windows));
      ++windows;
      ASSERT_FALSE(window.empty());
      ASSERT_LE(place + window.size(), each.Ranked.size());
      for (size_t i = 0; i < window.size(); ++i, ++place) {
        SCOPED_TRACE("place " + std::to_string(place));
        ExpectSameDesign(window[i], each.Ranked[place]);
      }
      if (!previous.empty() && options.Top == 0 && !options.ParetoOnly) {
        EXPECT_NE(keyOf(previous.back()), keyOf(window.front()));
      }
      const bool oneValue = keyOf(window.front()) == keyOf(window.back());
      tiesTakenWhole += options.Top == 0 && !options.ParetoOnly && window.size() > windowSize && oneValue;
      previous = window;
    }
    EXPECT_EQ(place, each.Ranked.size());
    EXPECT_FALSE(ranking.Next(window));
    ++searched;
    manyWindows += windows > 3;
    if (HasFailure()) break;
  }
  // Rankings of many windows, and key values taken whole, not only the
  // trivial cases.
  EXPECT_GT(manyWindows, searched / 8);
  EXPECT_GT(tiesTakenWhole, 0);
}
