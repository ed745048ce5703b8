// The palette fade in text mode, and the Gfx picture in mode 0x13 with its fades.
#include <fstream>
#include <iterator>

#include "data/polish_glyphs.h"
#include "formats/gfx_format.h"
#include "kit/palette.h"
#include "tests/kit_demo/demo_session.h"

namespace {

using machine::Rgb;
using test::open_item;
using test::run_demo;
using test::Shot;

const Shot* snap_at(const test::DemoRun& run, std::size_t k) {
  std::size_t seen = 0;
  for (const Shot& s : run.shots)
    if (s.why == "snap" && seen++ == k) return &s;
  return nullptr;
}

TEST(KitDemoColours, ThePaletteFadesTheTextColoursToBlackAndBack) {
  test::DemoRun run = run_demo(open_item(8) + "Enter wait 390 snap wait 400 snap wait 800 snap Esc Esc");
  const std::vector<Shot> r = run.rests(7);
  ASSERT_GE(r.size(), 4u);
  const Shot& before = r[1];
  EXPECT_TRUE(before.shows(" Palette: 16 kolorów tekstu, każdy w swoim rejestrze DAC "));
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(before.ch(9 + 4 * c, 10), 0xDB);
    EXPECT_EQ(before.attr(9 + 4 * c, 10), 0x10 | c);
  }
  const Shot* half = snap_at(run, 0);
  const Shot* dark = snap_at(run, 1);
  const Shot* back = snap_at(run, 2);
  ASSERT_TRUE(half && dark && back);
  for (int c = 0; c < 16; ++c) {
    SCOPED_TRACE(c);
    const std::size_t reg = colour_registers[c];
    const Rgb full = before.dac[reg];
    EXPECT_LE(half->dac[reg].r, full.r);
    EXPECT_EQ(dark->dac[reg], Rgb{});
    EXPECT_EQ(back->dac[reg], full);
  }
  // Half way down, grey is half as bright; what no text colour shows is not touched.
  EXPECT_GT(half->dac[7].r, 10);
  EXPECT_LT(half->dac[7].r, 32);
  EXPECT_EQ(dark->dac[6], before.dac[6]);
  EXPECT_TRUE(r[3].shows("Brolik 7 - zestaw ekranowy w akcji"));
}

TEST(KitDemoColours, ThePictureFadesInInMode13hAndOutBackToTheList) {
  std::ifstream in(KIT_DEMO_SOURCE_PICTURE, std::ios::binary);
  const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const tools::GfxImage want = tools::gfx_image_from_png(tools::decode_png(png));
  ASSERT_EQ(want.width, 255);
  ASSERT_EQ(want.height, 200);

  test::DemoRun run = run_demo(open_item(9) + "wait 630 snap wait 2000 Space wait 630 snap wait 2000 Esc");
  const Shot* rising = snap_at(run, 0);
  const Shot* falling = snap_at(run, 1);
  const std::vector<Shot> r = run.rests(8);
  ASSERT_TRUE(rising && falling);
  ASSERT_GE(r.size(), 3u);
  const Shot& shown = r[1];
  ASSERT_EQ(shown.mode, 0x13);
  // 255 wide: centred on column 160, from column 33; 200 rows from the top.
  int wrong = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      std::uint8_t px = x >= 33 && x < 288 ? want.pixels[static_cast<std::size_t>(y * 255 + x - 33)] : 0;
      if (shown.frame[static_cast<std::size_t>(y * 320 + x)] != px && wrong++ < 3)
        ADD_FAILURE() << "(" << x << ", " << y << ")";
    }
  EXPECT_EQ(wrong, 0);
  // Faded in: every register at 63/64 of the picture's colour. A step every 20 ms: at 630 ms the
  // fade in has reached level 31 of 63, the fade out level 32.
  for (int e = 0; e < 256; ++e) {
    SCOPED_TRACE(e);
    const std::uint8_t red = want.palette[static_cast<std::size_t>(e * 3)];
    EXPECT_EQ(shown.dac[static_cast<std::size_t>(e)].r, red * 63 >> 6);
    EXPECT_EQ(rising->dac[static_cast<std::size_t>(e)].r, red * 31 >> 6);
    EXPECT_EQ(falling->dac[static_cast<std::size_t>(e)].r, red * 32 >> 6);
  }
  EXPECT_EQ(rising->mode, 0x13);
  EXPECT_EQ(falling->mode, 0x13);
  // Back in text mode: the list, the default colours and the Polish letters again.
  const Shot& list = r[2];
  EXPECT_EQ(list.mode, 3);
  EXPECT_TRUE(list.shows("Pasek postępu: indeks numeru"));
  EXPECT_EQ(list.dac[7], (Rgb{42, 42, 42}));
  EXPECT_TRUE(std::equal(list.glyph_a5.begin(), list.glyph_a5.end(), polish_glyphs[9]));
}

TEST(KitDemoColours, WithoutThePictureItSaysSoInTextMode) {
  test::TempDir empty;
  test::DemoRun run = run_demo(open_item(9) + "Esc Esc", empty.path());
  const std::vector<Shot> r = run.rests(8);
  ASSERT_GE(r.size(), 3u);
  EXPECT_EQ(r[1].mode, 3);
  EXPECT_TRUE(r[1].shows("Nie ma pliku brolik7.gfx"));
  EXPECT_TRUE(r[2].shows("Obrazek Gfx w trybie 320x200"));
}

}  // namespace
