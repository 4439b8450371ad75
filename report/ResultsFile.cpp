// The results file with POSIX calls. One append: create the file when it is
// absent, open it for appending under an exclusive lock, write the block
// through a buffer, flush, sync and close. A failure after the open cuts the
// file back to the size it had before the append, so the file only ever holds
// whole blocks.
#include "report/ResultsFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

std::string ResultsFileErrorText(int code) {
  switch (code) {
    case ENOENT:
      return "File not found";
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return "File access denied";
    default:
      return "I/O error " + std::to_string(code);
  }
}

namespace {

[[noreturn]] void Raise(int code) { throw ResultsFileError(code, ResultsFileErrorText(code)); }

// Present means an entry of that name that is not a directory.
bool IsPresent(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// Creates the file empty. The results are not examined: a creation that fails
// shows up when the file is opened. No O_TRUNC: should another program create
// and fill the file between the test and this call, its block stays.
void CreateEmpty(const std::string& path) {
  const int fd = ::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
  if (fd >= 0) ::close(fd);
}

// Writes all `size` bytes, resuming after partial writes and interruptions.
// Returns 0 or the errno of the write that failed.
int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;  // takes nothing and names no error: no progress is possible
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

// The file opened for appending and locked, with its size at that moment.
struct OpenedFile {
  int fd;
  off_t size;
};

// The lock keeps a second appender (another process) from interleaving its
// block with ours; it waits for nobody and fails with EWOULDBLOCK instead.
OpenedFile OpenForAppend(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) Raise(errno);
  struct stat info {};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &info) != 0) {
    const int code = errno;
    ::close(fd);
    Raise(code);
  }
  return {fd, info.st_size};
}

// Writes one block to an opened file through its own buffer. Every failure
// truncates the file to its size before the block, closes it and raises.
class BlockWriter {
 public:
  explicit BlockWriter(OpenedFile file) : fd_(file.fd), sizeBefore_(file.size) {}
  ~BlockWriter() {
    if (fd_ >= 0) ::close(fd_);
  }
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  void Put(std::string_view text) {
    while (!text.empty()) {
      if (used_ == buffer_.size()) Flush();
      const std::size_t count = std::min(text.size(), buffer_.size() - used_);
      std::memcpy(buffer_.data() + used_, text.data(), count);
      used_ += count;
      text.remove_prefix(count);
    }
  }

  // Flushes, syncs and closes; the block is then complete and on disk.
  void Finish() {
    Flush();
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
  void Flush() {
    const int code = WriteAll(fd_, buffer_.data(), used_);
    if (code != 0) Fail(code);
    used_ = 0;
  }

  // The first failure is the one reported; the clean-up's own results are not.
  [[noreturn]] void Fail(int code) {
    [[maybe_unused]] const int cutBack = ::ftruncate(fd_, sizeBefore_);
    ::close(fd_);
    fd_ = -1;
    Raise(code);
  }

  int fd_;
  off_t sizeBefore_;
  std::array<char, 4096> buffer_{};
  std::size_t used_ = 0;
};

}  // namespace

void AppendLinesToFile(const std::string& path, const std::vector<std::string>& lines) {
  if (!IsPresent(path)) CreateEmpty(path);
  BlockWriter writer(OpenForAppend(path));
  for (const std::string& line : lines) {
    writer.Put(line);
    writer.Put("\r\n");
  }
  writer.Finish();
}
