/*
 * Runs an Xvfb server as a child process and drives it through short-lived xdotool and xwd runs,
 * each given the server's DISPLAY. The constructor must first learn the display number from a
 * pipe, as the other calls build their environment from it. Window searches and focus changes are
 * retried until they hold or time runs out, and pictures come back as xwd dumps that parse_xwd()
 * turns into RGBA.
 */
#include "tests/hosts/sdl/x11/x_display.h"

#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <thread>

namespace test {

namespace {

std::uint32_t big_endian(const std::string& d, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[at + 2])) << 8 | static_cast<std::uint8_t>(d[at + 3]);
}

// The number of zero bits below the mask's lowest set bit: 0x00FF0000 gives 16. A zero mask gives
// 0 instead of looping for ever.
int shift_of(std::uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

}  // namespace

std::string XDisplay::missing_tools() {
  std::string missing;
  for (const char* tool : {XVFB_EXECUTABLE, XDOTOOL_EXECUTABLE, XWD_EXECUTABLE})
    if (::access(tool, X_OK) != 0) missing += std::string(missing.empty() ? "" : ", ") + tool;
  return missing;
}

XDisplay::XDisplay(int width, int height) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("no pipe for Xvfb");
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The write end of the pipe is the one extra descriptor the server inherits. With -noreset it
  // keeps its state when the last client leaves, which happens here after many a tool run.
  server_ =
      std::make_unique<ChildProcess>(std::vector<std::string>{XVFB_EXECUTABLE, "-displayfd", std::to_string(fds[1]),
                                                              "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
                                     ChildOptions{{}, "", "", "", fds[1]});
  ::close(fds[1]);
  // Xvfb writes the display number it took once it listens.
  std::string number;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The number may arrive in pieces, so only the newline completes it: "99\n" becomes ":99".
  // Polling in 100 ms slices lets the deadline be checked while nothing comes. As the parent has
  // closed its own write end, a server that dies early shows up as end of file and stops the loop.
  while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buf[16];
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  if (number.find('\n') == std::string::npos) throw std::runtime_error("Xvfb did not start");
  name_ = ":" + number.substr(0, number.find('\n'));
}

std::string XDisplay::xdotool(const std::vector<std::string>& args) const {
  std::vector<std::string> argv{XDOTOOL_EXECUTABLE};
  argv.insert(argv.end(), args.begin(), args.end());
  return output_of(argv, {env()});
}

void XDisplay::keys(const std::vector<std::string>& names) const {
  std::vector<std::string> args{"key", "--delay", "0"};
  args.insert(args.end(), names.begin(), names.end());
  xdotool(args);
}

// The search runs at least once, whatever the limit, and the limit is checked only between runs,
// so a slow xdotool can overrun it. Of several matches the first line is taken.
std::optional<std::string> XDisplay::window_of(pid_t pid, std::chrono::milliseconds limit) const {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const std::string out = xdotool({"search", "--onlyvisible", "--pid", std::to_string(pid)});
    if (!out.empty()) return out.substr(0, out.find('\n'));
    if (std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool XDisplay::focus(const std::string& window) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    // The request is repeated on each round, since one made before the window can take the focus
    // has no effect.
    xdotool({"windowfocus", window});
    const std::string now = xdotool({"getwindowfocus"});
    if (now.substr(0, now.find('\n')) == window) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

machine::Image XDisplay::picture(const std::string& window) const {
  return parse_xwd(output_of({XWD_EXECUTABLE, "-silent", "-id", window}, {env()}));
}

// Header fields are 32-bit big-endian words, whatever the byte order of the pixels. Any refusal
// returns the image still empty, so a failed xwd run, with no output, looks like a picture of size
// 0 to the caller.
machine::Image parse_xwd(const std::string& d) {
  machine::Image img;
  if (d.size() < 100) return img;
  const std::uint32_t header = big_endian(d, 0), format = big_endian(d, 8), width = big_endian(d, 16),
                      height = big_endian(d, 20), byte_order = big_endian(d, 28), bits = big_endian(d, 44),
                      line = big_endian(d, 48), red = big_endian(d, 56), green = big_endian(d, 60),
                      blue = big_endian(d, 64), colours = big_endian(d, 76);
  if (format != 2 || (bits != 32 && bits != 24) || width == 0 || height == 0 || width > 16384 || height > 16384)
    return img;
  // The pixels follow the header and a colour table of 12 bytes an entry.
  const std::size_t start = header + static_cast<std::size_t>(colours) * 12;
  if (d.size() < start + static_cast<std::size_t>(line) * height) return img;
  img.width = static_cast<int>(width);
  img.height = static_cast<int>(height);
  img.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  const std::size_t bytes = bits / 8;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      // Rows are `line` bytes apart, which may be more than width * bytes because of padding.
      const std::size_t at = start + static_cast<std::size_t>(y) * line + x * bytes;
      std::uint32_t px = 0;
      for (std::size_t b = 0; b < bytes; ++b) {
        const std::uint32_t v = static_cast<std::uint8_t>(d[at + b]);
        px |= byte_order == 0 ? v << (8 * b) : v << (8 * (bytes - 1 - b));  // 0: least significant first
      }
      std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      // With least significant first, the bytes 33 22 11 00 (hex) make 0x00112233; a red mask of
      // 0x00FF0000 then yields 0x11.
      p[0] = static_cast<std::uint8_t>((px & red) >> shift_of(red));
      p[1] = static_cast<std::uint8_t>((px & green) >> shift_of(green));
      p[2] = static_cast<std::uint8_t>((px & blue) >> shift_of(blue));
      p[3] = 0xFF;
    }
  }
  return img;
}

}  // namespace test
