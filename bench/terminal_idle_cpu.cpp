// terminal_idle_cpu [SECONDS]
//
// Runs the terminal demo in a pseudo-terminal of 80x25 while it waits in a DOS key read (its
// screen has a blinking word, so the host wakes for each blink phase), for SECONDS (10 by
// default), then sends Esc and reports the CPU time the demo used from start to end, as a share
// of one core. The target is under 0.5 %.

#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) {
    std::perror("forkpty");
    return 1;
  }
  if (pid == 0) {
    ::setenv("COLORTERM", "truecolor", 1);
    ::setenv("TERM", "xterm-256color", 1);
    ::execl(TERMINAL_DEMO, TERMINAL_DEMO, static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  const auto start = std::chrono::steady_clock::now();
  std::size_t output = 0;
  bool esc_sent = false;
  char buf[65536];
  for (;;) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!esc_sent && elapsed >= seconds) {
      esc_sent = ::write(master, "\x1b", 1) == 1;
    }
    pollfd pfd{master, POLLIN, 0};
    const int wait_ms = esc_sent ? 1000 : static_cast<int>((seconds - elapsed) * 1000) + 1;
    if (::poll(&pfd, 1, wait_ms) < 0 && errno != EINTR) break;
    if (pfd.revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;  // EIO: the demo has ended and closed its side
      output += static_cast<std::size_t>(n);
    }
  }
  int status = 0;
  rusage ru{};
  ::wait4(pid, &status, 0, &ru);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                     static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
  const double share = 100.0 * cpu / wall;
  std::printf(
      "terminal demo waiting for a key: %.1f ms CPU in %.2f s = %.3f %% of one core (target < 0.5 %%); "
      "%zu bytes of output; exit status %d\n",
      cpu * 1000, wall, share, output, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return share < 0.5 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
