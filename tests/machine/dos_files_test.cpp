// The door to a disk: a machine's programs see the files of the door it was made with and no
// others, and the files a run leaves open are closed through that door when the run ends.
#include "machine/dos_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>  // and POSIX's fmemopen, open_memstream
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "hosts/headless/headless.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "machine/session.h"
#include "tests/support/temp_dir.h"

namespace {

// A disk of the test's own, in memory: its files by name, and the names closed through it.
class MemoryDisk final : public machine::DosFiles {
 public:
  std::map<std::string, std::string> files;
  std::vector<std::string> closed;

  std::FILE* open(const char* name) override {
    const auto found = files.find(name);
    if (found == files.end()) return nullptr;
    Stream& s = streams_.emplace_back();
    s.name = name;
    s.bytes = found->second;  // read in place until the close
    s.file = ::fmemopen(s.bytes.data(), s.bytes.size(), "r");
    return s.file;
  }

  std::FILE* create(const char* name) override {
    files[name].clear();
    Stream& s = streams_.emplace_back();
    s.name = name;
    s.made = true;
    s.file = ::open_memstream(&s.written, &s.written_size);
    return s.file;
  }

  void close(std::FILE* file) override {
    for (auto it = streams_.begin(); it != streams_.end(); ++it) {
      Stream& s = *it;
      if (s.file != file) continue;
      std::fclose(file);
      if (s.made) files[s.name].assign(s.written, s.written_size);
      std::free(s.written);
      closed.push_back(s.name);
      streams_.erase(it);
      return;
    }
    ADD_FAILURE() << "closed a stream the disk did not give";
  }

 private:
  struct Stream {
    std::string name;
    std::FILE* file = nullptr;
    std::string bytes;
    bool made = false;
    char* written = nullptr;
    std::size_t written_size = 0;
  };
  std::list<Stream> streams_;  // a list: each stream's buffers stay where the C library was told
};

std::string read_all(std::FILE* f) {
  std::string out;
  for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(static_cast<char>(c));
  return out;
}

TEST(DosFiles, AMachineGivenADoorSeesItsFilesThroughItAndNoOthers) {
  test::TempDir dir;
  const std::string on_the_host = dir.write("brolik.pal", std::string("host"));
  MemoryDisk disk;
  disk.files["brolik.pal"] = "pamiec";
  hosts::headless::Headless host(hosts::headless::parse_script(""), 1000);
  machine::Machine m(host, disk);
  {
    pc::Session session(m);
    std::FILE* f = pc::open_file("brolik.pal");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(read_all(f), "pamiec");
    pc::close_file(f);
    EXPECT_EQ(disk.closed, std::vector<std::string>{"brolik.pal"});

    std::FILE* out = pc::create_file("nowy.pal");
    ASSERT_NE(out, nullptr);
    std::fputs("xyz", out);
    pc::close_file(out);
    EXPECT_EQ(disk.files["nowy.pal"], "xyz");

    // Neither a name the disk lacks nor a file of the host's own reaches the program.
    EXPECT_EQ(pc::open_file("brak.dat"), nullptr);
    EXPECT_EQ(pc::open_file(on_the_host.c_str()), nullptr);
  }
  EXPECT_EQ(disk.closed, (std::vector<std::string>{"brolik.pal", "nowy.pal"}));
}

TEST(DosFiles, TheFilesARunLeftOpenAreClosedThroughTheDoorAtItsEnd) {
  struct WayOut {
    const char* name;
    std::function<void()> end;
  };
  const WayOut ways[] = {
      {"returns", [] {}},
      {"broken", [] { throw machine::ProgramBreak{}; }},
      {"stopped", [] { throw machine::RunStopped{3}; }},
  };
  for (const WayOut& way : ways) {
    SCOPED_TRACE(way.name);
    MemoryDisk disk;
    disk.files = {{"brl1.dat", "abc"}, {"brl2.dat", "def"}};
    hosts::headless::Headless host(hosts::headless::parse_script(""), 1000);
    machine::Machine m(host, disk);
    try {
      pc::Session session(m);
      ASSERT_NE(pc::open_file("brl1.dat"), nullptr);
      std::FILE* given_back = pc::open_file("brl2.dat");
      ASSERT_NE(given_back, nullptr);
      pc::close_file(given_back);
      std::FILE* out = pc::create_file("wynik.dat");
      ASSERT_NE(out, nullptr);
      std::fputs("12", out);
      EXPECT_EQ(disk.closed, std::vector<std::string>{"brl2.dat"});
      way.end();
    } catch (const machine::ProgramBreak&) {
    } catch (const machine::RunStopped&) {
    }
    // Each file closed once: the one given back in the run, the two it left at the run's end,
    // and what was written to the one it made is on the disk.
    std::vector<std::string> closed = disk.closed;
    ASSERT_EQ(closed.size(), 3u);
    EXPECT_EQ(closed[0], "brl2.dat");
    std::sort(closed.begin() + 1, closed.end());
    EXPECT_EQ(closed, (std::vector<std::string>{"brl2.dat", "brl1.dat", "wynik.dat"}));
    EXPECT_EQ(disk.files["wynik.dat"], "12");
    EXPECT_EQ(m.dos_process().files_open(), 0u);
  }
}

TEST(DosFiles, AMachineMadeWithoutADoorHasNoDisk) {
  test::TempDir dir;
  const std::string on_the_host = dir.write("brl1.dat", std::string("abc"));
  hosts::headless::Headless host(hosts::headless::parse_script(""), 1000);
  machine::Machine m(host);
  pc::Session session(m);
  EXPECT_EQ(pc::open_file(on_the_host.c_str()), nullptr);
  EXPECT_EQ(pc::create_file(dir.file("nowy.pal").c_str()), nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir.file("nowy.pal")));
  EXPECT_EQ(m.dos_process().files_open(), 0u);
}

}  // namespace
