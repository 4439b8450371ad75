#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "model/SweepRunner.h"

namespace {

// A sweep of 9 x 3 x 4 x 2 x 2 = 432 combinations with refused rows among them.
SweepInputs SmallField() {
  SweepInputs in;
  in.FluidIndices = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  in.Temperatures = {-40, 30, 120};
  in.Diameters = {200, 400, 1000, 2000};
  in.PressureDrops = {1, 15};
  in.Distances = {20, 50};
  return in;
}

struct Collected {
  std::vector<SweepRow> rows;
  std::vector<uint64_t> blockEnds;
  std::vector<unsigned> shareOfRow;
};

Collected RunCollected(const Sweep& sweep, const SweepRunOptions& options) {
  Collected c;
  c.rows.resize(sweep.Count());
  c.shareOfRow.resize(sweep.Count());
  RunSweepInBlocks(
      sweep,
      [&c](unsigned share, Sweep& s, uint64_t first, uint64_t end) {
        for (uint64_t i = first; i < end; ++i) {
          s.Run(i, c.rows[i]);
          c.shareOfRow[i] = share;
        }
      },
      [&c](uint64_t, uint64_t end) {
        c.blockEnds.push_back(end);
        return true;
      },
      options);
  return c;
}

void ExpectSameRow(const SweepRow& a, const SweepRow& b, uint64_t i) {
  EXPECT_EQ(a.Inputs.FluidIndex, b.Inputs.FluidIndex) << i;
  EXPECT_EQ(a.Inputs.TemperatureCelsius, b.Inputs.TemperatureCelsius) << i;
  EXPECT_EQ(a.Inputs.DiameterMicrons, b.Inputs.DiameterMicrons) << i;
  EXPECT_EQ(a.Inputs.PressureDropBar, b.Inputs.PressureDropBar) << i;
  EXPECT_EQ(a.Inputs.DistanceMillimetres, b.Inputs.DistanceMillimetres) << i;
  EXPECT_EQ(a.Status, b.Status) << i;
  EXPECT_EQ(a.CriticalHeatFlux, b.CriticalHeatFlux) << i;
  EXPECT_EQ(a.SauterDiameter, b.SauterDiameter) << i;
  EXPECT_EQ(a.CurvePoints, b.CurvePoints) << i;
  EXPECT_EQ(a.CurveFlux, b.CurveFlux) << i;
}

// Several threads give every row exactly as one sweep run row after row does,
// whatever the block size, including blocks that do not divide the count and
// blocks too small to share.
TEST(SweepRunner, ThreadsGiveTheRowsOfARunInOrder) {
  const Sweep sweep(SmallField());
  Sweep serial = sweep;
  std::vector<SweepRow> expected(sweep.Count());
  for (uint64_t i = 0; i < sweep.Count(); ++i) serial.Run(i, expected[i]);

  const struct {
    uint64_t blockRows, smallestShare;
    unsigned threads;
    unsigned sharesSeen;  // distinct share numbers used
    size_t blocks;
  } cases[] = {
      {100, 10, 2, 2, 5},     // 4 full blocks and one of 32 rows
      {4096, 64, 3, 3, 1},    // one block of 432 rows in three shares
      {50, 64, 2, 1, 9},      // blocks smaller than one share: never shared
      {432, 1, 1, 1, 1},      // one thread
      {7, 1, 4, 4, 62},       // 61 blocks of 7 and one of 5
  };
  for (const auto& c : cases) {
    const Collected got = RunCollected(sweep, {c.blockRows, c.smallestShare, c.threads});
    for (uint64_t i = 0; i < sweep.Count(); ++i) ExpectSameRow(got.rows[i], expected[i], i);
    EXPECT_EQ(got.blockEnds.size(), c.blocks) << c.blockRows;
    EXPECT_EQ(got.blockEnds.back(), sweep.Count());
    unsigned highest = 0;
    for (const unsigned s : got.shareOfRow) highest = std::max(highest, s);
    EXPECT_EQ(highest + 1, c.sharesSeen) << c.blockRows;
    // Shares come in row order: share numbers never fall within a block.
    for (uint64_t i = 1; i < sweep.Count(); ++i)
      if (i % c.blockRows != 0) {
        EXPECT_LE(got.shareOfRow[i - 1], got.shareOfRow[i]) << i;
      }
  }
}

TEST(SweepRunner, SharesRunOnSeparateThreadsAtOnce) {
  const Sweep sweep(SmallField());
  std::mutex m;
  std::vector<std::thread::id> ids;
  std::atomic<int> waiting{0};
  RunSweepInBlocks(
      sweep,
      [&](unsigned, Sweep&, uint64_t, uint64_t) {
        {
          std::lock_guard lock(m);
          ids.push_back(std::this_thread::get_id());
        }
        // Both shares must be under way together for this to finish.
        ++waiting;
        while (waiting.load() < 2) std::this_thread::yield();
      },
      [](uint64_t, uint64_t) { return false; }, {432, 1, 2});
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
}

TEST(SweepRunner, StopsWhenTheBlockCallbackSaysSo) {
  const Sweep sweep(SmallField());
  std::atomic<uint64_t> rowsRun{0};
  int blocks = 0;
  const bool finished = RunSweepInBlocks(
      sweep, [&](unsigned, Sweep&, uint64_t first, uint64_t end) { rowsRun += end - first; },
      [&](uint64_t, uint64_t) { return ++blocks < 2; }, {100, 10, 2});
  EXPECT_FALSE(finished);
  EXPECT_EQ(blocks, 2);
  EXPECT_EQ(rowsRun.load(), 200u);
}

TEST(SweepRunner, AnErrorOfAShareReachesTheCallerAfterTheBlock) {
  const Sweep sweep(SmallField());
  for (const unsigned failing : {0u, 1u}) {
    std::atomic<int> sharesEnded{0};
    int blocksDone = 0;
    EXPECT_THROW(RunSweepInBlocks(
                     sweep,
                     [&](unsigned share, Sweep&, uint64_t first, uint64_t) {
                       if (first >= 200 && share == failing) {
                         ++sharesEnded;
                         throw std::runtime_error("share failed");
                       }
                       ++sharesEnded;
                     },
                     [&](uint64_t, uint64_t) {
                       ++blocksDone;
                       return true;
                     },
                     {100, 10, 2}),
                 std::runtime_error)
        << failing;
    EXPECT_EQ(blocksDone, 2) << failing;
    EXPECT_EQ(sharesEnded.load(), 6) << failing;  // both shares of the third block ended
  }
}

}  // namespace

// Each share runs once, the helpers on threads of their own; once running, a
// helper may use every processor its caller may (it is only started away
// from the caller's), and the caller's own processors are left as they were.
TEST(RunOnThreads, EachShareOnceWithTheCallersProcessors) {
  cpu_set_t callers;
  ASSERT_EQ(sched_getaffinity(0, sizeof callers, &callers), 0);
  constexpr unsigned Threads = 4;
  std::mutex lock;
  std::vector<unsigned> shares;
  std::vector<std::thread::id> ids;
  std::vector<bool> sameProcessors;
  RunOnThreads(Threads, [&](unsigned share) {
    cpu_set_t mine;
    const bool same = sched_getaffinity(0, sizeof mine, &mine) == 0 && CPU_EQUAL(&mine, &callers);
    const std::lock_guard<std::mutex> hold(lock);
    shares.push_back(share);
    ids.push_back(std::this_thread::get_id());
    sameProcessors.push_back(same);
  });
  std::sort(shares.begin(), shares.end());
  EXPECT_EQ(shares, (std::vector<unsigned>{0, 1, 2, 3}));
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
  EXPECT_EQ(std::count(sameProcessors.begin(), sameProcessors.end(), true), Threads);
  cpu_set_t after;
  ASSERT_EQ(sched_getaffinity(0, sizeof after, &after), 0);
  EXPECT_TRUE(CPU_EQUAL(&after, &callers));
}

// An exception that ends a thread's work (a helper's or the caller's) reaches
// the caller, and only once every thread has ended: the others' work is done
// by then. Several failures: the caller's comes first, then the lowest helper's.
TEST(RunOnThreads, AnExceptionInAnyThreadReachesTheCallerAfterTheJoin) {
  constexpr unsigned Threads = 4;
  struct Case {
    const char* name;
    std::vector<unsigned> throwing;  // threads whose work throws, each its own number
    unsigned reported;               // the thread whose exception reaches the caller
  };
  const Case cases[] = {
      {"a helper", {2}, 2},
      {"the caller", {0}, 0},
      {"two helpers", {3, 1}, 1},
      {"the caller and a helper", {1, 0}, 0},
  };
  for (const Case& c : cases) {
    std::atomic<unsigned> ended{0};
    unsigned reported = Threads;
    try {
      RunOnThreads(Threads, [&](unsigned thread) {
        if (std::find(c.throwing.begin(), c.throwing.end(), thread) != c.throwing.end()) {
          if (thread == 2) throw std::bad_alloc();
          throw std::runtime_error(std::to_string(thread));
        }
        // The others are still at work when the exception is thrown.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ++ended;
      });
    } catch (const std::bad_alloc&) {
      reported = 2;
    } catch (const std::runtime_error& error) {
      reported = static_cast<unsigned>(std::stoul(error.what()));
    }
    EXPECT_EQ(reported, c.reported) << c.name;
    EXPECT_EQ(ended.load(), Threads - c.throwing.size()) << c.name;
  }
}
