#include "model/QuotedText.h"

#include <cstdint>
#include <cstdio>
#include <deque>

namespace {

// The code point of the UTF-8 sequence at the start of `text`, and its
// length in bytes; length 0 for a byte that starts no valid sequence.
struct Decoded {
  char32_t code = 0;
  size_t length = 0;
};

Decoded DecodeUtf8(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  size_t length = 0;
  char32_t code = 0, least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    code = code << 6 | (byte(i) & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not UTF-8.
  if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {};
  return {code, length};
}

// Characters repr() escapes although they are valid: C0 and C1 controls,
// DEL, and the spaces, format characters and separators that print nothing.
bool Unprintable(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || (c >= 0x2000 && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0xFEFF ||
         (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE000 && c <= 0xF8FF);
}

std::string Escape(char32_t c) {
  char buffer[16];
  if (c <= 0xFF)
    std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned>(c));
  else if (c <= 0xFFFF)
    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
  else
    std::snprintf(buffer, sizeof buffer, "\\U%08x", static_cast<unsigned>(c));
  return buffer;
}

// How many characters a piece shows: an escape each of its characters, a
// UTF-8 sequence one.
size_t Shown(std::string_view piece) {
  size_t n = 0;
  for (const char c : piece) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace

std::string QuotedText(std::string_view text) {
  const bool single = text.find('\'') != std::string_view::npos;
  const char quote = single && text.find('"') == std::string_view::npos ? '"' : '\'';
  // The quotes and "..." leave the rest of the limit to the start and the end.
  constexpr size_t Room = QuotedTextLimit - 2 - 3, HeadRoom = (Room + 1) / 2, TailRoom = Room - HeadRoom;
  // One pass over the text, each character shown as one piece (so that a cut
  // never splits an escape or a multi-byte character): the whole while it
  // fits, the start up to HeadRoom, and the last pieces that fit TailRoom.
  std::string whole, head;
  std::deque<std::string> tail;
  size_t total = 0, headUsed = 0, tailUsed = 0;
  bool headFull = false;
  std::string piece;
  for (size_t at = 0; at < text.size();) {
    const Decoded d = DecodeUtf8(text.substr(at));
    if (d.length == 0) {
      piece = Escape(static_cast<unsigned char>(text[at]));
      ++at;
    } else {
      const char32_t c = d.code;
      if (c == '\\' || c == static_cast<char32_t>(quote))
        piece = std::string{'\\', static_cast<char>(c)};
      else if (c == '\t')
        piece = "\\t";
      else if (c == '\n')
        piece = "\\n";
      else if (c == '\r')
        piece = "\\r";
      else if (Unprintable(c))
        piece = Escape(c);
      else
        piece = text.substr(at, d.length);
      at += d.length;
    }
    const size_t shown = Shown(piece);
    total += shown;
    if (total + 2 <= QuotedTextLimit) whole += piece;
    if (!headFull && headUsed + shown <= HeadRoom) {
      head += piece;
      headUsed += shown;
    } else {
      headFull = true;
    }
    tail.push_back(piece);
    tailUsed += shown;
    while (tailUsed > TailRoom) {
      tailUsed -= Shown(tail.front());
      tail.pop_front();
    }
  }
  std::string out(1, quote);
  if (total + 2 <= QuotedTextLimit) {
    out += whole;
  } else {
    // The start and the end cannot overlap: together they show at most Room
    // characters, fewer than the text shows.
    out += head;
    out += "...";
    for (const std::string& p : tail) out += p;
  }
  out += quote;
  return out;
}
