/*
 * Works out how many processors the process may use: those its affinity mask allows, lowered to
 * the CPU quota of its control group. The quota is found by taking the group's path from
 * /proc/self/cgroup, looking up in /proc/self/mountinfo where that hierarchy is mounted, and
 * reading the limit files from the group's folder up to the mount. A limit file that is missing or
 * does not parse counts as no limit. The files are looked up under a given root folder, which is
 * "/" for the running system.
 */
#include "model/Processors.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace fs = std::filesystem;

namespace {

bool ReadText(const fs::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  // Streams to the end instead of asking for a size, since files under /proc report a size of 0.
  s << in.rdbuf();
  text = s.str();
  return true;
}

// Keeps empty parts, so text with n separators gives n + 1 parts. The parts are views into the
// text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t from = 0;;) {
    const size_t at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

bool Contains(const std::vector<std::string_view>& parts, std::string_view part) {
  return std::find(parts.begin(), parts.end(), part) != parts.end();
}

// A whole decimal number, alone on the text but for white space around it.
std::optional<long long> WholeNumber(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  long long value = 0;
  // from_chars may stop early, so the end is checked too: "-1" gives -1, while "max" and "12x"
  // give none.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A cgroup hierarchy as mounted: where, and which part of the hierarchy the
// mount shows.
struct Mount {
  std::string point, root;
};

// A mount of `type` ("cgroup2", or "cgroup" with the cpu controller) from
// /proc/self/mountinfo's lines: "id parent dev root point options ... - type source super-options".
std::optional<Mount> FindMount(const std::string& mountinfo, std::string_view type) {
  for (const std::string_view line : Split(mountinfo, '\n')) {
    // A varying number of optional fields stands before the dash, so the type is counted from the
    // dash, and the root and mount point from the start of the line.
    const size_t dash = line.find(" - ");
    if (dash == std::string_view::npos) continue;
    const std::vector<std::string_view> fields = Split(line.substr(0, dash), ' ');
    const std::vector<std::string_view> tail = Split(line.substr(dash + 3), ' ');
    if (fields.size() < 5 || tail.empty() || tail[0] != type) continue;
    // Version 1 can have a separate mount for each set of controllers, named in the super options,
    // as in "rw,cpu,cpuacct".
    if (type == "cgroup" && (tail.size() < 3 || !Contains(Split(tail[2], ','), "cpu"))) continue;
    return Mount{std::string(fields[4]), std::string(fields[3])};
  }
  return std::nullopt;
}

// The folder of group `group` (a path from /proc/self/cgroup) under `mount`,
// read under `root`.
fs::path GroupFolder(const fs::path& root, const Mount& mount, const std::string& group) {
  std::string inside = group;
  if (mount.root != "/") {
    // With the mount's root "/a" shown at /sys/fs/cgroup, group "/a/b" becomes the folder
    // /sys/fs/cgroup/b.
    if (inside.compare(0, mount.root.size(), mount.root) == 0)
      inside.erase(0, mount.root.size());
    else
      inside.clear();  // a group outside the mount: only the mount's own files are there
  }
  // relative_path drops the leading slash; appending an absolute path would replace `root` instead
  // of extending it.
  return root / fs::path(mount.point).relative_path() / fs::path(inside).relative_path();
}

// The tightest limit of `folder` and the folders above it up to `top`;
// `limitOf` reads one folder's.
template <class LimitOf>
std::optional<double> TightestUpwards(fs::path folder, const fs::path& top, LimitOf limitOf) {
  std::optional<double> tightest;
  for (;;) {
    // A group is also bound by the groups above it: a limit of 4 under a parent with 1.5 gives
    // 1.5. A folder without a limit is passed over.
    if (const std::optional<double> limit = limitOf(folder); limit && (!tightest || *limit < *tightest))
      tightest = limit;
    if (folder == top || !folder.has_relative_path() || folder.parent_path() == folder) return tightest;
    folder = folder.parent_path();
  }
}

// cgroup v2: cpu.max holds "max PERIOD" or "QUOTA PERIOD".
std::optional<double> V2Limit(const fs::path& folder) {
  std::string text;
  if (!ReadText(folder / "cpu.max", text)) return std::nullopt;
  const std::string_view line = std::string_view(text).substr(0, text.find('\n'));
  const std::vector<std::string_view> parts = Split(line, ' ');
  if (parts.size() != 2) return std::nullopt;
  const std::optional<long long> quota = WholeNumber(parts[0]), period = WholeNumber(parts[1]);
  // "150000 100000" gives 1.5 processors; "max" is not a number and so ends here as no limit.
  if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
  return static_cast<double>(*quota) / static_cast<double>(*period);
}

// cgroup v1: cpu.cfs_quota_us (-1 for none) over cpu.cfs_period_us.
std::optional<double> V1Limit(const fs::path& folder) {
  std::string quotaText, periodText;
  if (!ReadText(folder / "cpu.cfs_quota_us", quotaText) || !ReadText(folder / "cpu.cfs_period_us", periodText))
    return std::nullopt;
  const std::optional<long long> quota = WholeNumber(quotaText), period = WholeNumber(periodText);
  // A quota of -1 ends here as no limit, and a period of 0 does not reach the division.
  if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
  return static_cast<double>(*quota) / static_cast<double>(*period);
}

}  // namespace

unsigned AffinityProcessors() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // A set large enough for any machine's processors, grown until it is.
  for (size_t processors = 1024; processors <= (size_t{1} << 20); processors *= 2) {
    cpu_set_t* set = CPU_ALLOC(processors);
    if (!set) break;
    const size_t bytes = CPU_ALLOC_SIZE(processors);
    CPU_ZERO_S(bytes, set);
    const int got = sched_getaffinity(0, bytes, set);
    const int count = got == 0 ? CPU_COUNT_S(bytes, set) : 0;
    CPU_FREE(set);
    if (got == 0) return static_cast<unsigned>(std::max(count, 1));
    // The kernel answers EINVAL when the set is too small for its mask; only then is a larger one
    // worth trying.
    if (errno != EINVAL) break;
  }
#endif
  // hardware_concurrency may return 0 when it cannot tell, hence the floor of 1.
  return std::max(std::thread::hardware_concurrency(), 1u);
}

std::optional<double> CgroupProcessorLimit(const fs::path& root) {
  std::string groups, mountinfo;
  if (!ReadText(root / "proc/self/cgroup", groups) || !ReadText(root / "proc/self/mountinfo", mountinfo))
    return std::nullopt;
  std::optional<double> tightest;
  // Several lines can yield a limit where both cgroup versions are mounted; the smallest one wins.
  const auto take = [&tightest](std::optional<double> limit) {
    if (limit && (!tightest || *limit < *tightest)) tightest = limit;
  };
  // Lines "id:controllers:path"; v2's is "0::path".
  for (const std::string_view line : Split(groups, '\n')) {
    const size_t first = line.find(':');
    const size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    const std::string_view controllers = line.substr(first + 1, second - first - 1);
    // The path is all that follows the second colon, so colons within it are kept.
    const std::string group(line.substr(second + 1));
    const bool v2 = line.substr(0, first) == "0" && controllers.empty();
    // Names are compared whole, so a line for "cpuset" alone does not pass for "cpu".
    if (!v2 && !Contains(Split(controllers, ','), "cpu")) continue;
    const std::optional<Mount> mount = FindMount(mountinfo, v2 ? "cgroup2" : "cgroup");
    if (!mount) continue;
    const fs::path top = root / fs::path(mount->point).relative_path();
    const fs::path folder = GroupFolder(root, *mount, group);
    take(v2 ? TightestUpwards(folder, top, V2Limit) : TightestUpwards(folder, top, V1Limit));
  }
  return tightest;
}

unsigned ProcessorCount(unsigned affinity, const fs::path& root) {
  unsigned count = std::max(affinity, 1u);
  // A fraction is rounded up: a limit of 2.5 on 8 processors gives 3, and 0.5 gives 1. Comparing
  // first means that only a value below `count` is converted to unsigned.
  if (const std::optional<double> limit = CgroupProcessorLimit(root); limit && *limit < count)
    count = static_cast<unsigned>(std::ceil(*limit));
  return std::max(count, 1u);
}

unsigned ProcessorCount() { return ProcessorCount(AffinityProcessors(), "/"); }
