/*
 * Runs a program on the console behind standard input, and reports whether a console could serve.
 * A run takes the console by constructing the host, queues the typed keys, and hands over a
 * callback that gives the console back. The report builds on the check and opens the framebuffer
 * for its size, but constructs no host.
 */
#include "hosts/vt/run.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>

#include "hosts/vt/console_session.h"
#include "hosts/vt/framebuffer.h"

namespace hosts::vt {

int run_on_console(const char* name, start::Program program, int argc, char** argv, const VtOptions& options,
                   const std::vector<std::string>& typed_keys) {
  // Optional, so that the host is built inside the try yet outlives it: only a failure to take the
  // console is reported here, not an exception from the program's run.
  std::optional<VtHost> host;
  try {
    host.emplace(0, options);
  } catch (const std::exception& e) {
    return start::report_failure(name, e);
  }
  host->type_at_key_waits(typed_keys);
  return start::run_on_host(*host, start::host_calendar_time(), name, program, argc, argv,
                            [&](int, const std::string*) { host->finish(); });
}

ConsoleCheck check_console(int fd) {
  ConsoleCheck c;
  if (!is_virtual_console(fd)) {
    c.why_not = "standard input is not a Linux virtual console";
    return c;
  }
  const int n = console_number(fd);
  if (n <= 0) {
    c.why_not = "the console's number cannot be told";
    return c;
  }
  const std::string vcsa = "/dev/vcsa" + std::to_string(n);
  // access() judges by the real user's rights, not the effective user's.
  if (::access(vcsa.c_str(), R_OK | W_OK) != 0) {
    c.why_not = vcsa + " cannot be read and written (" + std::strerror(errno) + ")";
    return c;
  }
  c.ok = true;
  return c;
}

std::string probe_line(int fd, const VtOptions& options) {
  const ConsoleCheck check = check_console(fd);
  if (!check.ok) return "console: none (" + check.why_not + "): the terminal host draws";
  const int n = console_number(fd);
  std::string line = "console: tty" + std::to_string(n) + ", the issue's font 9 dots wide where the console takes it " +
                     "(else 8), the colours in its palette, the cells through /dev/vcsa" + std::to_string(n) +
                     "; mode 0x13 ";
  // The path becomes a std::string only when fb is ok, so a null path, which asks for cells, must
  // leave it not ok.
  const Framebuffer fb(options.framebuffer);
  if (fb.ok())
    line += "in the framebuffer (" + std::string(options.framebuffer) + ", " + std::to_string(fb.width()) + "x" +
            std::to_string(fb.height()) + ", " + std::to_string(fb.bits_per_pixel()) +
            " bits), the console in KD_GRAPHICS";
  else
    line += "as cells of half blocks: " + fb.why_not();
  return line;
}

}  // namespace hosts::vt
