#include "model/NumberChars.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace {

// The shortest decimal digits that read back as a positive finite value, and
// the decimal exponent of the first one (value = d.ddd x 10^exponent).
struct Decimal {
  char digits[20];
  int count = 0;
  int exponent = 0;
};

// The digits and exponent of printf's "%.*e" text.
void ReadScientific(const char* text, Decimal& d) {
  d.count = 0;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
  d.exponent = std::atoi(p + 1);
}

std::string ScientificText(const Decimal& d) {
  std::string text(1, d.digits[0]);
  if (d.count > 1) text.append(".").append(d.digits + 1, static_cast<size_t>(d.count - 1));
  return text + "e" + std::to_string(d.exponent);
}

bool ReadsBackAs(const Decimal& d, double value) { return std::strtod(ScientificText(d).c_str(), nullptr) == value; }

// `d` moved by one unit in its last digit, up or down; false where that
// leaves the digits' count.
bool Step(Decimal& d, int direction) {
  int i = d.count - 1;
  if (direction > 0) {
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i < 0) return false;
    ++d.digits[i];
  } else {
    while (i >= 0 && d.digits[i] == '0') d.digits[i--] = '9';
    if (i < 0) return false;
    --d.digits[i];
    if (d.digits[0] == '0') return false;
  }
  return true;
}

// The fewest digits that read back as `value`, and of those the nearest to
// it: printf rounds the value correctly to each count of digits in turn. Only
// at a power of two, where the values that read back reach twice as far
// above as below, can the nearest miss while its neighbour reads back.
Decimal ShortestDecimal(double value) {
  int binaryExponent = 0;
  const bool powerOfTwo = std::frexp(value, &binaryExponent) == 0.5 && value >= 2 * 2.2250738585072014e-308;
  Decimal d;
  char text[64];
  for (int count = 1; count <= 17; ++count) {
    std::snprintf(text, sizeof text, "%.*e", count - 1, value);
    ReadScientific(text, d);
    if (ReadsBackAs(d, value)) return d;
    if (powerOfTwo) {
      for (const int direction : {1, -1}) {
        Decimal near = d;
        if (Step(near, direction) && ReadsBackAs(near, value)) return near;
      }
    }
  }
  return d;  // 17 digits always read back
}

std::to_chars_result Put(char* first, char* last, const std::string& text) {
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

std::string NotFiniteText(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  return value < 0 ? "-inf" : "inf";
}

// The fixed form of the digits. An integer with more digits before the point
// than the shortest digits hold is written exactly, as the standard library does.
std::string FixedText(const Decimal& d, double magnitude) {
  const std::string digits(d.digits, static_cast<size_t>(d.count));
  if (d.exponent >= 0) {
    if (d.count <= d.exponent + 1) {
      char text[400];
      std::snprintf(text, sizeof text, "%.0f", magnitude);
      return text;
    }
    const size_t whole = static_cast<size_t>(d.exponent + 1);
    return digits.substr(0, whole) + "." + digits.substr(whole);
  }
  return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + digits;
}

std::string ScientificForm(const Decimal& d) {
  std::string text(1, d.digits[0]);
  if (d.count > 1) text.append(".").append(d.digits + 1, static_cast<size_t>(d.count - 1));
  const int e = std::abs(d.exponent);
  text += d.exponent < 0 ? "e-" : "e+";
  if (e < 10) text += '0';
  return text + std::to_string(e);
}

size_t FixedLength(const Decimal& d) {
  if (d.exponent >= 0) return static_cast<size_t>(d.count <= d.exponent + 1 ? d.exponent + 1 : d.count + 1);
  return static_cast<size_t>(d.count + 1 - d.exponent);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when [p, last) starts with `word`, in any case.
bool StartsWithWord(const char* p, const char* last, const char* word) {
  const size_t n = std::strlen(word);
  if (static_cast<size_t>(last - p) < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (Lower(p[i]) != word[i]) return false;
  return true;
}

}  // namespace

namespace PrintfRoute {

std::to_chars_result ShortestChars(char* first, char* last, double value) {
  if (!std::isfinite(value)) return Put(first, last, NotFiniteText(value));
  const std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return Put(first, last, sign + "0");
  const double magnitude = std::fabs(value);
  const Decimal d = ShortestDecimal(magnitude);
  const std::string scientific = ScientificForm(d);
  // The shorter form; fixed on a tie.
  if (scientific.size() < FixedLength(d)) return Put(first, last, sign + scientific);
  return Put(first, last, sign + FixedText(d, magnitude));
}

std::to_chars_result ShortestFixedChars(char* first, char* last, double value) {
  if (!std::isfinite(value)) return Put(first, last, NotFiniteText(value));
  const std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return Put(first, last, sign + "0");
  const double magnitude = std::fabs(value);
  return Put(first, last, sign + FixedText(ShortestDecimal(magnitude), magnitude));
}

std::to_chars_result ScientificChars(char* first, char* last, long double value, int precision) {
  char text[160];
  const int n = std::snprintf(text, sizeof text, "%.*Le", precision, value);
  if (n < 0 || static_cast<size_t>(n) >= sizeof text) return {last, std::errc::value_too_large};
  return Put(first, last, std::string(text, static_cast<size_t>(n)));
}

std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
  const char* p = first;
  const bool negative = p < last && *p == '-';
  if (negative) ++p;
  // Infinity and NaN, in any case; "nan(chars)" takes letters, digits and _.
  if (StartsWithWord(p, last, "inf")) {
    p += StartsWithWord(p, last, "infinity") ? 8 : 3;
    value = negative ? -HUGE_VAL : HUGE_VAL;
    return {p, std::errc()};
  }
  if (StartsWithWord(p, last, "nan")) {
    p += 3;
    if (p < last && *p == '(') {
      const char* q = p + 1;
      while (q < last && (IsDigit(*q) || (Lower(*q) >= 'a' && Lower(*q) <= 'z') || *q == '_')) ++q;
      if (q < last && *q == ')') p = q + 1;
    }
    value = negative ? -std::nan("") : std::nan("");
    return {p, std::errc()};
  }
  // Digits, a point and digits (at least one digit in all), then an
  // exponent where one follows in full.
  bool nonZero = false;
  size_t digits = 0;
  for (; p < last && IsDigit(*p); ++p, ++digits) nonZero |= *p != '0';
  if (p < last && *p == '.') {
    ++p;
    for (; p < last && IsDigit(*p); ++p, ++digits) nonZero |= *p != '0';
  }
  if (digits == 0) return {first, std::errc::invalid_argument};
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    if (q < last && IsDigit(*q)) {
      while (q < last && IsDigit(*q)) ++q;
      p = q;
    }
  }
  const std::string text(first, p);
  const double read = std::strtod(text.c_str(), nullptr);
  // Past the largest double, or a non-zero number that reads as zero.
  if (std::isinf(read) || (read == 0 && nonZero)) return {p, std::errc::result_out_of_range};
  value = read;
  return {p, std::errc()};
}

}  // namespace PrintfRoute

#ifdef __EMSCRIPTEN__

std::to_chars_result ShortestChars(char* first, char* last, double value) {
  return PrintfRoute::ShortestChars(first, last, value);
}
std::to_chars_result ShortestFixedChars(char* first, char* last, double value) {
  return PrintfRoute::ShortestFixedChars(first, last, value);
}
std::to_chars_result ScientificChars(char* first, char* last, long double value, int precision) {
  return PrintfRoute::ScientificChars(first, last, value, precision);
}
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
  return PrintfRoute::DoubleFromChars(first, last, value);
}

#else

std::to_chars_result ShortestChars(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}
std::to_chars_result ShortestFixedChars(char* first, char* last, double value) {
  return std::to_chars(first, last, value, std::chars_format::fixed);
}
std::to_chars_result ScientificChars(char* first, char* last, long double value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::scientific, precision);
}
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

#endif
