/*
 * Runs the two base file readers on real files, a pipe, a folder and devices, and checks both what
 * they return and how a refusal is told: errno from open_regular_file, words in the caller's
 * string from read_regular_file. Temporary paths come from a TempDir local to the test. An empty
 * file counts as success with an empty string, distinct from the nullopt of a refusal.
 */
#include "base/host_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

TEST(HostFile, OpensARegularFileAndReadsAllOfIt) {
  test::TempDir dir;
  // The length is passed because the literal's embedded NUL would otherwise end the string at two
  // bytes.
  const std::string bytes("ab\0cd", 5);
  const std::string path = dir.write("f.dat", bytes);
  std::FILE* f = base::open_regular_file(path.c_str());
  ASSERT_NE(f, nullptr);
  char buf[8];
  EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 5u);
  std::fclose(f);
  EXPECT_EQ(base::read_regular_file(path), bytes);
  EXPECT_EQ(base::read_regular_file(dir.write("empty", std::string())), "");
}

TEST(HostFile, AFileLargerThanTheLimitIsRefusedSayingSo) {
  test::TempDir dir;
  const std::string path = dir.write("f.dat", std::string(100000, 'x'));
  EXPECT_EQ(base::read_regular_file(path, nullptr, 100000), std::string(100000, 'x'));
  std::string why;
  // The limit is inclusive: 100000 bytes pass at 100000 and are refused at 99999.
  EXPECT_EQ(base::read_regular_file(path, &why, 99999), std::nullopt);
  EXPECT_EQ(why, "larger than 99999 bytes");
  EXPECT_EQ(base::read_regular_file(path, &why, 10), std::nullopt);
  EXPECT_EQ(why, "larger than 10 bytes");
  EXPECT_EQ(base::read_regular_file(dir.write("empty", std::string()), nullptr, 0), "");
}

// A file whose size says nothing of its length (the kernel's own files report 0) is still cut off
// at the limit: the limit holds on what is read, not on what the size said.
TEST(HostFile, TheLimitHoldsOnWhatIsReadNotOnTheSizeFound) {
  std::string why;
  const std::optional<std::string> whole = base::read_regular_file("/proc/self/maps");
  ASSERT_TRUE(whole);
  // With 20 bytes or fewer the limit below would not be exceeded.
  ASSERT_GT(whole->size(), 20u);
  EXPECT_EQ(base::read_regular_file("/proc/self/maps", &why, 20), std::nullopt);
  EXPECT_EQ(why, "larger than 20 bytes");
}

TEST(HostFile, RefusesEverythingElseAtOnceSayingWhat) {
  alarm(20);  // an open that blocks ends the run instead of hanging it
  test::TempDir dir;
  // Nothing opens the pipe for writing, so a plain blocking open for reading would wait here.
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0700), 0);
  struct Case {
    std::string path;
    int error;
    std::string why;
  };
  const Case cases[] = {
      {dir.file("none"), ENOENT, "missing"},
      {dir.file("folder"), EISDIR, "a folder, not a file"},
      {dir.file("pipe"), ENODEV, "not a regular file (a pipe, a device or a socket)"},
      {"/dev/urandom", ENODEV, "not a regular file (a pipe, a device or a socket)"},
      {"/dev/null", ENODEV, "not a regular file (a pipe, a device or a socket)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    // Cleared so an errno left by the previous case cannot pass for this one's.
    errno = 0;
    EXPECT_EQ(base::open_regular_file(k.path.c_str()), nullptr);
    EXPECT_EQ(errno, k.error);
    std::string why;
    EXPECT_EQ(base::read_regular_file(k.path, &why), std::nullopt);
    EXPECT_EQ(why, k.why);
  }
  alarm(0);
}

}  // namespace
