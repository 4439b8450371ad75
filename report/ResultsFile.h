// The results file: blocks of report lines appended to a text file that only
// grows. Every line ends in CR LF. An append either adds its whole block or
// leaves the file as it was, and raises ResultsFileError with the text that
// the error box shows.
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* ResultsFileName = "SprayResults.txt";

// The line end of the results file and of the report's file form.
inline constexpr std::string_view FileLineEnd = "\r\n";

// `lines` as one text, each followed by `lineEnd`.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view lineEnd = FileLineEnd);

class ResultsFileError : public std::runtime_error {
 public:
  ResultsFileError(int code, const std::string& text) : std::runtime_error(text), code_(code) {}
  // The errno value of the failed operation.
  int Code() const { return code_; }

 private:
  int code_;
};

// The error box text for an errno value: "File not found", "File access
// denied" or "I/O error <code>".
std::string ResultsFileErrorText(int code);

// How long an append waits for another writer to release the file's lock.
// A writer holds it for the milliseconds one block takes, so appenders that
// run side by side take turns; a file held for longer is reported busy.
inline constexpr std::chrono::milliseconds ResultsFileLockWait{10000};

// Appends `lines`, each followed by CR LF, to the file at `path`, creating it
// empty first when no such file exists. The append waits up to `lockWait` for
// another appender to finish; after that it fails with "Results file busy"
// and writes nothing. A failure after the open cuts the file back to its
// earlier size; should that fail too, the error's text says the file may now
// end in a partial block.
void AppendLinesToFile(const std::string& path, const std::vector<std::string>& lines,
                       std::chrono::milliseconds lockWait = ResultsFileLockWait);

// Makes a write past the file-size limit (ulimit -f) fail with EFBIG instead
// of killing the process with SIGXFSZ in the middle of a block, so that the
// append can cut the file back and report "I/O error 27". Every program that
// appends calls this first thing in main.
void FailWritesPastFileSizeLimit();
