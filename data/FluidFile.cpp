// Strict reading of fluid files. The text is checked line by line; the
// first broken rule ends the parse with a FluidFileError naming the line and
// column, so a refused file leaves nothing behind.
#include "data/FluidFile.h"

#include "data/FileFault.h"
#include "data/KnownFluids.h"
#include "data/PropertyUnits.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <iomanip>
#include <locale>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

namespace {

constexpr int ColumnCount = 1 + FluidPropertyCount;  // Temperature and the eleven properties
constexpr long double LowestTableCelsius = -40, HighestTableCelsius = -40 + 10 * (TempRowCount - 1);

// Each column's kind of unit; data/PropertyUnits.h has the units of each
// kind and their factors to the table's unit (the first of each kind).
constexpr UnitKind ColumnKinds[ColumnCount] = {
    UnitKind::Temperature,  UnitKind::Density,      UnitKind::Density,        UnitKind::HeatCapacity,
    UnitKind::HeatCapacity, UnitKind::Viscosity,    UnitKind::Viscosity,      UnitKind::Conductivity,
    UnitKind::Conductivity, UnitKind::SurfaceTension, UnitKind::Pressure,     UnitKind::LatentHeat};

std::string_view TableUnit(int column) { return UnitsOf(ColumnKinds[column]).front().Symbol; }

// Takes 0 to ColumnCount - 1; column 1 is PropertyNames[0].
std::string_view ColumnName(int column) {
  return column == 0 ? std::string_view("Temperature") : PropertyNames[column - 1];
}

// Trends every saturated fluid follows as it warms; a file against one of
// them gets a warning.
struct TrendRule {
  // TrendWarnings looks the rule up by this property and uses the first match, so a second rule
  // for the same property would have no effect.
  FluidProperty Property;
  int Sign;  // +1 rises, -1 falls with temperature
  // Put at the end of the warning after a semicolon, hence a clause without a capital or a full
  // stop.
  std::string_view Physics;
};
// Properties not listed here get no trend check at all. A broken trend does not refuse the file.
constexpr TrendRule TrendRules[] = {
    {FluidProperty::LiquidDensity, -1, "a saturated liquid's density falls as it warms"},
    {FluidProperty::SurfaceTension, -1, "surface tension falls as a liquid warms, to zero at the critical point"},
    {FluidProperty::SaturationPressure, +1, "the saturation pressure rises with temperature"},
    {FluidProperty::LatentHeat, -1, "the latent heat falls as a liquid warms, to zero at the critical point"},
};

// Compares with the ASCII digits directly, so neither the process locale nor a negative char from
// a UTF-8 byte can change the answer, as they could with std::isdigit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Changes ASCII letters only. The bytes of multi-byte UTF-8 characters lie outside A to Z and pass
// through unchanged, and the result does not depend on the locale.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Returns a view into the caller's text, so it is valid only as long as that text is. Text made up
// of blanks alone gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Lower case without blanks and underscores: "Liquid density" and
// "liquid_density" name the column LiquidDensity.
std::string ColumnKey(std::string_view text) {
  std::string key;
  for (char c : Lower(text))
    if (c != ' ' && c != '_' && c != '\t') key += c;
  return key;
}

// Characters (UTF-8 code points) in valid UTF-8 text.
int CountCharacters(std::string_view text) {
  return static_cast<int>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The byte offset of the first character that may not stand in a fluid
// file's line: bytes that are not UTF-8, control characters other than the
// tab (C0, DEL and C1), or none.
std::optional<size_t> FirstInvalidCharacter(std::string_view line) {
  // Stands at the first byte of a character at each turn of the loop, so the offset returned never
  // points into the middle of one. Parse relies on this when it turns the offset into a column.
  size_t i = 0;
  while (i < line.size()) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t') || c == 0x7F) return i;
      ++i;
      continue;
    }
    size_t more;
    uint32_t code;
    // The first byte tells how many bytes follow and gives the top bits of the code. 0xC0 and 0xC1
    // are left out because they could only start a two-byte form of an ASCII character; 0xF5 and
    // above would exceed U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1, code = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2, code = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3, code = c & 0x07u;
    } else {
      return i;
    }
    // The character needs more + 1 bytes in all. Without this test, a character cut off by the end
    // of the line would make the loop below read past it.
    if (line.size() - i <= more) return i;
    for (size_t k = 1; k <= more; ++k) {
      const auto b = static_cast<unsigned char>(line[i + k]);
      if ((b & 0xC0) != 0x80) return i;
      // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC, the euro
      // sign.
      code = (code << 6) | (b & 0x3Fu);
    }
    // Longer forms than needed decode to a small code, such as E0 80 80 to 0, and are refused. The
    // next line also refuses surrogates (D800 to DFFF) and the C1 controls, which are well-formed
    // two-byte sequences and so pass the tests above.
    const bool overlong = (more == 2 && code < 0x800) || (more == 3 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || (code >= 0x80 && code <= 0x9F)) return i;
    i += more + 1;
  }
  return std::nullopt;
}

// A decimal number as a person or a spreadsheet writes it: an optional
// sign, digits with at most one decimal point, an optional exponent. No
// "inf", "nan", hexadecimal, thousands separators or decimal commas.
bool IsDecimalNumber(std::string_view text) {
  // One digit count serves both sides of the point, so "5." and ".5" pass while "." and "+" fail.
  size_t i = 0, digits = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t exponentDigits = 0;
    if (++i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    for (; i < text.size() && IsDigit(text[i]); ++i) ++exponentDigits;
    // An exponent sign needs digits after it: "1e" and "1e+" are refused.
    if (exponentDigits == 0) return false;
  }
  // The whole text must be used up. "1.2.3" stops at its second point and "12 kg" at the blank, so
  // both are refused.
  return i == text.size();
}

// The long double nearest to a decimal number, read in the classic locale
// whatever the process locale is (the window sets the user's, where strtold
// would stop at a decimal point); none when it lies outside the normal range
// of a double, which the model's kernel computes in (a non-zero number that
// underflows included).
std::optional<long double> DecimalValue(std::string_view text) {
  // Built once per thread and reused, which spares setting up a stream and its locale for each
  // number and keeps threads from sharing one.
  thread_local std::istringstream in = [] {
    std::istringstream classic;
    classic.imbue(std::locale::classic());
    return classic;
  }();
  // The read before this one usually ran to the end of its text and left the end-of-file flag set.
  // Replacing the text does not reset it, and without the clear the next read would fail.
  in.clear();
  in.str(std::string(text));
  long double value = 0;
  in >> value;
  // Only the digits before the exponent decide whether zero was written: "0e5" is a true zero and
  // is returned, while "1e-400" has a non-zero digit and is refused as an underflow even if it was
  // read as 0.
  const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
  const bool zero = mantissa.find_first_of("123456789") == std::string_view::npos;
  // The limits are those of double although the value is a long double: "1e400" may fit the wider
  // type and still gives none. The caller should have passed the text through IsDecimalNumber,
  // since the stream would be content with a number at the start of it.
  if (in.fail() || !std::isfinite(value) || std::fabs(value) > DBL_MAX || (!zero && std::fabs(value) < DBL_MIN))
    return std::nullopt;
  return value;
}

// Whether the text is a whole number as the fluid choice reads one: then a
// fluid of that short name could not be chosen by its name.
bool IsWholeNumber(std::string_view text) {
  // Drops one sign, so "22" and "+22" are whole numbers; "R22", "2.5", "+" and the empty text are
  // not.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// One cell of a line as SplitFields leaves it, with doubled quotes already made single.
struct Field {
  std::string Text;  // unquoted, without the blanks around it
  // Counted in characters from 1, like the columns in error messages.
  int Column = 1;    // of its first character (its opening quote if quoted)
};

// One line of the file with its cells. Parse fills Number and Text, then SplitFields adds the
// rest.
struct TextLine {
  int Number = 0;
  // A view into the text given to Parse, so a TextLine must not outlive that text.
  std::string_view Text;  // without its line end
  std::vector<Field> Fields;
  // Where a missing column is reported, as there is no field to point at.
  int EndColumn = 1;  // one past its last character
};

class FluidFileParser {
 public:
  FluidFileParser(std::string_view path, std::span<const std::string> loadedShortNames)
      : path_(path), loadedShortNames_(loadedShortNames) {}

  FluidFileLoad Parse(std::string_view text);

 private:
  // The part of the file the next line of content belongs to. It only moves forward: HeaderLine
  // goes to Units at the column header, and Parse goes to Rows once the units line has passed.
  enum class Section { Header, Units, Rows };

  [[noreturn]] void Fail(int line, int column, const std::string& problem) const {
    throw FluidFileError(path_, line, column, problem);
  }
  int ColumnOf(const TextLine& line, size_t offset) const { return 1 + CountCharacters(line.Text.substr(0, offset)); }
  void SplitFields(TextLine& line) const;
  void RequireNoMoreFields(const TextLine& line, size_t count, std::string_view what) const;
  void HeaderLine(const TextLine& line);
  void ColumnHeaderLine(const TextLine& line) const;
  void UnitsLine(const TextLine& line);
  void TableRow(const TextLine& line);
  void BuildTableRows(int lastLine);
  void CheckPlausible(int line, int column, FluidProperty property, long double value,
                      const std::string& text) const;
  void CheckShortName(const Field& field) const;
  void CheckComplete(int lastLine) const;
  std::vector<FluidFileWarning> TrendWarnings() const;

  std::string path_;
  // Not owned: the caller's names must stay in place until Parse returns.
  std::span<const std::string> loadedShortNames_;
  Section section_ = Section::Header;
  LoadedFluid fluid_;
  // 0 means not seen yet, which works because lines are numbered from 1. The numbers also let a
  // later error name the earlier line.
  int nameLine_ = 0, shortNameLine_ = 0, columnHeaderLine_ = 0;
  // Set for accepted and refused rows alike, so a temperature given once as a refused row cannot
  // come again with values.
  std::array<int, TempRowCount> rowLines_{};  // the line giving each row, 0 if none
  // Kept for the warnings, so that they quote "998.20" as the file has it and not a reformatted
  // number. Filled only for known values.
  std::array<std::array<std::string, FluidPropertyCount>, TempRowCount> rowTexts_;  // values as written

  // The units line's units, and the rows as the file gives them (converted
  // to the table's units), before they are brought onto the table rows.
  std::array<UnitSpelling, ColumnCount> units_{};
  struct DataRow {
    int Line = 0;
    long double Celsius = 0;
    std::string TemperatureText;  // as written, with its unit
    LoadedFluidRow Values;
    std::array<std::string, FluidPropertyCount> Texts;  // as written, or the converted value
  };
  std::vector<DataRow> dataRows_;
};

// Splits a line at its commas. A field may be put in double quotes, with a
// quote inside written twice, so that it can hold commas; blanks around a
// field are not part of it. A field ends on its line.
void FluidFileParser::SplitFields(TextLine& line) const {
  // Each pass of the loop adds one field, even for an empty stretch, so a line always has at least
  // one and the line handlers may use Fields[0] unchecked. A comma at the end gives a last empty
  // field: "a," has two.
  const std::string_view s = line.Text;
  size_t i = 0;
  for (;;) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    Field field;
    field.Column = ColumnOf(line, i);
    if (i < s.size() && s[i] == '"') {
      size_t j = i + 1;
      for (;;) {
        if (j >= s.size())
          Fail(line.Number, field.Column, "this quote is not closed on its line; a field cannot run over two lines");
        if (s[j] == '"') {
          // Two quotes in a row stand for one and the field goes on; a single one closes it. The
          // field \"a \"\"b\"\", c\" is read as a \"b\", c, with its comma kept.
          if (j + 1 < s.size() && s[j + 1] == '"') {
            field.Text += '"';
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        field.Text += s[j++];
      }
      while (j < s.size() && IsBlank(s[j])) ++j;
      if (j < s.size() && s[j] != ',')
        Fail(line.Number, ColumnOf(line, j), "text after a closing quote; a quoted field ends at its quote");
      // Blanks just inside the quotes go too, so a quoted value compares the same as an unquoted
      // one.
      field.Text = std::string(TrimBlanks(field.Text));
      i = j;
    } else {
      // This field did not begin with a quote, so it runs to the next comma, and any quote met on
      // the way is refused rather than taken as text.
      size_t j = i;
      for (; j < s.size() && s[j] != ','; ++j)
        if (s[j] == '"')
          Fail(line.Number, ColumnOf(line, j),
               "a quote inside a field; put the whole field in double quotes and write each quote in it twice");
      field.Text = std::string(TrimBlanks(s.substr(i, j - i)));
      i = j;
    }
    line.Fields.push_back(std::move(field));
    if (i >= s.size()) break;
    ++i;  // the comma
  }
  line.EndColumn = ColumnOf(line, s.size());
}

// Columns past the first count may only be empty: spreadsheets write empty
// cells up to their widest row.
void FluidFileParser::RequireNoMoreFields(const TextLine& line, size_t count, std::string_view what) const {
  for (size_t k = count; k < line.Fields.size(); ++k)
    if (!line.Fields[k].Text.empty())
      Fail(line.Number, line.Fields[k].Column,
           "extra column " + Quoted(line.Fields[k].Text) + ": " + std::string(what));
}

// The lines a message shows to copy, their fields joined by a comma and a
// blank: still a valid line (blanks around a field are not part of it), and
// one that a window's message box can break between its fields.
std::string ColumnHeaderText() {
  std::string text = "Temperature";
  for (std::string_view name : PropertyNames) text.append(", ").append(name);
  return text;
}

std::string UnitsText() {
  std::string text;
  for (int k = 0; k < ColumnCount; ++k) text.append(k ? ", " : "").append(TableUnit(k));
  return text;
}

void FluidFileParser::HeaderLine(const TextLine& line) {
  const Field& key = line.Fields[0];
  const std::string lowerKey = Lower(key.Text);
  // Tested before the header entries, since this word ends the header. The section moves on only
  // after ColumnHeaderLine has accepted the whole line, as a failure there throws.
  if (lowerKey == "temperature") {
    ColumnHeaderLine(line);
    columnHeaderLine_ = line.Number;
    section_ = Section::Units;
    return;
  }
  // A number here means that the table began without its column header, which deserves a clearer
  // message than an unknown entry would get.
  if (IsDecimalNumber(key.Text))
    Fail(line.Number, key.Column,
         "a table row before the column header; the header's name, short name and source lines come first, "
         "then the line " +
             ColumnHeaderText());
  if (lowerKey != "name" && lowerKey != "short name" && lowerKey != "source")
    Fail(line.Number, key.Column,
         Quoted(key.Text) +
             " is no header entry; the header holds name, short name and source lines, then the "
             "column header " +
             ColumnHeaderText());
  if (line.Fields.size() < 2 || line.Fields[1].Text.empty())
    Fail(line.Number, line.Fields.size() < 2 ? line.EndColumn : line.Fields[1].Column,
         "the " + lowerKey + " line gives no value");
  RequireNoMoreFields(line, 2, "a header line holds its entry and one value; put a value with commas in double quotes");
  const Field& value = line.Fields[1];
  // Sources may be given more than once and are kept in file order; the name and the short name
  // may not.
  if (lowerKey == "source") {
    fluid_.Sources.push_back(value.Text);
    return;
  }
  // A reference to the line number of whichever entry this is, so one test and one assignment
  // serve both.
  int& seen = lowerKey == "name" ? nameLine_ : shortNameLine_;
  if (seen != 0)
    Fail(line.Number, key.Column, "the " + lowerKey + " is given twice (first on line " + std::to_string(seen) + ")");
  // Must come before CheckShortName, which takes the line number for its errors from
  // shortNameLine_.
  seen = line.Number;
  if (lowerKey == "name") {
    const int length = CountCharacters(value.Text);
    if (length > static_cast<int>(DisplayNameLimit))
      Fail(line.Number, value.Column,
           "the name has " + std::to_string(length) + " characters; at most " + std::to_string(DisplayNameLimit));
    fluid_.DisplayName = value.Text;
  } else {
    CheckShortName(value);
    fluid_.ShortName = value.Text;
  }
}

// A short name is how a person chooses the fluid (any case, as the built-in
// fluids' are), and the report prints it as it is in a single-byte layout.
void FluidFileParser::CheckShortName(const Field& field) const {
  const std::string& name = field.Text;
  const int length = CountCharacters(name);
  if (length > static_cast<int>(ShortNameLimit))
    Fail(shortNameLine_, field.Column,
         "the short name " + Quoted(name) + " has " + std::to_string(length) + " characters; at most " +
             std::to_string(ShortNameLimit));
  for (const char k : name) {
    const auto c = static_cast<unsigned char>(k);
    if (c < 0x20 || c > 0x7E || c == ',' || c == '"')
      Fail(shortNameLine_, field.Column,
           "the short name " + Quoted(name) +
               " holds a character it may not: a short name holds ASCII letters, digits, blanks and signs other "
               "than comma and double quote");
  }
  if (IsWholeNumber(name))
    Fail(shortNameLine_, field.Column,
         "the short name " + Quoted(name) + " is a number; fluids are also chosen by number");
  for (const std::string_view word : {AllFluidsWord, KnownFluidsWord})
    if (Lower(TrimBlanks(name)) == word)
      Fail(shortNameLine_, field.Column,
           Quoted(word) + " chooses several fluids in a list of fluids; it cannot be a short name");
  for (int32_t fluid = 1; fluid <= BuiltInFluidCount; ++fluid)
    if (SameShortName(name, FluidShortNames[fluid - 1]))
      Fail(shortNameLine_, field.Column,
           "the short name " + Quoted(name) + " is the built-in fluid " + std::string(TrimBlanks(FluidShortNames[fluid - 1])) +
               "'s");
  for (const std::string& loaded : loadedShortNames_)
    if (SameShortName(name, loaded))
      Fail(shortNameLine_, field.Column,
           "the short name " + Quoted(name) + " is taken by the loaded fluid " + Quoted(loaded));
}

void FluidFileParser::ColumnHeaderLine(const TextLine& line) const {
  // Starts at 1 because HeaderLine has already matched column 0. The columns must stand in the
  // table's order, as TableRow finds values by position and not by name.
  for (int k = 1; k < ColumnCount; ++k) {
    if (static_cast<size_t>(k) >= line.Fields.size())
      Fail(line.Number, line.EndColumn,
           "missing column " + std::string(ColumnName(k)) + "; the column header is " + ColumnHeaderText());
    const Field& field = line.Fields[static_cast<size_t>(k)];
    if (ColumnKey(field.Text) != ColumnKey(ColumnName(k)))
      Fail(line.Number, field.Column,
           "column " + std::to_string(k + 1) + " is " + Quoted(field.Text) + " where " + std::string(ColumnName(k)) +
               " belongs; the column header is " + ColumnHeaderText());
  }
  RequireNoMoreFields(line, ColumnCount, "the columns are Temperature and the eleven properties");
}

void FluidFileParser::UnitsLine(const TextLine& line) {
  if (IsDecimalNumber(line.Fields[0].Text))
    Fail(line.Number, line.Fields[0].Column,
         "the units line is missing; the line after the column header gives each column's unit: " + UnitsText());
  for (int k = 0; k < ColumnCount; ++k) {
    if (static_cast<size_t>(k) >= line.Fields.size())
      Fail(line.Number, line.EndColumn,
           "missing column: no unit for " + std::string(ColumnName(k)) + "; the units line is " + UnitsText());
    const Field& field = line.Fields[static_cast<size_t>(k)];
    const std::optional<UnitSpelling> unit = FindUnit(ColumnKinds[k], field.Text);
    if (!unit)
      Fail(line.Number, field.Column,
           (field.Text.empty() ? "no unit" : "the unit " + Quoted(field.Text)) + " for " + std::string(ColumnName(k)) +
               " is not one the loader knows: " + std::string(ColumnName(k)) + " takes " +
               UnitListText(ColumnKinds[k]));
    units_[static_cast<size_t>(k)] = *unit;
  }
  RequireNoMoreFields(line, ColumnCount, "the units line gives the twelve columns' units");
}

// A number as the messages show a value the loader worked out (a converted
// or a blended one): six significant digits, in the classic locale.
std::string ValueText(long double value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::setprecision(6) << value;
  return out.str();
}

// Whether a unit is one of the degrees Celsius spellings (factor 1, no offset).
bool IsCelsius(const UnitSpelling& unit) { return unit.Factor == 1 && unit.Offset == 0; }

void FluidFileParser::TableRow(const TextLine& line) {
  const Field& temperature = line.Fields[0];
  const std::string rows = "the rows give temperatures in C or K";
  if (!IsDecimalNumber(temperature.Text)) {
    const std::string key = Lower(temperature.Text);
    Fail(line.Number, temperature.Column,
         Quoted(temperature.Text) + " is not a temperature; a table row starts with its temperature, and " + rows +
             (key == "name" || key == "short name" || key == "source" ? " (header lines come first)" : ""));
  }
  const std::optional<long double> written = DecimalValue(temperature.Text);
  if (!written) Fail(line.Number, temperature.Column, Quoted(temperature.Text) + " is out of range (Temperature)");
  DataRow data;
  data.Line = line.Number;
  data.TemperatureText = temperature.Text + " " + (IsCelsius(units_[0]) ? "C" : std::string(units_[0].Symbol));
  data.Celsius = units_[0].Factor * *written + units_[0].Offset;
  if (data.Celsius < -273.15L)
    Fail(line.Number, temperature.Column, data.TemperatureText + " is below absolute zero");
  // K - 273.15 is exact in decimal but not in binary: a kelvin temperature
  // within a nanokelvin of a table row is that row.
  const long double nearestRow = 10 * roundl(data.Celsius / 10);
  if (fabsl(data.Celsius - nearestRow) < 1e-9L) data.Celsius = nearestRow;
  for (const DataRow& earlier : dataRows_)
    if (earlier.Celsius == data.Celsius)
      Fail(line.Number, temperature.Column,
           data.TemperatureText + " is given twice (first on line " + std::to_string(earlier.Line) + ")");
  LoadedFluidRow& result = data.Values;

  // A refused row: its temperature and a status word, nothing else.
  if (line.Fields.size() > 1) {
    const Field& word = line.Fields[1];
    const std::string lowerWord = Lower(word.Text);
    if (lowerWord == "okay")
      Fail(line.Number, word.Column, "an accepted row gives its eleven values; Okay is not written");
    if (lowerWord == "freeze" || lowerWord == "plimit") {
      RequireNoMoreFields(line, 2, "a refused row holds only its temperature and its status word");
      result.Status = lowerWord == "freeze" ? StatusFreeze : StatusPressureLimit;
      dataRows_.push_back(std::move(data));
      return;
    }
  }

  RequireNoMoreFields(line, ColumnCount,
                      "a row gives its temperature and eleven values (a decimal comma splits a number in two: "
                      "numbers take a decimal point)");
  SaturatedProperties values = result.Properties;
  uint16_t known = 0;
  for (int k = 0; k < FluidPropertyCount; ++k) {
    const auto property = static_cast<FluidProperty>(k);
    const std::string name(PropertyNames[k]);
    const std::string unit(units_[static_cast<size_t>(k + 1)].Symbol);
    if (static_cast<size_t>(k + 1) >= line.Fields.size())
      Fail(line.Number, line.EndColumn,
           "missing column " + name +
               "; a row gives its temperature and eleven values, or a status word "
               "(Freeze, Plimit)");
    const Field& field = line.Fields[static_cast<size_t>(k + 1)];
    if (field.Text.empty())
      Fail(line.Number, field.Column,
           "no value for " + name + (IsModelProperty(property) ? "; the model reads it" : "; write unknown if it is"));
    if (Lower(field.Text) == "unknown") {
      if (IsModelProperty(property))
        Fail(line.Number, field.Column, name + " cannot be unknown on an accepted row: the model reads it");
      continue;
    }
    if (!IsDecimalNumber(field.Text)) {
      std::string problem = Quoted(field.Text) + " is not a number (" + name + ", " + unit + ")";
      if (field.Text.find(',') != std::string::npos) problem += "; numbers take a decimal point, not a comma";
      if (k == 0) problem += "; a refused row holds a status word, Freeze or Plimit";
      Fail(line.Number, field.Column, problem);
    }
    const std::optional<long double> value = DecimalValue(field.Text);
    if (!value) Fail(line.Number, field.Column, Quoted(field.Text) + " is out of range (" + name + ")");
    if (*value <= 0) Fail(line.Number, field.Column, name + " must be greater than zero; the row gives " + field.Text);
    // Checked in the table's unit: a converted value is said as converted.
    const long double factor = units_[static_cast<size_t>(k + 1)].Factor;
    CheckPlausible(line.Number, field.Column, property, factor * *value,
                   factor == 1 ? field.Text : ValueText(factor * *value));
    values.*PropertyMembers[k] = factor * *value;
    known = static_cast<uint16_t>(known | (1u << k));
    data.Texts[k] = factor == 1 ? field.Text : ValueText(factor * *value);
  }
  result.Status = StatusOkay;
  result.Properties = values;
  result.Known = known;
  dataRows_.push_back(std::move(data));
}

// The properties blended in their logarithms between two rows, as the model
// blends table rows (model/SaturatedCell.h): those that vary close to
// exponentially with temperature.
bool BlendsInLogarithms(int property) {
  const auto p = static_cast<FluidProperty>(property);
  return p == FluidProperty::SaturationPressure || p == FluidProperty::VaporDensity ||
         p == FluidProperty::LiquidViscosity;
}

// The table rows from the data rows. A file whose rows are all at table
// temperatures gives those rows as they are, in any order. Otherwise (a data
// sheet's 25, 50, 75 C) the rows go in increasing temperature, at least two,
// and each table temperature T takes the data row at T as it is, or between
// the data rows Ta < T < Tb the blend a + w (b - a), w = (T - Ta) / (Tb - Ta)
// (in the logarithms for the properties the model blends so); a Freeze or
// Plimit row among Ta and Tb refuses T with its status (Ta's first). Table
// temperatures outside the data's span have no data: nothing is extrapolated.
void FluidFileParser::BuildTableRows(int lastLine) {
  const auto atTableRow = [](const DataRow& row) {
    return row.Celsius >= LowestTableCelsius && row.Celsius <= HighestTableCelsius &&
           row.Celsius == 10 * roundl(row.Celsius / 10);
  };
  const bool dataSheet = !std::all_of(dataRows_.begin(), dataRows_.end(), atTableRow);
  if (dataSheet) {
    for (size_t i = 1; i < dataRows_.size(); ++i)
      if (dataRows_[i].Celsius < dataRows_[i - 1].Celsius)
        Fail(dataRows_[i].Line, 1,
             dataRows_[i].TemperatureText + " comes after " + dataRows_[i - 1].TemperatureText +
                 "; rows between the table temperatures (-40 to 130 C in steps of 10) go in increasing temperature");
    if (dataRows_.size() < 2)
      Fail(dataRows_.empty() ? lastLine : dataRows_.front().Line, 1,
           "one row off the table temperatures (-40 to 130 C in steps of 10): the table rows are blended between two "
           "rows at least");
  }
  for (int k = 0; k < TempRowCount; ++k) {
    const long double t = LowestTableCelsius + 10 * k;
    const auto at = std::find_if(dataRows_.begin(), dataRows_.end(), [t](const DataRow& r) { return r.Celsius == t; });
    if (at != dataRows_.end()) {
      fluid_.Rows[k] = at->Values;
      rowLines_[k] = at->Line;
      rowTexts_[k] = at->Texts;
      continue;
    }
    if (!dataSheet) continue;
    const auto above = std::find_if(dataRows_.begin(), dataRows_.end(), [t](const DataRow& r) { return r.Celsius > t; });
    if (above == dataRows_.begin() || above == dataRows_.end()) continue;  // outside the data's span
    const DataRow& a = *(above - 1);
    const DataRow& b = *above;
    LoadedFluidRow& row = fluid_.Rows[k];
    rowLines_[k] = b.Line;
    if (a.Values.Status != StatusOkay || b.Values.Status != StatusOkay) {
      row.Status = a.Values.Status != StatusOkay ? a.Values.Status : b.Values.Status;
      continue;
    }
    const long double w = (t - a.Celsius) / (b.Celsius - a.Celsius);
    row.Status = StatusOkay;
    row.Known = a.Values.Known & b.Values.Known;
    for (int p = 0; p < FluidPropertyCount; ++p) {
      if ((row.Known >> p & 1u) == 0) continue;
      const long double va = a.Values.Properties.*PropertyMembers[p], vb = b.Values.Properties.*PropertyMembers[p];
      const long double blended = BlendsInLogarithms(p) ? expl(logl(va) + w * (logl(vb) - logl(va))) : va + w * (vb - va);
      row.Properties.*PropertyMembers[p] = blended;
      rowTexts_[k][p] = ValueText(blended);
    }
  }
}

// A value outside its property's plausible range: refused where it stands,
// with the range and its unit.
void FluidFileParser::CheckPlausible(int line, int column, FluidProperty property, long double value,
                                     const std::string& text) const {
  const int k = static_cast<int>(property);
  const PlausibleRange& range = PlausibleRanges[k];
  if (value >= range.Minimum && value <= range.Maximum) return;
  const std::string unit(TableUnit(k + 1));
  Fail(line, column,
       std::string(PropertyNames[k]) + " " + text + " " + unit + " is " + (value < range.Minimum ? "below" : "above") +
           " the plausible range " + std::string(range.MinimumText) + " to " + std::string(range.MaximumText) + " " +
           unit + " of a saturated " + std::string(range.Phase) + " between -40 and 130 C");
}

// Checks what no single line can show, from the outside in: first that there is a table, then its
// header entries, then its rows. Missing header entries are reported at the column header, the
// line they had to precede. Temperatures without a row are allowed.
void FluidFileParser::CheckComplete(int lastLine) const {
  if (columnHeaderLine_ == 0)
    Fail(lastLine, 1, "no table: the header lines are followed by the column header " + ColumnHeaderText());
  // Still Units here means that no content followed the column header, since Parse leaves that
  // section as soon as a units line passes.
  if (section_ == Section::Units)
    Fail(lastLine, 1, "the units line is missing after the column header: " + UnitsText());
  if (nameLine_ == 0) Fail(columnHeaderLine_, 1, "no name line before the table");
  if (shortNameLine_ == 0) Fail(columnHeaderLine_, 1, "no short name line before the table");
  if (fluid_.Sources.empty())
    Fail(columnHeaderLine_, 1, "no source line before the table: say where the data come from");
  if (std::none_of(fluid_.Rows.begin(), fluid_.Rows.end(),
                   [](const LoadedFluidRow& row) { return row.Status == StatusOkay; }))
    Fail(lastLine, 1, "no accepted row: at least one row must give its eleven values");
}

// One warning per property whose values run against its trend between two
// accepted rows next to each other in temperature (refused or missing rows
// between them skipped), at the first place it does so.
std::vector<FluidFileWarning> FluidFileParser::TrendWarnings() const {
  std::vector<FluidFileWarning> warnings;
  for (int k = 0; k < FluidPropertyCount; ++k) {
    const auto rule = std::find_if(std::begin(TrendRules), std::end(TrendRules),
                                   [k](const TrendRule& r) { return static_cast<int>(r.Property) == k; });
    if (rule == std::end(TrendRules)) continue;
    int previous = -1, places = 0, first = -1, firstPrevious = -1;
    for (int row = 0; row < TempRowCount; ++row) {
      const LoadedFluidRow& r = fluid_.Rows[row];
      if (r.Status != StatusOkay || !r.IsKnown(rule->Property)) continue;
      if (previous >= 0) {
        const long double before = fluid_.Rows[previous].Properties.*PropertyMembers[k];
        const long double after = r.Properties.*PropertyMembers[k];
        if (rule->Sign > 0 ? after < before : after > before) {
          if (places++ == 0) first = row, firstPrevious = previous;
        }
      }
      previous = row;
    }
    if (places == 0) continue;
    const std::string unit(TableUnit(k + 1));
    std::string message = path_ + ":" + std::to_string(rowLines_[first]) +
                          ": warning: " + std::string(PropertyNames[k]) + (rule->Sign > 0 ? " falls" : " rises") +
                          " from " + rowTexts_[firstPrevious][k] + " " + unit + " at " +
                          std::to_string(-40 + 10 * firstPrevious) + " C to " + rowTexts_[first][k] + " " + unit +
                          " at " + std::to_string(-40 + 10 * first) + " C";
    if (places > 1) message += " (and at " + std::to_string(places - 1) + (places == 2 ? " more row)" : " more rows)");
    message += "; " + std::string(rule->Physics);
    warnings.push_back({rowLines_[first], rule->Property, std::move(message)});
  }
  return warnings;
}

FluidFileLoad FluidFileParser::Parse(std::string_view text) {
  if (text.size() > FluidFileSizeLimit)
    Fail(0, 0, "larger than " + std::to_string(FluidFileSizeLimit / 1024) + " KiB; a fluid file is a few KB");
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // the byte order mark spreadsheets write

  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    // A line ends at LF, CR LF or CR.
    size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    TextLine line;
    line.Number = ++number;
    line.Text = text.substr(start, end - start);
    start = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);

    if (const std::optional<size_t> bad = FirstInvalidCharacter(line.Text)) {
      const auto c = static_cast<unsigned char>(line.Text[*bad]);
      Fail(line.Number, ColumnOf(line, *bad),
           c < 0x20 || c == 0x7F ? "a control character (code " + std::to_string(c) + ") in the text"
                                 : std::string("a character that is not UTF-8; save the file as UTF-8 text"));
    }
    const std::string_view content = TrimBlanks(line.Text);
    if (content.empty() || content.front() == '#') continue;  // blank or a comment
    SplitFields(line);
    if (std::all_of(line.Fields.begin(), line.Fields.end(), [](const Field& f) { return f.Text.empty(); }))
      continue;  // a spreadsheet's empty row
    if (line.Fields.size() == 1) {
      const size_t other = line.Text.find_first_of(";\t");
      if (other != std::string_view::npos)
        Fail(line.Number, ColumnOf(line, other),
             std::string("fields are separated by commas, not ") + (line.Text[other] == ';' ? "semicolons" : "tabs") +
                 ", and numbers take a decimal point");
    }
    switch (section_) {
      case Section::Header:
        HeaderLine(line);
        break;
      case Section::Units:
        UnitsLine(line);
        section_ = Section::Rows;
        break;
      case Section::Rows:
        TableRow(line);
        break;
    }
  }
  if (columnHeaderLine_ != 0 && section_ == Section::Rows) BuildTableRows(std::max(number, 1));
  CheckComplete(std::max(number, 1));
  fluid_.Path = path_;
  FluidFileLoad load;
  load.Warnings = TrendWarnings();
  load.Fluid = std::move(fluid_);
  return load;
}

// Takes row numbers from 1: 1 is -40 C and 7 is 20 C. The reference points into the fluid and is
// valid only while the fluid lives unchanged.
const LoadedFluidRow& RowOf(const LoadedFluid& fluid, int32_t tempIndex) {
  if (tempIndex < 1 || tempIndex > TempRowCount)
    throw std::out_of_range("no temperature row " + std::to_string(tempIndex) + " of fluid " + fluid.ShortName);
  return fluid.Rows[static_cast<size_t>(tempIndex - 1)];
}

}  // namespace

// Decides where TableRow accepts the word unknown: these six must have a value on each accepted
// row, and the other properties may go without. Code that takes a property off this list must be
// ready for a missing value.
bool IsModelProperty(FluidProperty property) {
  switch (property) {
    case FluidProperty::LiquidDensity:
    case FluidProperty::VaporDensity:
    case FluidProperty::LiquidSpecificHeat:
    case FluidProperty::LiquidViscosity:
    case FluidProperty::SurfaceTension:
    case FluidProperty::LatentHeat:
      return true;
    default:
      return false;
  }
}

ConditionStatus LoadedFluid::LookupStatus(int32_t tempIndex) const { return RowOf(*this, tempIndex).Status; }

// Returns the properties whatever the row's status is. For a refused row, or one the file does not
// give, they hold nothing from the file, so the status should be looked up first.
SaturatedProperties LoadedFluid::SelectProperties(int32_t tempIndex) const {
  return RowOf(*this, tempIndex).Properties;
}

const LoadedFluidRow& LoadedFluid::Row(int32_t tempIndex) const { return RowOf(*this, tempIndex); }

namespace {
std::string ErrorText(const std::string& path, int line, int column, const std::string& problem) {
  if (line <= 0) return path + ": " + problem;
  return path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + problem;
}
}  // namespace

// The base class is built before the members, so ErrorText still reads the path before it is moved
// into path_.
FluidFileError::FluidFileError(std::string path, int line, int column, const std::string& problem)
    : std::runtime_error(ErrorText(path, line, column, problem)),
      path_(std::move(path)),
      line_(line),
      column_(column),
      problem_(problem) {}

FluidFileLoad ParseFluidFile(std::string_view text, std::string_view path,
                             std::span<const std::string> loadedShortNames) {
  return FluidFileParser(path, loadedShortNames).Parse(text);
}

std::string ReadFluidFileText(const std::filesystem::path& path) {
  const std::string name = path.string();
  // Opened without blocking and only as a regular file: a FIFO would wait
  // for a writer for ever, a device could give any bytes.
  const RegularFileOpen opened = OpenRegularFile(name.c_str(), O_RDONLY);
  if (opened.Fd < 0) throw FluidFileError(name, 0, 0, opened.Problem);
  // One byte past the limit tells a file that is too large.
  std::string text(FluidFileSizeLimit + 1, '\0');
  std::size_t size = 0;
  int code = 0;
  while (size < text.size()) {
    const ssize_t count = ::read(opened.Fd, text.data() + size, text.size() - size);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) code = errno;
    if (count <= 0) break;
    size += static_cast<std::size_t>(count);
  }
  ::close(opened.Fd);
  if (code != 0) throw FluidFileError(name, 0, 0, "could not be read: " + FileFaultText(code));
  text.resize(size);
  return text;
}

FluidFileLoad LoadFluidFile(const std::filesystem::path& path, std::span<const std::string> loadedShortNames) {
  return ParseFluidFile(ReadFluidFileText(path), path.string(), loadedShortNames);
}

// Case is ignored for ASCII letters only, and blanks within a name count: "ab 1 " equals "AB 1"
// but not "AB1".
bool SameShortName(std::string_view a, std::string_view b) { return Lower(TrimBlanks(a)) == Lower(TrimBlanks(b)); }
