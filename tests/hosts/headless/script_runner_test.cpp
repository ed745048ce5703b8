// The script runner's command line and its script file, on a small program of its own.
#include "hosts/headless/script_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "hosts/start/program_folder.h"
#include "machine/pc.h"
#include "tests/support/temp_dir.h"

namespace {

int read_one_key(int, char**) {
  pc::dos_read_key();
  return 0;
}

struct Result {
  int status;
  std::string err;
};

// A program that never asks for a key: only the time limit ends its run.
int wait_for_ever(int, char**) {
  for (;;) pc::delay(1000);
}

Result run(std::vector<std::string> args, hosts::headless::Program program = read_one_key) {
  args.insert(args.begin(), "runner");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int status = hosts::headless::run_script_command("runner", program, static_cast<int>(args.size()), argv.data());
  testing::internal::GetCapturedStdout();
  return {status, testing::internal::GetCapturedStderr()};
}

TEST(ScriptRunner, RefusesWhatIsNoScriptFileSayingWhat) {
  alarm(20);  // a read that blocks ends the run instead of hanging it
  test::TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
  // A folder used to run as an empty script.
  const std::pair<std::string, std::string> cases[] = {
      {dir.path().string(), "a folder, not a file"},
      {dir.file("pipe"), "not a regular file (a pipe, a device or a socket)"},
      {dir.file("none.txt"), "missing"},
  };
  for (const auto& [path, why] : cases) {
    Result r = run({path});
    EXPECT_EQ(r.status, 1) << path;
    EXPECT_EQ(r.err, "runner: cannot read " + path + ": " + why + "\n");
  }
  alarm(0);
}

TEST(ScriptRunner, RefusesNumbersOutOfRange) {
  test::TempDir dir;
  const std::string script = dir.write("s.txt", std::string("Enter\n"));
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      // 2^64 / 1000 + 1: the limit in microseconds used to wrap to 0.
      {{"--max-ms", "18446744073709552", script}, "--max-ms 18446744073709552 is out of range (at most 1000000000000)"},
      {{"--max-ms", "99999999999999999999", script},
       "--max-ms 99999999999999999999 is out of range (at most 1000000000000)"},
      {{"--time", "4294967296", script}, "--time 4294967296 is out of range (at most 4294967295)"},
  };
  for (const auto& [args, message] : cases) {
    Result r = run(args);
    EXPECT_EQ(r.status, 1) << message;
    EXPECT_EQ(r.err, "runner: " + message + "\n");
  }
  EXPECT_EQ(run({"--max-ms", "1000000000000", "--time", "4294967295", script}).status, 0);
  EXPECT_EQ(run({"--max-ms", "-1", script}).status, 2);  // not a number: a wrong command line
}

TEST(ScriptRunner, PastTheTimeLimitTheRunEndsWithStatusTwoAndSaysSo) {
  test::TempDir dir;
  const std::string script = dir.write("s.txt", std::string("Enter\n"));
  const Result r = run({"--max-ms", "5000", script}, wait_for_ever);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "runner: time limit of 5000 ms of virtual time reached\n");
}

// "--" ends the options: a word after it is the script's name even when it looks like one.
TEST(ScriptRunner, TwoDashesEndTheOptions) {
  test::TempDir dir;
  const std::string script = dir.write("s.txt", std::string("Enter\n"));
  for (const char* word : {"--version", "--help", "--text"}) {
    const Result r = run({"--", word});
    EXPECT_EQ(r.status, 1) << word;
    EXPECT_EQ(r.err, std::string("runner: cannot read ") + word + ": missing\n");
  }
  EXPECT_EQ(run({"--text", "--", script}).status, 0);
  EXPECT_EQ(run({"--", script, "--text"}).status, 2);  // a second script, not an option
}

// The host's own memory running out (an allocation of the host's throwing, which the program's DOS
// blocks never do) ends the run with one line and status 1, before the run or during it, instead
// of an abort by an uncaught exception.
int runs_out_of_memory(int, char**) { throw std::bad_alloc(); }
std::vector<std::string> check_runs_out_of_memory(const std::string&) { throw std::bad_alloc(); }

TEST(ScriptRunner, AHostOutOfMemoryEndsTheRunInOneLine) {
  test::TempDir dir;
  const std::string script = dir.write("s.txt", std::string("Enter\n"));
  const Result during = run({script}, runs_out_of_memory);
  EXPECT_EQ(during.status, 1);
  EXPECT_EQ(during.err, "runner: the host has no memory left for the run\n");

  static const char* const nowhere[] = {"share/none"};
  const hosts::start::ProgramFolder folder{"test folder", "marker.dat", nowhere, "", "", check_runs_out_of_memory};
  std::vector<std::string> args = {"runner", "--issue", dir.path().string(), script};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStderr();
  const int status =
      hosts::headless::run_script_command("runner", read_one_key, static_cast<int>(args.size()), argv.data(), &folder);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "runner: the host has no memory left for the run\n");
}

}  // namespace
