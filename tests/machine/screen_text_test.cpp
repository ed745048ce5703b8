// The text screen read as a person reads it: each code as its character (code page 852 by
// default, a program's own reading where one is given, a code read as nothing a space), the
// attributes as hex pairs, whole screens only in text mode.
#include "machine/screen_text.h"

#include <gtest/gtest.h>

#include "machine/pc.h"
#include "tests/support/headless_session.h"

namespace {

// Row 3 of a screen whose cells 0-5 hold these codes and attributes.
struct Row {
  std::uint8_t cells[machine::text_bytes] = {};
  Row() {
    const std::uint8_t codes[] = {0x00, 'A', 0xA5, 0x01, 0xCD, 0xFF};
    const std::uint8_t attrs[] = {0x07, 0x1E, 0x8C, 0x00, 0xF0, 0x4A};
    for (int c = 0; c < 6; ++c) {
      cells[3 * 160 + c * 2] = codes[c];
      cells[3 * 160 + c * 2 + 1] = attrs[c];
    }
  }
};

TEST(ScreenText, ARowReadsAsCodePage852ByDefault) {
  const Row r;
  EXPECT_EQ(machine::row_text(r.cells, 3, 0, 6), " Aą☺═\u00A0");
  EXPECT_EQ(machine::row_text(r.cells, 3, 2, 2), "ą☺");
  EXPECT_EQ(machine::row_attrs(r.cells, 3, 0, 6), "071e8c00f04a");
  EXPECT_EQ(machine::row_attrs(r.cells, 3, 4, 2), "f04a");
  // A whole row by default: 80 characters, the untouched cells code 0, which shows blank.
  EXPECT_EQ(machine::row_text(r.cells, 3), " Aą☺═\u00A0" + std::string(74, ' '));
  EXPECT_EQ(machine::row_attrs(r.cells, 3).size(), 160u);
}

TEST(ScreenText, AReadingOfItsOwnReadsCodesAsNothingAsSpaces) {
  const Row r;
  machine::ScreenReading reading = codepage::cp852;
  reading['A'] = U'→';
  reading[0xCD] = 0;  // a frame line says nothing to a listener
  EXPECT_EQ(machine::row_text(r.cells, 3, 0, 6, reading), " →ą☺ \u00A0");
}

TEST(ScreenText, TheWholeScreenInTextModeOnly) {
  test::HeadlessSession s;
  std::uint8_t* mem = pc::text_memory();
  mem[24 * 160 + 79 * 2] = 0xA5;
  mem[24 * 160 + 79 * 2 + 1] = 0x4E;
  const std::string text = machine::screen_text(s.machine);
  ASSERT_EQ(text.size(), 25u * 81 + 1);  // ą takes two bytes
  EXPECT_EQ(text.substr(text.size() - 4), " ą\n");
  const auto attributes = machine::screen_attributes(s.machine);
  EXPECT_EQ(attributes[0], 0x07);
  EXPECT_EQ(attributes[24 * 80 + 79], 0x4E);

  pc::set_video_mode(0x13);
  EXPECT_EQ(machine::screen_text(s.machine), "");
  const auto none = machine::screen_attributes(s.machine);
  for (std::uint8_t a : none) ASSERT_EQ(a, 0);
}

}  // namespace
