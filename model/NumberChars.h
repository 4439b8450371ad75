// Floating-point numbers to text and back, exactly as std::to_chars and
// std::from_chars convert them: the shortest text that reads back as the same
// double (fixed or scientific, whichever is shorter, fixed on a tie), and the
// C locale's decimal form. Where the standard library has no floating-point
// overloads of these (the WebAssembly build's libc++), the same results come
// from the C library's printf and strtod; the tests compare the two routes.
#pragma once

#include <charconv>

// As std::to_chars(first, last, value).
std::to_chars_result ShortestChars(char* first, char* last, double value);
// As std::to_chars(first, last, value, std::chars_format::fixed).
std::to_chars_result ShortestFixedChars(char* first, char* last, double value);
// As std::to_chars(first, last, value, std::chars_format::scientific, precision).
std::to_chars_result ScientificChars(char* first, char* last, long double value, int precision);
// As std::from_chars(first, last, value) for a double.
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value);

// The same through printf and strtod, whatever the build. They read and write
// the C locale's decimal point, the only locale of the WebAssembly build.
namespace PrintfRoute {
std::to_chars_result ShortestChars(char* first, char* last, double value);
std::to_chars_result ShortestFixedChars(char* first, char* last, double value);
std::to_chars_result ScientificChars(char* first, char* last, long double value, int precision);
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value);
}  // namespace PrintfRoute
