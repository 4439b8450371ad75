// Another writer that ignores the lock appends to the results file while an
// append is under way, and the append then fails: the cut-back must not
// remove the other writer's bytes, and the append reports its own error and
// that the file may now hold a partial block.
// write() is wrapped (-Wl,--wrap=write) so the test can step in between two
// writes of the block; the other writer's bytes go through the kernel as any
// writer's would.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report/ResultsFile.h"

extern "C" ssize_t __real_write(int fd, const void* data, size_t size);

namespace {

namespace fs = std::filesystem;

// What the wrapped write() does to the file under test: its first write takes
// only the first 4096 bytes, as a write may, so the append writes again; on
// that second write, first let the other writer append, then refuse the write
// with ENOSPC.
struct Interleave {
  bool armed = false;
  dev_t device = 0;
  ino_t inode = 0;
  int writes = 0;
  std::string path;
  std::string foreignBytes;
} interleave;

bool IsFileUnderTest(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && info.st_dev == interleave.device && info.st_ino == interleave.inode;
}

}  // namespace

extern "C" ssize_t __wrap_write(int fd, const void* data, size_t size) {
  if (!interleave.armed || !IsFileUnderTest(fd)) return __real_write(fd, data, size);
  if (++interleave.writes < 2) return __real_write(fd, data, size < 4096 ? size : 4096);
  interleave.armed = false;
  const int other = ::open(interleave.path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (other < 0) std::abort();
  if (__real_write(other, interleave.foreignBytes.data(), interleave.foreignBytes.size()) !=
      static_cast<ssize_t>(interleave.foreignBytes.size()))
    std::abort();
  ::close(other);
  errno = ENOSPC;
  return -1;
}

namespace {

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ResultsFileInterleave, CutBackLeavesAnotherWritersBytes) {
  std::string pattern = (fs::temp_directory_path() / "results-interleave-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
  const fs::path dir = pattern;
  const fs::path path = dir / ResultsFileName;
  const std::string before = "Earlier block\r\n\f\r\n";
  std::ofstream(path, std::ios::binary) << before;

  // Longer than the first write takes.
  std::vector<std::string> lines;
  for (int i = 0; i < 600; ++i) lines.push_back("Row " + std::to_string(i) + " of a long block");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  interleave = {true, info.st_dev, info.st_ino, 0, path.string(), "Other writer's line\r\n"};

  std::string error;
  try {
    AppendLinesToFile(path.string(), lines);
  } catch (const ResultsFileError& e) {
    error = e.what();
  }
  EXPECT_FALSE(interleave.armed) << "the append made fewer than two writes";
  EXPECT_EQ(error, path.string() +
            ": the disk is full; the file may now hold a partial block (another writer appended after it, so it "
            "was not cut back)");
  // Ours: the earlier bytes and the first 4096 bytes of the block; then theirs.
  const std::string after = Contents(path);
  ASSERT_GT(after.size(), before.size() + interleave.foreignBytes.size());
  EXPECT_EQ(after.substr(0, before.size() + 4), before + "Row ");
  EXPECT_EQ(after.substr(after.size() - interleave.foreignBytes.size()), interleave.foreignBytes);
  fs::remove_all(dir);
}

}  // namespace
