#include "report/ChartFiles.h"

#include <algorithm>
#include <cctype>

namespace ChartFiles {

std::string StartName(const FileType& type) { return "Chart1." + std::string(type.Suffix); }

std::string_view SuffixOf(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const std::size_t dot = file.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : file.substr(dot + 1);
}

std::string WithSuffix(std::string_view name, const FileType& chosen) {
  std::string out(name);
  if (SuffixOf(name).empty() && (name.empty() || name.back() != '.')) out += "." + std::string(chosen.Suffix);
  return out;
}

std::optional<FileType> TypeOf(std::string_view name, std::span<const FileType> types) {
  const std::string_view suffix = SuffixOf(name);
  const auto same = [suffix](std::string_view s) {
    return s.size() == suffix.size() && std::equal(s.begin(), s.end(), suffix.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
  };
  for (const FileType& type : types)
    if (same(type.Suffix)) return type;
  return std::nullopt;
}

std::string WrongSuffixText(std::string_view name, std::span<const FileType> types) {
  std::string list;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (i > 0) list += i + 1 == types.size() ? " or " : ", ";
    list += "." + std::string(types[i].Suffix);
  }
  return "A chart is saved as " + list + ", not as \"" + std::string(name) + "\"";
}

}  // namespace ChartFiles
