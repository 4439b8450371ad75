/*
 * Turns the text of a sweep's inputs into segment lists, maps a 64-bit index to one combination of
 * them, and computes the result row of any index. Parsing reports bad text as SweepValueError; the
 * Sweep constructor then checks the lists and their product before anything divides by a list's
 * size. A row comes either from an 80-bit model run on the sweep's own state or, in Double, from a
 * cached kernel block, with the 80-bit run as fallback for values that are not finite. The index
 * order, distance fastest and fluid slowest, is relied on by CombinationAt, SweepKernelCache and
 * RunColumns alike, so a change to it must be made in all three.
 */
#include "model/Sweep.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "model/CheckedReal.h"
#include "model/QuotedText.h"
#include "model/ResultScales.h"
#include "model/SprayKernel.h"
#include "model/WholeNumber.h"
#include "model/WindowOperations.h"

namespace {

// A value in a message, quoted and shortened (model/QuotedText.h).
std::string Quoted(std::string_view text) { return QuotedText(text); }

// "'ITEM'" alone when the item is the whole text, else "'ITEM' in 'TEXT'".
std::string Naming(std::string_view item, std::string_view text) {
  // Comparing sizes is enough, because callers pass an item cut out of the text itself: equal
  // length means it is the whole text.
  return item.size() == text.size() ? Quoted(item) : Quoted(item) + " in " + Quoted(text);
}

// N separators give N + 1 parts, so "1,,3" yields "1", "" and "3", and an empty text yields one
// empty part. The parts are views into the text and hold only as long as it does.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Changes A to Z only, whatever the locale; other bytes pass through as they are.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

// ", FC-87, FC-72, ...": each known fluid's short name after a comma.
std::string FluidNameList() {
  std::string names;
  for (int32_t fluid = 1; fluid <= KnownFluidCount(); ++fluid)
    names.append(", ").append(TrimmedFluidShortName(fluid));
  return names;
}

// "1..9", "1..14": the numbers of the known fluids.
std::string FluidNumbers() { return "1.." + std::to_string(KnownFluidCount()); }

const char* const ValueForms = "give a value, a list V,V,... or a range FROM:TO:STEP";

// Text that does not parse and a number outside the range end in the same message. The whole text
// serves only to show where the item stood.
int32_t FieldValue(std::string_view item, std::string_view text, const NumericFieldRange& range,
                   std::string_view unit) {
  const std::optional<int32_t> value = ParseWholeNumber(item);
  if (!value || *value < range.Minimum || *value > range.Maximum)
    throw SweepValueError(Naming(item, text) + " is not a whole number in " + std::to_string(range.Minimum) +
                          ".." + std::to_string(range.Maximum) + " (" + std::string(unit) + ")");
  return *value;
}

// A sign and digits, none of them 0 alone: a whole number, though perhaps
// too large for ParseWholeNumber.
bool IsDigitsOnly(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos &&
         text.find_first_not_of('0') != std::string_view::npos;
}

// Adds one segment for an item FROM:TO:STEP. FROM and TO must each lie in the field's range, while
// STEP may be any nonzero 32-bit number that points from FROM towards TO.
void AppendRange(SweepAxis& values, std::string_view item, std::string_view text,
                 const NumericFieldRange& range, std::string_view unit) {
  const std::vector<std::string_view> parts = Split(item, ':');
  if (parts.size() != 3)
    throw SweepValueError(Naming(item, text) + " is not a range FROM:TO:STEP of whole numbers");
  const int32_t from = FieldValue(parts[0], text, range, unit);
  const int32_t to = FieldValue(parts[1], text, range, unit);
  // Zero is never a legal step, so it can also stand for a step that did not parse. The next two
  // tests tell the cases apart: 99999999999 is reported as too large, while 0 or a word is
  // reported as no step.
  const int32_t step = ParseWholeNumber(parts[2]).value_or(0);
  if (step == 0 && IsDigitsOnly(parts[2]))
    throw SweepValueError(Naming(parts[2], text) + " is too large a step: STEP is a whole number of at most " +
                          std::to_string(std::numeric_limits<int32_t>::max()) + " in size");
  if (step == 0)
    throw SweepValueError(Naming(parts[2], text) +
                          " is not a step: FROM:TO:STEP needs a whole number STEP other than 0");
  // With FROM equal to TO neither half applies, so a step of either sign is accepted and the range
  // holds that one value.
  if ((to > from && step < 0) || (to < from && step > 0))
    throw SweepValueError(Naming(item, text) + " never reaches " + std::to_string(to) + ": counting " +
                          (to > from ? "up" : "down") + " needs a " + (to > from ? "positive" : "negative") +
                          " step");
  // FROM and TO lie in the field, and every value between them, so the
  // segment needs no check of its own. 64-bit, so a wide span cannot wrap.
  const uint64_t count = static_cast<uint64_t>((static_cast<int64_t>(to) - from) / step) + 1;
  // The division drops the remainder, so counting stops before passing TO: 200:500:200 gives 300 /
  // 200 = 1, plus 1, hence the two values 200 and 400. Counting down, both operands are negative
  // and the quotient is again not negative.
  values.Append(SweepSegment{from, step, count});
}

}  // namespace

// Items are appended in the order of the text, and a repeated value is not filtered out here. The
// first bad item throws, so a caller gets either the whole list or none of it.
SweepAxis ParseInputValues(std::string_view text, const NumericFieldRange& range, std::string_view unit) {
  SweepAxis values;
  for (const std::string_view item : Split(text, ',')) {
    // The colon is looked for first, so an item such as ":" is reported as a bad range. An
    // entirely empty text is not treated as a list with a gap; it goes on to FieldValue.
    if (item.find(':') != std::string_view::npos)
      AppendRange(values, item, text, range, unit);
    else if (item.empty() && text.size() > 0)
      throw SweepValueError(Quoted(text) + " has an empty value; " + ValueForms);
    else
      values.Append(FieldValue(item, text, range, unit));
  }
  return values;
}

// Each item is tried as one of the two group words, then as a number, then as a short name.
// Repeats stay in the list: "all,3" runs fluid 3 twice, and DistinctFluids is what reduces a list
// to one of each.
SweepAxis ParseFluids(std::string_view text) {
  SweepAxis fluids;
  for (const std::string_view item : Split(text, ',')) {
    if (item.empty() && text.size() > 0)
      throw SweepValueError(Quoted(text) + " has an empty value; give fluids F,F,... or all");
    const std::string wanted = Lower(item);
    if (wanted == AllFluidsWord) {
      fluids.Append(SweepSegment{1, 1, BuiltInFluidCount});
      continue;
    }
    if (wanted == KnownFluidsWord) {
      fluids.Append(SweepSegment{1, 1, static_cast<uint64_t>(KnownFluidCount())});
      continue;
    }
    // Fluid numbers start at 1, so 0 means not found yet. A number that belongs to no known fluid
    // also stays 0, goes through the name lookup and ends in the error below.
    int32_t found = 0;
    if (const std::optional<int32_t> n = ParseWholeNumber(item); n && IsKnownFluid(*n)) found = *n;
    // The first word of each built-in fluid's listed name is its short name,
    // so the short names cover both; no short name is a number.
    if (found == 0) found = FindFluidByShortName(item).value_or(0);
    if (found == 0)
      throw SweepValueError(Naming(item, text) + " names no fluid (" + FluidNumbers() + FluidNameList() +
                            (KnownFluidCount() == BuiltInFluidCount
                                 ? ", a comma list of these, or all)"
                                 : ", a comma list of these, all for the nine built-in ones, or known for every one)"));
    fluids.Append(found);
  }
  return fluids;
}

// Marks one flag per fluid number, with slot 0 unused, then reads the flags in ascending order;
// that both removes repeats and sorts. Numbers outside the known fluids are skipped, so the list
// need not have been checked first.
std::vector<int32_t> DistinctFluids(const SweepAxis& fluids) {
  std::vector<bool> held(static_cast<size_t>(KnownFluidCount()) + 1, false);
  // A segment counts through fluid numbers, which lie in 1..MaxKnownFluids
  // once checked: its first MaxKnownFluids values hold every number it has.
  for (const SweepSegment& segment : fluids.Segments())
    for (uint64_t k = 0; k < std::min<uint64_t>(segment.Count, MaxKnownFluids); ++k)
      if (const int32_t f = segment.At(k); f >= 1 && static_cast<size_t>(f) < held.size())
        held[static_cast<size_t>(f)] = true;
  std::vector<int32_t> out;
  for (size_t f = 1; f < held.size(); ++f)
    if (held[f]) out.push_back(static_cast<int32_t>(f));
  return out;
}

SweepInputs WholeSearchSpace() {
  const auto every = [](const NumericFieldRange& range) {
    // Both ends count, hence the 1: 200 to 2000 by 50 gives 1800 / 50 + 1 = 37 values.
    const auto count = static_cast<uint64_t>((range.Maximum - range.Minimum) / range.Increment + 1);
    return SweepAxis::FromSegments({{range.Minimum, range.Increment, count}});
  };
  SweepInputs in;
  in.FluidIndices = SweepAxis::FromSegments({{1, 1, static_cast<uint64_t>(KnownFluidCount())}});
  in.Temperatures = every(TemperatureField);
  in.Diameters = every(DiameterField);
  in.PressureDrops = every(PressureDropField);
  in.Distances = every(DistanceField);
  return in;
}

bool IsSweep(const SweepInputs& in) {
  return in.FluidIndices.Size() > 1 || in.Temperatures.Size() > 1 || in.Diameters.Size() > 1 ||
         in.PressureDrops.Size() > 1 || in.Distances.Size() > 1;
}

std::optional<uint64_t> CombinationCount(const SweepInputs& in) {
  uint64_t count = 1;
  for (const uint64_t n : {in.FluidIndices.Size(), in.Temperatures.Size(), in.Diameters.Size(),
                           in.PressureDrops.Size(), in.Distances.Size()}) {
    // Tests by division before multiplying, since the product itself would wrap unnoticed. An
    // empty list must be kept out of the divisor; it makes the count 0, which passes the later
    // tests and stays 0.
    if (n != 0 && count > std::numeric_limits<uint64_t>::max() / n) return std::nullopt;
    count *= n;
  }
  return count;
}

InputFields FieldsOf(const SweepCombination& c) {
  // Must come first: the position and the display name below are both derived from this number.
  CheckKnownFluid(c.FluidIndex);
  InputFields f;
  // Positions in the window's fluid list count from 0, fluid numbers from 1.
  f.FluidPosition = c.FluidIndex - 1;
  f.FluidEntryText = std::string(FluidDisplayName(c.FluidIndex));
  f.TemperatureCelsius = c.TemperatureCelsius;
  f.TemperatureText = std::to_string(c.TemperatureCelsius);
  f.DiameterMicrons = c.DiameterMicrons;
  f.DiameterText = std::to_string(c.DiameterMicrons);
  f.PressureDropBar = c.PressureDropBar;
  f.PressureDropText = std::to_string(c.PressureDropBar);
  f.DistanceMillimetres = c.DistanceMillimetres;
  f.DistanceText = std::to_string(c.DistanceMillimetres);
  return f;
}

// Overwrites everything in the row except Inputs, so one row can be reused from combination to
// combination without keeping old results, curve points or fault text.
void RowFromState(const SprayState& s, ConditionStatus status, SweepRow& row) {
  row.Status = status;
  row.FaultText.clear();
  const bool okay = status == StatusOkay;
  // Each scale pairs a member of the state with a member of the row and converts between their
  // units. When the status is not Okay the state is not read, because it may hold values of an
  // earlier or half-finished run.
  for (const ResultScale& scale : ResultScales) row.*scale.Row = okay ? scale.Of(s.*scale.State) : 0;
  row.CurvePoints = 0;
  row.CurveSuperheat.fill(0);
  row.CurveFlux.fill(0);
  if (!okay) return;
  // Every stored point has a superheat of 1 C or more; the slots after the last are 0.
  while (row.CurvePoints < CurveSlots && s.CurveSuperheat[row.CurvePoints] != 0) {
    row.CurveSuperheat[row.CurvePoints] = s.CurveSuperheat[row.CurvePoints];
    row.CurveFlux[row.CurvePoints] = s.CurveNucleateFlux[row.CurvePoints];
    ++row.CurvePoints;
  }
}

bool FitsDouble(const SweepRow& row) {
  const auto fits = [](long double value) { return std::fabs(value) <= DBL_MAX; };  // false for NaN too
  for (const auto result : SweepRowResults)
    if (!fits(row.*result)) return false;
  // Only the filled slots are tested; RowFromState leaves the others 0.
  for (int k = 0; k < row.CurvePoints; ++k)
    if (!fits(row.CurveSuperheat[static_cast<size_t>(k)]) || !fits(row.CurveFlux[static_cast<size_t>(k)]))
      return false;
  return true;
}

// Call it after the row has been filled. Rows that are not Okay are left alone, which keeps the
// text of a fault already recorded.
void FaultRowOutsideDouble(SweepRow& row) {
  if (row.Status != StatusOkay || FitsDouble(row)) return;
  // With a status of Fault the blank state only serves to zero the results; the row's Inputs
  // survive. The text has to be set afterwards, since RowFromState clears it.
  RowFromState(SprayState{}, StatusFault, row);
  row.FaultText = FaultText::Overflow;
}

// Only a FloatingPointFault becomes a row. Other exceptions, such as the one FieldsOf throws for
// an unknown fluid, reach the caller.
void EvaluateCombination(SprayState& state, const SweepCombination& combination, SweepRow& row) {
  QuietWindow window;
  // A fresh window for each run, so the status read below cannot come from an earlier combination.
  row.Inputs = combination;
  try {
    ApplyInputs(state, FieldsOf(combination), window);
    RowFromState(state, window.status, row);
  } catch (const FloatingPointFault& fault) {
    RowFromState(state, StatusFault, row);
    row.FaultText = fault.what();
  }
}

// Every list must hold a value, as each size is a divisor. With 7 distances, 15 pressure drops and
// 37 diameters, index 110 takes distance 110 % 7 = 5, leaving 15; drop 15 % 15 = 0, leaving 1;
// then diameter 1, with temperature and fluid at 0, all counted from 0.
SweepCombination CombinationAt(const SweepInputs& inputs, uint64_t index) {
  // Mixed-radix digits of the index, the distance's the lowest.
  const auto take = [&index](const SweepAxis& values) {
    // Each call uses up one digit of the captured index, so the order of the calls below is the
    // order of the sweep, fastest input first.
    const int32_t value = values[index % values.Size()];
    index /= values.Size();
    return value;
  };
  SweepCombination c;
  c.DistanceMillimetres = take(inputs.Distances);
  c.PressureDropBar = take(inputs.PressureDrops);
  c.DiameterMicrons = take(inputs.Diameters);
  c.TemperatureCelsius = take(inputs.Temperatures);
  c.FluidIndex = take(inputs.FluidIndices);
  return c;
}

// The double evaluation's last cell and block of pairs, kept while the rows
// asked for stay within them (as they do in sweep order). It reads the
// pressure drops and distances of a block from the sweep's shared inputs, at
// most SprayKernel::MaxPairs pairs at a time.
class SweepKernelCache {
 public:
  // `inputs` must outlive the cache.
  explicit SweepKernelCache(const SweepInputs& inputs)
      : drops_(inputs.PressureDrops), distances_(inputs.Distances), diameters_(inputs.Diameters.Size()) {
    // Cannot wrap for a Sweep, which builds a cache only after the product of all five sizes was
    // found to fit and to be above 0.
    pairs_ = drops_.Size() * distances_.Size();
  }

  // Makes the cell and block of `index` current; returns how many rows from
  // `index` on they serve.
  uint64_t Prepare(uint64_t index, const SweepCombination& combination) {
    // A block is all the pairs of one diameter, and a cell is all the diameters of one fluid and
    // temperature. With 105 pairs and 37 diameters, index 4000 is pair 10 of block 38, and block
    // 38 lies in cell 1.
    const uint64_t block = index / pairs_, pair = index % pairs_;
    const uint64_t cellKey = block / diameters_;
    // The flag is needed because the key starts at 0, which is also the key of the first real
    // cell.
    if (!cellValid_ || cellKey != cellKey_) {
      cell_ = MakeKernelCell(combination.FluidIndex, combination.TemperatureCelsius);
      cellKey_ = cellKey;
      cellValid_ = true;
      kernelValid_ = false;
    }
    // The status holds for the whole cell, so the kernel is not run. The count still stops at the
    // end of the block, because RunColumns writes a single diameter for all the rows it is
    // promised.
    if (cell_.Status != StatusOkay) return pairs_ - pair;
    // Windows start at multiples of MaxPairs, so rows asked for in any order within one window
    // share a single kernel run. Were MaxPairs 64, pair 70 of 105 would use the window 64 to 104
    // and be told that 35 rows are served.
    const uint64_t first = pair - pair % SprayKernel::MaxPairs;
    const uint64_t end = std::min<uint64_t>(first + SprayKernel::MaxPairs, pairs_);
    if (!kernelValid_ || block != block_ || first != first_) {
      kernel_.Run(cell_, combination.DiameterMicrons, drops_, distances_, first, end, nullptr);
      block_ = block;
      first_ = first;
      kernelValid_ = true;
    }
    return end - pair;
  }

  // Fills `row` for combination `index`; false when its values are not all
  // finite, for the 80-bit run to take over.
  bool Run(uint64_t index, const SweepCombination& combination, SweepRow& row) {
    row.Inputs = combination;
    Prepare(index, combination);
    if (cell_.Status != StatusOkay) {
      RowFromState(SprayState{}, cell_.Status, row);
      return true;
    }
    // The kernel numbers its rows from the start of its window. first_ belongs to this index only
    // when the cell is Okay, so this must follow the status test.
    const size_t i = index % pairs_ - first_;
    if (!kernel_.RowFinite(i)) return false;
    kernel_.FillRow(i, row);
    // The row is already filled when this returns false; Sweep::Run then overwrites it with the
    // 80-bit result.
    return FitsDouble(row);
  }

  const SweepAxis& PressureDrops() const { return drops_; }
  const SweepAxis& Distances() const { return distances_; }
  uint64_t Pairs() const { return pairs_; }
  const KernelCell& Cell() const { return cell_; }
  const SprayKernel& Kernel() const { return kernel_; }
  uint64_t KernelFirst() const { return first_; }

 private:
  // References into the sweep's shared inputs, so a cache can move from one Sweep to another that
  // holds the same inputs.
  const SweepAxis& drops_;
  const SweepAxis& distances_;
  uint64_t diameters_ = 0;
  uint64_t pairs_ = 0;
  KernelCell cell_;
  // These say what cell_ and kernel_ hold, and mean nothing until the matching flag below is set.
  uint64_t cellKey_ = 0, block_ = 0, first_ = 0;
  bool cellValid_ = false, kernelValid_ = false;
  SprayKernel kernel_;
};

// All five lists are tested for emptiness before any fluid number is looked at, so an empty
// distance list is reported ahead of an unknown fluid.
std::optional<SweepInputProblem> FindSweepInputProblem(const SweepInputs& in) {
  for (const auto& [values, input] : {std::pair{&in.FluidIndices, SweepInput::Fluid},
                                      std::pair{&in.Temperatures, SweepInput::Temperature},
                                      std::pair{&in.Diameters, SweepInput::Diameter},
                                      std::pair{&in.PressureDrops, SweepInput::PressureDrop},
                                      std::pair{&in.Distances, SweepInput::Distance}})
    if (values->Empty()) return SweepInputProblem{input, false, 0};
  // A segment's values lie between its first and last; within one that
  // leaves the known fluids' numbers, the first value outside comes within
  // as many steps as there are fluids.
  for (const SweepSegment& segment : in.FluidIndices.Segments()) {
    const auto outside = [](int32_t fluid) { return !IsKnownFluid(fluid); };
    if (!outside(segment.From) && !outside(segment.Last())) continue;
    for (uint64_t k = 0; k < segment.Count; ++k)
      if (outside(segment.At(k))) return SweepInputProblem{SweepInput::Fluid, true, segment.At(k)};
  }
  return std::nullopt;
}

void CheckSweepInputs(const SweepInputs& in) {
  const std::optional<SweepInputProblem> problem = FindSweepInputProblem(in);
  if (!problem) return;
  if (problem->FluidOutside)
    throw SweepValueError("the fluid " + std::to_string(problem->Fluid) + " is outside " + FluidNumbers());
  // Indexed by SweepInput, so the names must keep the order of that enumeration.
  static const char* const names[] = {"fluid", "temperature", "diameter", "pressure drop", "distance"};
  throw SweepValueError(std::string("the ") + names[static_cast<size_t>(problem->Input)] +
                        " list is empty; give at least one value");
}

Sweep::Sweep(SweepInputs inputs, SweepPrecision precision)
    : inputs_(std::make_shared<const SweepInputs>(std::move(inputs))), precision_(precision) {
  // Has to precede the count and the cache: an empty list would give a count of 0 and later a
  // division by zero.
  CheckSweepInputs(*inputs_);
  const std::optional<uint64_t> count = CombinationCount(*inputs_);
  if (!count) throw std::overflow_error("more than 18446744073709551615 combinations");
  count_ = *count;
  ModelStartUp(state_);
  // A null cache_ is what sends Run and RunColumns down the 80-bit path.
  if (precision_ == SweepPrecision::Double && count_ > 0) cache_ = std::make_unique<SweepKernelCache>(*inputs_);
}

// The state is copied as it stands, already started up. The new cache begins empty and refers to
// the same shared inputs, so the two sweeps compute without touching each other's working data.
Sweep::Sweep(const Sweep& other)
    : inputs_(other.inputs_), count_(other.count_), precision_(other.precision_), state_(other.state_) {
  if (other.cache_) cache_ = std::make_unique<SweepKernelCache>(*inputs_);
}

Sweep& Sweep::operator=(const Sweep& other) {
  if (this != &other) {
    // Everything that can fail happens while building this copy, before any member changes.
    // finite_ is left out because RunColumns sizes and fills it before each use.
    Sweep copy(other);
    inputs_ = std::move(copy.inputs_);
    count_ = copy.count_;
    precision_ = copy.precision_;
    state_ = std::move(copy.state_);
    cache_ = std::move(copy.cache_);
  }
  return *this;
}

// Defined here, where SweepKernelCache is a complete type, as destroying the unique_ptr requires.
Sweep::~Sweep() = default;

SweepCombination Sweep::Combination(uint64_t index) const { return CombinationAt(*inputs_, index); }

void Sweep::Run(uint64_t index, SweepRow& row) {
  const SweepCombination combination = Combination(index);
  // False from the cache means the double values were not all usable, and the combination is run
  // again below in 80-bit reals.
  if (cache_ && cache_->Run(index, combination, row)) return;
  EvaluateCombination(state_, combination, row);
  FaultRowOutsideDouble(row);
}

namespace {

constexpr double NotOkay = std::numeric_limits<double>::quiet_NaN();

void StoreInputs(const SweepCombination& c, const SweepColumns& out, size_t j) {
  // The column is 8 bits wide, so a fluid number above 255 would not survive the cast.
  out.Fluid[j] = static_cast<uint8_t>(c.FluidIndex);
  out.Temperature[j] = c.TemperatureCelsius;
  out.Diameter[j] = c.DiameterMicrons;
  out.PressureDrop[j] = c.PressureDropBar;
  out.Distance[j] = c.DistanceMillimetres;
}

// Here j is the place in the columns and index the place in the sweep; they differ by the first
// row of the range.
void StoreRow(const SweepRow& row, const SweepColumns& out, size_t j, uint64_t index) {
  StoreInputs(row.Inputs, out, j);
  out.Status[j] = SweepStatusCode(row.Status);
  const bool okay = row.Status == StatusOkay;
  for (size_t k = 0; k < std::size(SweepRowResults); ++k)
    out.Results[k][j] = okay ? static_cast<double>(row.*SweepRowResults[k]) : NotOkay;
  out.CurvePoints[j] = okay ? row.CurvePoints : 0;
  if (row.Status == StatusFault && out.Faults) out.Faults->emplace_back(index, row.FaultText);
}

}  // namespace

// Each pass handles one stretch of rows that share a block and a kernel window, then jumps to its
// end. The columns need room for end - first elements, and an empty range writes nothing.
void Sweep::RunColumns(uint64_t first, uint64_t end, const SweepColumns& out) {
  SweepRow row;
  uint64_t index = first;
  while (index < end) {
    SweepCombination c = Combination(index);
    if (!cache_) {
      EvaluateCombination(state_, c, row);
      FaultRowOutsideDouble(row);
      StoreRow(row, out, static_cast<size_t>(index - first), index);
      ++index;
      continue;
    }
    // Prepare promises at least one row, so the loop always advances; the range may still end
    // before the block does.
    const uint64_t stop = std::min<uint64_t>(end, index + cache_->Prepare(index, c));
    const KernelCell& cell = cache_->Cell();
    // The block's inputs: one fluid, temperature and diameter, and its pairs
    // of pressure drop and distance, which count along with the index.
    const SweepAxis& drops = cache_->PressureDrops();
    const SweepAxis& distances = cache_->Distances();
    const uint64_t pair = index % cache_->Pairs();
    const size_t j0 = static_cast<size_t>(index - first), rows = static_cast<size_t>(stop - index);
    std::fill_n(out.Fluid + j0, rows, static_cast<uint8_t>(c.FluidIndex));
    std::fill_n(out.Temperature + j0, rows, c.TemperatureCelsius);
    std::fill_n(out.Diameter + j0, rows, c.DiameterMicrons);
    // The pair number splits the same way as the index: with 7 distances, pair 10 starts at drop 1
    // and distance 3, counted from 0.
    SweepAxis::Iterator drop = drops.IteratorAt(pair / distances.Size());
    SweepAxis::Iterator distance = distances.IteratorAt(pair % distances.Size());
    for (size_t r = 0; r < rows; ++r) {
      // The wrap is made only when another row needs a value, so drop is not advanced after the
      // stretch's last row.
      if (distance == distances.end()) {
        distance = distances.begin();
        ++drop;
      }
      out.PressureDrop[j0 + r] = *drop;
      out.Distance[j0 + r] = *distance++;
    }
    if (cell.Status != StatusOkay) {
      std::fill_n(out.Status + j0, rows, SweepStatusCode(cell.Status));
      for (double* column : out.Results) std::fill_n(column + j0, rows, NotOkay);
      std::fill_n(out.CurvePoints + j0, rows, 0);
      index = stop;
      continue;
    }
    const SprayKernel& kernel = cache_->Kernel();
    // A range may begin in the middle of a kernel window, so the first row wanted is not always
    // the kernel's row 0.
    const size_t i0 = static_cast<size_t>(pair - cache_->KernelFirst());
    std::array<double*, std::size(SweepRowResults)> results;
    for (size_t k = 0; k < results.size(); ++k) results[k] = out.Results[k] + j0;
    finite_.resize(rows);
    kernel.WriteColumns(i0, i0 + rows, results.data(), out.CurvePoints + j0, finite_.data());
    // Written for the whole stretch at once; StoreRow replaces it for the rows run again below.
    std::fill_n(out.Status + j0, rows, uint8_t{0});
    for (size_t r = 0; r < rows; ++r) {
      // For a row that is not finite, whatever the kernel wrote is replaced in every column.
      // Fluid, temperature and diameter are still right in c, so only the pair has to be set.
      if (finite_[r]) continue;
      // The 80-bit run, for the row's Fault.
      c.PressureDropBar = out.PressureDrop[j0 + r];
      c.DistanceMillimetres = out.Distance[j0 + r];
      EvaluateCombination(state_, c, row);
      FaultRowOutsideDouble(row);
      StoreRow(row, out, j0 + r, index + r);
    }
    index = stop;
  }
}
