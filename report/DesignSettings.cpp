#include "report/DesignSettings.h"

#include <charconv>
#include <cmath>

#include "model/QuotedText.h"
#include "model/WholeNumber.h"

namespace {

[[noreturn]] void Refuse(std::string_view text, const char* what) {
  throw SweepValueError(QuotedText(text) + " " + what);
}

double NumberOrRefuse(std::string_view text, bool (*accepts)(double), const char* what) {
  const std::optional<double> number = ParseDecimalNumber(text);
  if (!number || !accepts(*number)) Refuse(text, what);
  return *number;
}

}  // namespace

std::optional<double> ParseDecimalNumber(std::string_view text) {
  double value = 0;
  const char* first = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (text.empty() || error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

double ParseHeatFluxSetting(std::string_view text) {
  return NumberOrRefuse(text, [](double q) { return q > 0; }, "is not a number greater than 0 (W/cm^2)");
}

double ParseMaxSuperheatSetting(std::string_view text) {
  return NumberOrRefuse(text, [](double t) { return t > 0; }, "is not a number greater than 0 (C)");
}

double ParseMaxWallTemperatureSetting(std::string_view text) {
  return NumberOrRefuse(text, [](double) { return true; }, "is not a number (C)");
}

double ParseSafetyFactorSetting(std::string_view text) {
  return NumberOrRefuse(text, [](double s) { return s >= 1; }, "is not a number of at least 1");
}

DesignRank ParseRankSetting(std::string_view text) {
  if (text == "power") return DesignRank::PumpPower;
  if (text == "flow") return DesignRank::VolumeFlow;
  if (text == "superheat") return DesignRank::Superheat;
  if (text == "margin") return DesignRank::Margin;
  Refuse(text, "is none of power, flow, superheat, margin");
}

uint64_t ParseTopSetting(std::string_view text) {
  const std::optional<int32_t> top = ParseWholeNumber(text);
  if (!top || *top < 0) Refuse(text, "is not a whole number of 0 or more");
  return static_cast<uint64_t>(*top);
}
