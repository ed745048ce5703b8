/*
 * Checks a palette that exists in two places: byte triples in the object's own buffer, and the
 * colour registers of the machine's DAC. Tests fill the buffer with a known pattern, move it to
 * registers, files or other buffers, and compare both what should change and what should stay. A
 * count of 16 sends entries through a register mapping, while a count of 64 uses entry numbers
 * directly. Where a transfer takes a number of entries, 0 stands for the palette's count. Each
 * HeadlessSession is created before the palettes that use its machine, so it outlives them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "kit/palette.h"
#include "tests/support/headless_session.h"
#include "tests/support/temp_dir.h"

namespace {

using machine::Rgb;

struct PaletteDeleter {
  void operator()(Palette* p) const { delete p; }
};
using PalettePtr = std::unique_ptr<Palette, PaletteDeleter>;

// Fills the whole buffer whatever the count, so tests can also look at entries past it. The masked
// values repeat every 64 entries: entry 63 holds (63, 0, 1) and entry 64 holds (0, 1, 2), like
// entry 0.
PalettePtr make_palette(std::uint8_t count) {
  PalettePtr p(new (std::nothrow) Palette(count));
  // Entry e holds (e, e + 1, e + 2) masked to the DAC's 6 bits, so every entry is told apart.
  for (int e = 0; e < 256; ++e)
    for (int k = 0; k < 3; ++k) p->entries[3 * e + k] = static_cast<std::uint8_t>((e + k) & 0x3F);
  return p;
}

// Works out make_palette's pattern again instead of reading the buffer under test, so the two
// formulas must be changed together.
Rgb entry_colour(int e) {
  return Rgb{static_cast<std::uint8_t>(e & 0x3F), static_cast<std::uint8_t>((e + 1) & 0x3F),
             static_cast<std::uint8_t>((e + 2) & 0x3F)};
}

TEST(Palette, ConstructorSetsTheCountAndOwnsABuffer) {
  test::HeadlessSession s;
  PalettePtr p(new (std::nothrow) Palette(16));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count, 16);
  ASSERT_NE(p->entries, nullptr);
  p->entries[767] = 1;  // the buffer is 768 bytes whatever the count (the sanitizer build checks)
}

TEST(Palette, WriteDacMapsEntriesToRegisters) {
  struct Case {
    std::uint8_t count, first, n;
    std::vector<int> registers;  // the register each entry first, first+1, ... goes to
  };
  const Case cases[] = {
      {16, 6, 1, {20}},
      {16, 8, 8, {56, 57, 58, 59, 60, 61, 62, 63}},
      {16, 0, 0, {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}},  // n 0: all 16
      {64, 6, 1, {6}},
      {64, 0, 0, {}},  // n 0: the count, entries 0-63 to registers 0-63
  };
  for (const Case& c : cases) {
    test::HeadlessSession s;
    PalettePtr p = make_palette(c.count);
    // The expected registers start from this copy, so a write to a register outside the case's
    // list fails as well as a missing one.
    std::vector<Rgb> before(s.machine.video().dac().regs().begin(), s.machine.video().dac().regs().end());
    p->write_dac(c.first, c.n);
    std::vector<int> registers = c.registers;
    // An empty list stands for the direct mapping, register r for entry r.
    if (registers.empty())
      for (int r = 0; r < c.count; ++r) registers.push_back(r);
    std::vector<Rgb> want = before;
    // With count 16, first 6 and n 1, register 20 must get entry 6, (6, 7, 8), while register 6
    // keeps its old colour.
    for (std::size_t i = 0; i < registers.size(); ++i) want[registers[i]] = entry_colour(c.first + int(i));
    for (int r = 0; r < 256; ++r)
      EXPECT_EQ(s.machine.video().dac().reg(std::uint8_t(r)), want[r])
          << "count " << int(c.count) << " first " << int(c.first) << " register " << r;
  }
}

TEST(Palette, ReadDacFillsEntriesFromTheirRegisters) {
  test::HeadlessSession s;
  PalettePtr p = make_palette(16);
  p->read_dac(5, 3);  // registers 5, 20, 7
  // Nothing has written the DAC yet, so its registers still hold the session's starting colours.
  const Rgb want[] = {machine::ega_colour(5), machine::ega_colour(20), machine::ega_colour(7)};
  for (int i = 0; i < 3; ++i) {
    Rgb got{p->entries[3 * (5 + i)], p->entries[3 * (5 + i) + 1], p->entries[3 * (5 + i) + 2]};
    EXPECT_EQ(got, want[i]) << "entry " << 5 + i;
  }
  // Entries outside the range keep what they held.
  EXPECT_EQ(p->entries[3 * 4], 4);
  EXPECT_EQ(p->entries[3 * 8], 8);
}

TEST(Palette, CountZeroTransfersNothing) {
  test::HeadlessSession s;
  PalettePtr p = make_palette(0);
  // The generation shows whether the DAC was written: n 0 falls back on the count, which is 0
  // here, so neither the write nor the fade may move it.
  std::uint32_t generation = s.machine.video().dac().generation();
  p->write_dac(0, 0);
  p->fade(0, 0, 0, 64, 5);
  EXPECT_EQ(s.machine.video().dac().generation(), generation);
  p->read_dac(0, 0);
  EXPECT_EQ(p->entries[0], 0);
  EXPECT_EQ(p->entries[1], 1);
}

TEST(Palette, SetAndGetEntriesCopyThreeBytesAnEntry) {
  test::HeadlessSession s;
  PalettePtr p = make_palette(4);
  const std::uint8_t source[12] = {9, 9, 9, 8, 8, 8, 7, 7, 7, 6, 6, 6};
  p->set_entries(source, 2);
  // Nine bytes cover the two entries copied and the third, which must still hold make_palette's 2,
  // 3, 4.
  EXPECT_EQ(std::vector<std::uint8_t>(p->entries, p->entries + 9),
            (std::vector<std::uint8_t>{9, 9, 9, 8, 8, 8, 2, 3, 4}));
  p->set_entries(source, 0);  // n 0: the count, 4 entries
  EXPECT_EQ(std::vector<std::uint8_t>(p->entries, p->entries + 15),
            (std::vector<std::uint8_t>{9, 9, 9, 8, 8, 8, 7, 7, 7, 6, 6, 6, 4, 5, 6}));
  std::uint8_t dest[15] = {};
  // A guard just past the 4 entries, 12 bytes, that get_entries may fill.
  dest[12] = 0xEE;
  p->get_entries(dest, 0);
  EXPECT_EQ(dest[11], 6);
  EXPECT_EQ(dest[12], 0xEE);
}

TEST(Palette, SingleRegistersDoNotDependOnTheObject) {
  test::HeadlessSession s;
  // Two objects with different counts show that a colour set through one is read through the
  // other: it lives in the DAC, not in a buffer.
  PalettePtr a = make_palette(16), b = make_palette(200);
  a->set_register(100, 1, 2, 3);
  std::uint8_t r = 0, g = 0, bl = 0;
  b->get_register(100, &r, &g, &bl);
  EXPECT_EQ((Rgb{r, g, bl}), (Rgb{1, 2, 3}));
  b->set_register(6, 0x3F, 0x40, 0xFF);  // register numbers are not mapped; values keep 6 bits
  EXPECT_EQ(s.machine.video().dac().reg(6), (Rgb{0x3F, 0x00, 0x3F}));
  EXPECT_EQ(s.machine.video().dac().reg(20), machine::ega_colour(20));
  a->get_register(6, &r, &g, &bl);
  EXPECT_EQ((Rgb{r, g, bl}), (Rgb{0x3F, 0x00, 0x3F}));
  // Neither object's buffer was touched.
  EXPECT_EQ(a->entries[3 * 6], 6);
  EXPECT_EQ(b->entries[3 * 100], 100 & 0x3F);
}

// A saved file is one byte holding n, then n + 1 entries of three bytes, where n 0 is first
// replaced by the count. Count 16 with n 0 gives 1 + 17 * 3 = 52 bytes starting with 16; n 255
// gives 769, which uses the 768-byte buffer to its end.
TEST(Palette, SaveWritesNAndNPlusOneEntries) {
  struct Case {
    std::uint8_t count, n;
    std::size_t size;
    std::uint8_t first_byte;
  };
  const Case cases[] = {{16, 0, 52, 16}, {16, 3, 13, 3}, {64, 255, 769, 255}, {64, 0, 196, 64}};
  test::TempDir dir;
  for (const Case& c : cases) {
    test::HeadlessSession s;
    PalettePtr p = make_palette(c.count);
    p->save(dir.file("pal").c_str(), c.n);
    std::vector<std::uint8_t> bytes = dir.read("pal");
    ASSERT_EQ(bytes.size(), c.size) << "count " << int(c.count) << " n " << int(c.n);
    EXPECT_EQ(bytes[0], c.first_byte);
    EXPECT_TRUE(std::equal(bytes.begin() + 1, bytes.end(), p->entries));
  }
}

TEST(Palette, LoadReadsNPlusOneEntriesAndKeepsTheCount) {
  test::TempDir dir;
  test::HeadlessSession s;
  PalettePtr saved = make_palette(16);
  saved->save(dir.file("16.pal").c_str(), 0);
  PalettePtr p(new (std::nothrow) Palette(16));
  // 0xAA does not fit in 6 bits, so it cannot be mistaken for a colour from the file.
  std::fill(p->entries, p->entries + 768, 0xAA);
  p->load(dir.file("16.pal").c_str());
  EXPECT_EQ(p->count, 16);
  EXPECT_TRUE(std::equal(p->entries, p->entries + 51, saved->entries));  // entries 0-16
  EXPECT_EQ(p->entries[51], 0xAA);                                       // entry 17 untouched

  // A first byte of 255 announces 256 entries, exactly the buffer's size. The count must stay 16,
  // as the file's number only sets how much is read.
  std::vector<std::uint8_t> all(769);
  all[0] = 255;
  for (int i = 1; i < 769; ++i) all[i] = std::uint8_t(i % 64);
  p->load(dir.write("all.pal", all).c_str());
  EXPECT_TRUE(std::equal(p->entries, p->entries + 768, all.begin() + 1));
  EXPECT_EQ(p->count, 16);
}

TEST(Palette, LoadOfAShortOrMissingFileFillsOnlyWhatItHolds) {
  test::TempDir dir;
  test::HeadlessSession s;
  PalettePtr p(new (std::nothrow) Palette(16));
  std::fill(p->entries, p->entries + 768, 0xAA);
  p->load(dir.file("missing.pal").c_str());
  EXPECT_TRUE(std::all_of(p->entries, p->entries + 768, [](std::uint8_t b) { return b == 0xAA; }));
  // The first byte announces 17 entries, 51 bytes, but only four follow: those four are stored and
  // the rest of the buffer keeps its 0xAA.
  p->load(dir.write("short.pal", std::vector<std::uint8_t>{16, 1, 2, 3, 4}).c_str());
  EXPECT_EQ(std::vector<std::uint8_t>(p->entries, p->entries + 6), (std::vector<std::uint8_t>{1, 2, 3, 4, 0xAA, 0xAA}));
  p->load(dir.write("empty.pal", std::vector<std::uint8_t>{}).c_str());
  EXPECT_EQ(p->entries[0], 1);
}

// Runs a fade of entry 0 of a 64-entry palette (register 0) with 10 ms a step and gives the
// colour the register showed after each step, read from snapshots taken during the waits.
struct FadeRun {
  std::vector<Rgb> steps;
  std::uint64_t ms = 0;
};

FadeRun run_fade(Rgb colour, std::uint8_t from, std::uint8_t to) {
  // A snapshot 5 ms into every wait after the first shows the step before it.
  std::string script = "wait 15 snap";
  // A fade between two byte levels has at most 256 steps, so 300 more snapshots are enough for any
  // range.
  for (int i = 0; i < 300; ++i) script += " wait 10 snap";
  test::HeadlessSession s(script);
  PalettePtr p = make_palette(64);
  p->entries[0] = colour.r;
  p->entries[1] = colour.g;
  p->entries[2] = colour.b;
  p->fade(0, 1, from, to, 10);
  FadeRun run;
  run.ms = s.now_ms();
  for (const auto& snap : s.host.snapshots()) run.steps.push_back(snap.dac[0]);
  // The last step comes after the last wait, where no snapshot can see it, so it is read from the
  // DAC once fade has returned. For 65 steps, snapshots at 15 to 645 ms give the first 64.
  run.steps.push_back(s.machine.video().dac().reg(0));
  return run;
}

TEST(Palette, FadeStepsThroughEveryLevelWithAWaitBeforeEach) {
  const Rgb c{63, 32, 0};
  FadeRun up = run_fade(c, 0, 64);
  EXPECT_EQ(up.ms, 65u * 10);  // 65 steps, 65 waits
  ASSERT_EQ(up.steps.size(), 65u);
  // Each component is scaled by level / 64 and rounded down: at level 32, 63 gives 2016 >> 6 = 31.
  // Only level 64 gives back the full colour.
  for (int level = 0; level <= 64; ++level)
    EXPECT_EQ(up.steps[level], (Rgb{std::uint8_t(63 * level >> 6), std::uint8_t(32 * level >> 6), 0})) << level;
  EXPECT_EQ(up.steps.back(), c);

  FadeRun down = run_fade(c, 64, 0);
  EXPECT_EQ(down.ms, 650u);
  EXPECT_EQ(down.steps.front(), c);
  EXPECT_EQ(down.steps.back(), (Rgb{0, 0, 0}));

  // Equal ends still make one step with its wait: at level 10, 630 >> 6 is 9 and 320 >> 6 is 5.
  FadeRun one = run_fade(c, 10, 10);
  EXPECT_EQ(one.ms, 10u);
  EXPECT_EQ(one.steps, (std::vector<Rgb>{{9, 5, 0}}));

  FadeRun few = run_fade(Rgb{40, 20, 63}, 64, 62);
  EXPECT_EQ(few.steps, (std::vector<Rgb>{{40, 20, 63}, {39, 19, 62}, {38, 19, 61}}));
}

TEST(Palette, FadeAboveLevel64KeepsTheLowSixBits) {
  FadeRun run = run_fade(Rgb{63, 32, 1}, 128, 128);
  // 63 * 128 >> 6 = 126, 32 * 128 >> 6 = 64, 1 * 128 >> 6 = 2: the DAC keeps 62, 0, 2.
  EXPECT_EQ(run.steps, (std::vector<Rgb>{{62, 0, 2}}));
}

TEST(Palette, FadeOfSixteenColoursUsesTheirRegisters) {
  test::HeadlessSession s;
  PalettePtr p = make_palette(16);
  // A single step at full level with no delay stores entry 6 unchanged, so only the choice of
  // register is tested.
  p->fade(6, 1, 64, 64, 0);
  EXPECT_EQ(s.machine.video().dac().reg(20), entry_colour(6));
  EXPECT_EQ(s.machine.video().dac().reg(6), machine::ega_colour(6));
}

TEST(Palette, ScreenPaletteLivesInStaticStorage) {
  test::HeadlessSession s;
  // Placement new builds the object in storage that already exists, so no delete may follow; the
  // destructor call at the end releases the buffer instead.
  new (&screen_palette) Palette(16);
  EXPECT_EQ(screen_palette.count, 16);
  ASSERT_NE(screen_palette.entries, nullptr);
  // set_register takes a raw register number, so the caller maps colour 12 to register 60 through
  // colour_registers.
  screen_palette.set_register(colour_registers[12], 63, 0, 0);
  EXPECT_EQ(s.machine.video().dac().reg(60), (Rgb{63, 0, 0}));
  screen_palette.~Palette();  // frees the buffer, not the object's own storage
}

}  // namespace
