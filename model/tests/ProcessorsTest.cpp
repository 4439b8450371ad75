// The processors a process may use: its affinity mask, cut to its cgroup's CPU
// limit, with the cgroup files of made-up machines in a folder of the test's.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "model/Processors.h"
#include "model/SweepRunner.h"

namespace fs = std::filesystem;

namespace {

// A folder standing for "/", holding the files given (path under it -> text).
class FakeRoot {
 public:
  // Lays the files out on disk under a new folder in the system's temp directory. The process id
  // keeps test processes running at the same time apart, and the counter keeps apart the roots
  // made within one process.
  explicit FakeRoot(const std::map<std::string, std::string>& files) {
    root_ = fs::temp_directory_path() / ("spray-processors-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(counter_++));
    // Process ids come round again, so a folder of the same name may be left from a run that was
    // cut short. Its files would otherwise mix with this case's.
    fs::remove_all(root_);
    for (const auto& [path, text] : files) {
      // The paths must be given without a leading slash: joining an absolute path would replace
      // root_ and write to the real file system.
      const fs::path file = root_ / path;
      fs::create_directories(file.parent_path());
      // The stream is a temporary, so the file is flushed and closed by the end of this statement,
      // before anything reads it.
      std::ofstream(file) << text;
    }
  }
  ~FakeRoot() { fs::remove_all(root_); }
  // The folder lasts only as long as this object, so the path is of use only while the FakeRoot is
  // in scope.
  const fs::path& Path() const { return root_; }

 private:
  static inline int counter_ = 0;
  fs::path root_;
};

// In a mountinfo line the fourth field is the part of the hierarchy that is mounted and the fifth
// is where. Here the whole hierarchy is mounted, so group /user.slice/app lies at
// sys/fs/cgroup/user.slice/app.
const std::string V2Mount = "30 25 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw,nsdelegate\n";
// The tmpfs line is no cgroup hierarchy, and cpu shares its mount with cpuacct, so the controller
// has to be found within a comma list.
const std::string V1Mounts =
    "36 27 0:32 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
    "37 36 0:33 / /sys/fs/cgroup/cpu,cpuacct rw,relatime - cgroup cgroup rw,cpu,cpuacct\n"
    "39 36 0:35 / /sys/fs/cgroup/cpuset rw,relatime - cgroup cgroup rw,cpuset\n";

struct LimitCase {
  const char* name;
  std::map<std::string, std::string> files;
  // Empty when no quota applies.
  std::optional<double> limit;  // processors
  // The limit rounded up to whole processors, then held between 1 and the 16 of the mask: 1.5
  // gives 2, 2.5 gives 3, 0.5 gives 1 and 32 gives 16.
  unsigned processorsOf16;      // ProcessorCount with 16 in the affinity mask
};

}  // namespace

TEST(Processors, CgroupLimitsAreReadAsTheKernelSetsThem) {
  // A limit is quota over period: 150000 / 100000 is 1.5 processors. Where several groups on the
  // way up set one, the smallest holds, so 3 inside 8 gives 3.
  const LimitCase cases[] = {
      {"no cgroup files", {}, std::nullopt, 16},
      {"v2 without a limit",
       {{"proc/self/cgroup", "0::/user.slice/app\n"},
        {"proc/self/mountinfo", V2Mount},
        {"sys/fs/cgroup/user.slice/app/cpu.max", "max 100000\n"}},
       std::nullopt,
       16},
      {"v2 one and a half processors",
       {{"proc/self/cgroup", "0::/user.slice/app\n"},
        {"proc/self/mountinfo", V2Mount},
        {"sys/fs/cgroup/user.slice/app/cpu.max", "150000 100000\n"}},
       1.5,
       2},
      {"v2 limit set on a parent group",
       {{"proc/self/cgroup", "0::/box/inner\n"},
        {"proc/self/mountinfo", V2Mount},
        {"sys/fs/cgroup/box/inner/cpu.max", "max 100000\n"},
        {"sys/fs/cgroup/box/cpu.max", "400000 100000\n"}},
       4.0,
       4},
      {"v2 the tightest of the way up",
       {{"proc/self/cgroup", "0::/box/inner\n"},
        {"proc/self/mountinfo", V2Mount},
        {"sys/fs/cgroup/box/inner/cpu.max", "300000 100000\n"},
        {"sys/fs/cgroup/box/cpu.max", "800000 100000\n"}},
       3.0,
       3},
      {"v2 a limit above the mask",
       {{"proc/self/cgroup", "0::/\n"},
        {"proc/self/mountinfo", V2Mount},
        {"sys/fs/cgroup/cpu.max", "3200000 100000\n"}},
       32.0,
       16},
      {"v2 a container's own view (mount root inside the hierarchy)",
       {{"proc/self/cgroup", "0::/docker/abc\n"},
        {"proc/self/mountinfo", "30 25 0:26 /docker/abc /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n"},
        {"sys/fs/cgroup/cpu.max", "50000 100000\n"}},
       0.5,
       1},
      {"v1 quota of half a processor",
       {{"proc/self/cgroup", "5:cpuset:/\n4:cpu,cpuacct:/job\n0::/\n"},
        {"proc/self/mountinfo", V1Mounts},
        {"sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_quota_us", "50000\n"},
        {"sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_period_us", "100000\n"}},
       0.5,
       1},
      {"v1 no quota",
       {{"proc/self/cgroup", "4:cpu,cpuacct:/job\n"},
        {"proc/self/mountinfo", V1Mounts},
        {"sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_quota_us", "-1\n"},
        {"sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_period_us", "100000\n"}},
       std::nullopt,
       16},
      {"v1 quota on the hierarchy's root",
       {{"proc/self/cgroup", "4:cpu,cpuacct:/job\n"},
        {"proc/self/mountinfo", V1Mounts},
        {"sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "600000\n"},
        {"sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"}},
       6.0,
       6},
      {"v1 cpu mounted alone, beside a v2 hierarchy without the controller",
       {{"proc/self/cgroup", "1:cpu:/\n2:cpuacct:/\n0::/\n"},
        {"proc/self/mountinfo", "37 36 0:33 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n"
                                "38 36 0:34 / /sys/fs/cgroup/cpuacct rw - cgroup cgroup rw,cpuacct\n"
                                "46 36 0:42 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n"},
        {"sys/fs/cgroup/cpu/cpu.cfs_quota_us", "250000\n"},
        {"sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000\n"}},
       2.5,
       3},
      {"a cpuacct-only hierarchy sets no limit",
       {{"proc/self/cgroup", "2:cpuacct:/\n"},
        {"proc/self/mountinfo", "38 36 0:34 / /sys/fs/cgroup/cpuacct rw - cgroup cgroup rw,cpuacct\n"},
        {"sys/fs/cgroup/cpuacct/cpu.cfs_quota_us", "100000\n"},
        {"sys/fs/cgroup/cpuacct/cpu.cfs_period_us", "100000\n"}},
       std::nullopt,
       16},
      {"unreadable numbers set no limit",
       {{"proc/self/cgroup", "0::/\n"},
        {"proc/self/mountinfo", V2Mount},
        {"sys/fs/cgroup/cpu.max", "lots 100000\n"}},
       std::nullopt,
       16},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case and removed at the end of the pass, so no case sees another's files.
    const FakeRoot root(c.files);
    const std::optional<double> limit = CgroupProcessorLimit(root.Path());
    // Must stop the test on a mismatch, since both optionals are dereferenced below.
    ASSERT_EQ(limit.has_value(), c.limit.has_value());
    if (limit) {
      EXPECT_DOUBLE_EQ(*limit, *c.limit);
    }
    EXPECT_EQ(ProcessorCount(16, root.Path()), c.processorsOf16);
  }
}

TEST(Processors, ALimitBelowOneProcessorStillGivesOneThread) {
  const FakeRoot root({{"proc/self/cgroup", "0::/\n"},
                       {"proc/self/mountinfo", V2Mount},
                       {"sys/fs/cgroup/cpu.max", "10000 100000\n"}});
  // 10000 / 100000 is a tenth of a processor, which still has to give one thread.
  EXPECT_EQ(ProcessorCount(8, root.Path()), 1u);
  // An affinity count of zero is raised to one as well.
  EXPECT_EQ(ProcessorCount(0, root.Path()), 1u);
}

// The mask of the calling thread: bound to one processor, the count is 1,
// and a search's threads follow it.
TEST(Processors, AffinityMaskBoundsTheThreads) {
  cpu_set_t before;
  CPU_ZERO(&before);
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(AffinityProcessors(), static_cast<unsigned>(CPU_COUNT(&before)));
  // Processor 0 may be outside the mask the test was started with, so the first one allowed is
  // looked up; binding to one that is not allowed could fail.
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  // Both counts are taken while the thread is bound and compared only after the old mask is back,
  // so a failed comparison cannot leave later tests bound to one processor.
  const unsigned bound = AffinityProcessors();
  // Zero asks for as many threads as there are processors to use. This reads the machine's real
  // cgroup files, but no limit there can change the result, as the count is already at its least.
  const unsigned threads = ThreadCount(0);
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(bound, 1u);
  EXPECT_EQ(threads, 1u);
  EXPECT_EQ(ThreadCount(3), 3u);  // a count asked for is taken as given
}
