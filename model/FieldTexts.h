// How a numeric field reads, steps and corrects its text, the window's and
// the browser page's alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/InputRanges.h"

// The value of a text is the whole number it holds, or the field's minimum
// for a text that holds none.
int32_t FieldValueOf(const NumericFieldRange& range, std::string_view text);
// An arrow step by `delta` from the text's value, kept within the range.
int32_t SteppedFieldValue(const NumericFieldRange& range, std::string_view text, int64_t delta);
// The value that replaces a whole number outside the range when the field is
// left, the nearer end; none when the text stays (a value in the range, or
// no whole number at all).
std::optional<int32_t> CorrectedFieldValue(const NumericFieldRange& range, std::string_view text);
// Whether a field takes a typed text (a key's characters, UTF-8): digits,
// signs and control characters, or the decimal separator alone. Pasted text
// is not filtered.
bool FieldTakesTyped(std::string_view typed, std::string_view decimalSeparator);
// The characters the longest value of a range needs when written with
// `decimals` decimals: a minus sign and the decimal separator count as one
// character each. A field that takes no more keeps a paste from growing
// without bound.
int LongestValueChars(double minimum, double maximum, int decimals);
