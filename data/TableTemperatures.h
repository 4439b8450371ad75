// The tables' temperatures: a row every 10 C from -40 C, eighteen rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr int32_t TempRowCount = 18;  // TempIndex 1..18
inline constexpr int32_t LowestTableTemperature = -40;
inline constexpr int32_t TableTemperatureStep = 10;
inline constexpr int32_t HighestTableTemperature = LowestTableTemperature + TableTemperatureStep * (TempRowCount - 1);

namespace table_temperatures_detail {

// "Temperature out of range (-40 to 130 C)", written at compile time from
// the constants above, so that a status table of string views can hold it.
struct CaptionText {
  std::array<char, 64> Chars{};
  std::size_t Length = 0;
  constexpr void Append(std::string_view text) {
    for (const char c : text) Chars[Length++] = c;
  }
  constexpr void Append(int32_t value) {
    if (value < 0) {
      Chars[Length++] = '-';
      value = -value;
    }
    char digits[12]{};
    std::size_t n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0);
    while (n > 0) Chars[Length++] = digits[--n];
  }
};

constexpr CaptionText RangeCaption() {
  CaptionText text;
  text.Append("Temperature out of range (");
  text.Append(LowestTableTemperature);
  text.Append(" to ");
  text.Append(HighestTableTemperature);
  text.Append(" C)");
  return text;
}

inline constexpr CaptionText RangeCaptionText = RangeCaption();

}  // namespace table_temperatures_detail

// The status panel's caption for a temperature outside the tables.
inline constexpr std::string_view TableRangeCaption(table_temperatures_detail::RangeCaptionText.Chars.data(),
                                                    table_temperatures_detail::RangeCaptionText.Length);
