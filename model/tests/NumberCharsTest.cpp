// The printf and strtod route of the number texts against the standard
// library's std::to_chars and std::from_chars, which define the texts of the
// command line's CSV and JSON: byte for byte, over many kinds of doubles.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/NumberChars.h"

namespace {

// Copying the bytes keeps the exact bit pattern without breaking the aliasing rules. Every pattern
// is accepted, so random bits can also give infinities and NaNs.
double FromBits(uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// The writers put no terminating null, so the text ends at the returned pointer. 400 characters
// hold the longest fixed form of a double: 5e-324 takes 326, and a sign adds one.
std::string Text(std::to_chars_result (*write)(char*, char*, double), double value) {
  char buffer[400];
  const std::to_chars_result r = write(buffer, buffer + sizeof buffer, value);
  EXPECT_EQ(r.ec, std::errc()) << value;
  return std::string(buffer, r.ptr);
}

std::string StandardShortest(double v) {
  char b[400];
  return std::string(b, std::to_chars(b, b + sizeof b, v).ptr);
}
// With no precision given, fixed notation still writes only the digits needed to read the same
// double back, not a set number of decimals.
std::string StandardFixed(double v) {
  char b[400];
  return std::string(b, std::to_chars(b, b + sizeof b, v, std::chars_format::fixed).ptr);
}

// Doubles of every kind the texts meet: random bit patterns over the whole
// range, short decimals as a program's results and settings are, integers
// past 2^53, powers of two and ten with their neighbours, subnormals.
std::vector<double> ManyDoubles() {
  // Some literals are ties or limits: 9007199254740993 is 2^53 + 1, which no double holds, so it
  // is stored as 9007199254740992.
  std::vector<double> values = {0.0,    -0.0,   1.0,     0.1,     0.3,      1e-4,     1e-5,    0.001,  1e15,
                                1e16,   1e21,   1e22,    1e23,    5e-324,   2.2250738585072014e-308,
                                DBL_MAX, -DBL_MAX, 123456789012345683968.0, 9007199254740993.0,
                                0.0765, 628.3185399999999, 22.497961214643198, 1.2345678901234568e+20};
  // The fixed seed repeats the same bit patterns on every run, so a difference found once can be
  // found again.
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 40000; ++i) {
    const double v = FromBits(random());
    // About one pattern in 2048 has all exponent bits set and is dropped here; infinities and NaNs
    // have a test of their own.
    if (std::isfinite(v)) values.push_back(v);
  }
  std::uniform_int_distribution<int64_t> mantissa(1, 99999999);
  std::uniform_int_distribution<int> scale(-30, 30);
  for (int i = 0; i < 40000; ++i) values.push_back(double(mantissa(random)) * std::pow(10.0, scale(random)));
  // -1074 is the exponent of the smallest subnormal and 1023 the largest finite one. At a power of
  // two in the normal range, the neighbour below is half as far away as the one above, which makes
  // the shortest digits harder to choose.
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL)});
  }
  for (int e = -323; e <= 308; ++e) {
    const double p = std::pow(10.0, e);
    // At e = 308 both 5 * p and 2.5 * p overflow to infinity, so callers must expect non-finite
    // values in the list.
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL), 5 * p, 2.5 * p});
  }
  for (uint64_t n = (uint64_t{1} << 53) - 20; n < (uint64_t{1} << 53) + 20; ++n) values.push_back(double(n));
  // The shift runs from 0 to 39, giving integers from 64 bits wide down to 25; the wide ones are
  // rounded to 53 bits.
  for (int i = 0; i < 2000; ++i) values.push_back(double(random() >> (i % 40)));
  // The largest pattern, 2999 * 7919, is far below 2^52, so the exponent bits stay zero.
  for (int i = 1; i < 3000; ++i) values.push_back(FromBits(uint64_t(i) * 7919));  // subnormals
  return values;
}

TEST(NumberCharsTest, PrintfRouteWritesTheStandardLibrarysShortestTexts) {
  int differences = 0;
  for (const double v : ManyDoubles()) {
    for (const double signedValue : {v, -v}) {
      const std::string expected = StandardShortest(signedValue);
      const std::string got = Text(PrintfRoute::ShortestChars, signedValue);
      // The counter moves only on a mismatch and is shared by both notations; the first ten are
      // printed and the rest only counted.
      if (got != expected && ++differences <= 10) ADD_FAILURE() << "shortest of " << expected << ": " << got;
      const std::string expectedFixed = StandardFixed(signedValue);
      const std::string gotFixed = Text(PrintfRoute::ShortestFixedChars, signedValue);
      if (gotFixed != expectedFixed && ++differences <= 10)
        ADD_FAILURE() << "fixed of " << expected << ": " << gotFixed << " for " << expectedFixed;
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(NumberCharsTest, PrintfRouteWritesNonFiniteValuesAsTheStandardLibrary) {
  // The expected texts come from the library rather than from literals, so the sign of a NaN is
  // compared too.
  for (const double v : {HUGE_VAL, -HUGE_VAL, std::nan(""), -std::nan("")}) {
    EXPECT_EQ(Text(PrintfRoute::ShortestChars, v), StandardShortest(v));
    EXPECT_EQ(Text(PrintfRoute::ShortestFixedChars, v), StandardFixed(v));
  }
}

TEST(NumberCharsTest, PrintfRouteReportsABufferTooSmall) {
  char buffer[4];
  // 0.12345 needs 7 characters and 1e10 in fixed form needs 11, so neither fits in 4.
  EXPECT_EQ(PrintfRoute::ShortestChars(buffer, buffer + 4, 0.12345).ec, std::errc::value_too_large);
  EXPECT_EQ(PrintfRoute::ShortestFixedChars(buffer, buffer + 4, 1e10).ec, std::errc::value_too_large);
}

// The 18-digit expansion that the report's number text rounds from.
TEST(NumberCharsTest, PrintfRouteWritesTheScientificExpansionOfLongDoubles) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<long double> unit(0.5L, 1.0L);
  std::uniform_int_distribution<int> scale(-40, 40);
  std::vector<long double> values = {0.4L, 2.5L, 0.00005L, 1e-320L, 2.5e8L, 1.0L / 3, 27.046912345678912345L};
  // A fraction from 0.5 up to 1 scaled by 2^-40 to 2^40 spreads the values evenly over the binary
  // exponents.
  for (int i = 0; i < 100000; ++i) values.push_back(std::ldexp(unit(random), scale(random)));
  int differences = 0;
  for (const long double v : values) {
    char a[80], b[80];
    // A precision of 17 counts the digits after the point; the one before it makes 18.
    const auto standard = std::to_chars(a, a + sizeof a, v, std::chars_format::scientific, 17);
    const auto printf = PrintfRoute::ScientificChars(b, b + sizeof b, v, 17);
    const std::string expected(a, standard.ptr), got(b, printf.ptr);
    if (got != expected && ++differences <= 10) ADD_FAILURE() << expected << " written " << got;
  }
  EXPECT_EQ(differences, 0);
}

// Comparing bits instead of doubles tells -0 from 0 and lets two NaNs match.
struct ReadOutcome {
  std::errc ec;
  ptrdiff_t consumed;
  uint64_t bits;
  bool operator==(const ReadOutcome&) const = default;
};

ReadOutcome Read(std::from_chars_result (*read)(const char*, const char*, double&), const std::string& text) {
  // strtod returns zero or a huge value when out of range, whereas from_chars leaves its target
  // alone; the odd starting value exposes a route that stores such a result.
  double v = -7.25;  // left as it is where nothing is read
  const std::from_chars_result r = read(text.data(), text.data() + text.size(), v);
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  if (std::isnan(v)) bits = std::signbit(v) ? 1 : 2;  // any NaN payload
  return {r.ec, r.ptr - text.data(), bits};
}

// std::from_chars is overloaded and has a defaulted format parameter, so its address does not fit
// the three-argument pointer Read takes.
std::from_chars_result StandardRead(const char* first, const char* last, double& v) {
  return std::from_chars(first, last, v);
}

TEST(NumberCharsTest, PrintfRouteReadsTextsAsTheStandardLibrary) {
  // Several texts sit where strtod and from_chars disagree: strtod accepts "+5", " 1" and
  // hexadecimal "0x10", while from_chars refuses the first two and reads only the 0 of the third.
  // Others straddle rounding limits: 1.7976931348623158e308 still rounds to the largest double,
  // 1.7976931348623159e308 overflows.
  std::vector<std::string> texts = {
      "2.5", "1e3", ".5", "5.", "-5", "+5", "-+5", "1e", "1e+", "1e-", "1E5", "inf", "-Infinity", "INFINITE",
      "nan", "NaN(abc_1)", "nan(", "nan()", "0x10", "-0", " 1", "1.5e3x", "", "-", ".", "-.e1", "1e-400",
      "1e-320", "2.4e-324", "2.5e-324", "4.9e-324", "1e400", "1.7976931348623158e308", "1.7976931348623159e308",
      "0.000000000000000000000000000000000000000000000000000000001", "00012", "1..2", "1.2.3", "e5", "0e999999",
      "123456789012345678901234567890", "9007199254740993", "200", "0.01", "100000"};
  // Random texts from the characters a number is made of.
  std::mt19937_64 random(99);
  const std::string alphabet = "0123456789.eE+-in";
  for (int i = 0; i < 50000; ++i) {
    std::string t;
    const size_t n = 1 + random() % 12;
    for (size_t k = 0; k < n; ++k) t += alphabet[random() % alphabet.size()];
    texts.push_back(t);
  }
  // These bits are not filtered, so the texts can include infinities and NaNs as the library
  // writes them.
  for (int i = 0; i < 50000; ++i) texts.push_back(StandardShortest(FromBits(random())));
  int differences = 0;
  for (const std::string& t : texts) {
    if (Read(PrintfRoute::DoubleFromChars, t) != Read(StandardRead, t) && ++differences <= 10)
      ADD_FAILURE() << "read differently: '" << t << "'";
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
