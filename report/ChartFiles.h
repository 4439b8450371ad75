// The names of a chart's saved file, the window's "Save Chart As…" and the
// browser page's: the name offered, the file types and their suffixes, a
// missing suffix supplied by the chosen type, and the text that refuses a
// name with another suffix.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ChartFiles {

struct FileType {
  std::string_view Suffix;  // without the dot
  std::string_view Filter;  // as a file dialog lists it
};

inline constexpr FileType Pdf{"pdf", "PDF document (*.pdf)"};
inline constexpr FileType Png{"png", "PNG image (*.png)"};
inline constexpr FileType Svg{"svg", "SVG drawing (*.svg)"};
// The window saves all three; the page draws PNG and SVG (its PDF is the
// browser's print to PDF).
inline constexpr FileType WindowTypes[] = {Pdf, Png, Svg};
inline constexpr FileType PageTypes[] = {Png, Svg};

// The name offered: the first chart's, with the first type's suffix.
std::string StartName(const FileType& type);

// What follows the last dot of a file name (the part after the last '/'),
// empty for a name without a dot.
std::string_view SuffixOf(std::string_view name);

// The name saved: a name without a suffix takes the chosen type's.
std::string WithSuffix(std::string_view name, const FileType& chosen);

// The type whose suffix the name has (letters in either case), or none.
std::optional<FileType> TypeOf(std::string_view name, std::span<const FileType> types);

// The refusal of a name whose suffix names none of the types:
// A chart is saved as .pdf, .png or .svg, not as "NAME"
std::string WrongSuffixText(std::string_view name, std::span<const FileType> types);

}  // namespace ChartFiles
