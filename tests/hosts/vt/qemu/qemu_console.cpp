/*
 * Boots a PC in qemu and drives it over two unix sockets: shell commands travel on the serial
 * line, monitor requests as lines of JSON on QMP. The constructor connects both, opens the QMP
 * session and waits for the guest's ready marker, which has to come before commands are run. Each
 * socket has its own buffer; read_some appends whatever has arrived, and the callers cut answers
 * out once they are complete, since one answer may come in several reads. Requests are strictly
 * one at a time, each waiting for its answer up to a deadline.
 */
#include "tests/hosts/vt/qemu/qemu_console.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "tests/support/poll_until.h"

namespace test {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Gives -1 while nobody listens at `path` yet. The constructor calls this repeatedly, so a failed
// try closes its descriptor.
int connect_unix(const std::filesystem::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads what `fd` has into `buffer`, waiting at most until `end`; false at its end or the limit.
bool read_some(int fd, std::string& buffer, Clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  if (left <= 0) return false;
  pollfd p{fd, POLLIN, 0};
  // One call waits 500 ms at most. If nothing came it still returns true, so callers must check
  // their buffer and call again; only the deadline or a closed socket ends their loop.
  if (::poll(&p, 1, static_cast<int>(std::min<long long>(left, 500))) <= 0) return true;
  char buf[4096];
  const ssize_t n = ::read(fd, buf, sizeof buf);
  if (n <= 0) return false;
  buffer.append(buf, static_cast<std::size_t>(n));
  return true;
}

// A write may take only part of the string, hence the loop. An error is not reported here; the
// caller notices it by the answer that does not come.
void write_all(int fd, const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Only quotes and backslashes are escaped, so `s` must hold no control characters.
std::string json_string(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

machine::Image read_ppm(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  if (!(f >> magic >> w >> h >> max) || magic != "P6" || max != 255 || w <= 0 || h <= 0) return {};
  f.get();  // the one whitespace after the header
  std::vector<char> rgb(static_cast<std::size_t>(w) * h * 3);
  // A file shorter than its header promises gives an empty picture, not a partly filled one.
  if (!f.read(rgb.data(), static_cast<std::streamsize>(rgb.size()))) return {};
  machine::Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
    img.rgba[i * 4] = static_cast<std::uint8_t>(rgb[i * 3]);
    img.rgba[i * 4 + 1] = static_cast<std::uint8_t>(rgb[i * 3 + 1]);
    img.rgba[i * 4 + 2] = static_cast<std::uint8_t>(rgb[i * 3 + 2]);
    img.rgba[i * 4 + 3] = 0xFF;
  }
  return img;
}

QemuConsole::QemuConsole(const std::string& qemu, const std::string& kernel, const std::string& initramfs,
                         const std::filesystem::path& dir, std::chrono::seconds limit)
    : dir_(dir) {
  const std::string serial = (dir / "serial").string(), qmp_path = (dir / "qmp").string();
  // vga=0x315: vesafb at 800x600 in 24-bit colour; the kernel's messages on the serial line only.
  qemu_.emplace(std::vector<std::string>{qemu,
                                         "-accel",
                                         "tcg",
                                         "-m",
                                         "256",
                                         "-smp",
                                         "1",
                                         "-kernel",
                                         kernel,
                                         "-initrd",
                                         initramfs,
                                         "-append",
                                         "console=ttyS0 rdinit=/init vga=0x315 quiet loglevel=1 panic=-1",
                                         "-vga",
                                         "std",
                                         "-display",
                                         "none",
                                         "-nic",
                                         "none",
                                         "-no-reboot",
                                         "-monitor",
                                         "none",
                                         "-chardev",
                                         "socket,id=serial,path=" + serial +
                                             ",server=on,wait=off,logfile=" + (dir / "serial.log").string(),
                                         "-serial",
                                         "chardev:serial",
                                         "-qmp",
                                         "unix:" + qmp_path + ",server=on,wait=off"},
                ChildOptions{{}, "", (dir / "qemu.out").string(), (dir / "qemu.err").string(), -1});
  const auto end = Clock::now() + limit;
  // qemu creates its sockets some time after it is started, so connecting is retried. This time
  // counts towards `limit`, as `end` was fixed before it.
  poll_until([&] { return (serial_ = connect_unix(serial)) >= 0; }, 30s, 50ms);
  poll_until([&] { return (qmp_ = connect_unix(qmp_path)) >= 0; }, 30s, 50ms);
  if (serial_ < 0 || qmp_ < 0) return;
  // QMP accepts no other command until its capabilities have been negotiated.
  qmp("{\"execute\":\"qmp_capabilities\"}");
  ready_ = read_serial_until("@@ ready\n", end);
}

QemuConsole::~QemuConsole() {
  if (qmp_ >= 0) {
    write_all(qmp_, "{\"execute\":\"quit\"}\n");
    // Gives qemu ten seconds to act on the quit before the reset below ends it by force.
    if (qemu_) qemu_->wait_exit(10s);
    ::close(qmp_);
  }
  if (serial_ >= 0) ::close(serial_);
  qemu_.reset();  // SIGTERM, then SIGKILL, by its process id, if it still runs
}

std::string QemuConsole::serial_log() const { return file_text(dir_ / "serial.log"); }

// The token stays in the buffer; run() clears it before its own command.
bool QemuConsole::read_serial_until(const std::string& token, Clock::time_point end) {
  while (serial_buffer_.find(token) == std::string::npos)
    if (!read_some(serial_, serial_buffer_, end)) return false;
  return true;
}

CommandResult QemuConsole::run(const std::string& command, std::chrono::seconds limit) {
  CommandResult r;
  if (serial_ < 0) return r;
  // Leftovers must go first: the boot's "@@ ready" line would otherwise be taken for this
  // command's answer, with status 0.
  serial_buffer_.clear();
  write_all(serial_, command + "\n");
  const auto end = Clock::now() + limit;
  std::size_t at;
  for (;;) {
    at = serial_buffer_.find("@@ ");
    // The marker counts only with its newline, because "@@ 1" may be the start of "@@ 130".
    if (at != std::string::npos && serial_buffer_.find('\n', at) != std::string::npos) break;
    if (!read_some(serial_, serial_buffer_, end)) return r;
  }
  r.output = serial_buffer_.substr(0, at);
  // For "hi\n@@ 130\n", `at` is 3: the output is "hi\n" and the number is read 3 characters
  // further on, past "@@ ".
  r.status = std::atoi(serial_buffer_.c_str() + at + 3);
  serial_buffer_.erase(0, serial_buffer_.find('\n', at) + 1);
  return r;
}

std::string QemuConsole::qmp(const std::string& json) {
  write_all(qmp_, json + "\n");
  const auto end = Clock::now() + 60s;
  // The answer is the first line that is no event.
  for (;;) {
    const std::size_t nl = qmp_buffer_.find('\n');
    if (nl != std::string::npos) {
      std::string line = qmp_buffer_.substr(0, nl);
      qmp_buffer_.erase(0, nl + 1);
      // qemu's greeting, which holds "QMP", and its events can arrive ahead of the answer, and are
      // dropped.
      if (line.find("\"event\"") != std::string::npos || line.find("\"QMP\"") != std::string::npos) continue;
      return line;
    }
    if (!read_some(qmp_, qmp_buffer_, end)) return {};
  }
}

machine::Image QemuConsole::screendump() {
  const std::filesystem::path file = dir_ / ("dump" + std::to_string(dumps_++) + ".ppm");
  const std::string answer =
      qmp("{\"execute\":\"screendump\",\"arguments\":{\"filename\":" + json_string(file.string()) + "}}");
  // The file is read only after qemu has reported success; an error or a timeout gives an empty
  // picture.
  if (answer.find("\"return\"") == std::string::npos) return {};
  machine::Image img = read_ppm(file);
  // Tests poll with screendumps many times over, so each file is removed once it is read.
  std::filesystem::remove(file);
  return img;
}

// True means that qemu answered the command, not that the guest has already read the keys.
bool QemuConsole::sendkey(const std::string& keys) {
  const std::string answer =
      qmp("{\"execute\":\"human-monitor-command\",\"arguments\":{\"command-line\":" + json_string("sendkey " + keys) +
          "}}");
  return answer.find("\"return\"") != std::string::npos;
}

}  // namespace test
