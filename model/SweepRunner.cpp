#include "model/SweepRunner.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <exception>
#include <future>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// What a helper thread of RunOnThreads runs, the processors it may use, and
// where it leaves an exception that ends its work.
struct Helper {
  const std::function<void(unsigned thread)>* work;
  unsigned thread;
  bool away;          // started on other processors than its creator's
  cpu_set_t allowed;  // the processors its creator may use
  std::exception_ptr* failure;
};

void* RunHelper(void* argument) {
  const std::unique_ptr<Helper> helper(static_cast<Helper*>(argument));
  // Started away from the caller's processor (see RunOnThreads); from now on
  // it may run on any the caller may.
#ifndef __EMSCRIPTEN__  // WebAssembly has no processor affinity
  if (helper->away) pthread_setaffinity_np(pthread_self(), sizeof helper->allowed, &helper->allowed);
#endif
  // An exception may not leave a thread's start routine (that ends the
  // process): it is kept for the caller, who rethrows it after the join.
  try {
    (*helper->work)(helper->thread);
  } catch (...) {
    *helper->failure = std::current_exception();
  }
  return nullptr;
}

// Joins the helpers however the caller's own share ends.
struct Joined {
  std::vector<pthread_t> threads;
  ~Joined() {
    for (const pthread_t t : threads) pthread_join(t, nullptr);
  }
};

// Starts work(1) .. work(threads - 1) on helper threads, each leaving an
// exception in its slot of `failures`.
void StartHelpers(unsigned threads, const std::function<void(unsigned thread)>& work,
                  std::vector<std::exception_ptr>& failures, Joined& helpers) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
#ifdef __EMSCRIPTEN__  // no processor affinity there
  const bool known = false;
#else
  const bool known = threads > 1 && sched_getaffinity(0, sizeof allowed, &allowed) == 0;
#endif
  // A new thread is queued on its creator's processor and may wait there for
  // milliseconds before the scheduler moves it to an idle one (seen on
  // virtual machines, where an idle processor can look busy). The helpers
  // therefore start on the other processors the caller may use.
  cpu_set_t elsewhere;
  CPU_ZERO(&elsewhere);
  if (known) {
    elsewhere = allowed;
    const int here = sched_getcpu();
    if (here >= 0) CPU_CLR(here, &elsewhere);
  }
  const bool away = known && CPU_COUNT(&elsewhere) > 0;
  for (unsigned t = 1; t < threads; ++t) {
    auto helper = std::make_unique<Helper>(Helper{&work, t, away, allowed, &failures[t]});
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) break;
#ifndef __EMSCRIPTEN__
    if (away && pthread_attr_setaffinity_np(&attributes, sizeof elsewhere, &elsewhere) != 0) helper->away = false;
#endif
    pthread_t id;
    const int started = pthread_create(&id, &attributes, RunHelper, helper.get());
    pthread_attr_destroy(&attributes);
    if (started != 0) break;  // no thread to be had: the others share the work
    helper.release();
    helpers.threads.push_back(id);
  }
}

}  // namespace

void RunOnThreads(unsigned threads, const std::function<void(unsigned thread)>& work) {
  // One slot per thread, written only by its thread and read after the join.
  std::vector<std::exception_ptr> failures(std::max(threads, 1u));
  {
    Joined helpers;
    StartHelpers(threads, work, failures, helpers);
    try {
      work(0);
    } catch (...) {
      failures[0] = std::current_exception();
    }
  }
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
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
