#include "model/SweepRunner.h"

#include "model/Processors.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Runs one share, keeping an exception that ends it: an exception may not
// leave a thread's start (that ends the process), and the caller rethrows it
// after the join.
void RunShare(const std::function<void(unsigned share)>& work, unsigned share, std::exception_ptr& failure) {
  try {
    work(share);
  } catch (...) {
    failure = std::current_exception();
  }
}

// Joins the helpers however the caller's own share ends.
struct Joined {
  std::vector<std::thread> threads;
  ~Joined() {
    for (std::thread& t : threads) t.join();
  }
};

}  // namespace

unsigned ThreadCount(unsigned threads) {
  return std::max(threads != 0 ? threads : ProcessorCount(), 1u);
}

void RunOnThreads(unsigned threads, const std::function<void(unsigned share)>& work) {
  if (threads <= 1) {
    work(0);
    return;
  }
  // One slot per share, written only by the thread running it and read after
  // the join.
  std::vector<std::exception_ptr> failures(threads);
  {
    Joined helpers;
    helpers.threads.reserve(threads - 1);
    std::vector<unsigned> notStarted;
    for (unsigned share = 1; share < threads; ++share) {
      try {
        helpers.threads.emplace_back(RunShare, std::cref(work), share, std::ref(failures[share]));
      } catch (const std::system_error&) {  // no thread to be had
        notStarted.push_back(share);
      }
    }
    for (const unsigned share : notStarted) RunShare(work, share, failures[share]);
    RunShare(work, 0, failures[0]);
  }
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

unsigned SweepPiecesPerBlock(const SweepRunOptions& options) {
  const uint64_t blockRows = std::max<uint64_t>(options.BlockRows, 1);
  const uint64_t pieceRows = std::clamp<uint64_t>(options.PieceRows, 1, blockRows);
  return static_cast<unsigned>((blockRows + pieceRows - 1) / pieceRows);
}

namespace {

// The state the threads of RunSweepInBlocks share: the open block, its
// pieces handed out and ended, and how the run ends.
class BlockPieces {
 public:
  BlockPieces(uint64_t count, const SweepRunOptions& options)
      : count_(count),
        blockRows_(std::max<uint64_t>(options.BlockRows, 1)),
        pieceRows_(std::clamp<uint64_t>(options.PieceRows, 1, blockRows_)) {
    Open(0);
  }

  // Runs pieces as they come, on `sweep`, until the run is over.
  void Run(Sweep& sweep, const SweepPieceWork& work, const SweepBlockDone& done) {
    for (;;) {
      uint64_t block, piece;
      {
        std::unique_lock<std::mutex> hold(lock_);
        // Every piece of the open block handed out: wait for the next.
        opened_.wait(hold, [this] { return over_ || next_ < pieces_; });
        if (over_) return;
        block = first_;
        piece = next_++;
      }
      const uint64_t from = block + piece * pieceRows_;
      const uint64_t to = std::min(from + pieceRows_, end_);
      std::exception_ptr failure;
      try {
        work(static_cast<unsigned>(piece), sweep, from, to);
      } catch (...) {
        failure = std::current_exception();
      }
      bool last;
      {
        const std::lock_guard<std::mutex> hold(lock_);
        if (failure && (!failure_ || piece < failedPiece_)) {
          failure_ = failure;
          failedPiece_ = piece;
        }
        last = ++ended_ == pieces_;
      }
      if (last) EndBlock(block, done);
    }
  }

  // The exception that ended the run, if one did.
  std::exception_ptr Failure() const { return failure_; }
  bool Stopped() const { return stopped_; }

 private:
  // Called under the lock: makes block `first` the open one.
  void Open(uint64_t first) {
    first_ = first;
    end_ = first + std::min(blockRows_, count_ - first);
    pieces_ = (end_ - first_ + pieceRows_ - 1) / pieceRows_;
    next_ = 0;
    ended_ = 0;
    if (first >= count_) over_ = true;
  }

  // The last piece of block `first` has ended: hands the block on, then
  // opens the next one or ends the run.
  void EndBlock(uint64_t first, const SweepBlockDone& done) {
    bool more = !failure_;
    if (more) {
      try {
        more = done(first, end_);
        stopped_ = !more;
      } catch (...) {
        failure_ = std::current_exception();
        more = false;
      }
    }
    {
      const std::lock_guard<std::mutex> hold(lock_);
      if (more)
        Open(end_);
      else
        over_ = true;
    }
    opened_.notify_all();
  }

  const uint64_t count_, blockRows_, pieceRows_;
  std::mutex lock_;
  std::condition_variable opened_;
  uint64_t first_ = 0, end_ = 0;
  uint64_t pieces_ = 0, next_ = 0, ended_ = 0;
  bool over_ = false;
  bool stopped_ = false;
  std::exception_ptr failure_;
  uint64_t failedPiece_ = 0;
};

}  // namespace

bool RunSweepInBlocks(const Sweep& sweep, const SweepPieceWork& work, const SweepBlockDone& done,
                      const SweepRunOptions& options) {
  if (sweep.Count() == 0) return true;
  const uint64_t pieceRows = std::clamp<uint64_t>(options.PieceRows, 1, std::max<uint64_t>(options.BlockRows, 1));
  // No more threads than pieces: the others would only wait.
  const uint64_t pieces = (sweep.Count() - 1) / pieceRows + 1;
  const unsigned threads = static_cast<unsigned>(std::min<uint64_t>(ThreadCount(options.Threads), pieces));
  BlockPieces state(sweep.Count(), options);
  // One copy per share: a sweep's state is only ever used by one thread.
  std::vector<Sweep> copies(threads, sweep);
  RunOnThreads(threads, [&](unsigned share) { state.Run(copies[share], work, done); });
  if (const std::exception_ptr failure = state.Failure()) std::rethrow_exception(failure);
  return !state.Stopped();
}
