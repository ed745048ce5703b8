// Prints, on one line, what the console host takes over and must give back, read by the same
// ioctls on the console named (/dev/tty1): keyboard mode, text or graphics mode, switching mode,
// font (its size and a hash of its glyphs), size, the terminal's modes, the default colour map,
// the keyboard's lock flags, and a hash of the screen's contents with the cursor's place
// (/dev/vcsaN). The test runs it in the emulated PC before and after each run; with --reset
// (after the console and its screen) it gives the console its own modes back instead.
#include <fcntl.h>
#include <linux/kd.h>
#include <linux/vt.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::uint64_t fnv(const void* data, std::size_t size) {
  std::uint64_t h = 1469598103934665603ull;
  const auto* p = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  const char* tty = argc > 1 ? argv[1] : "/dev/tty1";
  const char* vcsa = argc > 2 ? argv[2] : "/dev/vcsa1";
  const int fd = ::open(tty, O_RDWR | O_NOCTTY);
  if (fd < 0) {
    std::perror(tty);
    return 1;
  }
  if (argc > 3 && std::string(argv[3]) == "--reset") {
    // What a program killed with SIGKILL leaves: the console's own modes back, as Alt+SysRq+R and
    // kbd_mode would give them.
    ::ioctl(fd, KDSKBMODE, K_UNICODE);
    ::ioctl(fd, KDSETMODE, KD_TEXT);
    vt_mode automatic{};
    automatic.mode = VT_AUTO;
    ::ioctl(fd, VT_SETMODE, &automatic);
    return 0;
  }
  int kb = -1;  // KDGKBMODE writes an int
  ::ioctl(fd, KDGKBMODE, &kb);
  int kd = -1;
  ::ioctl(fd, KDGETMODE, &kd);
  vt_mode vt{};
  ::ioctl(fd, VT_GETMODE, &vt);
  std::vector<std::uint8_t> font(512 * 32 * 4);
  console_font_op op{};
  op.op = KD_FONT_OP_GET;
  op.width = 32;
  op.height = 32;
  op.charcount = 512;
  op.data = font.data();
  const bool font_ok = ::ioctl(fd, KDFONTOP, &op) == 0;
  winsize ws{};
  ::ioctl(fd, TIOCGWINSZ, &ws);
  termios t{};
  ::tcgetattr(fd, &t);
  unsigned char cmap[48] = {};
  ::ioctl(fd, GIO_CMAP, cmap);
  char leds = 0;
  ::ioctl(fd, KDGKBLED, &leds);
  std::vector<std::uint8_t> screen(4 + 256 * 256 * 2);
  const int v = ::open(vcsa, O_RDONLY);
  ssize_t got = v >= 0 ? ::pread(v, screen.data(), screen.size(), 0) : -1;
  if (got < 0) got = 0;
  const std::uint64_t termios_hash = fnv(&t.c_iflag, sizeof t.c_iflag) ^ fnv(&t.c_oflag, sizeof t.c_oflag) * 3 ^
                                     fnv(&t.c_cflag, sizeof t.c_cflag) * 5 ^ fnv(&t.c_lflag, sizeof t.c_lflag) * 7 ^
                                     fnv(t.c_cc, sizeof t.c_cc) * 11;
  std::printf(
      "kb=%d kd=%d vt=%d font=%ux%ux%u:%016llx size=%ux%u termios=%016llx cmap=%016llx leds=%d screen=%016llx\n", kb,
      kd, vt.mode, font_ok ? op.width : 0, font_ok ? op.height : 0, font_ok ? op.charcount : 0,
      static_cast<unsigned long long>(font_ok ? fnv(font.data(), op.charcount * 32 * ((op.width + 7) / 8)) : 0),
      ws.ws_col, ws.ws_row, static_cast<unsigned long long>(termios_hash),
      static_cast<unsigned long long>(fnv(cmap, sizeof cmap)), leds,
      static_cast<unsigned long long>(fnv(screen.data(), static_cast<std::size_t>(got))));
  return 0;
}
