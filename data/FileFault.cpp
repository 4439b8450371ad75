// File faults in words, and opening only regular files.
#include "data/FileFault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

std::string FileFaultText(int code) {
  switch (code) {
    case ENOENT:
      return "no such file";
    case ENOTDIR:
      return "a part of the path is not a folder";
    case EACCES:
    case EPERM:
      return "permission denied";
    case ELOOP:
      return "a loop of symbolic links";
    case ENAMETOOLONG:
      return "the name is too long";
    case EISDIR:
      return "is a folder, not a file";
    case EROFS:
      return "the file system is read-only";
    case ENOSPC:
      return "the disk is full";
    case EDQUOT:
      return "the disk quota is used up";
    case EFBIG:
      return "the file would pass the file-size limit";
    case EMFILE:
    case ENFILE:
      return "too many open files";
    case EIO:
      return "the disk reported a read or write error";
    case ETXTBSY:
      return "the file is busy";
    default: {
      std::string text = std::generic_category().message(code);
      if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
      return text + " (error " + std::to_string(code) + ")";
    }
  }
}

std::string FileKindProblem(unsigned mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISFIFO(mode)) return "is a FIFO, not a file";
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

RegularFileOpen OpenRegularFile(const char* path, int flags) {
  RegularFileOpen result;
  // O_NONBLOCK keeps the open of a FIFO (which waits for its other end) or
  // a device from blocking; the kind is then checked on what was opened.
  const int fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int code = errno;
    // A FIFO without a reader refuses a non-blocking writer (ENXIO), a
    // folder a writer (EISDIR): say what the entry is.
    struct stat info {};
    if ((code == ENXIO || code == EISDIR || code == EOPNOTSUPP) && ::stat(path, &info) == 0 &&
        !S_ISREG(info.st_mode)) {
      result.Code = S_ISDIR(info.st_mode) ? EISDIR : 0;
      result.Problem = FileKindProblem(info.st_mode);
      return result;
    }
    result.Code = code;
    result.Problem = FileFaultText(code);
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.Code = errno;
    result.Problem = FileFaultText(result.Code);
    ::close(fd);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.Code = S_ISDIR(info.st_mode) ? EISDIR : 0;
    result.Problem = FileKindProblem(info.st_mode);
    ::close(fd);
    return result;
  }
  // Regular files ignore O_NONBLOCK; clear it all the same, so that later
  // reads and writes behave as on a file opened without it.
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  result.Fd = fd;
  return result;
}
