/*
 * Parses a field's text as a whole number and holds the result to the range; text without a number
 * counts as the minimum when stepping but is left alone when correcting.
 */
#include "model/FieldTexts.h"

#include <algorithm>
#include <cmath>

#include "model/WholeNumber.h"

int32_t FieldValueOf(const NumericFieldRange& range, std::string_view text) {
  return ParseWholeNumber(text).value_or(range.Minimum);
}

int32_t SteppedFieldValue(const NumericFieldRange& range, std::string_view text, int64_t delta) {
  // The sum is clamped in 64 bits before it is narrowed: in 200..2000, "1980" stepped by 50 gives
  // 2030 and so 2000.
  return static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{FieldValueOf(range, text)} + delta, range.Minimum, range.Maximum));
}

std::optional<int32_t> CorrectedFieldValue(const NumericFieldRange& range, std::string_view text) {
  const std::optional<int32_t> value = ParseWholeNumber(text);
  if (!value) return std::nullopt;
  const int32_t corrected = std::clamp(*value, range.Minimum, range.Maximum);
  if (corrected == *value) return std::nullopt;
  return corrected;
}

bool FieldTakesTyped(std::string_view typed, std::string_view decimalSeparator) {
  if (typed == decimalSeparator) return true;
  return std::all_of(typed.begin(), typed.end(), [](char c) {
    // The cast keeps bytes from 0x80 up, negative where char is signed, from passing as control
    // characters.
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
}

int LongestValueChars(double minimum, double maximum, int decimals) {
  const auto chars = [decimals](double value) {
    // The whole part's digits (at least one), the sign, the separator and
    // the decimals.
    const double whole = std::floor(std::fabs(value));
    // log10 has no finite result for 0, so values below 1 take one digit; 2000 gives floor(3.3) +
    // 1 = 4.
    const int digits = whole < 1 ? 1 : static_cast<int>(std::floor(std::log10(whole))) + 1;
    return digits + (value < 0 ? 1 : 0) + (decimals > 0 ? 1 + decimals : 0);
  };
  return std::max(chars(minimum), chars(maximum));
}
