// The processors this process may use: those of its affinity mask, no more
// than its cgroup's CPU limit allows (cgroup v1's cfs quota or v2's cpu.max,
// the tightest on the way from its own group up to the hierarchy's root).
// The command line, the Python module and the window all size their threads
// by it, through ThreadCount (model/SweepRunner.h).
#pragma once

#include <filesystem>
#include <optional>

// The processors of the calling thread's affinity mask; where the system
// offers no mask, those std::thread::hardware_concurrency reports; at least 1.
unsigned AffinityProcessors();

// The CPU limit of this process's cgroups in processors (quota over period,
// e.g. 1.5), none when no group limits it or the files cannot be read. The
// files are read under `root`, which stands for "/": proc/self/cgroup,
// proc/self/mountinfo and the cgroup mounts it names. Tests give a folder of
// their own.
std::optional<double> CgroupProcessorLimit(const std::filesystem::path& root = "/");

// The processors the process may use: `affinity` (AffinityProcessors() by
// default) cut to the cgroup limit under `root`, a part processor rounded up;
// at least 1.
unsigned ProcessorCount();
unsigned ProcessorCount(unsigned affinity, const std::filesystem::path& root);
