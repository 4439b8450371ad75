// File faults in words, the same for every front-end: what a failed open,
// write or sync means ("the disk is full", "permission denied"), and files
// opened only when they are regular files, without blocking on a FIFO or a
// device. Each front-end puts its own program name before these texts.
#pragma once

#include <string>

// What the errno value `code` of a failed file operation means, in lower-case
// words without a full stop: "no such file", "permission denied", "the disk
// is full", "a loop of symbolic links", ...
std::string FileFaultText(int code);

// A file that is there but is not a regular file, in words: "is a FIFO, not
// a file", "is a folder, not a file", "is a device, not a file", "is a
// socket, not a file". Empty for a regular file.
std::string FileKindProblem(unsigned mode);

// A regular file opened with `flags` (O_RDONLY, or O_WRONLY | O_APPEND), or
// the reason it was not. The open never blocks: a FIFO or a device is
// refused with what it is before anything waits on it.
struct RegularFileOpen {
  int Fd = -1;          // the open file, or -1
  int Code = 0;         // errno of the failed call; EISDIR for a folder, 0 for another kind
  std::string Problem;  // FileFaultText(Code) or FileKindProblem; empty on success
};
RegularFileOpen OpenRegularFile(const char* path, int flags);
