#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/pc.h"
#include "tests/support/headless_session.h"
#include "tests/support/temp_dir.h"
#include "viewer/issue_files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A chunk as the file holds it: the header, then the text as given.
std::string raw_chunk(std::uint16_t text_size, std::uint16_t line_count, const std::string& text) {
  std::string out;
  out += static_cast<char>(text_size & 0xFF);
  out += static_cast<char>(text_size >> 8);
  out += static_cast<char>(line_count & 0xFF);
  out += static_cast<char>(line_count >> 8);
  return out + text;
}

// A well-formed chunk of these lines.
std::string chunk(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + '\0';
  return raw_chunk(static_cast<std::uint16_t>(text.size()), static_cast<std::uint16_t>(lines.size()), text);
}

std::string line(std::size_t i) { return line_text + line_offsets[i]; }

// Every test runs in a fresh folder of its own as the current directory, where load_chunk looks
// for the issue files, and leaves the line buffer freed.
class LoadChunk : public ::testing::Test {
 protected:
  void TearDown() override {
    pc::mem_free(line_text);
    line_text = nullptr;
    pc::mem_free(line_offsets);
    line_offsets = nullptr;
  }

  // Issue file f (0-7) as brl<f+1>.dat.
  void write_issue(int f, const std::string& bytes) {
    std::ofstream out("brl" + std::to_string(f + 1) + ".dat", std::ios::binary);
    out << bytes;
  }

  // Lines from..to of the loaded chunk are all empty strings.
  void expect_empty_lines(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i <= to; ++i) EXPECT_EQ(line(i), "") << "line " << i;
  }

  test::TempDir dir_{true};
  test::HeadlessSession session_;  // the PC whose DOS the buffer comes from
};

TEST_F(LoadChunk, LoadsChunkZeroAndIndexesItsLines) {
  write_issue(2, chunk({"Pierwszy wiersz", "drugi"}) + chunk({"nie ten"}));
  EXPECT_EQ(load_chunk(2, 0), 2);
  EXPECT_EQ(line_offsets[0], 0);
  EXPECT_EQ(line_offsets[1], 16);
  EXPECT_EQ(line(0), "Pierwszy wiersz");
  EXPECT_EQ(line(1), "drugi");
  EXPECT_EQ(std::memcmp(line_text, "Pierwszy wiersz\0drugi\0", 22), 0);
  expect_empty_lines(2, 299);
}

TEST_F(LoadChunk, SkipsTheChunksInFrontByTheirSizes) {
  // The chunks in front hold bytes that would read as headers if the skip went wrong.
  std::string noise = "\x05\x00\x02\x00zz\0y\0"s;
  write_issue(0, chunk({"a", "bb"}) + raw_chunk(static_cast<std::uint16_t>(noise.size()), 1, noise) +
                     chunk({std::string(300, 'x')}) + chunk({"czwarty", "", "koniec"}) + chunk({"piąty"}));
  EXPECT_EQ(load_chunk(0, 3), 3);
  EXPECT_EQ(line(0), "czwarty");
  EXPECT_EQ(line(1), "");
  EXPECT_EQ(line(2), "koniec");
  EXPECT_EQ(load_chunk(0, 2), 1);
  EXPECT_EQ(line(0), std::string(300, 'x'));
}

TEST_F(LoadChunk, KeepsEveryByteOfTheTextAsItIs) {
  // Code page 852 letters, CR LF, Ctrl-Z and a tilde are all plain bytes of a line.
  std::string raw = "\xA5\xA9\x88 ~\r\n\x1A\xFF";
  write_issue(7, chunk({raw}));
  EXPECT_EQ(load_chunk(7, 0), 1);
  EXPECT_EQ(line(0), raw);
}

TEST_F(LoadChunk, TakesEmptyLinesAsEmptyStrings) {
  write_issue(1, raw_chunk(6, 4, "a\0\0\0b\0"s));
  EXPECT_EQ(load_chunk(1, 0), 4);
  // An empty line starts one past the NUL of the line before it.
  EXPECT_EQ(line_offsets[1], 2);
  EXPECT_EQ(line_offsets[2], 3);
  EXPECT_EQ(line_offsets[3], 4);
  EXPECT_EQ(line(0), "a");
  EXPECT_EQ(line(1), "");
  EXPECT_EQ(line(2), "");
  EXPECT_EQ(line(3), "b");
}

TEST_F(LoadChunk, LoadsAChunkOfNoLines) {
  write_issue(0, chunk({}) + chunk({"drugi"}));
  EXPECT_EQ(load_chunk(0, 0), 0);
  ASSERT_NE(line_text, nullptr);
  ASSERT_NE(line_offsets, nullptr);
  expect_empty_lines(0, 299);
}

TEST_F(LoadChunk, SkipsAZeroSizeChunkAndReadsTheNextHeaderRightAfterIt) {
  // Text size 0 with a line count: the next header starts right after these four bytes.
  write_issue(0, raw_chunk(0, 7, "") + chunk({}) + chunk({"trzeci"}));
  EXPECT_EQ(load_chunk(0, 2), 1);
  EXPECT_EQ(line(0), "trzeci");
}

// Only a regular file is an issue file: a pipe (even one a writer holds open with a whole issue in
// it), a folder or a device in its place reads as a missing file, and at once.
TEST_F(LoadChunk, TakesAPipeAFolderOrADeviceAsAMissingFile) {
  alarm(20);  // a load that blocks ends the run instead of hanging it
  ASSERT_EQ(mkfifo("brl1.dat", 0600), 0);
  EXPECT_EQ(load_chunk(0, 0), 0);
  expect_empty_lines(0, 299);

  int writer = open("brl1.dat", O_RDWR | O_NONBLOCK);  // read-write: needs no reader to open
  ASSERT_GE(writer, 0);
  const std::string bytes = chunk({"z potoku"});
  ASSERT_EQ(write(writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  EXPECT_EQ(load_chunk(0, 0), 0);
  expect_empty_lines(0, 299);
  close(writer);

  ASSERT_EQ(mkdir("brl2.dat", 0700), 0);
  EXPECT_EQ(load_chunk(1, 0), 0);
  expect_empty_lines(0, 299);

  fs::create_symlink("/dev/urandom", "brl3.dat");
  EXPECT_EQ(load_chunk(2, 3), 0);
  expect_empty_lines(0, 299);
  alarm(0);
}

TEST_F(LoadChunk, ReplacesThePreviousChunk) {
  write_issue(0, chunk({"Artykuł", "o kotach"}) + chunk({}) + chunk({}) + chunk({}) +
                     chunk({"opis pierwszy", "opis drugi", "opis trzeci"}));
  EXPECT_EQ(load_chunk(0, 0), 2);
  EXPECT_EQ(load_chunk(0, 4), 3);
  EXPECT_EQ(line(0), "opis pierwszy");
  EXPECT_EQ(line(2), "opis trzeci");
  expect_empty_lines(3, 299);
  // Nothing of the article is left in the buffer: the lines past the count point at the NUL
  // after the text, so the text is everything before it.
  std::string text(line_text, line_offsets[299]);
  EXPECT_EQ(text, "opis pierwszy\0opis drugi\0opis trzeci\0"s);
}

TEST_F(LoadChunk, IndexesMoreLinesThanTheCallersAlwaysRead) {
  std::vector<std::string> lines;
  for (int i = 0; i < 400; ++i) lines.push_back("wiersz " + std::to_string(i));
  write_issue(0, chunk(lines));
  EXPECT_EQ(load_chunk(0, 0), 400);
  EXPECT_EQ(line(0), "wiersz 0");
  EXPECT_EQ(line(299), "wiersz 299");
  EXPECT_EQ(line(399), "wiersz 399");
}

TEST_F(LoadChunk, HandlesTheLargestSizes) {
  // 65535 bytes of text, one long line and then empty ones; then a count of 65535 over two bytes.
  std::string text(65535, '\0');
  std::fill(text.begin(), text.begin() + 60000, 'w');
  write_issue(0, raw_chunk(65535, 5536, text) + raw_chunk(2, 65535, "k\0"s));
  EXPECT_EQ(load_chunk(0, 0), 5536);
  EXPECT_EQ(line(0).size(), 60000u);
  EXPECT_EQ(line_offsets[5534], 65534);
  // The text holds one line fewer than counted: the last points at the NUL after the text.
  EXPECT_EQ(line_offsets[5535], 65535);
  EXPECT_EQ(line(5535), "");
  EXPECT_EQ(load_chunk(0, 1), 65535);
  EXPECT_EQ(line(0), "k");
  EXPECT_EQ(line_offsets[65534], 2);
  expect_empty_lines(1, 65534);
}

// DOS refuses a block when its memory is full. The original read into the block unchecked; here a
// chunk whose text or line table DOS has no room for reads as a missing file does: no lines, and
// every line the callers read empty. Room again, and the chunk loads.
TEST_F(LoadChunk, AChunkDosHasNoRoomForReadsAsOneOfNoLines) {
  std::vector<std::string> lines;
  for (int i = 0; i < 400; ++i) lines.push_back("wiersz " + std::to_string(i));
  write_issue(0, chunk(lines));  // 3690 bytes of text, a table of 400 entries (800 bytes)
  struct Case {
    const char* name;
    std::size_t room;  // the memory DOS has for the program
  };
  const Case cases[] = {
      {"no room for the text", 3000},
      {"room for the text, not for its table", 4000},
      {"no room at all", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session_.machine.dos_process().limit_memory(c.room);
    EXPECT_EQ(load_chunk(0, 0), 0);
    expect_empty_lines(0, 299);
    EXPECT_EQ(session_.machine.dos_process().blocks_held(), 0u);  // nothing half-made kept
    session_.machine.dos_process().limit_memory(std::nullopt);
    EXPECT_EQ(load_chunk(0, 0), 400);
    EXPECT_EQ(line(399), "wiersz 399");
  }
}

struct Damaged {
  const char* name;
  bool present;                    // false: no issue file at all
  std::string bytes;               // the file brl1.dat
  std::uint8_t chunk;              // the chunk asked for
  std::uint16_t count;             // what load_chunk returns
  std::vector<std::string> lines;  // the lines it still finds, in order; all others are empty
};

void PrintTo(const Damaged& d, std::ostream* os) { *os << d.name; }

class LoadDamaged : public LoadChunk, public ::testing::WithParamInterface<Damaged> {};

TEST_P(LoadDamaged, HandsOutEmptyLinesWhereTheFileHasNone) {
  const Damaged& d = GetParam();
  if (d.present) write_issue(0, d.bytes);
  EXPECT_EQ(load_chunk(0, d.chunk), d.count);
  for (std::size_t i = 0; i < d.lines.size(); ++i) EXPECT_EQ(line(i), d.lines[i]) << "line " << i;
  // Every line a caller may use reads as a string inside the buffer (the sanitizer build checks).
  expect_empty_lines(d.lines.size(), std::max<std::size_t>(d.count, 300) - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadDamaged,
    ::testing::Values(Damaged{"Missing", false, "", 4, 0, {}}, Damaged{"Empty", true, "", 0, 0, {}},
                      Damaged{"EndsBeforeTheChunk", true, chunk({"a"}) + chunk({"b"}), 5, 0, {}},
                      Damaged{"EndsInAHeaderInFront", true, chunk({"a"}) + "\x09\x00"s, 4, 0, {}},
                      Damaged{"EndsInTheWantedHeader", true, chunk({"a"}) + "\x09\x00\x01"s, 1, 0, {}},
                      Damaged{"SkipRunsPastTheEnd", true, raw_chunk(60000, 2, "krótko\0"s) + chunk({"b"}), 1, 0, {}},
                      Damaged{"EndsInsideTheText", true, raw_chunk(100, 3, "ab\0cd"s), 0, 3, {"ab", "cd"}},
                      Damaged{"EndsInsideDescriptions",
                              true,
                              chunk({}) + chunk({}) + chunk({}) + chunk({}) + raw_chunk(5000, 192, "opis\0drugi\0"s),
                              4,
                              192,
                              {"opis", "drugi"}},
                      Damaged{"FewerLinesThanCounted", true, raw_chunk(8, 300, "jeden\0dw"s), 0, 300, {"jeden", "dw"}},
                      Damaged{"NoNulAtAll", true, raw_chunk(4, 2, "abcd") + chunk({"next"}), 0, 2, {"abcd"}},
                      Damaged{"FewAuthorsLines",
                              true,
                              chunk({}) + chunk({}) + chunk({}) + chunk({}) + chunk({}) + chunk({"autor", "drugi"}),
                              5,
                              2,
                              {"autor", "drugi"}}),
    [](const ::testing::TestParamInfo<Damaged>& p) { return std::string(p.param.name); });

TEST_F(LoadChunk, TreatsAFileNumberPastTheTableAsMissing) {
  write_issue(0, chunk({"a"}));
  EXPECT_EQ(load_chunk(8, 0), 0);
  expect_empty_lines(0, 299);
}

TEST_F(LoadChunk, KeepsNoFileOpenBetweenCalls) {
  const auto open_files = [] {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
  };
  write_issue(0, chunk({"a"}) + chunk({"b"}));
  write_issue(1, chunk({"a"}) + "\x01"s);
  auto before = open_files();
  load_chunk(0, 1);
  load_chunk(1, 3);
  load_chunk(2, 0);
  EXPECT_EQ(open_files(), before);
}

}  // namespace
