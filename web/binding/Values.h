// What both of the page's binding files need to take JavaScript values and
// give the core's errors back: the core's exceptions as JavaScript errors,
// and the fields of a plain object.
#pragma once

#include <emscripten/val.h>

#include <exception>
#include <new>
#include <string>

#include "model/DesignRequirement.h"

namespace binding {

// Runs `work`, turning the core's exceptions into JavaScript errors with
// their text, once the C++ frames have been left.
template <typename Work>
auto Guarded(Work work) -> decltype(work()) {
  std::string message;
  try {
    return work();
  } catch (const std::bad_alloc&) {
    message = "Not enough memory";
  } catch (const std::exception& e) {
    message = e.what();
  }
  emscripten::val::global("Error").new_(emscripten::val(message)).throw_();
}

// Whether the object holds `key`, neither undefined nor null.
inline bool Has(const emscripten::val& object, const char* key) {
  return !object.isUndefined() && !object.isNull() && !object[key].isUndefined() && !object[key].isNull();
}

// The object's `key` as text (a number as JavaScript writes it), or `otherwise`.
inline std::string Text(const emscripten::val& object, const char* key, const std::string& otherwise = {}) {
  if (!Has(object, key)) return otherwise;
  const emscripten::val x = object[key];
  if (x.isString()) return x.as<std::string>();
  return x.call<std::string>("toString");
}

// The Design tab's requirement as the page holds it: {heatFlux, wallLimit
// ("superheat" or "temperature"), limitValue, safetyFactor}; a safety factor
// not given is the start requirement's.
inline DesignRequirement RequirementFrom(const emscripten::val& request) {
  DesignRequirement r;
  r.HeatFlux = request["heatFlux"].as<double>();
  r.Limit = Text(request, "wallLimit") == "temperature" ? WallLimit::MaxTemperature : WallLimit::MaxSuperheat;
  r.LimitValue = request["limitValue"].as<double>();
  if (Has(request, "safetyFactor")) r.SafetyFactor = request["safetyFactor"].as<double>();
  return r;
}

}  // namespace binding
