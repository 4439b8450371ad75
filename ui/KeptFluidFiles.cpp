#include "ui/KeptFluidFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

std::optional<std::string> Bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool IsCsv(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension == ".csv";
}

}  // namespace

std::optional<std::filesystem::path> KeptCopyOfText(const std::string& bytes, const std::filesystem::path& folder) {
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) return std::nullopt;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!IsCsv(entry.path()) || !entry.is_regular_file(error)) continue;
    if (entry.file_size(error) == bytes.size() && Bytes(entry.path()) == bytes) return entry.path();
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> KeptCopyOf(const std::filesystem::path& source,
                                                const std::filesystem::path& folder) {
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) return std::nullopt;
  if (std::filesystem::equivalent(source.parent_path().empty() ? "." : source.parent_path(), folder, error))
    return source;
  const std::optional<std::string> bytes = Bytes(source);
  if (!bytes) return std::nullopt;
  return KeptCopyOfText(*bytes, folder);
}

std::filesystem::path KeepFluidFile(const std::filesystem::path& source, const std::filesystem::path& folder) {
  if (const std::optional<std::filesystem::path> kept = KeptCopyOf(source, folder)) return *kept;
  const std::optional<std::string> bytes = Bytes(source);
  if (!bytes)
    throw std::runtime_error("Cannot keep the fluid file \"" + source.filename().string() + "\" in \"" +
                             folder.string() + "\": the file cannot be read");
  return KeepFluidText(source.filename(), *bytes, folder);
}

std::filesystem::path KeepFluidText(const std::filesystem::path& name, const std::string& bytes,
                                    const std::filesystem::path& folder) {
  if (const std::optional<std::filesystem::path> kept = KeptCopyOfText(bytes, folder)) return *kept;
  const auto fail = [&](const std::filesystem::path& path, const std::string& why) {
    return std::runtime_error("Cannot keep the fluid file \"" + name.filename().string() + "\" in \"" +
                              path.string() + "\": " + why);
  };
  if (folder.empty()) throw fail(folder, "there is no user folder (neither XDG_DATA_HOME nor HOME is set)");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw fail(folder, error.message());
  // The loader reads *.csv files only: a copy of another name ends in .csv.
  const std::string stem = name.stem().string();
  const std::string extension = IsCsv(name) ? name.extension().string() : name.extension().string() + ".csv";
  for (int n = 1;; ++n) {
    const std::filesystem::path target = folder / (n == 1 ? stem + extension : stem + " (" + std::to_string(n) + ")" + extension);
    if (std::filesystem::exists(target, error)) continue;
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    if (!file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !file.flush())
      throw fail(target, "it cannot be written");
    return target;
  }
}
