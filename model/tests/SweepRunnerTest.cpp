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
SweepInputs SmallSpace() {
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
  std::vector<unsigned> pieceOfRow;
};

Collected RunCollected(const Sweep& sweep, const SweepRunOptions& options) {
  Collected c;
  c.rows.resize(sweep.Count());
  c.pieceOfRow.resize(sweep.Count());
  RunSweepInBlocks(
      sweep,
      [&c](unsigned piece, Sweep& s, uint64_t first, uint64_t end) {
        for (uint64_t i = first; i < end; ++i) {
          s.Run(i, c.rows[i]);
          c.pieceOfRow[i] = piece;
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
// whatever the block and piece sizes, including blocks that do not divide the
// count, pieces that do not divide a block, and more threads than pieces.
TEST(SweepRunner, ThreadsGiveTheRowsOfARunInOrder) {
  const Sweep sweep(SmallSpace());
  Sweep serial = sweep;
  std::vector<SweepRow> expected(sweep.Count());
  for (uint64_t i = 0; i < sweep.Count(); ++i) serial.Run(i, expected[i]);

  const struct {
    uint64_t blockRows, pieceRows;
    unsigned threads;
    size_t blocks;
  } cases[] = {
      {100, 10, 2, 5},     // 4 full blocks of 10 pieces and one of 32 rows (4 pieces)
      {4096, 64, 3, 1},    // one block of 432 rows: 6 pieces of 64 and one of 48
      {50, 64, 2, 9},      // pieces larger than a block: one piece a block
      {432, 432, 1, 1},    // one thread, one piece
      {7, 2, 4, 62},       // 61 blocks of 7 and one of 5, in pieces of 2
      {432, 100, 16, 1},   // more threads than the 5 pieces
  };
  for (const auto& c : cases) {
    const Collected got = RunCollected(sweep, {c.blockRows, c.pieceRows, c.threads});
    for (uint64_t i = 0; i < sweep.Count(); ++i) ExpectSameRow(got.rows[i], expected[i], i);
    ASSERT_EQ(got.blockEnds.size(), c.blocks) << c.blockRows;
    // The blocks are handed on in order, each once.
    for (size_t b = 0; b < got.blockEnds.size(); ++b)
      EXPECT_EQ(got.blockEnds[b], std::min<uint64_t>((b + 1) * c.blockRows, sweep.Count())) << c.blockRows;
    // Each row was run as part of the piece that holds it: pieces number a
    // block's rows in order.
    const uint64_t pieceRows = std::min(c.pieceRows, c.blockRows);
    for (uint64_t i = 0; i < sweep.Count(); ++i)
      EXPECT_EQ(got.pieceOfRow[i], (i % c.blockRows) / pieceRows) << c.blockRows << " row " << i;
    EXPECT_EQ(SweepPiecesPerBlock({c.blockRows, c.pieceRows, c.threads}), (c.blockRows - 1) / pieceRows + 1);
  }
}

TEST(SweepRunner, PiecesRunOnSeparateThreadsAtOnce) {
  const Sweep sweep(SmallSpace());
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
        // Both pieces must be under way together for this to finish.
        ++waiting;
        while (waiting.load() < 2) std::this_thread::yield();
      },
      [](uint64_t, uint64_t) { return false; }, {432, 216, 2});
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
}

// One thread asked for: every piece and block on the calling thread, as a
// platform without threads runs them.
TEST(SweepRunner, OneThreadRunsEverythingOnTheCaller) {
  const Sweep sweep(SmallSpace());
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::thread::id> ids;
  RunSweepInBlocks(
      sweep, [&](unsigned, Sweep&, uint64_t, uint64_t) { ids.push_back(std::this_thread::get_id()); },
      [&](uint64_t, uint64_t) {
        ids.push_back(std::this_thread::get_id());
        return true;
      },
      {100, 10, 1});
  EXPECT_EQ(ids.size(), 44u + 5u);  // 4 blocks of 10 pieces and one of 4, and 5 blocks handed on
  EXPECT_EQ(std::count(ids.begin(), ids.end(), caller), static_cast<std::ptrdiff_t>(ids.size()));
}

TEST(SweepRunner, StopsWhenTheBlockCallbackSaysSo) {
  const Sweep sweep(SmallSpace());
  std::atomic<uint64_t> rowsRun{0};
  int blocks = 0;
  const bool finished = RunSweepInBlocks(
      sweep, [&](unsigned, Sweep&, uint64_t first, uint64_t end) { rowsRun += end - first; },
      [&](uint64_t, uint64_t) { return ++blocks < 2; }, {100, 10, 2});
  EXPECT_FALSE(finished);
  EXPECT_EQ(blocks, 2);
  EXPECT_EQ(rowsRun.load(), 200u);
}

// An exception of a piece (the first or the second of the block) ends the
// run once the block's pieces have ended; the blocks before it were handed on.
TEST(SweepRunner, AnErrorOfAPieceReachesTheCallerAfterTheBlock) {
  const Sweep sweep(SmallSpace());
  for (const unsigned failing : {0u, 1u}) {
    std::atomic<int> piecesEnded{0};
    int blocksDone = 0;
    EXPECT_THROW(RunSweepInBlocks(
                     sweep,
                     [&](unsigned piece, Sweep&, uint64_t first, uint64_t) {
                       if (first >= 200 && piece == failing) {
                         ++piecesEnded;
                         throw std::runtime_error("piece failed");
                       }
                       ++piecesEnded;
                     },
                     [&](uint64_t, uint64_t) {
                       ++blocksDone;
                       return true;
                     },
                     {100, 50, 2}),
                 std::runtime_error)
        << failing;
    EXPECT_EQ(blocksDone, 2) << failing;
    EXPECT_EQ(piecesEnded.load(), 6) << failing;  // both pieces of the third block ended
  }
}

// An exception of the block callback ends the run too, and no later block runs.
TEST(SweepRunner, AnErrorOfTheBlockCallbackReachesTheCaller) {
  const Sweep sweep(SmallSpace());
  std::atomic<uint64_t> rowsRun{0};
  EXPECT_THROW(RunSweepInBlocks(
                   sweep, [&](unsigned, Sweep&, uint64_t first, uint64_t end) { rowsRun += end - first; },
                   [](uint64_t first, uint64_t) -> bool {
                     if (first == 100) throw std::bad_alloc();
                     return true;
                   },
                   {100, 10, 3}),
               std::bad_alloc);
  EXPECT_EQ(rowsRun.load(), 200u);
}

}  // namespace

// One share, or none asked for: a plain call on the calling thread.
TEST(RunOnThreads, OneShareRunsOnTheCaller) {
  for (const unsigned threads : {0u, 1u}) {
    std::vector<std::pair<unsigned, std::thread::id>> runs;
    RunOnThreads(threads, [&](unsigned share) { runs.emplace_back(share, std::this_thread::get_id()); });
    ASSERT_EQ(runs.size(), 1u) << threads;
    EXPECT_EQ(runs[0].first, 0u);
    EXPECT_EQ(runs[0].second, std::this_thread::get_id());
  }
}

// Each share runs once, the helpers on threads of their own, which may use
// the processors their caller may; the caller's own are left as they were.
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
