// Fluid files kept for the next start: copied into the user's fluid folder
// (UserFluidFolder()), whose files every front-end loads at its start. A file
// the folder holds already (the file itself, or one of the same bytes) is not
// copied again, and a name another file of the folder has is not written
// over: the copy takes the next free name, "CoolX (2).csv".
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The file of `folder` that holds what `source` holds: `source` itself when
// it lies in the folder, or a *.csv of the folder of the same bytes; none
// when there is none (or no such folder).
std::optional<std::filesystem::path> KeptCopyOf(const std::filesystem::path& source,
                                                const std::filesystem::path& folder);

// Copies `source` into `folder` (made where it is missing) unless the folder
// holds it already; returns the kept file's path. Throws std::runtime_error,
// naming the file and the reason, when it cannot be written.
std::filesystem::path KeepFluidFile(const std::filesystem::path& source, const std::filesystem::path& folder);

// The same for a file's bytes under its name (a study carries its fluid
// files by content): the file of `folder` of the same bytes, and the copy.
std::optional<std::filesystem::path> KeptCopyOfText(const std::string& bytes, const std::filesystem::path& folder);
std::filesystem::path KeepFluidText(const std::filesystem::path& name, const std::string& bytes,
                                    const std::filesystem::path& folder);
