// The results file with POSIX calls. One append: create the file when it is
// absent (and sync its directory), open it for appending under an exclusive
// lock (waiting a bounded time for another appender to release it), reserve
// the block's space at the file's end, write the block in one write, sync and
// close. The reservation makes a full disk or a file-size limit refuse the
// append before its first byte; where the file system cannot reserve, a
// failure after the first byte cuts the file back to the size it had before
// the append and syncs it, so the file only ever holds whole blocks; where
// that cannot be done (the cut-back fails, or a writer that ignores the lock
// appended after the block) the error says that the file may now hold a
// partial block. Only a regular file is opened, and never in a way that
// blocks: a FIFO or a device is refused at once.
#include "report/ResultsFile.h"

#include "data/FileFault.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

std::string ResultsFileErrorText(int code) { return FileFaultText(code); }

namespace {

constexpr std::string_view NothingAppended = "; nothing was appended";

// "PATH: the disk is full; nothing was appended".
[[noreturn]] void Raise(const std::string& path, int code, const std::string& problem) {
  throw ResultsFileError(code, path + ": " + problem + std::string(NothingAppended));
}
[[noreturn]] void Raise(const std::string& path, int code) { Raise(path, code, FileFaultText(code)); }

// Present means an entry of that name that is not a directory.
bool IsPresent(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// Syncs the directory that holds `path`, so that a new entry in it survives a
// crash. A directory this process may not read cannot be synced and is left
// as it is; a failed sync is an I/O error (EINVAL: the file system has no
// such thing as syncing a directory).
void SyncDirectoryOf(const std::string& path) {
  std::filesystem::path directory = std::filesystem::path(path).parent_path();
  if (directory.empty()) directory = ".";
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  const int synced = ::fsync(fd);
  const int code = errno;
  ::close(fd);
  if (synced != 0 && code != EINVAL) Raise(path, code);
}

// Creates the file empty and makes its directory entry durable. A refused
// creation raises its own error (a read-only folder or file system: "File
// access denied"; a folder that is gone: "File not found"). No O_TRUNC:
// should another program create and fill the file between the test and this
// call, its block stays.
void CreateEmpty(const std::string& path) {
  // O_NONBLOCK: should a FIFO take the name first, the open must not wait on it.
  const int fd = ::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) Raise(path, errno);
  ::close(fd);
  SyncDirectoryOf(path);
}

// Writes all `size` bytes, resuming after partial writes and interruptions,
// and adds the bytes that reached the file to `written`. Returns 0 or the
// errno of the write that failed.
int WriteAll(int fd, const char* data, std::size_t size, off_t& written) {
  while (size > 0) {
    const ssize_t count = ::write(fd, data, size);
    if (count < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (count == 0) return EIO;  // takes nothing and names no error: no progress is possible
    written += count;
    data += count;
    size -= static_cast<std::size_t>(count);
  }
  return 0;
}

// The file opened for appending and locked, with its size at that moment.
struct OpenedFile {
  int fd;
  off_t size;
};

std::string DurationText(std::chrono::milliseconds wait) {
  const auto ms = wait.count();
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// Takes the lock within `wait`, or returns the errno that stopped it. Another
// appender holds the lock for one block's write and sync, so the lock is
// tried again at short intervals (growing from 1 to 10 ms) until the wait is
// over; a blocking flock could not be given up at the end of the wait.
int LockWithin(int fd, std::chrono::milliseconds wait) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + wait;
  std::chrono::milliseconds pause{1};
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return errno;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return EWOULDBLOCK;
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    pause = std::min(2 * pause, std::chrono::milliseconds{10});
  }
}

// The lock keeps a second appender (another process) from interleaving its
// block with ours. It waits up to `lockWait` for the other to finish, then
// gives up: "PATH: busy", with nothing written.
OpenedFile OpenForAppend(const std::string& path, std::chrono::milliseconds lockWait) {
  const RegularFileOpen opened = OpenRegularFile(path.c_str(), O_WRONLY | O_APPEND);
  if (opened.Fd < 0) Raise(path, opened.Code, opened.Problem);
  const int fd = opened.Fd;
  if (const int code = LockWithin(fd, lockWait); code != 0) {
    ::close(fd);
    if (code == EWOULDBLOCK) Raise(path, code, "busy: another program held it for " + DurationText(lockWait));
    Raise(path, code);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int code = errno;
    ::close(fd);
    Raise(path, code);
  }
  return {fd, info.st_size};
}

// Reserves space for `size` bytes at `offset` without changing the file's
// size. Returns 0, the errno that refuses the block (a full disk, a quota,
// the file-size limit), or -1 when the file system cannot reserve, so the
// block is written without.
int Reserve(int fd, off_t offset, std::size_t size) {
#ifdef FALLOC_FL_KEEP_SIZE
  if (size == 0) return 0;
  for (;;) {
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, static_cast<off_t>(size)) == 0) return 0;
    const int code = errno;
    if (code == EINTR) continue;
    if (code == ENOSPC || code == EDQUOT || code == EFBIG || code == EIO) return code;
    return -1;  // EOPNOTSUPP and the like: no reservation on this file system
  }
#else
  (void)fd, (void)offset, (void)size;
  return -1;
#endif
}

// Writes one block to an opened file. Every failure truncates the file to
// its size before the block, closes it and raises.
class BlockWriter {
 public:
  BlockWriter(OpenedFile file, const std::string& path) : fd_(file.fd), sizeBefore_(file.size), path_(path) {}
  ~BlockWriter() {
    if (fd_ >= 0) ::close(fd_);
  }
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // The block's space first, then the block in one write (resumed only when
  // the system takes part of it), so that a full disk refuses it before any
  // byte reaches the file.
  void Write(std::string_view block) {
    const int reserved = Reserve(fd_, sizeBefore_, block.size());
    if (reserved > 0) Fail(reserved);
    reserved_ = reserved == 0 && !block.empty();
    const int code = WriteAll(fd_, block.data(), block.size(), written_);
    if (code != 0) Fail(code);
  }

  // Syncs and closes; the block is then complete and on disk.
  void Finish() {
    if (::fsync(fd_) != 0) Fail(errno);
    // close releases the descriptor even when it fails, so a spare descriptor
    // of the same open file (which also keeps the lock) is kept for cutting
    // the file back after a failed close.
    const int spare = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (spare < 0) Fail(errno);
    const int closed = ::close(fd_);
    const int code = errno;
    fd_ = spare;
    if (closed != 0) Fail(code);
    // The block is on disk and the file was closed once without error; the
    // spare's close adds nothing to report.
    ::close(fd_);
    fd_ = -1;
  }

 private:
  // Removes this append's bytes (and any space reserved past the file's
  // end) from the file and syncs it. Returns what the error text must say
  // after the fault: that nothing was appended when the file holds none of
  // this append's bytes afterwards; a warning of a partial block when
  // cutting back failed, or when the file is no longer the size this append
  // made it: then someone appended without the lock, the bytes behind ours
  // are not ours to remove, and the file is left as it is, our partial block
  // inside it.
  std::string CutBack() {
    if (written_ == 0 && !reserved_) return std::string(NothingAppended);
    struct stat info {};
    int code = 0;
    if (::fstat(fd_, &info) != 0) code = errno;
    else if (info.st_size != sizeBefore_ + written_)
      return "; the file may now hold a partial block (another writer appended after it, so it was not cut back)";
    else if (::ftruncate(fd_, sizeBefore_) != 0) code = errno;
    else if (written_ > 0 && ::fsync(fd_) != 0) code = errno;
    if (code == 0 || written_ == 0) return std::string(NothingAppended);
    return "; the file may now end in a partial block (cutting it back failed: " + FileFaultText(code) + ")";
  }

  // The first failure is the one reported, with what the cut-back adds.
  [[noreturn]] void Fail(int code) {
    const std::string after = CutBack();
    ::close(fd_);
    fd_ = -1;
    throw ResultsFileError(code, path_ + ": " + FileFaultText(code) + after);
  }

  int fd_;
  off_t sizeBefore_;
  std::string path_;
  off_t written_ = 0;      // bytes of this block that reached the file
  bool reserved_ = false;  // space past the file's end is reserved for the block
};

}  // namespace

void FailWritesPastFileSizeLimit() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view lineEnd) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append(lineEnd);
  return text;
}

void AppendLinesToFile(const std::string& path, const std::vector<std::string>& lines,
                       std::chrono::milliseconds lockWait) {
  if (!IsPresent(path)) CreateEmpty(path);
  BlockWriter writer(OpenForAppend(path, lockWait), path);
  writer.Write(JoinLines(lines));
  writer.Finish();
}
