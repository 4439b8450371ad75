#include "model/SweepRunner.h"

#include <algorithm>
#include <exception>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

void RunOnThreads(unsigned threads, const std::function<void(unsigned thread)>& work) {
  std::vector<std::jthread> helpers;
  for (unsigned t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work, t);
    } catch (const std::system_error&) {
      break;  // no thread to be had: the others share the work
    }
  }
  work(0);
}

unsigned SweepThreadCount(const SweepRunOptions& options) {
  const unsigned threads = options.Threads != 0 ? options.Threads : std::thread::hardware_concurrency();
  return std::max(threads, 1u);
}

bool RunSweepInBlocks(const Sweep& sweep, const SweepShareWork& work, const SweepBlockDone& done,
                      const SweepRunOptions& options) {
  const uint64_t blockRows = std::max<uint64_t>(options.BlockRows, 1);
  const uint64_t smallestShare = std::max<uint64_t>(options.SmallestShare, 1);
  const unsigned threads = SweepThreadCount(options);
  // One copy per thread: a sweep's state is only ever used by one thread.
  std::vector<Sweep> copies(threads, sweep);
  std::vector<std::future<void>> others;
  others.reserve(threads);
  for (uint64_t first = 0; first < sweep.Count(); first += blockRows) {
    const uint64_t end = first + std::min(blockRows, sweep.Count() - first);
    const uint64_t rows = end - first;
    const uint64_t shares = std::clamp<uint64_t>(rows / smallestShare, 1, threads);
    const auto shareStart = [&](uint64_t share) { return first + rows * share / shares; };
    others.clear();
    std::exception_ptr failure;
    for (uint64_t share = 1; share < shares; ++share) {
      const auto run = [&work, &copies, share, from = shareStart(share), to = shareStart(share + 1)] {
        work(static_cast<unsigned>(share), copies[share], from, to);
      };
      try {
        others.push_back(std::async(std::launch::async, run));
      } catch (const std::system_error&) {  // no thread to be had: run it here
        try {
          run();
        } catch (...) {
          if (!failure) failure = std::current_exception();
        }
      }
    }
    try {
      work(0, copies[0], first, shareStart(1));
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    // Every share ends before the block's rows are handed on or an error leaves.
    for (std::future<void>& other : others) {
      try {
        other.get();
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
    if (failure) std::rethrow_exception(failure);
    if (!done(first, end)) return false;
  }
  return true;
}
