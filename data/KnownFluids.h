// The fluids the program knows, numbered by FluidIndex, and where they come
// from: the nine built-in fluids (1..9, data/FluidPropertyTables.h), then the
// fluids loaded from fluid files (10 and up) in the order they were loaded.
// Every front-end loads the same way: the fluids shipped with the program,
// then the user's folder, then the files named one by one. A fluid once known
// stays known, under the same FluidIndex, until the process ends; nothing
// about it changes. So the lookups may be called from any thread while
// another loads a fluid, and a FluidIndex, a name or a row read once stays
// valid.
//
// The lookups below are the model's and the report's only way to the fluid
// data. They take a FluidIndex of a known fluid and a TempIndex 1..18; any
// other throws std::out_of_range rather than reading past the data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/ConditionStatus.h"
#include "data/FluidFile.h"
#include "data/FluidPropertyTables.h"

// Where a known fluid's data come from.
enum class FluidOrigin : uint8_t {
  BuiltIn,     // the program's own tables
  Shipped,     // a fluid file shipped with the program (data/fluids)
  UserFolder,  // a fluid file in the user's folder, UserFluidFolder()
  File,        // a fluid file named by the user: an option, a call, a dialog
};
// "built-in", "shipped", "user folder", "file".
std::string_view FluidOriginName(FluidOrigin origin);

// At most this many fluids are known, the nine included, so that a FluidIndex
// fits a byte in the sweeps' columns and no number of files can take memory
// without end.
inline constexpr int32_t MaxKnownFluids = 255;

// The number of fluids known now; FluidIndex runs 1..KnownFluidCount().
int32_t KnownFluidCount();
bool IsKnownFluid(int32_t fluidIndex);
// Throws std::out_of_range, "fluid index 15 outside 1..14", for a fluid index
// that IsKnownFluid refuses: for callers handed an index no fluid list chose.
void CheckKnownFluid(int32_t fluidIndex);

// True when both indices address a cell: a known fluid and a row 1..18.
bool IsTableCell(int32_t fluidIndex, int32_t tempIndex);

ConditionStatus LookupStatus(int32_t fluidIndex, int32_t tempIndex);
SaturatedProperties SelectProperties(int32_t fluidIndex, int32_t tempIndex);
// Which of the cell's eleven properties have a value: bit k for property k in
// declared order (FluidProperty). Every bit is set for a built-in cell and
// for an accepted row of a file but its report-only properties marked
// unknown, which SelectProperties gives as quiet NaN.
uint16_t KnownProperties(int32_t fluidIndex, int32_t tempIndex);
inline constexpr uint16_t AllPropertiesKnown = (1u << FluidPropertyCount) - 1;
// Whether the cell gives the property of that member of SaturatedProperties
// (its bit of KnownProperties), for a front-end that shows one value alone.
bool IsPropertyKnown(int32_t fluidIndex, int32_t tempIndex, long double SaturatedProperties::*property);

// The short name as the report prints it: the built-in fluids' five
// characters with their blanks ("R113 "), a file's as written there.
std::string_view FluidShortName(int32_t fluidIndex);
// The short name without the blanks around it ("R113"), as the command line
// reads and writes it.
std::string_view TrimmedFluidShortName(int32_t fluidIndex);
// The fluid list's entry, "Water (MW=18)".
std::string_view FluidDisplayName(int32_t fluidIndex);
// The label a fluid list gives the fluid: its display name, followed by its
// short name, "Coolant X (MW=250) (CoolX)", where another known fluid has
// the same display name, so that no two entries read alike. A label may
// so change when a fluid is loaded: a list shows the labels anew then.
std::string FluidListLabel(int32_t fluidIndex);
FluidOrigin FluidOriginOf(int32_t fluidIndex);
// The file a loaded fluid was read from as it was named (a shipped fluid's
// file name alone); empty for a built-in fluid.
std::string_view FluidPath(int32_t fluidIndex);
// The file's source lines; for a built-in fluid, where its table's values
// come from and, where they differ from their model fluid's most, by how
// much (docs/property-data.md).
std::span<const std::string> FluidSources(int32_t fluidIndex);
// The source lines one a line, as a fluid list notes them on the fluid's
// entry (a tooltip, an accessible description).
std::string FluidSourcesText(int32_t fluidIndex);

// The fluid whose short name, without its padding blanks, a text is in any
// case ("r113", "WATER"); none for any other text, one with blanks around
// it among them. A short name is never
// a number (fluid files may not have one), so a number can only choose a
// fluid by its FluidIndex.
std::optional<int32_t> FindFluidByShortName(std::string_view text);

// Words that choose several fluids where a list of fluids is read: "all", the
// nine built-in fluids (what it has always meant, which scripts rely on), and
// "known", every fluid known. No short name may be one of them.
inline constexpr std::string_view AllFluidsWord = "all";
inline constexpr std::string_view KnownFluidsWord = "known";

// A fluid file added to the known fluids.
struct FluidAdded {
  int32_t FluidIndex = 0;
  // False when a fluid of the same names and data was known already: loading
  // the same file twice (a notebook cell run again, say) gives that fluid.
  bool New = true;
  std::vector<FluidFileWarning> Warnings;  // printed once, when New
};

// Parses a fluid file's text (path names it in messages) and adds the fluid.
// Throws FluidFileError for a refused file, also for a short name that a
// known fluid has with other data, and when MaxKnownFluids are known.
FluidAdded AddFluidText(std::string_view text, std::string_view path, FluidOrigin origin = FluidOrigin::File);
// Reads the file (data/FluidFile.h's size limit) and adds it.
FluidAdded AddFluidFile(const std::filesystem::path& path, FluidOrigin origin = FluidOrigin::File);

// A file of a folder that could not be loaded, or a warning of one that was,
// ready to print: "PATH:LINE:COLUMN: problem" or "PATH:LINE: warning: ...".
struct FluidLoadMessage {
  bool Refused = false;  // the file was not loaded
  std::string Text;
};

// Adds the fluids shipped with the program, once per process, in their
// order: R1234yf, R1234ze, R245fa, R1233zd, Methanol (FluidIndex 10..14 when
// nothing was loaded before them).
void LoadShippedFluids();

// The user's folder of fluid files: $XDG_DATA_HOME/spraycool/fluids, or
// ~/.local/share/spraycool/fluids where XDG_DATA_HOME is not set (or not an
// absolute path, which the XDG rules say to ignore); empty when neither that
// nor HOME is set.
std::filesystem::path UserFluidFolder();

// Adds every *.csv file of a folder, in the byte order of their names; a
// refused file is skipped with its message, the others still load. A folder
// that does not exist gives nothing and no message.
std::vector<FluidLoadMessage> LoadFluidFolder(const std::filesystem::path& folder,
                                              FluidOrigin origin = FluidOrigin::UserFolder);

// The shipped fluids, then the user's folder: what every front-end knows at
// its start. Runs once per process; the first call gives the folder's
// messages, later calls none.
std::vector<FluidLoadMessage> LoadStandardFluids();
