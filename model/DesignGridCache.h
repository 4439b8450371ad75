// What the design search computes of a set of inputs before it looks at a
// requirement, kept for the searches to come: for each fluid, temperature
// and nozzle diameter, the flux at 1 C and the CHF of every pressure drop and
// distance, and the volume flow and pump power of every pressure drop. A
// search whose space the cache covers (the same pressure drops and distances
// in the same order; fluids, temperatures and diameters among the cache's)
// reads these instead of running the spray correlations again, and finds
// exactly what it finds without them. The Design tab searches again on every
// keystroke of a requirement; only the requirement's own part is computed
// then. About 18 bytes an accepted combination (a refused cell keeps
// nothing): 9.9 MB for the nine built-in fluids' whole search space, 15.3 MB with
// the five shipped fluids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/SprayKernel.h"
#include "model/Sweep.h"

class DesignGridCache {
 public:
  // Computes the cache of `inputs` on `threads` threads (0: as ThreadCount gives).
  // Throws as CheckSweepInputs, and std::out_of_range for a fluid that is not known.
  explicit DesignGridCache(const SweepInputs& inputs, unsigned threads = 0);

  // The kept values of one fluid, temperature and diameter.
  struct Block {
    const KernelCell* Cell = nullptr;  // Status other than Okay: no values
    const double* FluxAt1C = nullptr;  // per pair, W/cm^2
    const double* Chf = nullptr;       // per pair, W/m^2
    const double* Flow = nullptr;      // per pressure drop, m^3/s
    const double* Power = nullptr;     // per pressure drop, W
  };

  // True when a search of `space` can read all it needs from the cache.
  bool Covers(const SweepInputs& space) const;
  // The cell of a fluid and temperature of the cache.
  const KernelCell& Cell(int32_t fluidIndex, int32_t temperatureCelsius) const;
  // The values of a fluid, temperature and diameter of the cache. Throws
  // std::out_of_range for one the cache does not hold.
  Block At(int32_t fluidIndex, int32_t temperatureCelsius, int32_t diameterMicrons) const;
  // The memory the kept values take.
  size_t Bytes() const;

 private:
  size_t CellPosition(int32_t fluidIndex, int32_t temperatureCelsius) const;

  // The fluids, temperatures and diameters as lists (no longer than the
  // blocks they number), and the pairs' lists as given.
  std::vector<int32_t> fluids_, temperatures_, diameters_;
  SweepAxis pressureDrops_, distances_;
  size_t pairs_ = 0;
  std::vector<KernelCell> cells_;                    // fluid slowest, then temperature
  std::vector<size_t> firstBlock_;                   // per cell: its first diameter's block, when accepted
  std::vector<double> fluxAt1C_, chf_, flow_, power_;  // accepted cell, then diameter, then pair or drop
};

