// The results file: blocks of report lines appended to a text file that only
// grows. Every line ends in CR LF. An append either adds its whole block or
// leaves the file as it was, and raises ResultsFileError with the text that
// the error box shows ("SprayResults.txt: the disk is full; nothing was
// appended"); a front-end that prints it puts its program name before it.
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
  // The errno value of the failed operation; 0 when the file is refused for
  // its kind (a FIFO, a device, a socket).
  int Code() const { return code_; }

 private:
  int code_;
};

// The fault an errno value stands for, in words (FileFaultText): "no such
// file", "permission denied", "the disk is full", ...
std::string ResultsFileErrorText(int code);

// How long an append waits for another writer to release the file's lock.
// A writer holds it for the milliseconds one block takes, so appenders that
// run side by side take turns; a file held for longer is reported busy.
inline constexpr std::chrono::milliseconds ResultsFileLockWait{10000};

// Appends `lines`, each followed by CR LF, to the file at `path`, creating it
// empty first when no such file exists. Only a regular file is appended to: a
// FIFO, a device or a folder is refused at once ("PATH: is a FIFO, not a
// file; nothing was appended"). The append waits up to `lockWait` for
// another appender to finish; after that it fails with "PATH: busy" and
// writes nothing. The block's space is reserved before its first byte is
// written, so a full disk or the file-size limit refuses it whole; where the
// file system cannot reserve, a failure after the first byte cuts the file
// back to its earlier size; should that fail too, the error's text says the
// file may now end in a partial block.
void AppendLinesToFile(const std::string& path, const std::vector<std::string>& lines,
                       std::chrono::milliseconds lockWait = ResultsFileLockWait);

// Makes a write past the file-size limit (ulimit -f) fail with EFBIG instead
// of killing the process with SIGXFSZ in the middle of a block, so that the
// append can refuse the block and report "the file would pass the file-size
// limit". Every program that
// appends calls this first thing in main.
void FailWritesPastFileSizeLimit();
