#include "report/FormatFixed.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "model/NumberChars.h"

namespace {

constexpr int Precision = 8;
constexpr int ExpansionDigits = 18;

std::string ZeroText(int decimals, std::string_view separator) {
  std::string text = "0";
  if (decimals > 0) text.append(separator).append(static_cast<size_t>(decimals), '0');
  return text;
}

// The 18 significant digits of |v| rounded to nearest, and the count E of
// digits before the decimal point (|v| = 0.d1 d2 ... d18 x 10^E). to_chars
// works without the C library's locale.
void DecimalExpansion(long double magnitude, std::string& digits, int& exponent) {
  char buffer[64];
  const auto result = ScientificChars(buffer, buffer + sizeof buffer, magnitude, ExpansionDigits - 1);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));  // d.ddde+XX
  const size_t e = text.find('e');
  digits.assign(1, text[0]);
  digits.append(text.substr(2, e - 2));
  int power = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), power);
  exponent = power + 1;
}

}  // namespace

std::string FormatFixed(long double value, int decimals, std::string_view separator) {
  // Not numbers to round: written as common numeric formatting does.
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return ZeroText(decimals, separator);
  std::string digits;
  int e = 0;
  DecimalExpansion(fabsl(value), digits, e);

  const int kept = std::min(Precision, e + decimals);
  if (kept < 0) return ZeroText(decimals, separator);
  const bool roundUp = digits[static_cast<size_t>(kept)] >= '5';
  digits.resize(static_cast<size_t>(kept));
  if (roundUp) {
    int i = kept - 1;
    for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i) digits[static_cast<size_t>(i)] = '0';
    if (i >= 0) {
      ++digits[static_cast<size_t>(i)];
    } else {  // carry out of the first digit
      digits.assign(1, '1');
      ++e;
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (digits.empty()) return ZeroText(decimals, separator);

  std::string text;
  if (value < 0) text.push_back('-');
  if (e > Precision) {
    text += digits[0];
    if (digits.size() > 1) text.append(separator).append(digits, 1);
    std::string power = std::to_string(e - 1);
    if (static_cast<int>(power.size()) < decimals)
      power.insert(0, static_cast<size_t>(decimals) - power.size(), '0');
    return text + "E" + power;
  }

  size_t used = 0;  // kept digits already written
  if (e > 0) {
    for (int i = 0; i < e; ++i) text += used < digits.size() ? digits[used++] : '0';
  } else {
    text += '0';
  }
  if (decimals > 0) {
    std::string fraction;
    if (e < 0) fraction.append(static_cast<size_t>(std::min(decimals, -e)), '0');
    fraction.append(digits, used);
    fraction.resize(static_cast<size_t>(decimals), '0');
    text.append(separator).append(fraction);
  }
  return text;
}
