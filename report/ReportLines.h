// The results report: one line list in two forms. The memo form fills the
// report text box; the file form is appended to the results file. They differ
// in line 3's spacing, the spelling on line 10, blank versus empty lines, and
// the file form's closing form-feed line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/SprayState.h"
#include "report/RegionalSettings.h"

enum class ReportForm { Memo, File };

inline constexpr int MemoLineCount = 41;
inline constexpr int FileLineCount = 42;

// The lines of the report of `state`, without line ends.
std::vector<std::string> ReportLines(const SprayState& state, const RegionalSettings& settings,
                                     ReportForm form);

// The report as one text: the file form with the results file's CR LF line
// ends (its last line the form feed), the memo form with LF.
std::string ReportText(const SprayState& state, const RegionalSettings& settings, ReportForm form);

// The window's report text box as the report sees it.
class ReportBox {
 public:
  virtual ~ReportBox() = default;
  virtual void ClearReportBox() = 0;
  virtual void AddReportLine(std::string_view line) = 0;
  // Enable "Append Results to file".
  virtual void EnableAppendResults() = 0;
};

// Empties the box, adds the memo form line by line, enables the append button.
void FillDetailsReport(const SprayState& state, const RegionalSettings& settings, ReportBox& box);

// Appends the file form of `state` to the results file in the working
// directory; throws ResultsFileError. The caller disables the append button
// once this returns.
void AppendResultsToFile(const SprayState& state, const RegionalSettings& settings);
