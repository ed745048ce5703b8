// The kit demo on the headless machine, run from a script: every snapshot with what a person sees
// at that moment (text and attributes as bytes, the mode, the DAC, the 320x200 picture), taken in
// the folder the build put the issue's files and the demo's picture in, or in an empty one.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kit_demo/kit_demo.h"
#include "tests/support/headless_session.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"

namespace test {

struct Shot {
  std::string why;
  std::uint64_t t_ms = 0;
  std::uint8_t mode = 3;
  std::vector<std::uint8_t> text;   // 4000 bytes of text memory
  std::vector<std::uint8_t> frame;  // the 64000 shown bytes of the frame buffer
  std::array<machine::Rgb, 256> dac{};
  std::array<std::uint8_t, 16> glyph_a5{};  // what code 0xA5 (ą) shows

  std::uint8_t ch(int c, int r) const { return text[static_cast<std::size_t>(r * 160 + c * 2)]; }
  std::uint8_t attr(int c, int r) const { return text[static_cast<std::size_t>(r * 160 + c * 2 + 1)]; }
  // Columns first .. first+count-1 of row r as UTF-8, each byte as code page 852 shows it.
  std::string row(int r, int first = 0, int count = 80) const { return row_text(text.data(), r, first, count); }
  bool shows(const std::string& utf8) const {
    for (int r = 0; r < 25; ++r)
      if (row(r).find(utf8) != std::string::npos) return true;
    return false;
  }
};

struct DemoRun {
  std::vector<Shot> shots;
  int status = -1;     // 0 when the demo ended (Esc in its list) or the script was used up
  bool ended = false;  // the demo itself returned

  // The shots taken where the demo waited for a key, from the `first`.
  std::vector<Shot> rests(std::size_t first = 0) const {
    std::vector<Shot> out;
    for (const Shot& s : shots)
      if (s.why == "rest") out.push_back(s);
    out.erase(out.begin(), out.begin() + static_cast<long>(first < out.size() ? first : out.size()));
    return out;
  }
};

// Runs the demo in `folder` on a fresh headless machine.
inline DemoRun run_demo(std::string_view script, const std::filesystem::path& folder = BROLIK_ISSUE_DIR) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  DemoRun run;
  {
    HeadlessSession s(script);
    s.host.on_snapshot([&](const hosts::headless::Snapshot& snap) {
      const machine::Video& v = s.machine.video();
      Shot shot;
      shot.why = snap.why;
      shot.t_ms = snap.t_us / 1000;
      shot.mode = v.mode();
      shot.text.assign(v.text_memory(), v.text_memory() + 4000);
      shot.frame.assign(v.frame_buffer(), v.frame_buffer() + 64000);
      for (int i = 0; i < 256; ++i) shot.dac[static_cast<std::size_t>(i)] = v.dac().reg(static_cast<std::uint8_t>(i));
      const std::uint8_t* g = v.font().glyph(0xA5);
      std::copy(g, g + 16, shot.glyph_a5.begin());
      run.shots.push_back(shot);
    });
    try {
      run.status = run_kit_demo(0, nullptr);
      run.ended = true;
      s.host.snapshot(s.machine, "exit");
    } catch (const machine::RunStopped& stop) {
      run.status = stop.status;
    }
  }
  std::filesystem::current_path(before);
  return run;
}

// The script keys that open demonstration n (1 to 9) from the list, which starts on item 1. The
// rests from n - 1 on begin with the list's last (before Enter), then the demonstration's first.
inline std::string open_item(int n) {
  std::string keys;
  for (int i = 1; i < n; ++i) keys += "Down ";
  return keys + "Enter ";
}

}  // namespace test
