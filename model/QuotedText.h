// A value as a message shows it: quoted as Python's repr() quotes a string,
// and shortened when long, so that a message stays readable whatever it is
// given (a 1 MB list, control characters, bytes that are not UTF-8). The
// command line and the Python module share this rule through the core's
// messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Characters of a quoted text, its quotes included, beyond which it is cut.
inline constexpr size_t QuotedTextLimit = 60;

// `text` between single quotes (double quotes when it holds a single quote
// and no double quote), with a backslash, the quote, control characters,
// other unprintable characters and bytes that are not UTF-8 escaped (\\, \',
// \t, \n, \r, \xNN, \uNNNN). When that takes more than QuotedTextLimit
// characters, its middle gives way to "...", so that its start and its end
// show: "'20,20,20,20,...,20,20,20,99'".
std::string QuotedText(std::string_view text);
