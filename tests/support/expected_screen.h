// A whole screen as a test expects it, written down as text beside the test rather than built by
// code (a coordinate wrong in the drawing code would be repeated by code that builds the
// expectation the same way). The file, UTF-8:
//
//   # any number of comment lines
//   = k 0c  a legend line: the key k (one ASCII character) stands for attribute 0x0c; the rest
//           of the line says what it colours
//   then 25 rows, each 80 characters of text (each cell's byte as its code page 852 character),
//   a '|', and where colour matters 80 legend keys, one a cell, and a closing '|'.
//
// The '|' after column 80 keeps trailing blanks visible and safe from editors.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/headless/snapshot.h"
#include "tests/support/screen_text.h"

namespace test {

struct ExpectedScreen {
  std::string name;
  std::array<std::string, 25> text;  // 80 characters a row
  std::array<std::string, 25> attr;  // 80 lower-case hex pairs a row; empty where colour is left out
  std::map<std::string, char> keys;  // hex pair -> legend key, to show a screen in the file's terms
};

inline ExpectedScreen read_expected_screen(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  ExpectedScreen want;
  want.name = path.filename().string();
  std::map<char, std::string> legend;
  auto fail = [&](int line, const std::string& why) {
    throw std::runtime_error(path.string() + ":" + std::to_string(line) + ": " + why);
  };
  std::string line;
  int number = 0, rows = 0;
  while (std::getline(in, line)) {
    ++number;
    if (rows == 0 && !line.empty() && line[0] == '#') continue;
    if (rows == 0 && line.size() >= 6 && line[0] == '=' && line[1] == ' ') {
      // "= k hh": a key, a space, two hex digits.
      const char key = line[2];
      const std::string hex = line.substr(4, 2);
      if (line[3] != ' ' || hex.find_first_not_of("0123456789abcdef") != std::string::npos)
        fail(number, "a legend line is \"= k hh\" with hex digits in lower case");
      if (legend.count(key)) fail(number, std::string("key ") + key + " given twice");
      legend[key] = hex;
      want.keys[hex] = key;
      continue;
    }
    if (rows == 25) fail(number, "more than 25 rows");
    const std::string text = columns(line, 0, 80);
    const std::string rest = line.substr(text.size());
    if (column_count(text) != 80 || rest.empty() || rest[0] != '|') fail(number, "a row is 80 characters and a '|'");
    if (rest.size() > 1) {
      if (rest.size() != 82 || rest.back() != '|') fail(number, "the attributes are 80 keys and a '|'");
      std::string attrs;
      for (int c = 0; c < 80; ++c) {
        auto k = legend.find(rest[static_cast<std::size_t>(1 + c)]);
        if (k == legend.end())
          fail(number, std::string("key ") + rest[static_cast<std::size_t>(1 + c)] + " not in the legend");
        attrs += k->second;
      }
      want.attr[static_cast<std::size_t>(rows)] = attrs;
    }
    want.text[static_cast<std::size_t>(rows++)] = text;
  }
  if (rows != 25) fail(number, "fewer than 25 rows");
  return want;
}

// Empty when the screen shows what `want` holds; otherwise, for each row that differs, the row as
// wanted and as shown (attributes in the file's legend keys, '?' for one the legend lacks) and a
// line marking the columns that differ.
inline std::string screen_difference(const ExpectedScreen& want, const std::array<std::string, 25>& text,
                                     const std::array<std::string, 25>& attr) {
  auto keyed = [&](const std::string& hex_row) {
    std::string out;
    for (std::size_t c = 0; c + 1 < hex_row.size(); c += 2) {
      auto k = want.keys.find(hex_row.substr(c, 2));
      out += k == want.keys.end() ? '?' : k->second;
    }
    return out;
  };
  std::string report;
  for (std::size_t r = 0; r < 25; ++r) {
    const bool text_differs = text[r] != want.text[r];
    const bool attr_differs = !want.attr[r].empty() && attr[r] != want.attr[r];
    if (!text_differs && !attr_differs) continue;
    std::string marks;
    for (int c = 0; c < 80; ++c) {
      const bool cell_differs =
          columns(text[r], c, 1) != columns(want.text[r], c, 1) ||
          (!want.attr[r].empty() && attr_columns(attr[r], c, 1) != attr_columns(want.attr[r], c, 1));
      marks += cell_differs ? '^' : ' ';
    }
    report += want.name + " row " + std::to_string(r) + ":\n";
    report += "  want " + want.text[r] + "|" + (want.attr[r].empty() ? "" : keyed(want.attr[r]) + "|") + "\n";
    report += "  got  " + text[r] + "|" + (want.attr[r].empty() ? "" : keyed(attr[r]) + "|") + "\n";
    report += "       " + marks + "\n";
  }
  return report;
}

inline std::string screen_difference(const ExpectedScreen& want, const hosts::headless::Snapshot& shown) {
  return screen_difference(want, shown.text, shown.attr);
}

// The same for 80 x 25 cells, character and attribute bytes, as text memory holds them.
inline std::string screen_difference(const ExpectedScreen& want, const std::uint8_t* cells) {
  std::array<std::string, 25> text, attr;
  for (int r = 0; r < 25; ++r) {
    text[static_cast<std::size_t>(r)] = row_text(cells, r);
    attr[static_cast<std::size_t>(r)] = row_attrs(cells, r);
  }
  return screen_difference(want, text, attr);
}

#ifdef BROLIK_TEST_SOURCES
// A screen file by its path under tests/.
inline ExpectedScreen expected_screen(const std::string& under_tests) {
  return read_expected_screen(std::filesystem::path(BROLIK_TEST_SOURCES) / under_tests);
}

// EXPECT_TRUE(test::shows(snapshot, "viewer/screens/menu.txt")): the snapshot shows the screen the
// file holds; a failure lists the rows that differ.
inline ::testing::AssertionResult shows(const hosts::headless::Snapshot& shown, const std::string& under_tests) {
  const std::string difference = screen_difference(expected_screen(under_tests), shown);
  if (difference.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen differs from " << under_tests << "\n" << difference;
}
#endif

}  // namespace test
