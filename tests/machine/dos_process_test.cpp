// DOS's keeping of a program's memory and files: what the program gives back goes at once, what
// it leaves is taken back at its end, and on the host's disk only a regular file opens for reading.
#include "machine/dos_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "hosts/headless/headless.h"
#include "hosts/start/host_files.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "machine/session.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(DosProcess, BlocksGivenBackGoAtOnceAndTheRestAtTheEnd) {
  machine::DosProcess dos(machine::no_dos_files());
  void* a = dos.allocate(100);
  void* b = dos.allocate(0);  // a block of nothing is still a block of its own
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  std::memset(a, 0xAB, 100);  // the sanitizer build checks the size
  EXPECT_EQ(dos.blocks_held(), 2u);
  dos.free(a);
  EXPECT_EQ(dos.blocks_held(), 1u);
  dos.free(a);  // twice, or never DOS's: left alone
  int not_a_block = 0;
  dos.free(&not_a_block);
  dos.free(nullptr);
  EXPECT_EQ(dos.blocks_held(), 1u);
  dos.end();
  EXPECT_EQ(dos.blocks_held(), 0u);
}

// With its memory limited, DOS refuses a block that would take what it holds past the limit, as
// it did when its memory was full; what is given back is room again.
TEST(DosProcess, RefusesABlockPastItsMemory) {
  machine::DosProcess dos(machine::no_dos_files());
  dos.limit_memory(1000);
  void* a = dos.allocate(600);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(dos.allocate(401), nullptr);
  void* b = dos.allocate(400);  // exactly the rest
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(dos.allocate(1), nullptr);
  EXPECT_EQ(dos.blocks_held(), 2u);
  dos.free(a);
  void* c = dos.allocate(600);
  EXPECT_NE(c, nullptr);
  dos.limit_memory(0);  // no room at all: not even a block of nothing
  EXPECT_EQ(dos.allocate(0), nullptr);
  dos.limit_memory(std::nullopt);  // the host's memory is the limit again
  EXPECT_NE(dos.allocate(100000), nullptr);
  dos.end();
  EXPECT_EQ(dos.blocks_held(), 0u);
}

TEST(DosProcess, OnlyARegularFileOpensAndEveryFileIsClosedAtTheEnd) {
  test::TempDir dir;
  const std::string text = dir.write("tekst.txt", std::string("abc"));
  ASSERT_EQ(::mkfifo(dir.file("rura").c_str(), 0600), 0);
  machine::DosProcess dos(hosts::start::host_files());
  EXPECT_EQ(dos.open(dir.file("brak").c_str()), nullptr);
  EXPECT_EQ(dos.open(dir.path().c_str()), nullptr);        // a folder
  EXPECT_EQ(dos.open(dir.file("rura").c_str()), nullptr);  // a pipe, which would wait for a writer
  std::FILE* f = dos.open(text.c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fgetc(f), 'a');
  std::FILE* out = dos.create(dir.file("nowy.pal").c_str());
  ASSERT_NE(out, nullptr);
  std::fputs("xyz", out);
  EXPECT_EQ(dos.files_open(), 2u);
  dos.close(f);
  EXPECT_EQ(dos.files_open(), 1u);
  dos.close(nullptr);
  dos.end();  // the file left open is closed, so what was written is in it
  EXPECT_EQ(dos.files_open(), 0u);
  const std::vector<std::uint8_t> written = dir.read("nowy.pal");
  EXPECT_EQ(std::string(written.begin(), written.end()), "xyz");
}

TEST(DosProcess, TheProgramsDoorReachesItAndTheSessionsEndEndsIt) {
  test::TempDir dir;
  const std::string name = dir.write("plik.dat", std::string("x"));
  hosts::headless::Headless host(hosts::headless::parse_script(""), 1000);
  machine::Machine m(host, hosts::start::host_files());
  {
    pc::Session session(m);
    void* kept = pc::mem_alloc(16);
    void* given_back = pc::mem_alloc(16);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(given_back, nullptr);
    pc::mem_free(given_back);
    ASSERT_NE(pc::open_file(name.c_str()), nullptr);
    std::FILE* closed = pc::open_file(name.c_str());
    ASSERT_NE(closed, nullptr);
    pc::close_file(closed);
    EXPECT_EQ(m.dos_process().blocks_held(), 1u);
    EXPECT_EQ(m.dos_process().files_open(), 1u);
  }
  // The run is over: DOS took back the block and closed the file the program left.
  EXPECT_EQ(m.dos_process().blocks_held(), 0u);
  EXPECT_EQ(m.dos_process().files_open(), 0u);
}

}  // namespace
