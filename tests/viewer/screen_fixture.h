// A headless viewer for screen tests: a fresh machine, the viewer's set-up steps, and issue files
// of the test's own in a temporary current directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "kit/cells.h"
#include "kit/palette.h"
#include "machine/pc.h"
#include "tests/support/headless_session.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"
#include "viewer/issue_files.h"
#include "viewer/viewer.h"

namespace test {

using Lines = std::vector<std::string>;  // code page 852 bytes (ASCII in these fixtures)

inline Lines numbered(const std::string& stem, int count) {
  Lines out;
  for (int i = 0; i < count; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

inline void write_issue_file(const std::string& name, const std::vector<Lines>& chunks) {
  std::string bytes;
  for (const Lines& chunk : chunks) {
    std::string text;
    for (const std::string& l : chunk) text += l + '\0';
    auto put16 = [&](std::size_t v) {
      bytes += static_cast<char>(v & 0xFF);
      bytes += static_cast<char>((v >> 8) & 0xFF);
    };
    put16(text.size());
    put16(chunk.size());
    bytes += text;
  }
  FILE* f = std::fopen(name.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline std::string snap_text(const hosts::headless::Snapshot& s, int row, int first, int count) {
  return columns(s.text[static_cast<std::size_t>(row)], first, count);
}
inline std::uint8_t snap_attr(const hosts::headless::Snapshot& s, int col, int row) {
  return static_cast<std::uint8_t>(std::stoi(attr_columns(s.attr[static_cast<std::size_t>(row)], col, 1), nullptr, 16));
}

class ViewerScreens : public ::testing::Test {
 protected:
  // The section-0 articles of the fixture: 0, 21, 22 and 100 lines.
  static constexpr int article_lines[4] = {0, 21, 22, 100};

  void SetUp() override {
    dir_.emplace(true);
    write_fixture_issue(help_lines());
  }

  void TearDown() override {
    if (session) {
      after_main();
      pc::mem_free(line_text);
      pc::mem_free(line_offsets);
    }
    line_text = nullptr;
    line_offsets = nullptr;
    session.reset();
    dir_.reset();
  }

  virtual Lines help_lines() { return numbered("help ", 5); }

  void write_fixture_issue(const Lines& help) {
    std::vector<Lines> file0;
    for (int n : article_lines) file0.push_back(numbered("line ", n));
    Lines descriptions;
    for (int g = 0; g < 64; ++g)
      for (int k = 0; k < 3; ++k) descriptions.push_back("desc " + std::to_string(g) + "." + std::to_string(k));
    file0.push_back(descriptions);
    file0.push_back(numbered("author line ", 300));
    file0.push_back(help);
    write_issue_file("brl1.dat", file0);
    const int sizes[8] = {4, 12, 11, 3, 8, 5, 14, 7};
    for (int s = 1; s < 8; ++s) {
      std::vector<Lines> chunks;
      for (int k = 0; k < sizes[s]; ++k)
        chunks.push_back(numbered("s" + std::to_string(s) + "a" + std::to_string(k) + " ", 30));
      write_issue_file("brl" + std::to_string(s + 1) + ".dat", chunks);
    }
  }

  // A fresh machine with the script, and the viewer's set-up steps.
  HeadlessSession& start(std::string_view script) {
    session.emplace(script);
    before_main();
    text_attr = 0x07;
    return *session;
  }

  // The whole viewer, from its start-up to its end, on the script's keys; the calendar's seconds
  // at the start seed the random generator.
  HeadlessSession& run_whole_viewer(std::string_view script, std::uint32_t calendar_seconds = 0) {
    start(script);
    session->machine.set_calendar_base(calendar_seconds);
    viewer::main();
    return *session;
  }

  const hosts::headless::Snapshot& snap(std::size_t i) const { return session->host.snapshots().at(i); }
  std::size_t snaps() const { return session->host.snapshots().size(); }
  // The i-th snapshot taken where the program waited for a key.
  const hosts::headless::Snapshot& rest(std::size_t i) const {
    for (const auto& s : session->host.snapshots())
      if (s.why == "rest" && i-- == 0) return s;
    throw std::out_of_range("the run rested fewer times");
  }
  static std::string text(const hosts::headless::Snapshot& s, int row, int first, int count) {
    return snap_text(s, row, first, count);
  }
  static std::uint8_t attr(const hosts::headless::Snapshot& s, int col, int row) { return snap_attr(s, col, row); }

  std::optional<HeadlessSession> session;

 private:
  std::optional<test::TempDir> dir_;
};

}  // namespace test
