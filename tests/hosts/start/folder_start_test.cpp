// The start into a program's folder: "--" ends the options, so a word after it is the folder's
// name; the folder's own paragraph is in --help.
#include "hosts/start/folder_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/hosts/start/test_folder.h"

namespace {

struct Started {
  hosts::start::FolderStart start;
  std::string out, err;
};

Started start(std::vector<std::string> args) {
  args.insert(args.begin(), "viewer");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Started s{hosts::start::start_in_folder(static_cast<int>(args.size()), argv.data(), "viewer", "The magazine.",
                                          test::test_folder()),
            "", ""};
  s.out = testing::internal::GetCapturedStdout();
  s.err = testing::internal::GetCapturedStderr();
  return s;
}

TEST(FolderStart, TwoDashesEndTheOptions) {
  for (const char* word : {"--version", "--help", "-x"}) {
    const Started s = start({"--", word});
    ASSERT_TRUE(s.start.exit_status) << word;
    EXPECT_EQ(*s.start.exit_status, 1) << word;  // a folder that is not there, not a usage error
    EXPECT_EQ(s.out, "") << word;
    EXPECT_EQ(s.err, std::string("viewer: nie można otworzyć folderu ") + word + "\n");
  }
  // Before "--" they are options still.
  const Started version = start({"--version", "--"});
  ASSERT_TRUE(version.start.exit_status);
  EXPECT_EQ(*version.start.exit_status, 0);
  EXPECT_NE(version.out.find("(Brolik 7)"), std::string::npos);
  const Started unknown = start({"-x"});
  ASSERT_TRUE(unknown.start.exit_status);
  EXPECT_EQ(*unknown.start.exit_status, 2);
}

TEST(FolderStart, HelpHoldsTheFoldersParagraphAndOneFolderIsTaken) {
  const Started help = start({"--help"});
  ASSERT_TRUE(help.start.exit_status);
  EXPECT_EQ(*help.start.exit_status, 0);
  EXPECT_NE(help.out.find("The magazine.\n\nFOLDER holds a.dat.\n\n  --help"), std::string::npos) << help.out;
  const Started two = start({"one", "two"});
  ASSERT_TRUE(two.start.exit_status);
  EXPECT_EQ(*two.start.exit_status, 2);
  EXPECT_NE(two.err.find("viewer: one test folder at most"), std::string::npos) << two.err;
}

}  // namespace
