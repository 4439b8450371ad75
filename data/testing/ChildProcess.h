// Tests that run a piece of work in a child process: what could block for
// ever (a FIFO's open) or change the process for good (another user's
// rights, a file-size limit) stays in the child, and the test reads back
// what the child wrote.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace child_process {

// Runs `work` in a child under a 20 s alarm and returns what it wrote to
// its channel; a child that dies (the alarm included) fails the case.
inline std::string InChild(const std::function<std::string()>& work) {
  int channel[2];
  if (::pipe(channel) != 0) return std::string("pipe: ") + std::strerror(errno);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(channel[0]);
    ::alarm(20);
    const std::string said = work();
    const char* data = said.data();
    std::size_t left = said.size();
    while (left > 0) {
      const ssize_t n = ::write(channel[1], data, left);
      if (n <= 0) ::_exit(2);
      data += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string said;
  char chunk[256];
  for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    said.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the child ended with status " << status << (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM
                                                           ? " (the read blocked until the alarm)"
                                                           : "");
  return said;
}

}  // namespace child_process
