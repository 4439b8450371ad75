// The known fluids: an append-only list of immutable records. Readers take a
// fluid's record through an atomic pointer without a lock; loading holds a
// mutex, so that the check of a new short name against the known ones and the
// append are one step.
#include "data/KnownFluids.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cmath>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "data/ShippedFluids.h"

namespace {

// A built-in fluid is held in the record a fluid file gives (its tables'
// cells as rows), so that every known fluid is looked up the same way.
struct KnownFluid {
  LoadedFluid Data;
  // BuiltInFluid leaves this default in place; Registry::Add sets the origin for a fluid read from
  // text.
  FluidOrigin Origin = FluidOrigin::BuiltIn;
};

// Where each built-in table's values come from, in FluidIndex order, as
// docs/property-data.md tells it; the FC-72 and FC-87 ratios are the 30 C
// row over data/reference/reference-properties-dielectric.tsv. Constant, so
// that a fluid looked up during another file's static start finds them; an
// empty line is none.
constexpr std::string_view BuiltInFluidSources[BuiltInFluidCount][5] = {
    {"Built-in table (docs/property-data.md): the 30 °C row as given, shaped on n-perfluoropentane",
     "At 30 °C its liquid density is 1.19× n-perfluoropentane's (Gao et al. 2021 equation of state)"},
    {"Built-in table (docs/property-data.md): the 30 °C row as given, shaped on n-perfluorohexane",
     "At 30 °C its liquid density is 1.38× n-perfluorohexane's (Gao et al. 2021 equation of state)",
     "Its liquid density at 30 °C lies above the pure liquid's even at its triple point",
     "At 30 °C its saturation pressure is 0.55× n-perfluorohexane's (the equation's value at 16.7 °C)",
     "At 30 °C its vapour density is 0.55× and its latent heat 1.19× n-perfluorohexane's"},
    {"Built-in table (docs/property-data.md): the 30 °C row as given, shaped on n-perfluoroheptane",
     "At 30 °C its saturation pressure is 1.14× the model fluid's (Antoine, Reid et al. 1987)"},
    {"Built-in table (docs/property-data.md): the 30 °C row as given, shaped on n-perfluorooctane",
     "At 30 °C its saturation pressure is 1.39× the model fluid's (Lee-Kesler)"},
    {"Built-in table (docs/property-data.md): the 30 °C row as given, shaped on hexamethyldisiloxane (MM)",
     "At 30 °C within 5 % of MM's equation of state (Thol et al. 2016), its pressure 4.0 % above"},
    {"Built-in table (docs/property-data.md): the 30 °C row as given, shaped on its equation of state",
     "The 30 °C row's densities, heat capacities and latent heat corrected for a molar-mass error",
     "At 30 °C vapour heat capacity 13 % below Tillner-Roth & Baehr 1994, latent heat 2.3 % above"},
    {"Built-in table (docs/property-data.md): every row as given",
     "Within 0.42 % of IAPWS-95 but for its vapour heat capacity, conductivity and viscosity (within 4.1 %)"},
    {"Built-in table (docs/property-data.md): the 30 °C row as given, shaped on its equation of state",
     "The 30 °C row's densities, heat capacities and latent heat corrected for a molar-mass error",
     "At 30 °C within 3 % of Marx, Pruss & Wagner 1992; viscosities and conductivities by correlations"},
    {"Built-in table (docs/property-data.md): the 30 °C row as given, shaped on its equation of state",
     "At 30 °C vapour heat capacity 28 % below Gao et al. 2020, latent heat 3.7 % above, vapour density 4.1 % below"},
};

// Takes a FluidIndex of 1..9 and does not check it. The record's Path stays empty, as no file
// stands behind a built-in fluid.
std::unique_ptr<KnownFluid> BuiltInFluid(int32_t fluidIndex) {
  auto fluid = std::make_unique<KnownFluid>();
  const int f = fluidIndex - 1;
  fluid->Data.DisplayName = std::string(FluidDisplayNames[f]);
  fluid->Data.ShortName = std::string(FluidShortNames[f]);
  for (const std::string_view line : BuiltInFluidSources[f])
    if (!line.empty()) fluid->Data.Sources.emplace_back(line);
  namespace T = FluidPropertyTables;
  for (int t = 0; t < TempRowCount; ++t) {
    LoadedFluidRow& row = fluid->Data.Rows[static_cast<size_t>(t)];
    row.Status = ConditionStatusTable[f][t];
    // The values are matched to the members by position. All eleven are long double, so two
    // swapped entries would still compile; keep the order of SaturatedProperties.
    row.Properties = {T::LiquidDensity[f][t],      T::VaporDensity[f][t],      T::LiquidSpecificHeat[f][t],
                      T::VaporSpecificHeat[f][t],  T::LiquidViscosity[f][t],   T::VaporViscosity[f][t],
                      T::LiquidConductivity[f][t], T::VaporConductivity[f][t], T::SurfaceTension[f][t],
                      T::SaturationPressure[f][t], T::LatentHeat[f][t]};
    // Set for refused cells too: a Freeze or Plimit cell of a built-in fluid keeps its table
    // values, while a refused row of a fluid file has Known 0 and NaN throughout.
    row.Known = AllPropertiesKnown;
  }
  return fluid;
}

// Records are added at the end and stay in place unchanged, so a FluidIndex, once given, keeps its
// meaning and a reference from At remains good while the registry lives. A writer fills a slot
// first and raises the count afterwards; a reader checks the count first and then takes the slot.
class Registry {
 public:
  // Appending in FluidIndex order puts fluid f in slot f - 1, which the rest of the code counts
  // on. No lock is needed, as no other thread can reach the object yet.
  Registry() {
    for (int32_t f = 1; f <= BuiltInFluidCount; ++f) Append(BuiltInFluid(f));
  }

  // The acquire pairs with the release in Append: whoever sees count n also sees the first n slots
  // and the records they point to.
  int32_t Count() const { return count_.load(std::memory_order_acquire); }

  const KnownFluid& At(int32_t fluidIndex) const {
    if (fluidIndex < 1 || fluidIndex > Count())
      throw std::out_of_range("no fluid " + std::to_string(fluidIndex) + " (fluids are 1.." +
                              std::to_string(Count()) + ")");
    // Relaxed is enough here because the bounds check above has already read the count with
    // acquire, after which this slot's pointer and record are visible.
    return *fluids_[static_cast<size_t>(fluidIndex - 1)].load(std::memory_order_relaxed);
  }

  // Returns the new fluid's index with true, or the index of an identical loaded fluid with false
  // and no warnings. The mutex is held through parsing, so two loads run one after the other,
  // while lookups carry on without waiting.
  FluidAdded Add(std::string_view text, std::string_view path, FluidOrigin origin) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Parsed first without the loaded names, so that the same fluid loaded
    // again is found rather than refused; a name taken with other data is
    // refused by a second parse, which names its line and column.
    FluidFileLoad load = ParseFluidFile(text, path);
    // Starts at 10, the first index after the built-in fluids: ParseFluidFile itself refuses a
    // built-in short name, even when it is given no loaded names.
    for (int32_t f = BuiltInFluidCount + 1; f <= Count(); ++f) {
      const LoadedFluid& known = At(f).Data;
      if (!SameShortName(known.ShortName, load.Fluid.ShortName)) continue;
      if (SameData(known, load.Fluid)) return FluidAdded{f, false, {}};
      // Called for the exception it throws; its result is dropped. The throw below is reached only
      // if the parser and SameShortName disagree on what counts as the same name.
      ParseFluidFile(text, path, LoadedShortNames());
      throw std::logic_error("a fluid file's taken short name was not refused");
    }
    // Checked after the search for an identical fluid, so that loading a known file again still
    // succeeds when the list is full. It also keeps Append inside the fixed array.
    if (Count() >= MaxKnownFluids)
      throw FluidFileError(std::string(path), 0, 0,
                           "not loaded: " + std::to_string(MaxKnownFluids) + " fluids are known, the most there can be");
    auto fluid = std::make_unique<KnownFluid>(KnownFluid{std::move(load.Fluid), origin});
    return FluidAdded{Append(std::move(fluid)), true, std::move(load.Warnings)};
  }

 private:
  // Called with the mutex held, or from the constructor.
  int32_t Append(std::unique_ptr<KnownFluid> fluid) {
    // Relaxed will do, since the count is changed only here and the caller already keeps other
    // writers out.
    const int32_t index = count_.load(std::memory_order_relaxed);
    // The raw pointer must be taken before the move on the next line empties the unique_ptr. The
    // slot lies beyond the current count, so no reader looks at it yet.
    fluids_[static_cast<size_t>(index)].store(fluid.get(), std::memory_order_relaxed);
    owned_.push_back(std::move(fluid));
    // Must come last: this publishes the slot and its record to readers. Raised earlier, it would
    // let At load a null pointer.
    count_.store(index + 1, std::memory_order_release);
    // Turns the slot number into a FluidIndex: the first loaded fluid finds a count of 9, goes
    // into slot 9 and is returned as 10.
    return index + 1;
  }

  std::vector<std::string> LoadedShortNames() const {
    std::vector<std::string> names;
    for (int32_t f = BuiltInFluidCount + 1; f <= Count(); ++f) names.push_back(At(f).Data.ShortName);
    return names;
  }

  // Same names and the same rows to the bit, NaNs of unknown values included.
  static bool SameData(const LoadedFluid& known, const LoadedFluid& loaded) {
    // Names are compared exactly here, unlike in SameShortName: the same data under a short name
    // in other capitals is a taken name, not the same fluid. Path and Sources are not compared, so
    // a copy in another folder is found as the fluid already known, which keeps its first path.
    if (known.DisplayName != loaded.DisplayName || known.ShortName != loaded.ShortName) return false;
    for (size_t t = 0; t < known.Rows.size(); ++t) {
      const LoadedFluidRow &a = known.Rows[t], &b = loaded.Rows[t];
      if (a.Status != b.Status || a.Known != b.Known) return false;
      for (const auto member : PropertyMembers) {
        const long double x = a.Properties.*member, y = b.Properties.*member;
        // NaN is unequal even to itself, so without the second test a fluid with an unknown value
        // or a refused row would differ from its own reload.
        if (!(x == y || (std::isnan(x) && std::isnan(y)))) return false;
      }
    }
    return true;
  }

  std::mutex mutex_;
  // Owns the records. Growth of the vector moves the unique_ptrs but not the records they point
  // to, so the pointers in fluids_ stay good. Touched only by Append; readers go through fluids_.
  std::vector<std::unique_ptr<KnownFluid>> owned_;
  // A fixed array rather than a vector, because readers index it without the lock and a
  // reallocation would pull it away from under them.
  std::array<std::atomic<const KnownFluid*>, MaxKnownFluids> fluids_{};
  std::atomic<int32_t> count_{0};
};

// Built on the first call, whichever thread makes it; others arriving meanwhile wait until the
// nine built-in fluids are in. This also lets code in another file's static start look up a fluid.
Registry& Fluids() {
  static Registry registry;
  return registry;
}

const LoadedFluid& FluidData(int32_t fluidIndex) { return Fluids().At(fluidIndex).Data; }

// LoadedFluid::Row refuses a row outside 1..18.
const LoadedFluidRow& RowOf(int32_t fluidIndex, int32_t tempIndex) { return FluidData(fluidIndex).Row(tempIndex); }

}  // namespace

std::string_view FluidOriginName(FluidOrigin origin) {
  switch (origin) {
    case FluidOrigin::BuiltIn:
      return "built-in";
    case FluidOrigin::Shipped:
      return "shipped";
    case FluidOrigin::UserFolder:
      return "user folder";
    case FluidOrigin::File:
      return "file";
  }
  // Reached only by a value that is none of the enumerators.
  return "file";
}

int32_t KnownFluidCount() { return Fluids().Count(); }

bool IsKnownFluid(int32_t fluidIndex) { return fluidIndex >= 1 && fluidIndex <= KnownFluidCount(); }

void CheckKnownFluid(int32_t fluidIndex) {
  if (!IsKnownFluid(fluidIndex))
    throw std::out_of_range("fluid index " + std::to_string(fluidIndex) + " outside 1.." +
                            std::to_string(KnownFluidCount()));
}

// Tests the indices alone: a cell whose status is Freeze, Plimit or no data is still a table cell.
bool IsTableCell(int32_t fluidIndex, int32_t tempIndex) {
  return IsKnownFluid(fluidIndex) && tempIndex >= 1 && tempIndex <= TempRowCount;
}

ConditionStatus LookupStatus(int32_t fluidIndex, int32_t tempIndex) { return RowOf(fluidIndex, tempIndex).Status; }

SaturatedProperties SelectProperties(int32_t fluidIndex, int32_t tempIndex) {
  return RowOf(fluidIndex, tempIndex).Properties;
}

uint16_t KnownProperties(int32_t fluidIndex, int32_t tempIndex) { return RowOf(fluidIndex, tempIndex).Known; }

// The member's position in PropertyMembers is also its FluidProperty value and its bit in Known,
// as all three share the declared order. For SaturationPressure, k is 9 and bit 9 is tested.
bool IsPropertyKnown(int32_t fluidIndex, int32_t tempIndex, long double SaturatedProperties::*property) {
  const auto k = std::find(std::begin(PropertyMembers), std::end(PropertyMembers), property) - std::begin(PropertyMembers);
  return RowOf(fluidIndex, tempIndex).IsKnown(static_cast<FluidProperty>(k));
}

// The view points into the fluid's record, so it stays good as further fluids are loaded. A
// built-in name comes with its padding.
std::string_view FluidShortName(int32_t fluidIndex) { return FluidData(fluidIndex).ShortName; }

// Only the built-in names are padded (with trailing blanks); a file's short
// name has none around it.
std::string_view TrimmedFluidShortName(int32_t fluidIndex) {
  // For "NH3  " the last non-blank is at 2, so three characters are kept. A name of blanks alone
  // would give npos, and npos + 1 wraps to 0, leaving an empty view.
  const std::string_view name = FluidShortName(fluidIndex);
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

std::string_view FluidDisplayName(int32_t fluidIndex) { return FluidData(fluidIndex).DisplayName; }

FluidOrigin FluidOriginOf(int32_t fluidIndex) { return Fluids().At(fluidIndex).Origin; }

std::string_view FluidPath(int32_t fluidIndex) { return FluidData(fluidIndex).Path; }

std::span<const std::string> FluidSources(int32_t fluidIndex) { return FluidData(fluidIndex).Sources; }

// One source per line, with no newline at the end; empty for a fluid without sources.
std::string FluidSourcesText(int32_t fluidIndex) {
  std::string text;
  for (const std::string& line : FluidSources(fluidIndex)) text.append(text.empty() ? "" : "\n").append(line);
  return text;
}

// Adds the short name only where another known fluid has exactly the same display name. The label
// therefore depends on what is loaded: a fluid's plain label can gain its short name once a
// namesake is added.
std::string FluidListLabel(int32_t fluidIndex) {
  const std::string_view name = FluidDisplayName(fluidIndex);
  const int32_t count = KnownFluidCount();
  for (int32_t f = 1; f <= count; ++f)
    if (f != fluidIndex && FluidDisplayName(f) == name)
      return std::string(name) + " (" + std::string(TrimmedFluidShortName(fluidIndex)) + ")";
  return std::string(name);
}

std::optional<int32_t> FindFluidByShortName(std::string_view text) {
  // The same name in any case, and no blank around it: a text as long as the
  // name without its padding.
  const int32_t count = KnownFluidCount();
  // "r113" has the four characters of the trimmed "R113" and finds it. "R113 " has five and does
  // not, although SameShortName alone would accept it.
  for (int32_t f = 1; f <= count; ++f)
    if (text.size() == TrimmedFluidShortName(f).size() && SameShortName(text, FluidShortName(f))) return f;
  return std::nullopt;
}

FluidAdded AddFluidText(std::string_view text, std::string_view path, FluidOrigin origin) {
  return Fluids().Add(text, path, origin);
}

// The file is read before Add takes the mutex, so a slow disk does not hold up other loads. Throws
// FluidFileError both for an unreadable file and for a refused one.
FluidAdded AddFluidFile(const std::filesystem::path& path, FluidOrigin origin) {
  return AddFluidText(ReadFluidFileText(path), path.string(), origin);
}

void LoadShippedFluids() {
  static std::once_flag once;
  // If the lambda throws, the flag stays unset and a later call runs it again; the fluids added
  // before the failure are then found as identical and keep their indices.
  std::call_once(once, [] {
    for (const ShippedFluidText& shipped : ShippedFluidTexts()) {
      try {
        AddFluidText(shipped.Text, shipped.FileName, FluidOrigin::Shipped);
      } catch (const FluidFileError& error) {
        // The build checks every shipped file; a refusal here is a fault of the build.
        throw std::logic_error(std::string("a shipped fluid file is refused: ") + error.what());
      }
    }
  });
}

// A relative XDG_DATA_HOME is passed over, as if unset, in favour of HOME. With neither usable the
// path is empty, which LoadFluidFolder takes as nothing to load.
std::filesystem::path UserFluidFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data && std::filesystem::path(data).is_absolute())
    return std::filesystem::path(data) / "spraycool" / "fluids";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "spraycool" / "fluids";
  return {};
}

// A refused file becomes a message and the remaining files are still loaded. In a message, true
// marks a refusal or an unreadable folder, false a warning about a fluid that was accepted.
std::vector<FluidLoadMessage> LoadFluidFolder(const std::filesystem::path& folder, FluidOrigin origin) {
  std::vector<FluidLoadMessage> messages;
  if (folder.empty()) return messages;
  std::error_code error;
  // A missing folder is no error and gives no message. The error_code form returns false instead
  // of throwing when the folder cannot be examined.
  if (!std::filesystem::exists(folder, error)) return messages;
  std::vector<std::filesystem::path> files;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) {
    messages.push_back({true, folder.string() + ": the fluid folder cannot be read: " + error.message()});
    return messages;
  }
  for (const std::filesystem::directory_entry& entry : entries) {
    // Lower-cased by hand for A to Z, so ".CSV" counts as well, whatever the locale. A file named
    // just ".csv" has an empty extension and is passed over.
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    if (extension == ".csv") files.push_back(entry.path());
  }
  // Directory order is unspecified. Sorting gives the same files the same FluidIndex on each run,
  // and settles which of two files claiming one short name is loaded and which is refused.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    try {
      // A file identical to a known fluid comes back without warnings, so it adds no message.
      const FluidAdded added = AddFluidFile(file, origin);
      for (const FluidFileWarning& warning : added.Warnings) messages.push_back({false, warning.Message});
    } catch (const FluidFileError& refused) {
      messages.push_back({true, refused.what()});
    }
  }
  return messages;
}

// The messages go to the one call that does the loading; later calls return an empty list. A call
// made meanwhile from another thread waits until loading is done.
std::vector<FluidLoadMessage> LoadStandardFluids() {
  static std::once_flag once;
  std::vector<FluidLoadMessage> messages;
  std::call_once(once, [&messages] {
    // Shipped fluids go first, so they take the indices right after the built-in ones whatever the
    // user's folder holds. A user's file that reuses a shipped short name with other data is the
    // one refused.
    LoadShippedFluids();
    messages = LoadFluidFolder(UserFluidFolder(), FluidOrigin::UserFolder);
  });
  return messages;
}
