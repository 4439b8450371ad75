#include "report/DesignSettings.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "model/DesignRequirement.h"
#include "model/NumberChars.h"
#include "model/QuotedText.h"

namespace {

[[noreturn]] void Refuse(std::string_view text, const char* what) {
  throw SweepValueError(QuotedText(text) + " " + what);
}

// A number of a requirement's input, within the range the core gives it;
// the message names the range and the unit.
double NumberOrRefuse(std::string_view text, DesignInput input, std::string_view unit) {
  const SettingRange range = RangeOf(input);
  const std::optional<double> number = ParseDecimalNumber(text);
  if (!number || !range.Holds(*number)) {
    std::string what = "is not a number in " + RangeText(range);
    if (!unit.empty()) what.append(" (").append(unit).append(")");
    Refuse(text, what.c_str());
  }
  return *number;
}

}  // namespace

std::optional<double> ParseDecimalNumber(std::string_view text) {
  // At most one sign: from_chars takes a minus but no plus, so a plus is
  // skipped here, and a sign after it ("+-5") refused.
  const bool plus = !text.empty() && text[0] == '+';
  if (plus && text.size() > 1 && (text[1] == '-' || text[1] == '+')) return std::nullopt;
  double value = 0;
  const char* first = text.data() + (plus ? 1 : 0);
  const char* last = text.data() + text.size();
  const auto [end, error] = DoubleFromChars(first, last, value);
  if (text.empty() || error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

double ParseHeatFluxSetting(std::string_view text) { return NumberOrRefuse(text, DesignInput::HeatFlux, "W/cm^2"); }

double ParseMaxSuperheatSetting(std::string_view text) {
  return NumberOrRefuse(text, DesignInput::MaxSuperheat, "C");
}

double ParseMaxWallTemperatureSetting(std::string_view text) {
  return NumberOrRefuse(text, DesignInput::MaxWallTemperature, "C");
}

double ParseSafetyFactorSetting(std::string_view text) { return NumberOrRefuse(text, DesignInput::SafetyFactor, ""); }

namespace {

const std::pair<DesignRank, std::string_view> RankWords[] = {{DesignRank::PumpPower, "power"},
                                                             {DesignRank::VolumeFlow, "flow"},
                                                             {DesignRank::Superheat, "superheat"},
                                                             {DesignRank::Margin, "margin"}};

}  // namespace

std::string_view RankWord(DesignRank rank) {
  for (const auto& [r, word] : RankWords)
    if (r == rank) return word;
  throw std::logic_error("a rank without a word");
}

DesignRank ParseRankSetting(std::string_view text) {
  std::string words;
  for (const auto& [rank, word] : RankWords) {
    if (text == word) return rank;
    words.append(words.empty() ? "" : ", ").append(word);
  }
  Refuse(text, ("is none of " + words).c_str());
}

uint64_t ParseTopSetting(std::string_view text) {
  // A whole number as ParseWholeNumber takes it (one sign at most, digits),
  // up to the largest count of combinations a search can have.
  const bool sign = !text.empty() && (text[0] == '+' || text[0] == '-');
  const std::string_view digits = text.substr(sign ? 1 : 0);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    Refuse(text, "is not a whole number of 0 or more");
  uint64_t top = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), top);
  const bool negative = text[0] == '-';
  if (error == std::errc::result_out_of_range && !negative)
    Refuse(text, "is too large: at most 18446744073709551615, the largest count of combinations");
  if (error != std::errc() || (negative && top != 0)) Refuse(text, "is not a whole number of 0 or more");
  return top;
}
