#include "model/DesignGridCache.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <stdexcept>

#include "data/ConditionStatus.h"
#include "model/SweepRunner.h"

namespace {

size_t PositionIn(const std::vector<int32_t>& values, int32_t value) {
  const auto at = std::find(values.begin(), values.end(), value);
  if (at == values.end()) throw std::out_of_range("a value the design field does not hold");
  return static_cast<size_t>(at - values.begin());
}

bool AllAmong(const SweepAxis& some, const std::vector<int32_t>& all) {
  return std::all_of(some.begin(), some.end(),
                     [&all](int32_t v) { return std::find(all.begin(), all.end(), v) != all.end(); });
}

}  // namespace

DesignGridCache::DesignGridCache(const SweepInputs& inputs, unsigned threads) {
  CheckSweepInputs(inputs);
  const std::optional<uint64_t> count = CombinationCount(inputs);
  // Every block of the cache is held: the lists are as long as memory allows.
  if (!count || *count > (uint64_t{1} << 32)) throw std::length_error("too many combinations for a design field");
  fluids_.assign(inputs.FluidIndices.begin(), inputs.FluidIndices.end());
  temperatures_.assign(inputs.Temperatures.begin(), inputs.Temperatures.end());
  diameters_.assign(inputs.Diameters.begin(), inputs.Diameters.end());
  pressureDrops_ = inputs.PressureDrops;
  distances_ = inputs.Distances;
  const size_t drops = pressureDrops_.Size(), nh = distances_.Size(), diameters = diameters_.size();
  pairs_ = drops * nh;
  for (const int32_t fluid : fluids_)
    for (const int32_t temperature : temperatures_) cells_.push_back(MakeKernelCell(fluid, temperature));
  // Values are kept for the accepted cells alone, in their order: a refused
  // cell has none to keep.
  size_t accepted = 0;
  for (const KernelCell& cell : cells_) firstBlock_.push_back(cell.Status == StatusOkay ? accepted++ * diameters : 0);
  const size_t blocks = accepted * diameters;
  fluxAt1C_.resize(blocks * pairs_);
  chf_.resize(blocks * pairs_);
  flow_.resize(blocks * drops);
  power_.resize(blocks * drops);

  std::atomic<size_t> nextCell{0};
  const auto work = [&](unsigned) {
    SprayKernel kernel;
    for (size_t c; (c = nextCell.fetch_add(1, std::memory_order_relaxed)) < cells_.size();) {
      if (cells_[c].Status != StatusOkay) continue;
      for (size_t di = 0; di < diameters; ++di) {
        const size_t block = firstBlock_[c] + di;
        for (size_t first = 0; first < pairs_; first += SprayKernel::MaxPairs) {
          const size_t end = std::min(first + SprayKernel::MaxPairs, pairs_);
          kernel.Run(cells_[c], diameters_[di], pressureDrops_, distances_, first, end, nullptr);
          std::copy_n(kernel.FluxAt1C.begin(), end - first, fluxAt1C_.begin() + static_cast<ptrdiff_t>(block * pairs_ + first));
          std::copy_n(kernel.CriticalHeatFlux.begin(), end - first, chf_.begin() + static_cast<ptrdiff_t>(block * pairs_ + first));
          // A pressure drop's flow and power are those of each of its pairs.
          for (size_t pair = first; pair < end; ++pair) {
            flow_[block * drops + pair / nh] = kernel.VolumeFlow[pair - first];
            power_[block * drops + pair / nh] = kernel.PumpPower[pair - first];
          }
        }
      }
    }
  };
  RunOnThreads(static_cast<unsigned>(std::min<size_t>(ThreadCount(threads), cells_.size())), work);
}

bool DesignGridCache::Covers(const SweepInputs& space) const {
  return space.PressureDrops == pressureDrops_ && space.Distances == distances_ &&
         AllAmong(space.FluidIndices, fluids_) && AllAmong(space.Temperatures, temperatures_) &&
         AllAmong(space.Diameters, diameters_);
}

size_t DesignGridCache::CellPosition(int32_t fluidIndex, int32_t temperatureCelsius) const {
  return PositionIn(fluids_, fluidIndex) * temperatures_.size() + PositionIn(temperatures_, temperatureCelsius);
}

const KernelCell& DesignGridCache::Cell(int32_t fluidIndex, int32_t temperatureCelsius) const {
  return cells_[CellPosition(fluidIndex, temperatureCelsius)];
}

DesignGridCache::Block DesignGridCache::At(int32_t fluidIndex, int32_t temperatureCelsius,
                                           int32_t diameterMicrons) const {
  const size_t c = CellPosition(fluidIndex, temperatureCelsius);
  const size_t diameter = PositionIn(diameters_, diameterMicrons);
  Block b;
  b.Cell = &cells_[c];
  if (b.Cell->Status != StatusOkay) return b;
  const size_t block = firstBlock_[c] + diameter;
  b.FluxAt1C = fluxAt1C_.data() + block * pairs_;
  b.Chf = chf_.data() + block * pairs_;
  b.Flow = flow_.data() + block * pressureDrops_.Size();
  b.Power = power_.data() + block * pressureDrops_.Size();
  return b;
}

size_t DesignGridCache::Bytes() const {
  return (fluxAt1C_.size() + chf_.size() + flow_.size() + power_.size()) * sizeof(double) +
         cells_.size() * (sizeof(KernelCell) + sizeof(size_t));
}
