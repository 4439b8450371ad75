// spraycool._core: the spray model, its report and its sweeps for Python, on
// the project's core library. The pure-Python package spraycool wraps these
// functions with keyword arguments and documentation; values come in as the
// command line's texts, so that the core's parsers check them and their
// messages read as spray-eval's.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/SystemRegionalSettings.h"
#include "data/FluidFile.h"
#include "data/FluidPropertyTables.h"
#include "data/KnownFluids.h"
#include "model/CheckedReal.h"
#include "model/DesignSearch.h"
#include "model/QuotedText.h"
#include "model/ReportUnits.h"
#include "model/SprayRun.h"
#include "model/SprayState.h"
#include "model/Sweep.h"
#include "model/SweepRunner.h"
#include "report/DesignRows.h"
#include "report/ExportContext.h"
#include "report/Study.h"
#include "report/DesignSettings.h"
#include "report/Requests.h"
#include "report/ReportLines.h"
#include "report/RowColumns.h"
#include "report/SweepRows.h"
#include "python/LargeArrayMemory.h"

namespace py = pybind11;

namespace {

// The Python exception for a model fault; set up at import.
py::handle ModelFaultError;
// The core's refusal of a fluid file, raised with its parts as arguments
// (message, path, line, column, problem) for the package to raise its own
// FluidFileError from; set up at import.
py::handle FluidFileRefusal;

// A text of the core that may hold a file's path: UTF-8, with the bytes of a
// path that are not (a file name in another encoding) kept as os.fsdecode
// keeps them, so that the text names the file as Python's own messages do.
py::str PathText(std::string_view text) {
  PyObject* decoded = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
  if (decoded == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(decoded);
}

// The five inputs' texts as the package hands them over; None keeps the
// call's default.
InputTexts TextsOf(std::optional<std::string_view> fluid, std::optional<std::string_view> temperature,
                   std::optional<std::string_view> diameter, std::optional<std::string_view> pressureDrop,
                   std::optional<std::string_view> distance) {
  const auto text = [](std::optional<std::string_view> v) {
    return v ? std::optional<std::string>(std::string(*v)) : std::nullopt;
  };
  return {text(fluid), text(temperature), text(diameter), text(pressureDrop), text(distance)};
}

// Runs one combination without the GIL. A fault raises ModelFaultError with
// the fault's text; a refused condition is the result's status.
Evaluation EvaluateCombinationOf(const SweepCombination& combination) {
  Evaluation e;
  {
    py::gil_scoped_release release;
    e = Evaluate(combination);
  }
  FaultRowOutsideDouble(e.Row);  // Python's floats are doubles
  if (e.Faulted()) {
    PyErr_SetString(ModelFaultError.ptr(), e.Row.FaultText.c_str());
    throw py::error_already_set();
  }
  return e;
}

Evaluation EvaluateTexts(std::string_view fluid, std::string_view temperature, std::string_view diameter,
                         std::string_view pressureDrop, std::string_view distance) {
  return EvaluateCombinationOf(ParseCombination(TextsOf(fluid, temperature, diameter, pressureDrop, distance)));
}

// The report as spray-eval writes it: the file form with CR LF line ends (its
// last line the form feed), the memo form with LF.
std::string EvaluationReportText(const Evaluation& e, const py::str& formText) {
  // A str only: bytes would pass as text otherwise.
  const std::string form = formText;
  return EvaluationReport(e, SystemRegionalSettings(), ParseReportForm(form));
}

py::array_t<double> CurvePointsArray(const Evaluation& e, const ::CurveArray SweepRow::*curve) {
  py::array_t<double> out(e.Row.CurvePoints);
  auto view = out.mutable_unchecked<1>();
  for (int i = 0; i < e.Row.CurvePoints; ++i) view(i) = static_cast<double>((e.Row.*curve)[static_cast<size_t>(i)]);
  return out;
}

// The status and the eleven saturated properties of the table cell that the
// model selects for the temperature, in the report's units; None for one the
// fluid's data do not give (a report-only property a fluid file marks
// unknown, every property of a row a file refuses).
py::dict Properties(std::string_view fluid, std::string_view temperature) {
  const CellPropertiesResult cell = CellProperties(fluid, temperature);
  py::dict out;
  out["fluid"] = std::string(TrimmedFluidShortName(cell.FluidIndex));
  out["temperature_C"] = cell.TemperatureCelsius;
  out["status"] = std::string(ConditionStatusWord(cell.Status));
  if (!cell.InTables) return out;
  size_t i = 0;
  for (const PropertyColumn& column : PropertyColumns()) {
    const std::optional<double>& value = cell.Values.at(i++);
    out[py::str(std::string(column.Name))] = value ? py::object(py::float_(*value)) : py::object(py::none());
  }
  return out;
}

// Making a column of millions of rows takes most of a second with the GIL
// held, where Python's signal handlers do not run: every so many rows
// written, a column maker checks for a signal (Ctrl+C), whose exception
// then ends the call. Counted in rows written, so that a column of a long
// sweep is checked as often as a short one's.
constexpr size_t RowsBetweenSignalChecks = size_t{1} << 16;

void CheckSignalsEvery(size_t rowsWritten) {
  if (rowsWritten % RowsBetweenSignalChecks == 0 && rowsWritten != 0 && PyErr_CheckSignals() != 0)
    throw py::error_already_set();
}

// An array of Python objects, each slot set to a new reference.
py::array ObjectArray(size_t count, const std::function<py::object(size_t)>& item) {
  py::array out(py::dtype("O"), std::vector<py::ssize_t>{static_cast<py::ssize_t>(count)});
  auto** cells = static_cast<PyObject**>(out.mutable_data());
  for (size_t i = 0; i < count; ++i) {
    CheckSignalsEvery(i);
    py::object value = item(i);
    Py_XDECREF(cells[i]);
    cells[i] = value.release().ptr();
  }
  return out;
}

// An array of n Python objects from codes: slot i holds names[codes[i] - base],
// or names[0] in every slot where `codes` is null.
py::array CodedArray(size_t n, const uint8_t* codes, const std::vector<py::str>& names, uint8_t base) {
  py::array out(py::dtype("O"), std::vector<py::ssize_t>{static_cast<py::ssize_t>(n)});
  auto** cells = static_cast<PyObject**>(out.mutable_data());
  for (size_t i = 0; i < n; ++i) {
    CheckSignalsEvery(i);
    const size_t k = codes != nullptr ? codes[i] - base : 0;
    if (k >= names.size()) throw std::logic_error("a code without a name");
    // A new array's slots are empty or None.
    PyObject* old = cells[i];
    cells[i] = Py_NewRef(names[k].ptr());
    Py_XDECREF(old);
  }
  return out;
}

// Fixed-width text (numpy's "<U", as wide as the longest name) from codes:
// slot i holds names[codes[i] - base]. The names are ASCII, one code unit a
// character.
py::array TextArray(size_t n, const uint8_t* codes, const std::vector<std::string>& names, uint8_t base) {
  size_t width = 1;
  for (const std::string& name : names) width = std::max(width, name.size());
  std::vector<char32_t> table(names.size() * width, U'\0');
  for (size_t k = 0; k < names.size(); ++k)
    for (size_t c = 0; c < names[k].size(); ++c) {
      const auto byte = static_cast<unsigned char>(names[k][c]);
      if (byte >= 0x80) throw std::logic_error("a name that is not ASCII");
      table[k * width + c] = byte;
    }
  py::array out(py::dtype("<U" + std::to_string(width)),
                std::vector<py::ssize_t>{static_cast<py::ssize_t>(n)});
  auto* cells = static_cast<char32_t*>(out.mutable_data());
  for (size_t i = 0; i < n; ++i) {
    CheckSignalsEvery(i);
    const size_t k = codes[i] - base;
    if (k >= names.size()) throw std::logic_error("a code without a name");
    std::copy_n(table.data() + k * width, width, cells + i * width);
  }
  return out;
}

// The names for a fluid column's text, by FluidIndex - 1: the built-in
// fluids' always, so that the text is as wide as it has always been (five
// characters) for rows of built-in fluids; a loaded fluid's only where the
// fluids chosen hold it, so that the text widens only for rows that show a
// longer name.
std::vector<std::string> FluidColumnNames(const SweepAxis& fluids) {
  std::vector<std::string> names(static_cast<size_t>(KnownFluidCount()));
  for (int32_t f = 1; f <= BuiltInFluidCount; ++f) names[static_cast<size_t>(f - 1)] = TrimmedFluidShortName(f);
  for (const int32_t f : DistinctFluids(fluids))
    if (static_cast<size_t>(f) <= names.size()) names[static_cast<size_t>(f - 1)] = TrimmedFluidShortName(f);
  return names;
}

// Runs `work` without the GIL on a thread of its own, while the calling
// thread checks for Python's signals every few milliseconds: Python runs its
// signal handlers (Ctrl+C's KeyboardInterrupt, a Jupyter kernel's interrupt)
// only on the main thread, and only when the thread checks. A signal's
// exception sets `cancel`, which `work` polls, and is raised once `work` has
// returned; else an exception of `work` is rethrown here. Where no thread can
// be had, `work` runs here, without the checks. `tick`, when given, runs with
// the GIL at each check (a progress bar's update) and once more when `work`
// has ended, so that it sees the final count however quickly the work ended;
// an exception of it stops the work as a signal's does.
void RunInterruptibly(std::atomic<bool>& cancel, const std::function<void()>& work,
                      const std::function<void()>& tick = {}) {
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  bool interrupted = false;
  std::exception_ptr failure;
  {
    py::gil_scoped_release release;
    try {
      RunOnThreads(2, [&](unsigned share) {
        if (share == 1) {
          // Says it has ended however `work` ends.
          struct Ended {
            std::mutex& lock;
            std::condition_variable& ended;
            bool& done;
            ~Ended() {
              const std::lock_guard<std::mutex> hold(lock);
              done = true;
              ended.notify_one();
            }
          } say{lock, ended, done};
          work();
          return;
        }
        std::unique_lock<std::mutex> hold(lock);
        while (!ended.wait_for(hold, std::chrono::milliseconds(10), [&] { return done; })) {
          if (interrupted) continue;
          hold.unlock();
          {
            py::gil_scoped_acquire acquire;
            interrupted = PyErr_CheckSignals() != 0;
            if (!interrupted && tick) {
              try {
                tick();
              } catch (py::error_already_set& error) {
                error.restore();
                interrupted = true;
              }
            }
          }
          if (interrupted) cancel.store(true);
          hold.lock();
        }
      });
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (interrupted) throw py::error_already_set();
  if (failure) std::rethrow_exception(failure);
  if (tick) tick();
}

// Every combination, one row each, into arrays named as the CSV columns. The
// rows are made without the GIL by the core's sweep runner, one thread per
// core taking pieces of rows as it comes, straight into the arrays; text
// columns are filled afterwards from small codes. Results of rows that are
// not "Okay" are NaN, and their curve_points 0. Fluid and status come as
// fixed-width text (fluid as wide as the built-in fluids' names, wider only
// for a longer name among the fluids chosen); with `codes`, as the codes
// themselves (uint8: fluid numbers, places in STATUSES), for the package to
// make categories of.
py::dict SweepArrays(std::string_view fluid, std::string_view temperature, std::string_view diameter,
                     std::string_view pressureDrop, std::string_view distance, unsigned threads, bool hugePages,
                     bool codes, const py::object& progress) {
  const SweepInputs in = ParseInputTexts(TextsOf(fluid, temperature, diameter, pressureDrop, distance));
  const std::optional<uint64_t> count = CombinationCount(in);
  if (!count || *count > static_cast<uint64_t>(std::numeric_limits<py::ssize_t>::max()) / 8)
    throw py::value_error("the inputs give too many combinations for arrays in memory");
  // In double, as spray-eval's sweeps: no report comes of these rows.
  const Sweep sweep(in, SweepPrecision::Double);
  const size_t n = static_cast<size_t>(*count);
  // Every column made here in huge pages (bench/python_benchmark.py times
  // the sweep without them too).
  std::optional<LargeArrayScope> memory;
  if (hugePages) memory.emplace();

  // An array per numeric column of the table, found by the row's member it holds.
  std::vector<std::pair<int32_t SweepCombination::*, py::array_t<int32_t>>> inputs;
  std::vector<std::pair<long double SweepRow::*, py::array_t<double>>> results;
  for (const RowColumn& column : RowColumns()) {
    if (column.Kind == ColumnKind::Input) inputs.emplace_back(column.Input, n);
    if (column.Kind == ColumnKind::Result) results.emplace_back(column.Result, n);
  }
  const auto arrayOf = [](auto& arrays, auto member) {
    for (auto& [held, array] : arrays)
      if (held == member) return array.mutable_data();
    throw std::logic_error("a sweep value has no column");
  };
  // The inputs in the order of SweepColumns' members.
  const std::vector<int32_t*> inputData = {
      arrayOf(inputs, &SweepCombination::TemperatureCelsius), arrayOf(inputs, &SweepCombination::DiameterMicrons),
      arrayOf(inputs, &SweepCombination::PressureDropBar), arrayOf(inputs, &SweepCombination::DistanceMillimetres)};
  py::array_t<int32_t> points(n);
  int32_t* pointData = points.mutable_data();
  // Left unset: the threads write every row's codes, and so first touch
  // (and fault in) the pages of their own rows, rather than this thread
  // clearing them all beforehand.
  const std::unique_ptr<uint8_t[]> fluidOf = std::make_unique_for_overwrite<uint8_t[]>(n),
                                   statusOf = std::make_unique_for_overwrite<uint8_t[]>(n);
  // The result columns in the kernel's order.
  std::array<double*, std::size(SweepRowResults)> kernelResults{};
  for (size_t k = 0; k < kernelResults.size(); ++k) kernelResults[k] = arrayOf(results, SweepRowResults[k]);
  // The rows go straight to their places in the arrays: one block of every
  // row, so that no thread waits for another before the end. A Ctrl-C in
  // Python stops the sweep within a piece of rows.
  const SweepRunOptions run{.BlockRows = std::max<uint64_t>(*count, 1), .PieceRows = 4096, .Threads = threads};
  // Fault texts are rare: each piece keeps its own, merged after the run.
  std::vector<std::vector<std::pair<uint64_t, std::string>>> faults(SweepPiecesPerBlock(run));
  std::atomic<bool> cancel{false};
  // Rows made so far, for `progress` (called with their count at each check).
  std::atomic<uint64_t> rowsDone{0};
  std::function<void()> tick;
  if (!progress.is_none()) tick = [&] { progress(rowsDone.load(std::memory_order_relaxed)); };
  RunInterruptibly(
      cancel,
      [&] {
        RunSweepInBlocks(
            sweep,
            [&](unsigned piece, Sweep& s, uint64_t first, uint64_t end) {
              if (cancel.load(std::memory_order_relaxed)) return;
              const size_t i = static_cast<size_t>(first);
              SweepColumns columns;
              columns.Fluid = fluidOf.get() + i;
              columns.Temperature = inputData[0] + i;
              columns.Diameter = inputData[1] + i;
              columns.PressureDrop = inputData[2] + i;
              columns.Distance = inputData[3] + i;
              columns.Status = statusOf.get() + i;
              for (size_t k = 0; k < kernelResults.size(); ++k) columns.Results[k] = kernelResults[k] + i;
              columns.CurvePoints = pointData + i;
              columns.Faults = &faults[piece];
              s.RunColumns(first, end, columns);
              rowsDone.fetch_add(end - first, std::memory_order_relaxed);
            },
            [&](uint64_t, uint64_t) { return !cancel.load(); }, run);
      },
      tick);

  std::vector<std::string> fluidTexts = FluidColumnNames(in.FluidIndices), statusTexts;
  for (const ConditionStatusEntry& status : ConditionStatuses) statusTexts.emplace_back(status.Word);
  std::map<size_t, std::string> faultTexts;
  for (auto& share : faults)
    for (auto& [index, text] : share) faultTexts.emplace(static_cast<size_t>(index), std::move(text));
  const py::str empty("");
  const uint8_t faultCode = SweepStatusCode(StatusFault);

  const auto arrayHolding = [](const auto& arrays, auto member) -> py::object {
    for (const auto& [held, array] : arrays)
      if (held == member) return array;
    throw std::logic_error("a sweep value has no column");
  };
  py::dict out;
  for (const RowColumn& column : RowColumns()) {
    if (!IsCsvColumn(column) || IsDesignColumn(column)) continue;
    const py::str name(std::string(column.Name));
    switch (column.Kind) {
      case ColumnKind::Fluid:
        if (codes)
          out[name] = py::array_t<uint8_t>(static_cast<py::ssize_t>(n), fluidOf.get());
        else
          out[name] = TextArray(n, fluidOf.get(), fluidTexts, 1);
        break;
      case ColumnKind::Input:
        out[name] = arrayHolding(inputs, column.Input);
        break;
      case ColumnKind::Status:
        if (codes)
          out[name] = py::array_t<uint8_t>(static_cast<py::ssize_t>(n), statusOf.get());
        else
          out[name] = TextArray(n, statusOf.get(), statusTexts, 0);
        break;
      case ColumnKind::Fault:
        if (faultTexts.empty())
          out[name] = CodedArray(n, nullptr, {empty}, 0);
        else
          out[name] = ObjectArray(n, [&](size_t i) -> py::object {
            if (statusOf[i] != faultCode) return empty;
            return py::str(faultTexts.at(i));
          });
        break;
      case ColumnKind::Result:
        out[name] = arrayHolding(results, column.Result);
        break;
      case ColumnKind::CurvePoints:
        out[name] = points;
        break;
      default:
        throw std::logic_error("a sweep column without an array");
    }
  }
  return out;
}

// A numeric column of design rows: `value` of each row.
template <class Number, class Value>
py::array_t<Number> NumberColumn(const std::vector<DesignRow>& rows, Value value) {
  py::array_t<Number> column(static_cast<py::ssize_t>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) column.mutable_data()[i] = static_cast<Number>(value(rows[i]));
  return column;
}

// Design rows as columns named as spray-eval's design CSV: rank, the sweep's
// columns, the design quantities, pareto.
py::dict DesignColumns(const std::vector<DesignRow>& rows) {
  const size_t n = rows.size();
  py::dict out;
  for (const RowColumn& column : RowColumns()) {
    if (!IsCsvColumn(column)) continue;
    const py::str name(std::string(column.Name));
    switch (column.Kind) {
      case ColumnKind::Rank:
        // int32 as every other integer column: a ranking of more rows than
        // that could not be held in memory anyway.
        out[name] = NumberColumn<int32_t>(rows, [](const DesignRow& r) {
          if (r.Rank > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            throw std::overflow_error("a rank past the int32 range");
          return r.Rank;
        });
        break;
      case ColumnKind::Fluid:
        out[name] = ObjectArray(
            n, [&](size_t i) { return py::str(std::string(TrimmedFluidShortName(rows[i].Row.Inputs.FluidIndex))); });
        break;
      case ColumnKind::Input:
        out[name] = NumberColumn<int32_t>(rows, [&](const DesignRow& r) { return r.Row.Inputs.*column.Input; });
        break;
      case ColumnKind::Status:
        out[name] = ObjectArray(n, [&](size_t i) { return py::str(std::string(ConditionStatusWord(rows[i].Row.Status))); });
        break;
      case ColumnKind::Fault:
        out[name] = ObjectArray(n, [&](size_t i) { return py::str(rows[i].Row.FaultText); });
        break;
      case ColumnKind::Result:
        out[name] = NumberColumn<double>(rows, [&](const DesignRow& r) { return r.Row.*column.Result; });
        break;
      case ColumnKind::CurvePoints:
        out[name] = NumberColumn<int32_t>(rows, [](const DesignRow& r) { return r.Row.CurvePoints; });
        break;
      case ColumnKind::Design:
        out[name] = NumberColumn<double>(rows, [&](const DesignRow& r) { return r.Design.*column.Design; });
        break;
      case ColumnKind::Pareto:
        out[name] = NumberColumn<bool>(rows, [](const DesignRow& r) { return r.Pareto; });
        break;
      case ColumnKind::Curve:
        break;
    }
  }
  return out;
}

// The design search as spray-eval --design runs it: settings as texts, an
// input given as None spans its whole field. Returns the ranked rows as
// columns, the requirement's text, the summary line, the counts, and when
// nothing meets the requirement the nearest miss (one row's columns) and the
// reason's text.
py::dict Design(std::string_view heatFlux, std::optional<std::string_view> maxSuperheat,
                std::optional<std::string_view> maxWallTemperature, std::string_view safetyFactor,
                std::string_view rankBy, std::string_view top, bool paretoOnly,
                std::optional<std::string_view> fluid, std::optional<std::string_view> temperature,
                std::optional<std::string_view> diameter, std::optional<std::string_view> pressureDrop,
                std::optional<std::string_view> distance, unsigned threads, const py::object& progress) {
  DesignTexts texts;
  texts.HeatFlux = heatFlux;
  if (maxSuperheat) texts.MaxSuperheat = std::string(*maxSuperheat);
  if (maxWallTemperature) texts.MaxWallTemperature = std::string(*maxWallTemperature);
  texts.SafetyFactor = std::string(safetyFactor);
  texts.RankBy = std::string(rankBy);
  texts.Top = std::string(top);
  texts.ParetoOnly = paretoOnly;
  texts.Space = TextsOf(fluid, temperature, diameter, pressureDrop, distance);
  DesignRequest request = ParseDesignRequest(texts);
  const SweepInputs& space = request.Space;
  const DesignRequirement& requirement = request.Requirement;
  DesignSearchOptions& options = request.Options;
  options.Threads = threads;

  DesignSearchResult result;
  std::vector<DesignRow> rows;
  std::atomic<bool> cancel{false};
  options.Cancel = &cancel;
  // Combinations searched so far, for `progress` (called with their count at each check).
  std::atomic<uint64_t> searched{0};
  options.Progress = &searched;
  std::function<void()> tick;
  if (!progress.is_none()) tick = [&] { progress(searched.load(std::memory_order_relaxed)); };
  RunInterruptibly(
      cancel,
      [&] {
        result = SearchDesigns(space, requirement, options);
        rows.reserve(result.Ranked.size());
        for (size_t place = 0; place < result.Ranked.size() && !cancel.load(std::memory_order_relaxed); ++place)
          rows.push_back(RankedRow(result, place));
      },
      tick);
  py::dict counts;
  counts["combinations"] = result.Counts.Combinations;
  counts["accepted"] = result.Counts.Accepted;
  counts["meeting"] = result.Counts.Meeting;
  counts["failed_margin"] = result.Counts.FailedMargin;
  counts["failed_wall"] = result.Counts.FailedWall;
  counts["faulted"] = result.Counts.Faulted;

  py::dict out;
  out["columns"] = DesignColumns(rows);
  out["requirement"] = RequirementText(requirement);
  out["counts"] = counts;
  out["summary"] = result.Counts.Meeting ? DesignSummaryLine(result) : NothingMeetsText(result);
  out["context"] = DesignContextLines(result, "");
  out["nearest_miss"] = py::none();
  if (result.NearestMiss) out["nearest_miss"] = DesignColumns({*result.NearestMiss});
  return out;
}

// A fluid file added to the known fluids, for the package: its FluidIndex,
// whether it is new (else the same data were known already, under that
// index), and its warnings' texts.
py::tuple AddedFluid(const FluidAdded& added) {
  py::list warnings;
  for (const FluidFileWarning& warning : added.Warnings) warnings.append(PathText(warning.Message));
  return py::make_tuple(added.FluidIndex, added.New, warnings);
}

// Raises FluidFileRefusal for a refused file.
[[noreturn]] void RaiseRefusal(const FluidFileError& error) {
  const py::tuple args = py::make_tuple(PathText(error.what()), PathText(error.Path()), error.Line(), error.Column(),
                                        PathText(error.Problem()));
  PyErr_SetObject(FluidFileRefusal.ptr(), args.ptr());
  throw py::error_already_set();
}

// Reads a fluid file and adds its fluid, as AddFluidFile does; also gives the
// file's bytes, which the package keeps to make the same fluid known in
// another process (a pickled result's).
py::tuple AddFluidFileOf(const std::filesystem::path& path) {
  try {
    std::string text;
    FluidAdded added;
    {
      py::gil_scoped_release release;
      text = ReadFluidFileText(path);
      added = AddFluidText(text, path.string(), FluidOrigin::File);
    }
    return py::make_tuple(AddedFluid(added), py::bytes(text));
  } catch (const FluidFileError& error) {
    RaiseRefusal(error);
  }
}

py::tuple AddFluidTextOf(const py::bytes& text, const std::filesystem::path& path) {
  try {
    return AddedFluid(AddFluidText(std::string_view(text), path.string(), FluidOrigin::File));
  } catch (const FluidFileError& error) {
    RaiseRefusal(error);
  }
}

// The distinct fluids a fluid input chooses, by FluidIndex, in FluidIndex order.
std::vector<int32_t> ChosenFluids(std::string_view text) {
  return DistinctFluids(ParseInputValues(RequestInput::Fluid, text));
}

}  // namespace

PYBIND11_MODULE(_core, m) {
  m.doc() = "The spray model, report and sweeps of the spraycool core (use the spraycool package).";
  ImportNumpyArrayInterface();
  // A design search's threads free large buffers of kept rows at the end of
  // every call. glibc then raises its mmap threshold to their size, and such
  // blocks stay in the threads' arenas afterwards: repeated searches grew
  // the process by megabytes before it levelled off. A fixed threshold of
  // 1 MiB keeps blocks of that size and more in mappings of their own,
  // returned to the system when they are freed.
#ifdef M_MMAP_THRESHOLD
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif

  static py::exception<FloatingPointFault> faultError(m, "ModelFaultError", PyExc_ArithmeticError);
  ModelFaultError = faultError;

  static py::exception<FluidFileError> refusal(m, "_FluidFileRefusal", PyExc_ValueError);
  FluidFileRefusal = refusal;

  // Every known fluid in FluidIndex order: number, short name, display name,
  // origin, path (None for a built-in fluid), source lines.
  m.def("fluids", [] {
    std::vector<py::tuple> out;
    for (int32_t f = 1; f <= KnownFluidCount(); ++f) {
      py::list sources;
      for (const std::string& source : FluidSources(f)) sources.append(PathText(source));
      const FluidOrigin origin = FluidOriginOf(f);
      out.push_back(py::make_tuple(f, std::string(TrimmedFluidShortName(f)), PathText(FluidDisplayName(f)),
                                   std::string(FluidOriginName(origin)),
                                   origin == FluidOrigin::BuiltIn ? py::object(py::none()) : PathText(FluidPath(f)),
                                   py::tuple(sources)));
    }
    return out;
  });
  // The fluids every front-end knows at its start; the messages of the user's
  // folder as (refused, text), the first time only.
  m.def("load_standard_fluids", [] {
    std::vector<FluidLoadMessage> messages;
    {
      py::gil_scoped_release release;
      messages = LoadStandardFluids();
    }
    py::list out;
    for (const FluidLoadMessage& message : messages)
      out.append(py::make_tuple(message.Refused, PathText(message.Text)));
    return out;
  });
  m.def("add_fluid_file", &AddFluidFileOf, py::arg("path"));
  m.def("add_fluid_text", &AddFluidTextOf, py::arg("text"), py::arg("path"));
  m.def("chosen_fluids", &ChosenFluids, py::arg("fluid"));
  m.attr("BUILT_IN_FLUID_COUNT") = BuiltInFluidCount;
  m.def("properties", &Properties, py::arg("fluid"), py::arg("temperature"));
  m.def("evaluate", &EvaluateTexts, py::arg("fluid"), py::arg("temperature"), py::arg("diameter"),
        py::arg("pressure_drop"), py::arg("distance"));
  // The run of one combination as it reaches the model, without the input
  // checks: lets the tests reach the model's own fault handling.
  m.def(
      "_evaluate_combination",
      [](int32_t fluid, int32_t temperature, int32_t diameter, int32_t pressureDrop, int32_t distance) {
        try {
          CheckKnownFluid(fluid);
        } catch (const std::out_of_range& error) {
          throw py::value_error(error.what());
        }
        return EvaluateCombinationOf({fluid, temperature, diameter, pressureDrop, distance});
      },
      py::arg("fluid_index"), py::arg("temperature"), py::arg("diameter"), py::arg("pressure_drop"),
      py::arg("distance"));
  // Study files (report/Study.h): the text read strictly and written again
  // in the core's one form; "open" also loads its fluid files and checks its
  // texts. A refusal raises ValueError with the place and the problem.
  m.def(
      "study_text",
      [](std::string_view text, bool open) {
        try {
          const Study study = ParseStudy(text);
          if (open) {
            LoadStudyFluids(study);
            CheckStudy(study);
          }
          return StudyJson(study);
        } catch (const StudyError& error) {
          throw py::value_error(error.what());
        }
      },
      py::arg("text"), py::arg("open") = false);
  m.def("study_program", &StudyProgram);
  m.def("utc_time_text", &UtcTimeText);
  m.def("sweep", &SweepArrays, py::arg("fluid"), py::arg("temperature"), py::arg("diameter"),
        py::arg("pressure_drop"), py::arg("distance"), py::arg("threads") = 0u, py::arg("huge_pages") = true,
        py::arg("codes") = false, py::arg("progress") = py::none());
  m.def("design", &Design, py::arg("heat_flux"), py::arg("max_superheat"), py::arg("max_wall_temperature"),
        py::arg("safety_factor"), py::arg("rank_by"), py::arg("top"), py::arg("pareto_only"), py::arg("fluid"),
        py::arg("temperature"), py::arg("diameter"), py::arg("pressure_drop"), py::arg("distance"),
        py::arg("threads") = 0u, py::arg("progress") = py::none());
  // An input given as None spans its whole field, as in design().
  m.def("combination_count", [](std::optional<std::string_view> fluid, std::optional<std::string_view> temperature,
                                std::optional<std::string_view> diameter,
                                std::optional<std::string_view> pressureDrop,
                                std::optional<std::string_view> distance) {
    return CombinationCount(
        ParseInputTexts(TextsOf(fluid, temperature, diameter, pressureDrop, distance), WholeSearchSpace()));
  });

  const auto names = [](const std::vector<std::string_view>& views) {
    return std::vector<std::string>(views.begin(), views.end());
  };
  m.attr("COLUMNS") = names(SweepColumnNames());
  m.attr("DESIGN_COLUMNS") = names(DesignColumnNames());
  std::vector<std::string> resultNames;
  for (const RowColumn& column : RowColumns())
    if (column.Kind == ColumnKind::Result) resultNames.emplace_back(column.Name);
  m.attr("RESULT_COLUMNS") = resultNames;
  // The columns the package treats apart (text, categories, counts), by kind.
  const auto nameOf = [](ColumnKind kind) {
    for (const RowColumn& column : RowColumns())
      if (column.Kind == kind) return std::string(column.Name);
    throw std::logic_error("no column of a kind");
  };
  m.attr("FLUID_COLUMN") = nameOf(ColumnKind::Fluid);
  m.attr("STATUS_COLUMN") = nameOf(ColumnKind::Status);
  m.attr("FAULT_COLUMN") = nameOf(ColumnKind::Fault);
  m.attr("CURVE_POINTS_COLUMN") = nameOf(ColumnKind::CurvePoints);
  py::dict ranges;
  const std::pair<RequestInput, DesignInput> requirementInputs[] = {
      {RequestInput::HeatFlux, DesignInput::HeatFlux},
      {RequestInput::MaxSuperheat, DesignInput::MaxSuperheat},
      {RequestInput::MaxWallTemperature, DesignInput::MaxWallTemperature},
      {RequestInput::SafetyFactor, DesignInput::SafetyFactor}};
  for (const auto& [input, setting] : requirementInputs)
    ranges[py::str(std::string(RequestInputKeyword(input)))] =
        py::make_tuple(RangeOf(setting).Minimum, RangeOf(setting).Maximum);
  m.attr("REQUIREMENT_RANGES") = ranges;
  // The inputs' start values (the window's), their ranges and the whole
  // field a design search spans: the package's signatures and help read them.
  py::dict start, inputRanges;
  start[py::str(std::string(RequestInputKeyword(RequestInput::Fluid)))] =
      std::string(TrimmedFluidShortName(StartFluidPosition + 1));
  for (const NumericRequestInput& numeric : NumericRequestInputs) {
    const py::str keyword(std::string(RequestInputKeyword(numeric.Input)));
    start[keyword] = numeric.Range.Start;
    inputRanges[keyword] = py::make_tuple(numeric.Range.Minimum, numeric.Range.Maximum);
  }
  const DesignRequirement requirementStart;
  const DesignSearchOptions optionsStart;
  start[py::str(std::string(RequestInputKeyword(RequestInput::MaxSuperheat)))] = requirementStart.LimitValue;
  start[py::str(std::string(RequestInputKeyword(RequestInput::SafetyFactor)))] = requirementStart.SafetyFactor;
  start[py::str(std::string(RequestInputKeyword(RequestInput::RankBy)))] = std::string(RankWord(optionsStart.RankBy));
  start[py::str(std::string(RequestInputKeyword(RequestInput::Top)))] = optionsStart.Top;
  m.attr("START") = start;
  m.attr("INPUT_RANGES") = inputRanges;
  m.attr("WHOLE_FIELD") = WholeFieldText();
  std::vector<std::string> statuses;
  for (const ConditionStatusEntry& status : ConditionStatuses) statuses.emplace_back(status.Word);
  m.attr("STATUSES") = statuses;
  // Memory a design search holds for each design it keeps: its place in the
  // ranking and the full row made for it.
  m.attr("DESIGN_ROW_BYTES") = sizeof(DesignCandidate) + sizeof(DesignRow);

  // A property for each column of a sweep row, the fault's text aside (a
  // fault raises ModelFaultError).
  py::class_<Evaluation> result(m, "Result",
                                "One evaluated combination: its inputs, status, results in the report's units,\n"
                                "the boiling curve's points and the report.");
  for (const RowColumn& column : RowColumns()) {
    if (IsDesignColumn(column)) continue;
    const std::string name(column.Name);
    switch (column.Kind) {
      case ColumnKind::Fluid:
        result.def_property_readonly(
            name.c_str(),
            [](const Evaluation& e) { return std::string(TrimmedFluidShortName(e.Row.Inputs.FluidIndex)); },
            "The fluid's short name, e.g. 'Water'.");
        break;
      case ColumnKind::Input:
        result.def_property_readonly(
            name.c_str(), [member = column.Input](const Evaluation& e) { return e.Row.Inputs.*member; },
            ("Input " + name + ", in the unit its name ends with.").c_str());
        break;
      case ColumnKind::Status:
        result.def_property_readonly(
            name.c_str(), [](const Evaluation& e) { return std::string(ConditionStatusWord(e.Row.Status)); },
            "'Okay', or the refusal: 'Plimit' (saturation pressure limit), 'Freeze', 'Range' or 'NoData' (a\n"
            "row a fluid file does not give).");
        result.def_property_readonly(
            "status_text", [](const Evaluation& e) { return std::string(ConditionStatusText(e.Row.Status)); },
            "The status panel's text for the status, e.g. 'Freeze Limit Reached'.");
        break;
      case ColumnKind::Result:
        result.def_property_readonly(
            name.c_str(),
            [member = column.Result](const Evaluation& e) {
              return e.Okay() ? static_cast<double>(e.Row.*member) : std::nan("");
            },
            ("Result " + name + " in the unit its name ends with (as in spray-eval's CSV); NaN unless "
             "status is 'Okay'.")
                .c_str());
        break;
      case ColumnKind::CurvePoints:
        result.def_property_readonly(
            name.c_str(), [](const Evaluation& e) { return e.Row.CurvePoints; },
            "Number of points of the nucleate-boiling curve (0 unless status is 'Okay').");
        break;
      case ColumnKind::Curve:
        result.def_property_readonly(
            name.c_str(), [member = column.Curve](const Evaluation& e) { return CurvePointsArray(e, member); },
            column.Curve == &SweepRow::CurveSuperheat
                ? "Wall superheat of the boiling curve's points, C (numpy array)."
                : "Nucleate-boiling heat flux of the boiling curve's points, W/cm^2 (numpy array).");
        break;
      default:
        break;
    }
  }
  result.def("__repr__", [](const Evaluation& e) {
    const SweepCombination& c = e.Row.Inputs;
    std::string text = "<spraycool.Result " + std::string(TrimmedFluidShortName(c.FluidIndex)) + " " +
                       std::to_string(c.TemperatureCelsius) + " C, " + std::to_string(c.DiameterMicrons) + " um, " +
                       std::to_string(c.PressureDropBar) + " bar, " + std::to_string(c.DistanceMillimetres) +
                       " mm: " + std::string(ConditionStatusWord(e.Row.Status));
    if (e.Okay()) {
      std::string chf;
      AppendShortestNumber(chf, static_cast<double>(e.Row.CriticalHeatFlux));
      text += ", " + std::string(ColumnOf(&SweepRow::CriticalHeatFlux).Name) + "=" + chf;
    }
    return text + ">";
  });
  result.def("report", &EvaluationReportText, py::arg("form") = "memo",
             "The results report as spray-eval writes it: form 'memo' (LF line ends) or 'file'\n"
             "(CR LF line ends and the closing form-feed line, as appended to the results file).\n"
             "Dates, times and the decimal separator follow the system locale.");
}
