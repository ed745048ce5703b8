/*
 * Tests the reader of expected-screen files and the report of how a screen differs from one. Each
 * file is put together as text, written to a temporary directory and parsed back, so the tests go
 * through the real file format. The malformed cases alter an otherwise good file, and the
 * difference test changes single cells of a matching screen.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/expected_screen.h"
#include "tests/support/temp_dir.h"

namespace {

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const std::string blank_row = std::string(80, ' ') + "|" + std::string(80, '.') + "|";

// A screen file with its legend ('.' for 0x07, 'x' for 0x4e) and the rows given, blank rows by
// default, `row5` as row 5 when given.
std::string screen_file(const std::string& row5 = blank_row, int rows = 25, const std::string& legend = "") {
  // The extra legend goes ahead of the usual two lines, so with "= . 0c" given, the usual "= . 07"
  // is the second use of the key and gets refused.
  std::string out = "# a test screen\n" + legend + "= . 07  blank\n= x 4e  marked\n";
  for (int r = 0; r < rows; ++r) out += (r == 5 ? row5 : blank_row) + "\n";
  return out;
}

test::ExpectedScreen read(const std::string& contents) {
  test::TempDir dir;
  const std::filesystem::path path = dir.path() / "screen.txt";
  // The stream is a temporary, closed at the end of this statement, so the contents are on disk
  // before the file is read.
  std::ofstream(path) << contents;
  return test::read_expected_screen(path);
}

TEST(ExpectedScreen, ReadsTextAndAttributesAndRowsWithoutColour) {
  // 12 characters and 68 blanks make 80 columns but more than 80 bytes, so the row passes only if
  // characters are counted.
  const std::string text = "  ╔═ Łódź ═╗" + std::string(68, ' ');
  test::ExpectedScreen want = read(screen_file(text + "|xx" + std::string(78, '.') + "|"));
  EXPECT_EQ(want.text[5], text);
  EXPECT_EQ(want.attr[5], "4e4e" + repeat("07", 78));
  EXPECT_EQ(want.text[0], std::string(80, ' '));
  EXPECT_EQ(want.attr[0], repeat("07", 80));

  // With nothing after the first bar the row says nothing of colour, and its attributes stay
  // empty.
  test::ExpectedScreen plain = read(screen_file(std::string(80, 'a') + "|"));
  EXPECT_EQ(plain.text[5], std::string(80, 'a'));
  EXPECT_TRUE(plain.attr[5].empty());  // colour left out of this row
}

TEST(ExpectedScreen, RefusesMalformedFiles) {
  const std::string dots = std::string(80, '.');
  const struct {
    const char* why;
    std::string contents;
  } cases[] = {
      {"a row of 79 characters", screen_file(std::string(79, ' ') + "|" + dots + "|")},
      {"a row of 81 characters", screen_file(std::string(81, ' ') + "|" + dots + "|")},
      {"79 attribute keys", screen_file(std::string(80, ' ') + "|" + std::string(79, '.') + "|")},
      {"no closing bar", screen_file(std::string(80, ' ') + "|" + dots)},
      {"a key not in the legend", screen_file(std::string(80, ' ') + "|" + std::string(79, '.') + "z|")},
      {"24 rows", screen_file(blank_row, 24)},
      {"26 rows", screen_file(blank_row, 26)},
      {"a key given twice", screen_file(blank_row, 25, "= . 0c  red\n")},
      {"a legend in upper case", screen_file(blank_row, 25, "= y 0C  red\n")},
  };
  for (const auto& c : cases) EXPECT_THROW(read(c.contents), std::runtime_error) << c.why;
  // The unaltered file must pass, or the refusals above could all come from a fault in the shared
  // text.
  EXPECT_NO_THROW(read(screen_file()));
}

TEST(ExpectedScreen, TheDifferenceNamesOnlyTheRowsAndColumnsThatDiffer) {
  test::ExpectedScreen want = read(screen_file());
  std::array<std::string, 25> text, attr;
  for (int r = 0; r < 25; ++r) text[r] = std::string(80, ' '), attr[r] = repeat("07", 80);
  EXPECT_EQ(test::screen_difference(want, text, attr), "");

  text[3][10] = 'q';                 // a character
  // Attributes take two hex digits a cell, so column 20 starts at index 40.
  attr[7].replace(2 * 20, 2, "4e");  // an attribute the legend knows
  attr[9].replace(2 * 79, 2, "1f");  // one it does not
  const std::string report = test::screen_difference(want, text, attr);
  EXPECT_NE(report.find("screen.txt row 3:"), std::string::npos) << report;
  EXPECT_NE(report.find("screen.txt row 7:"), std::string::npos) << report;
  EXPECT_NE(report.find("screen.txt row 9:"), std::string::npos) << report;
  for (int r : {0, 2, 4, 8, 24}) EXPECT_EQ(report.find("row " + std::to_string(r) + ":"), std::string::npos) << r;
  // Row 7 as shown: blank text, then 20 keys for 0x07 and an 'x' for the 0x4e at column 20.
  EXPECT_NE(report.find("  got  " + std::string(80, ' ') + "|" + std::string(20, '.') + "x"), std::string::npos)
      << report;
  // 0x1f has no legend key, so row 9 ends in '?' at column 79, right before the closing bar.
  EXPECT_NE(report.find(std::string(79, '.') + "?|"), std::string::npos) << report;
  // Under row 3 the marks point at column 10 alone.
  EXPECT_NE(report.find("\n       " + std::string(10, ' ') + "^" + std::string(69, ' ') + "\n"), std::string::npos)
      << report;
}

}  // namespace
