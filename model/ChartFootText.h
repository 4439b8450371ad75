// The chart's foot caption, which names the inputs of the run it shows.
#pragma once

#include <string>

#include "model/SprayRun.h"

// The caption composed from the fields' texts and the chosen entry.
std::string BuildChartFootText(const InputFields& fields);
