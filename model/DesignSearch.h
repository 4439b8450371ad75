// Design search: from a heat flux to remove and a limit on the wall, every
// combination of a sweep's inputs is evaluated in double precision, the ones
// that meet the requirement are ranked, and each is marked when it lies on the
// Pareto front of pump power, operating superheat and CHF margin.
//
// Per accepted combination, from the model's own results:
// - q1, the nucleate-boiling flux at 1 C superheat (the curve's first point);
//   the correlation is a power law q(dT) = q1 dT^0.98;
// - the operating superheat dT_op = (q_req / q1)^(1 / 0.98) and the wall
//   temperature T_sat + dT_op;
// - the CHF margin CHF / q_req;
// - the pump's hydraulic power, pressure drop (Pa) times volume flow (m^3/s);
// - the heat removed over the target area at q_req.
// It meets the requirement when margin >= safety factor and dT_op <=
// AllowedSuperheat, boundaries included.
//
// Everything here is re-entrant: a search keeps its state in its own objects,
// so several may run at once on different threads, and a search can be
// cancelled from another thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/DesignRequirement.h"
#include "model/ParetoFront.h"
#include "model/Sweep.h"

class DesignGridCache;

// The derived quantities of one accepted combination.
struct DesignQuantities {
  double NucleateFluxAt1C = 0;    // q1, W/cm^2
  double OperatingSuperheat = 0;  // dT_op, C
  double WallTemperature = 0;     // T_sat + dT_op, C
  double ChfMargin = 0;           // CHF / q_req
  double PumpPower = 0;           // W
  double HeatRemoved = 0;         // q_req times the target area, W
  bool MeetsMargin = false;       // ChfMargin >= safety factor
  bool MeetsWall = false;         // OperatingSuperheat <= AllowedSuperheat
  bool Meets() const { return MeetsMargin && MeetsWall; }
};

// How the meeting designs are ranked. Ties go to the larger margin, then the
// smaller operating superheat, then the earlier combination in sweep order.
enum class DesignRank {
  PumpPower,   // least first (the default)
  VolumeFlow,  // least first
  Superheat,   // least operating superheat first
  Margin,      // largest CHF margin first
};

// True when `a` ranks before `b`.
bool RanksBefore(const DesignCandidate& a, const DesignCandidate& b, DesignRank rank);

// A design with everything a row shows.
struct DesignRow {
  uint64_t Rank = 0;  // 1-based place in the ranking; 0 when not ranked (a nearest miss)
  uint64_t SweepIndex = 0;
  SweepRow Row;  // the sweep's columns and curve, in double precision
  DesignQuantities Design;
  bool Pareto = false;
};

struct DesignCounts {
  uint64_t Combinations = 0;  // in the search space
  uint64_t Accepted = 0;      // status Okay and a finite evaluation: the ones searched
  uint64_t Meeting = 0;
  uint64_t FailedMargin = 0;  // margin below the safety factor (a design may fail both)
  uint64_t FailedWall = 0;    // operating superheat above the allowed one
  uint64_t Faulted = 0;       // accepted status, but a non-finite evaluation
};

struct DesignSearchOptions {
  DesignRank RankBy = DesignRank::PumpPower;
  uint64_t Top = 20;        // rows kept in the ranking; 0 keeps every one
  bool ParetoOnly = false;  // rank the Pareto-front designs only
  unsigned Threads = 0;     // 0: as ThreadCount (model/SweepRunner.h) gives
  // Polled while the search runs; once it reads true the search stops and
  // returns with Cancelled set and no rows.
  const std::atomic<bool>* Cancel = nullptr;
  // Where given, the combinations searched so far are added to it as the
  // search goes (a progress bar reads it).
  std::atomic<uint64_t>* Progress = nullptr;
  // Values kept from the inputs, read where the cache covers the space (see
  // model/DesignGridCache.h); the results are the same with and without.
  const DesignGridCache* GridCache = nullptr;
};

struct DesignSearchResult {
  SweepInputs Space;
  DesignRequirement Requirement;
  DesignSearchOptions Options;  // Cancel is not kept
  DesignCounts Counts;
  // The ranked meeting designs (Pareto ones only with ParetoOnly), the first
  // Options.Top of them.
  std::vector<DesignCandidate> Ranked;
  // The accepted combination with the highest CHF among those that do not
  // meet the requirement; none when every accepted one meets or none is accepted.
  std::optional<DesignRow> NearestMiss;
  bool Cancelled = false;
};

// Searches every combination of `space`: per fluid, temperature, diameter
// and pressure drop, the run of distances that meets the requirement from the
// model's powers of the distance, the kernel evaluating the cells that
// settle the counts, the ranking, the front and the nearest miss (see
// DesignSearch.cpp). What it finds is what SearchDesignsEachCombination
// finds. Throws std::invalid_argument for a
// requirement with a RequirementProblem, SweepValueError for inputs that
// CheckSweepInputs refuses, and std::overflow_error for a space of more than
// 2^64 - 1 combinations.
DesignSearchResult SearchDesigns(const SweepInputs& space, const DesignRequirement& requirement,
                                 const DesignSearchOptions& options = {});

// The same search, every combination through the kernel and tested: the
// reference the search above is tested against.
DesignSearchResult SearchDesignsEachCombination(const SweepInputs& space, const DesignRequirement& requirement,
                                                const DesignSearchOptions& options = {});

// What a part of one search finds: the cells (fluid and temperature, in the
// sweep's order) whose place is `part` modulo `parts`. Parts searched apart,
// say each in a page's worker of its own, merge into what SearchDesigns
// finds.
struct DesignSearchPart {
  DesignCounts Counts;                 // Combinations is left 0
  std::vector<DesignCandidate> Top;    // the part's best Options.Top, ranked
  std::vector<DesignCandidate> Front;  // the part's designs that none of the part beats
  bool MissFound = false;              // the part's nearest miss: its CHF and place
  double MissChf = 0;
  uint64_t MissIndex = 0;
  bool Cancelled = false;
};

// Searches part `part` of `parts` (0 <= part < parts) of `space`. Throws as
// SearchDesigns does, and std::invalid_argument for a part outside its parts
// or Options.Top 0 (every meeting design is ranked in one search only).
DesignSearchPart SearchDesignsPart(const SweepInputs& space, const DesignRequirement& requirement,
                                   const DesignSearchOptions& options, size_t part, size_t parts);

// The search that `parts` (each of the same space, requirement and options,
// together every part of them) are parts of.
DesignSearchResult MergeDesignSearchParts(const SweepInputs& space, const DesignRequirement& requirement,
                                          const DesignSearchOptions& options, std::vector<DesignSearchPart> parts);

// The ranking of a search handed over in windows, one after another in
// order, so that the memory it takes need not grow with the designs ranked.
// With every meeting design ranked (Top 0, not ParetoOnly) it is made in
// windows of the rank key: a first pass of the search counts the meeting
// designs by key, beside the counts, the nearest miss and the fluids that
// meet; passes over windows of pump power mark the Pareto front; then each
// window of the ranking is a pass that keeps only the designs whose keys
// lie in its range, ranked and flagged when it is taken. A window holds
// about `windowDesigns` designs at most, unless one key value holds more:
// that value is taken whole. Otherwise (a best Top, or the front alone,
// which the search holds anyway) the ranking is one window. The designs,
// their order and their flags are SearchDesigns'.
class WindowedRanking {
 public:
  static constexpr size_t DefaultWindowDesigns = size_t{1} << 18;

  // Runs the search's first pass; throws as SearchDesigns does.
  WindowedRanking(const SweepInputs& space, const DesignRequirement& requirement,
                  const DesignSearchOptions& options = {}, size_t windowDesigns = DefaultWindowDesigns);
  ~WindowedRanking();
  WindowedRanking(const WindowedRanking&) = delete;
  WindowedRanking& operator=(const WindowedRanking&) = delete;

  // The search's space, requirement, options, counts and nearest miss, and
  // whether it was cancelled; Ranked is left empty.
  const DesignSearchResult& Result() const;
  // How many designs the ranking holds.
  uint64_t RankedCount() const;
  // The fluids (indices) of the ranked designs, each once, in order of index.
  const std::vector<int32_t>& RankedFluids() const;
  // The next window of the ranking in `window` (its memory is reused), in
  // order with the designs' Pareto flags; false, `window` empty, once the
  // ranking is done or the search is cancelled (Result().Cancelled).
  bool Next(std::vector<DesignCandidate>& window);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The full row of a design of a search's ranking at 1-based place `rank`,
// computed again (in double precision, the same values as the search saw).
DesignRow CandidateRow(const DesignSearchResult& result, const DesignCandidate& candidate, uint64_t rank);

// The full row of Ranked[place], as CandidateRow gives it.
DesignRow RankedRow(const DesignSearchResult& result, size_t place);

// One combination in double precision: the sweep's row and the derived
// quantities. A refused combination leaves the quantities 0 and unmet; a
// non-finite evaluation is run again in 80-bit reals for its Fault row.
DesignRow EvaluateDesign(const SweepCombination& combination, const DesignRequirement& requirement);

// Every combination of `space` in sweep order, each as EvaluateDesign gives
// it, handed to `visit` with its place in the sweep: for a colour map of the
// margin over diameters and pressure drops, say. Faster than EvaluateDesign
// one by one, as combinations that share a fluid, temperature and diameter
// are evaluated together. Throws as SearchDesigns does.
void EvaluateDesigns(const SweepInputs& space, const DesignRequirement& requirement,
                     const std::function<void(uint64_t index, const DesignRow& row)>& visit);
