// A PC emulated by qemu (TCG, no KVM) for the console host's tests: a Debian kernel, an
// initramfs of busybox and the programs (make_initramfs.sh), vesafb at 800x600 with the
// framebuffer console on it. The test talks to it by two unix sockets in its scratch folder: the
// serial line, where init.sh runs one shell command a line and answers "@@ <status>" after its
// output, and QMP, for the monitor's `screendump` and `sendkey`. qemu is ended by its process id
// when the object goes (a quit first, then SIGTERM and SIGKILL), and dies with the test when the
// test is killed outright (ChildProcess has the kernel send it SIGTERM at its parent's death).
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "machine/raster.h"
#include "tests/hosts/sdl/x11/child_process.h"

namespace test {

struct CommandResult {
  int status = -1;  // -1: no answer within the limit
  std::string output;
};

class QemuConsole {
 public:
  // Boots `kernel` with `initramfs`, files in `dir`; ready() says whether init answered within
  // `limit`.
  QemuConsole(const std::string& qemu, const std::string& kernel, const std::string& initramfs,
              const std::filesystem::path& dir, std::chrono::seconds limit);
  ~QemuConsole();
  QemuConsole(const QemuConsole&) = delete;
  QemuConsole& operator=(const QemuConsole&) = delete;

  bool ready() const { return ready_; }
  // Everything the serial line carried so far (the boot's messages, the commands' output).
  std::string serial_log() const;

  // One shell command on the machine, its output and status.
  CommandResult run(const std::string& command, std::chrono::seconds limit = std::chrono::seconds(60));
  // The monitor's screendump, as a picture (empty when it failed).
  machine::Image screendump();
  // The monitor's `sendkey KEYS` (qemu's key names, "ctrl-c", "alt-f2").
  bool sendkey(const std::string& keys);

 private:
  std::string qmp(const std::string& json);
  bool read_serial_until(const std::string& token, std::chrono::steady_clock::time_point end);

  std::filesystem::path dir_;
  std::optional<ChildProcess> qemu_;
  int serial_ = -1, qmp_ = -1;
  std::string serial_buffer_, qmp_buffer_;
  int dumps_ = 0;
  bool ready_ = false;
};

// A P6 picture (qemu's screendump) as an Image; empty when it is none.
machine::Image read_ppm(const std::filesystem::path& path);

}  // namespace test
