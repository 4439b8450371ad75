// The status that accepts a condition (a fluid at a temperature) or refuses
// it, or that ends a run: one enumeration, and one table that gives each
// status its word (as the reports, CSV, JSON, Python and the page print it),
// the status panel's caption and the code of a sweep's status column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "data/TableTemperatures.h"

enum class ConditionStatus : uint8_t {
  Okay,              // accepted
  PressureLimit,     // refused by the pressure limit (a table's or a fluid file's row)
  Freeze,            // refused as frozen (a table's or a fluid file's row)
  TemperatureRange,  // a temperature whose row lies outside the tables, refused before any table is read
  Fault,             // a run that a floating-point fault ended
  NoData,            // a row that a fluid file does not give
};

struct ConditionStatusEntry {
  ConditionStatus Status;
  std::string_view Word;
  std::string_view Caption;
  uint8_t Code;
};

// In code order. NoData comes last, so that the others keep the codes they
// had before fluids were loaded from files.
inline constexpr ConditionStatusEntry ConditionStatuses[] = {
    {ConditionStatus::Okay, "Okay", "Select Fluid Conditions Here", 0},
    {ConditionStatus::PressureLimit, "Plimit", "Pressure Limit (20 bar) Reached", 1},
    {ConditionStatus::Freeze, "Freeze", "Freeze Limit Reached", 2},
    {ConditionStatus::TemperatureRange, "Range", TableRangeCaption, 3},
    {ConditionStatus::Fault, "Fault", "Select Fluid Conditions Here", 4},
    {ConditionStatus::NoData, "NoData", "No data at this temperature in the fluid file", 5},
};

constexpr bool ConditionStatusesInOrder() {
  for (size_t i = 0; i < std::size(ConditionStatuses); ++i)
    if (static_cast<size_t>(ConditionStatuses[i].Status) != i || ConditionStatuses[i].Code != i) return false;
  return true;
}
static_assert(ConditionStatusesInOrder(), "ConditionStatuses lists every status at the place of its code");

// A status's entry; throws std::logic_error for a value that is no status.
constexpr const ConditionStatusEntry& ConditionStatusEntryOf(ConditionStatus status) {
  const auto place = static_cast<size_t>(status);
  if (place >= std::size(ConditionStatuses)) throw std::logic_error("not a condition status");
  return ConditionStatuses[place];
}

// "Okay", "Plimit", "Freeze", "Range", "Fault" or "NoData".
constexpr std::string_view ConditionStatusWord(ConditionStatus status) { return ConditionStatusEntryOf(status).Word; }
// The status panel's caption.
constexpr std::string_view ConditionStatusText(ConditionStatus status) { return ConditionStatusEntryOf(status).Caption; }
// The code of a sweep's status column.
constexpr uint8_t SweepStatusCode(ConditionStatus status) { return ConditionStatusEntryOf(status).Code; }

inline constexpr ConditionStatus StatusOkay = ConditionStatus::Okay;
inline constexpr ConditionStatus StatusPressureLimit = ConditionStatus::PressureLimit;
inline constexpr ConditionStatus StatusFreeze = ConditionStatus::Freeze;
inline constexpr ConditionStatus StatusTemperatureRange = ConditionStatus::TemperatureRange;
inline constexpr ConditionStatus StatusFault = ConditionStatus::Fault;
inline constexpr ConditionStatus StatusNoData = ConditionStatus::NoData;
