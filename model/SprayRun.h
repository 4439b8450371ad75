// Turning the window's field values into the state, and the model run that
// every input change triggers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/SprayState.h"
#include "model/WindowOperations.h"

// What the window hands over on an input change: each numeric field's integer
// value, the fluid list position, and the texts as shown for the caption.
struct InputFields {
  int32_t DiameterMicrons = 0;
  int32_t PressureDropBar = 0;
  int32_t DistanceMillimetres = 0;
  int32_t TemperatureCelsius = 0;
  int32_t FluidPosition = 0;  // 0-based list position
  std::string DiameterText;
  std::string PressureDropText;
  std::string DistanceText;
  std::string TemperatureText;
  std::string FluidEntryText;
};

// The input fields at their start values, with texts matching the values.
InputFields StartInputFields();

// The model's start-up step: the defaults of a fresh run of the program, the
// inputs of the fields' start values (as ApplyInputs converts them) and the
// discharge coefficient; no caption, no run.
void ModelStartUp(SprayState& state);
// The model's shut-down step: releases the caption text.
void ModelShutDown(SprayState& state);

// The caption that refuses a typed value of the diameter, pressure drop or
// distance outside its field's range, e.g. "Diameter out of range (200 to
// 2000 micro-m)", for the first such field; none when each lies in its
// range. The model cannot run zero or a negative value, and the range is
// where its correlations hold. The temperature is the cell's to refuse.
std::optional<std::string> FieldRefusal(const InputFields& fields);

// The window's input change: ApplyInputs, but a typed value that
// FieldRefusal refuses is stored, shown as refused and withdraws the
// results, without a run.
void ApplyFieldInputs(SprayState& state, const InputFields& fields, WindowOperations& window);

// Converts the fields into the state, builds the caption, then runs EvaluateSpray.
void ApplyInputs(SprayState& state, const InputFields& fields, WindowOperations& window);

// The model run. A refused condition is shown and ends the run; a
// FloatingPointFault ends it at the faulting step, the steps before it done.
void EvaluateSpray(SprayState& state, WindowOperations& window);
