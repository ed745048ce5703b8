// An X server of the test's own (Xvfb, on a display number it picks itself among the free ones)
// and the X tools the tests drive it with: xdotool for windows and keys, xwd for pictures.
// Ended by its process id when the object goes.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/raster.h"
#include "tests/hosts/sdl/x11/child_process.h"

namespace test {

class XDisplay {
 public:
  // What is missing for these tests on this machine ("" when nothing is).
  static std::string missing_tools();

  // Starts Xvfb with one screen of width x height at 24 bits (throws std::runtime_error when it
  // does not come up within its bound).
  XDisplay(int width, int height);

  const std::string& name() const { return name_; }  // ":N"
  std::string env() const { return "DISPLAY=" + name_; }

  // xdotool with these arguments; its standard output.
  std::string xdotool(const std::vector<std::string>& args) const;
  // Types the keys named (as xdotool names them) to the focused window, one after the other.
  void keys(const std::vector<std::string>& names) const;
  // The first window of process `pid`, once it is mapped (within `limit`).
  std::optional<std::string> window_of(pid_t pid, std::chrono::milliseconds limit) const;
  // Gives the window the keyboard focus (there is no window manager) and waits until it has it.
  bool focus(const std::string& window) const;
  // What the window shows, as xwd reads it from the server.
  machine::Image picture(const std::string& window) const;

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
};

// An XWD dump (as `xwd` writes it: a 24- or 32-bit TrueColor ZPixmap) as RGBA pixels; an empty
// image when the data is not one.
machine::Image parse_xwd(const std::string& data);

}  // namespace test
