// The core's threads, started in one place: RunOnThreads runs shares of work
// on threads of their own and carries an exception of any of them to the
// caller; RunSweepInBlocks runs a sweep's rows on them in blocks, in order.
#pragma once

#include <cstdint>
#include <functional>

#include "model/Sweep.h"

// The threads a run that asks for `threads` uses, the calling one included:
// for 0 one per processor the process may use (ProcessorCount(),
// model/Processors.h), and at least 1.
unsigned ThreadCount(unsigned threads);

// Runs work(0) .. work(threads - 1), each once, and returns when every one
// has ended. work(0) runs on the calling thread, the others on threads of
// their own; with `threads` 0 or 1 it is a plain call, no thread started. A
// share whose thread cannot be started runs on the calling thread before
// work(0): work that takes its part from a common counter is then done by
// the shares that run first. An exception that ends any share reaches the
// caller once every share has ended (of several, the lowest-numbered share's).
void RunOnThreads(unsigned threads, const std::function<void(unsigned share)>& work);

struct SweepRunOptions {
  // Rows handed on together to the block callback.
  uint64_t BlockRows = 4096;
  // Rows a thread takes at a time: a block's pieces are shared out as the
  // threads come for them, so a thread that starts late or is held up by
  // other work on the machine only does fewer pieces.
  uint64_t PieceRows = 256;
  // Threads to use, the calling one included; 0 as ThreadCount gives.
  unsigned Threads = 0;
};

// Runs combinations [first, end) on `sweep`, the copy of the thread running
// it. `piece` numbers the pieces of a block 0, 1, ... in row order.
using SweepPieceWork = std::function<void(unsigned piece, Sweep& sweep, uint64_t first, uint64_t end)>;
// Called once every piece of block [first, end) is done, blocks in order and
// one at a time, on whichever thread ended the block's last piece; returning
// false stops the run.
using SweepBlockDone = std::function<bool(uint64_t first, uint64_t end)>;

// The most pieces a block of a run with `options` has: the number of slots a
// work function that keeps something per piece needs.
unsigned SweepPiecesPerBlock(const SweepRunOptions& options);

// Runs every combination of `sweep` through `work` on the threads of
// RunOnThreads, each with its own copy of the sweep. An exception thrown by
// `work` or `done` ends the run: the block's other pieces end first, and the
// exception reaches the caller once every thread has ended. Returns false
// when `done` stopped the run.
bool RunSweepInBlocks(const Sweep& sweep, const SweepPieceWork& work, const SweepBlockDone& done,
                      const SweepRunOptions& options = {});
