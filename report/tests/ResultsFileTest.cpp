// The results file: what an append writes, and what each refusal reports and
// leaves behind. Refusals that permission bits alone would give are produced
// in ways that bind root too: an unprivileged child process, a read-only
// mount, a tiny tmpfs, an append-only file, a file size limit. A case that
// needs root and cannot set its condition up is skipped with the reason, or
// fails with it in CI.
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "data/testing/ChildProcess.h"
#include "report/ResultsFile.h"

// Conditions that need root (mounts, another user): CI runs as root and must
// run these tests, so there a missing condition fails with its reason;
// elsewhere the test skips with it.
#define CANNOT_RUN_HERE(reason)                       \
  do {                                                \
    const std::string why_ = (reason);                \
    if (const char* ci = std::getenv("CI"); ci && *ci) \
      FAIL() << "cannot run in CI: " << why_;         \
    else                                              \
      GTEST_SKIP() << why_;                           \
  } while (0)

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A block shaped like one report: a title, lines of several lengths with empty
// ones among them, a rule of asterisks and a last line holding a form feed.
Lines FortyTwoLineBlock(const std::string& title) {
  Lines lines{title};
  for (int i = 2; i <= 40; ++i) {
    lines.push_back(i % 8 == 0 ? std::string() : "Quantity " + std::to_string(i) + std::string(i, '.') + " 1.25");
  }
  lines.push_back(std::string(80, '*'));
  lines.push_back("\f");
  return lines;
}

// Several write buffers' worth, with a line longer than a buffer in the middle.
Lines LongBlock() {
  Lines lines;
  for (int i = 0; i < 150; ++i) lines.push_back("Row " + std::to_string(i) + " of the long block");
  lines.push_back(std::string(9000, 'x'));
  for (int i = 150; i < 300; ++i) lines.push_back("Row " + std::to_string(i) + " of the long block");
  return lines;
}

std::string WithLineEnds(const Lines& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// The file's bytes, or nothing when there is no such file.
std::optional<std::string> Contents(const fs::path& path) {
  if (!fs::is_regular_file(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

int OpenDescriptorCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

struct Outcome {
  bool failed = false;
  int code = 0;
  std::string text;
};

Outcome Attempt(const fs::path& path, const Lines& lines) {
  try {
    AppendLinesToFile(path.string(), lines);
    return {};
  } catch (const ResultsFileError& error) {
    return {true, error.Code(), error.what()};
  }
}

// What a refusal of the append to `path` says: the file, the fault in
// words, and that nothing was appended.
std::string Refusal(const fs::path& path, const std::string& fault) {
  return path.string() + ": " + fault + "; nothing was appended";
}

void ExpectRefused(const Outcome& outcome, int code, const std::string& text) {
  EXPECT_TRUE(outcome.failed);
  EXPECT_EQ(outcome.code, code) << std::strerror(outcome.code);
  EXPECT_EQ(outcome.text, text);
}

// Runs one append in a child process after `prepare` has set the child's
// condition up; `prepare` returns why it could not, or an empty text.
struct ChildOutcome {
  std::string skipReason;
  Outcome outcome;
};

ChildOutcome AttemptInChild(const std::function<std::string()>& prepare, const fs::path& path,
                            const Lines& lines) {
  const std::string report = child_process::InChild([&] {
    const std::string unprepared = prepare();
    if (!unprepared.empty()) return "skip\n" + unprepared;
    const Outcome outcome = Attempt(path, lines);
    return outcome.failed ? "failed\n" + std::to_string(outcome.code) + "\n" + outcome.text : std::string("done\n");
  });
  std::istringstream in(report);
  std::string kind;
  std::getline(in, kind);
  ChildOutcome result;
  if (kind == "skip") {
    std::getline(in, result.skipReason);
  } else if (kind == "failed") {
    std::string code;
    std::getline(in, code);
    result.outcome = {true, std::atoi(code.c_str()), ""};
    std::getline(in, result.outcome.text);
  }
  return result;
}

class ResultsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "results-file-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    dir_ = pattern;
    file_ = dir_ / ResultsFileName;
  }

  void TearDown() override {
    if (mounted_ && ::umount2(mountPoint_.c_str(), 0) != 0 && ::umount2(mountPoint_.c_str(), MNT_DETACH) != 0) {
      ADD_FAILURE() << "cannot unmount " << mountPoint_ << ": " << std::strerror(errno);
      return;  // never delete through a mount that is still there
    }
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(dir_, ignored)) {
      if (entry.is_directory(ignored)) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(dir_, ignored);
  }

  // An append in this process; it must release every descriptor it opened.
  Outcome AttemptHere(const fs::path& path, const Lines& lines) {
    const int before = OpenDescriptorCount();
    const Outcome outcome = Attempt(path, lines);
    EXPECT_EQ(OpenDescriptorCount(), before) << "descriptors left open";
    return outcome;
  }

  // Mounts a tmpfs on a fresh directory; returns why it could not, or "".
  std::string MountTmpfs(const char* options) {
    mountPoint_ = dir_ / "mnt";
    fs::create_directory(mountPoint_);
    if (::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, options) != 0) {
      return std::string("cannot mount a tmpfs (needs root): ") + std::strerror(errno);
    }
    mounted_ = true;
    return "";
  }

  std::string RemountReadOnly() {
    if (::mount(nullptr, mountPoint_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      return std::string("cannot remount read-only: ") + std::strerror(errno);
    }
    return "";
  }

  fs::path dir_;
  fs::path file_;
  fs::path mountPoint_;
  bool mounted_ = false;
};

// The tests that need root; CTest labels them "root".
class ResultsFileAsRoot : public ResultsFileTest {
 protected:
  void TearDown() override {
    // An append-only file cannot be removed; the attribute goes first.
    if (!appendOnly_.empty()) SetAppendOnly(appendOnly_, false);
    ResultsFileTest::TearDown();
  }

  // Sets or clears the append-only attribute (chattr +a), under which the
  // file takes writes at its end but cannot be truncated. Returns why it
  // could not, or "".
  std::string SetAppendOnly(const fs::path& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string("open: ") + std::strerror(errno);
    int flags = 0;
    int result = ::ioctl(fd, FS_IOC_GETFLAGS, &flags);
    if (result == 0) {
      flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
      result = ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    const int code = errno;
    ::close(fd);
    if (result != 0) return std::string("cannot change the append-only attribute: ") + std::strerror(code);
    appendOnly_ = on ? path : fs::path();
    return "";
  }

  fs::path appendOnly_;
};

TEST(ResultsFileErrorText, ChosenByCondition) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {ENOENT, "no such file"},
      {EACCES, "permission denied"},
      {EPERM, "permission denied"},
      {ELOOP, "a loop of symbolic links"},
      {ENOTDIR, "a part of the path is not a folder"},
      {EISDIR, "is a folder, not a file"},
      {EROFS, "the file system is read-only"},
      {ENOSPC, "the disk is full"},
      {EDQUOT, "the disk quota is used up"},
      {EFBIG, "the file would pass the file-size limit"},
      {EIO, "the disk reported a read or write error"},
      {EMFILE, "too many open files"},
      {ENETDOWN, "network is down (error 100)"},
      {ENETUNREACH, "network is unreachable (error 101)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResultsFileErrorText(c.code), c.text) << c.code;
}

TEST_F(ResultsFileTest, AppendToAnAbsentFileWritesEachLineWithCrLf) {
  const struct {
    const char* name;
    Lines lines;
  } cases[] = {
      {"report block", FortyTwoLineBlock("First block")},
      {"several buffers with a line longer than one", LongBlock()},
      {"no lines", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir_ / c.name;
    ASSERT_FALSE(AttemptHere(path, c.lines).failed);
    EXPECT_EQ(Contents(path), WithLineEnds(c.lines));
  }
}

TEST_F(ResultsFileTest, AppendsFollowEachOtherDirectly) {
  const Lines first = FortyTwoLineBlock("First block");
  const Lines second = FortyTwoLineBlock("Second block");
  ASSERT_EQ(first.size(), 42u);
  ASSERT_FALSE(AttemptHere(file_, first).failed);
  ASSERT_FALSE(AttemptHere(file_, second).failed);

  const std::string text = Contents(file_).value_or("");
  EXPECT_EQ(text, WithLineEnds(first) + WithLineEnds(second));
  ASSERT_GE(text.size(), 3u);
  EXPECT_EQ(text.substr(text.size() - 3), "\f\r\n");
}

TEST_F(ResultsFileTest, LastLineWithoutLineEndIsContinued) {
  WriteFile(file_, "Earlier text\r\nno line end");
  const Lines block = FortyTwoLineBlock("Block");
  ASSERT_FALSE(AttemptHere(file_, block).failed);
  EXPECT_EQ(Contents(file_), "Earlier text\r\nno line end" + WithLineEnds(block));
}

TEST_F(ResultsFileTest, CreatedFileTakesItsModeFromTheUmask) {
  const struct {
    mode_t umask;
    fs::perms perms;
  } cases[] = {
      {002, fs::perms(0664)},
      {027, fs::perms(0640)},
  };
  for (const auto& c : cases) {
    const fs::path path = dir_ / ("umask-" + std::to_string(c.umask));
    const mode_t saved = ::umask(c.umask);
    const Outcome outcome = AttemptHere(path, {"line"});
    ::umask(saved);
    ASSERT_FALSE(outcome.failed);
    EXPECT_EQ(fs::status(path).permissions(), c.perms) << std::oct << c.umask;
  }
}

TEST_F(ResultsFileTest, DirectoryNamedAsTheFileIsRefused) {
  fs::create_directory(file_);
  ExpectRefused(AttemptHere(file_, FortyTwoLineBlock("Block")), EISDIR, Refusal(file_, "is a folder, not a file"));
  EXPECT_TRUE(fs::is_directory(file_));
  EXPECT_TRUE(fs::is_empty(file_));
}

// What is not a regular file is refused at once with what it is, nothing
// written to it: a FIFO with no reader, one that a reader holds open, a
// device. Each append runs in a child under an alarm, so an open that blocks
// ends the child and fails the case instead of hanging the suite.
TEST_F(ResultsFileTest, FifoOrDeviceIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0) << std::strerror(errno);
  const struct {
    const char* name;
    fs::path path;
    bool reader;
    const char* problem;
  } cases[] = {
      {"FIFO", file_, false, "is a FIFO, not a file"},
      {"FIFO with a reader", file_, true, "is a FIFO, not a file"},
      {"device", "/dev/null", false, "is a device, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int reader = c.reader ? ::open(c.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (c.reader) {
      ASSERT_GE(reader, 0) << std::strerror(errno);
    }
    const ChildOutcome child = AttemptInChild([] { ::alarm(20); return std::string(); }, c.path,
                                              FortyTwoLineBlock("Block"));
    ExpectRefused(child.outcome, 0, Refusal(c.path, c.problem));
    if (reader >= 0) {
      char byte;
      EXPECT_EQ(::read(reader, &byte, 1), 0) << "bytes reached the FIFO";
      ::close(reader);
    }
  }
}

// A lock belongs to an open file description, so a second open in this
// process stands for the other appender. The append waits for its release
// and then writes its block after the other's.
TEST_F(ResultsFileTest, AppendWaitsForAHeldLock) {
  const Lines first = FortyTwoLineBlock("First block");
  const Lines second = FortyTwoLineBlock("Second block");
  ASSERT_FALSE(AttemptHere(file_, first).failed);

  const int holder = ::open(file_.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(holder, 0) << std::strerror(errno);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0) << std::strerror(errno);
  std::atomic<bool> released{false};
  const int before = OpenDescriptorCount();
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    released = true;
    ::close(holder);
  });
  const Outcome outcome = Attempt(file_, second);
  const bool waited = released;
  other.join();
  EXPECT_EQ(OpenDescriptorCount(), before - 1) << "descriptors left open";  // the holder's is closed
  EXPECT_FALSE(outcome.failed) << outcome.text;
  EXPECT_TRUE(waited) << "the append ended before the other appender released the lock";
  EXPECT_EQ(Contents(file_), WithLineEnds(first) + WithLineEnds(second));
}

// A lock held past the wait: the append gives up, says the file is busy and
// writes nothing; once the lock is released, an append goes through.
TEST_F(ResultsFileTest, LockHeldPastTheWaitIsBusy) {
  const Lines first = FortyTwoLineBlock("First block");
  const Lines second = FortyTwoLineBlock("Second block");
  ASSERT_FALSE(AttemptHere(file_, first).failed);

  const int holder = ::open(file_.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(holder, 0) << std::strerror(errno);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0) << std::strerror(errno);
  const int before = OpenDescriptorCount();
  Outcome outcome;
  try {
    AppendLinesToFile(file_.string(), second, std::chrono::milliseconds(200));
  } catch (const ResultsFileError& error) {
    outcome = {true, error.Code(), error.what()};
  }
  EXPECT_EQ(OpenDescriptorCount(), before) << "descriptors left open";
  ExpectRefused(outcome, EWOULDBLOCK, Refusal(file_, "busy: another program held it for 200 ms"));
  EXPECT_EQ(Contents(file_), WithLineEnds(first));
  ::close(holder);

  ASSERT_FALSE(AttemptHere(file_, second).failed);
  EXPECT_EQ(Contents(file_), WithLineEnds(first) + WithLineEnds(second));
}

// A folder that is gone: the creation fails and says so.
TEST_F(ResultsFileTest, AbsentFolderIsFileNotFound) {
  const fs::path path = dir_ / "gone" / ResultsFileName;
  ExpectRefused(AttemptHere(path, FortyTwoLineBlock("Block")), ENOENT, Refusal(path, "no such file"));
  EXPECT_FALSE(fs::exists(path.parent_path()));
}

// A refused creation reports its own error, not the open's "no such file".
TEST_F(ResultsFileAsRoot, PermissionRefusalsForAnUnprivilegedUser) {
  const passwd* nobody = ::getpwnam("nobody");
  if (::geteuid() == 0 && nobody == nullptr) CANNOT_RUN_HERE("running as root and there is no user 'nobody'");
  const uid_t uid = nobody != nullptr ? nobody->pw_uid : 0;
  const gid_t gid = nobody != nullptr ? nobody->pw_gid : 0;
  fs::permissions(dir_, fs::perms(0755));

  const struct {
    const char* name;
    bool fileExists;
    fs::perms dirPerms;
    int code;
    const char* text;
  } cases[] = {
      {"read-only file", true, fs::perms(0755), EACCES, "permission denied"},
      {"directory refusing creation", false, fs::perms(0555), EACCES, "permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path caseDir = dir_ / c.name;
    const fs::path path = caseDir / ResultsFileName;
    fs::create_directory(caseDir);
    const std::string before = WithLineEnds(FortyTwoLineBlock("Earlier block"));
    if (c.fileExists) {
      WriteFile(path, before);
      fs::permissions(path, fs::perms(0444));
    }
    fs::permissions(caseDir, c.dirPerms);

    const fs::path refused = c.fileExists ? path : caseDir;
    const ChildOutcome child = AttemptInChild(
        [&]() -> std::string {
          if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) {
            return std::string("cannot become user 'nobody': ") + std::strerror(errno);
          }
          if (::access(caseDir.c_str(), X_OK) != 0) return "the unprivileged user cannot reach the test directory";
          if (::access(refused.c_str(), W_OK) == 0) return "the unprivileged user may still write " + refused.string();
          return "";
        },
        path, FortyTwoLineBlock("Block"));
    if (!child.skipReason.empty()) CANNOT_RUN_HERE(child.skipReason);

    ExpectRefused(child.outcome, c.code, Refusal(path, c.text));
    EXPECT_EQ(Contents(path), c.fileExists ? std::optional(before) : std::nullopt);
  }
}

TEST_F(ResultsFileAsRoot, ReadOnlyFileSystemRefusesTheAppend) {
  if (const std::string why = MountTmpfs("size=64k"); !why.empty()) CANNOT_RUN_HERE(why);
  const fs::path existing = mountPoint_ / "existing.txt";
  const fs::path absent = mountPoint_ / ResultsFileName;
  const std::string before = WithLineEnds(FortyTwoLineBlock("Earlier block"));
  WriteFile(existing, before);
  if (const std::string why = RemountReadOnly(); !why.empty()) CANNOT_RUN_HERE(why);

  const struct {
    const char* name;
    fs::path path;
    int code;
    const char* text;
    std::optional<std::string> after;
  } cases[] = {
      {"existing file", existing, EROFS, "the file system is read-only", before},
      {"absent file cannot be created", absent, EROFS, "the file system is read-only", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefused(AttemptHere(c.path, FortyTwoLineBlock("Block")), c.code, Refusal(c.path, c.text));
    EXPECT_EQ(Contents(c.path), c.after);
  }
}

// The block fills the disk part way through, after several buffers have
// reached the file; the file must be cut back to its earlier bytes.
TEST_F(ResultsFileAsRoot, FullFileSystemLeavesTheFileAsItWas) {
  if (const std::string why = MountTmpfs("size=8k"); !why.empty()) CANNOT_RUN_HERE(why);
  const fs::path path = mountPoint_ / ResultsFileName;
  ASSERT_FALSE(AttemptHere(path, FortyTwoLineBlock("Earlier block")).failed);
  const std::string before = Contents(path).value_or("");

  const Lines block = LongBlock();
  struct statvfs disk {};
  ASSERT_EQ(::statvfs(mountPoint_.c_str(), &disk), 0);
  ASSERT_LT(disk.f_bavail * disk.f_bsize, WithLineEnds(block).size()) << "the tmpfs is not small enough";

  ExpectRefused(AttemptHere(path, block), ENOSPC, Refusal(path, "the disk is full"));
  EXPECT_EQ(Contents(path), before);
}

// The block is larger than the disk's free space and the file cannot be cut
// back (append-only), so only a refusal before the first byte keeps it whole:
// the block's space is reserved first, and the full disk refuses the
// reservation.
TEST_F(ResultsFileAsRoot, FullDiskRefusesTheBlockBeforeItsFirstByte) {
  if (const std::string why = MountTmpfs("size=8k"); !why.empty()) CANNOT_RUN_HERE(why);
  const fs::path path = mountPoint_ / ResultsFileName;
  ASSERT_FALSE(AttemptHere(path, FortyTwoLineBlock("Earlier block")).failed);
  const std::string before = Contents(path).value_or("");
  if (const std::string why = SetAppendOnly(path, true); !why.empty()) CANNOT_RUN_HERE(why);
  struct statvfs disk {};
  ASSERT_EQ(::statvfs(mountPoint_.c_str(), &disk), 0);
  ASSERT_GT(disk.f_bavail * disk.f_bsize, 0u) << "the disk must take part of the block";
  ASSERT_LT(disk.f_bavail * disk.f_bsize, WithLineEnds(LongBlock()).size()) << "the tmpfs is not small enough";

  ExpectRefused(AttemptHere(path, LongBlock()), ENOSPC, Refusal(path, "the disk is full"));
  EXPECT_EQ(Contents(path), before) << "a partial block reached the file";
}

// A write refused for another reason than a full disk: the file size limit
// lets the first bytes of the block through and refuses the rest.
TEST_F(ResultsFileTest, WritePastTheFileSizeLimitLeavesTheFileAsItWas) {
  ASSERT_FALSE(AttemptHere(file_, FortyTwoLineBlock("Earlier block")).failed);
  const std::string before = Contents(file_).value_or("");

  const ChildOutcome child = AttemptInChild(
      [&]() -> std::string {
        FailWritesPastFileSizeLimit();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = before.size() + 100;
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < limit.rlim_cur) return "hard file size limit too low";
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit: ") + std::strerror(errno);
        return "";
      },
      file_, FortyTwoLineBlock("Block"));
  ASSERT_EQ(child.skipReason, "");

  ExpectRefused(child.outcome, EFBIG, Refusal(file_, "the file would pass the file-size limit"));
  EXPECT_EQ(Contents(file_), before);
}

}  // namespace
