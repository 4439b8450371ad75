// Runs a sweep's combinations on several threads, in order, in blocks of rows.
// Each block is split into consecutive shares, one per thread, and every
// thread runs its share on its own copy of the sweep; when the whole block is
// done, the caller's block callback sees it (e.g. to write the shares' text
// in order). Memory stays that of one block, whatever the sweep's size.
#pragma once

#include <cstdint>
#include <functional>

#include "model/Sweep.h"

struct SweepRunOptions {
  uint64_t BlockRows = 4096;
  // A block is shared out only when every share gets at least this many rows.
  uint64_t SmallestShare = 64;
  // Threads to use, the calling one included; 0 means one per core.
  unsigned Threads = 0;
};

// Runs combinations [first, end) on `sweep`, a copy for this share alone.
// `share` numbers the block's shares 0, 1, ... in row order.
using SweepShareWork = std::function<void(unsigned share, Sweep& sweep, uint64_t first, uint64_t end)>;
// Called on the calling thread once every share of block [first, end) is
// done, blocks in order; returning false stops the run.
using SweepBlockDone = std::function<bool(uint64_t first, uint64_t end)>;

// Runs work(0) on the calling thread and work(1) .. work(threads - 1) on
// threads of their own, and returns when every one has ended. Where no
// thread can be started, fewer run: work that takes its share from a common
// counter is then done by the others. An exception that ends the work of any
// thread reaches the caller once every thread has ended (the calling
// thread's first, else the lowest-numbered helper's).
void RunOnThreads(unsigned threads, const std::function<void(unsigned thread)>& work);

// The number of threads a run with `options` uses: at least 1.
unsigned SweepThreadCount(const SweepRunOptions& options);

// Runs every combination of `sweep` through `work`; the calling thread runs
// share 0 of every block. An exception thrown by `work` ends the run, once
// every share of the block has ended, and reaches the caller. Where no thread
// can be started, the share runs on the calling thread. Returns false when
// `done` stopped the run.
bool RunSweepInBlocks(const Sweep& sweep, const SweepShareWork& work, const SweepBlockDone& done,
                      const SweepRunOptions& options = {});
