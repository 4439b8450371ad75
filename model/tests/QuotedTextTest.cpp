// Values in messages: bytes that are not UTF-8, which only the command line
// can give (the Python tests compare the rest with Python's own repr()).
#include <gtest/gtest.h>

#include <string>

#include "model/QuotedText.h"

TEST(QuotedText, BytesThatAreNotUtf8AreEscapedOneByOne) {
  struct Case {
    const char* name;
    std::string text;
    std::string quoted;
  };
  const Case cases[] = {
      {"a lone byte", "4\xff", "'4\\xff'"},
      {"a continuation byte first", "\x80" "400", "'\\x80400'"},
      {"an overlong slash", "\xc0\xaf", "'\\xc0\\xaf'"},
      {"a surrogate", "\xed\xa0\x80", "'\\xed\\xa0\\x80'"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "'\\xf4\\x90\\x80\\x80'"},
      {"a sequence cut short", "\xe2\x82", "'\\xe2\\x82'"},
      {"a sequence cut short before a letter", "\xe2\x82" "x", "'\\xe2\\x82x'"},
      {"valid ones kept", "\xe2\x82\xac \xf0\x9f\x98\x80", "'\xe2\x82\xac \xf0\x9f\x98\x80'"},
  };
  for (const Case& c : cases) EXPECT_EQ(QuotedText(c.text), c.quoted) << c.name;
}

// An escape of four characters is cut whole: the start keeps 7 of them (28
// characters), the end 6 (24), and "..." stands between.
TEST(QuotedText, ACutKeepsEscapesWhole) {
  const std::string text(40, '\xff');
  std::string expected = "'";
  for (int i = 0; i < 7; ++i) expected += "\\xff";
  expected += "...";
  for (int i = 0; i < 6; ++i) expected += "\\xff";
  expected += "'";
  EXPECT_EQ(QuotedText(text), expected);
  EXPECT_LE(expected.size(), QuotedTextLimit);
}
