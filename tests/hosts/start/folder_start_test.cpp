// The start into a program's folder: "--" ends the options, so a word after it is the folder's
// name; the folder's own paragraph is in --help; a program whose folder names its sections' sizes
// takes --article S.P, one without refuses it.
#include "hosts/start/folder_start.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tests/hosts/start/test_folder.h"
#include "tests/support/temp_dir.h"

namespace {

struct Started {
  hosts::start::FolderStart start;
  std::string out, err;
};

Started start(std::vector<std::string> args, std::span<const std::uint8_t> section_sizes = {}) {
  args.insert(args.begin(), "viewer");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  hosts::start::ProgramFolder folder = test::test_folder();
  folder.section_sizes = section_sizes;
  Started s{
      hosts::start::start_in_folder(static_cast<int>(args.size()), argv.data(), "viewer", "The magazine.", folder), "",
      ""};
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

TEST(FolderStart, AProgramWithArticlesTakesALinkToOneAndTypesItsKeys) {
  const std::uint8_t sizes[] = {4, 12, 11};
  const test::TempDir here(true);  // the folder the program starts in (its files' problems aside)
  const std::string folder = here.path().string();
  struct Case {
    std::vector<std::string> args;
    int status;       // -1: the program starts
    const char* err;  // the first line on standard error, where it does not start
    std::vector<std::string> keys;
  };
  const std::vector<std::string> to_3_2{"Space", "PageDown", "PageDown", "ArrowDown", "Enter"};
  const Case cases[] = {
      {{"--article", "3.2", folder}, -1, "", to_3_2},
      {{"--article=3.2", folder}, -1, "", to_3_2},
      {{folder, "--article", "1.1"}, -1, "", {"Space", "Enter"}},
      {{"--article", "1.5"}, 2, "viewer: --article 1.5: section 1 has no article 5 (articles 1 to 4)", {}},
      {{"--article=9.1"}, 2, "viewer: --article 9.1: no section 9 (sections 1 to 3)", {}},
      {{"--article", "x"}, 2, "viewer: --article x: not S.P (article P of section S, as 3.2)", {}},
      {{"--article"}, 2, "viewer: --article needs S.P (article P of section S, as 3.2)", {}},
      {{"--", "--article"}, 1, "viewer: nie można otworzyć folderu --article", {}},
  };
  for (const Case& c : cases) {
    const Started s = start(c.args, sizes);
    const std::string what = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_EQ(s.start.exit_status.value_or(-1), c.status) << what;
    if (c.status >= 0) {
      EXPECT_EQ(s.err.substr(0, s.err.find('\n')), c.err) << what;
    }
    EXPECT_EQ(s.start.typed_keys, c.keys) << what;
  }
  // Its help names the option; a program without articles neither lists nor takes it.
  EXPECT_NE(start({"--help"}, sizes).out.find("--article S.P"), std::string::npos);
  EXPECT_EQ(start({"--help"}).out.find("--article"), std::string::npos);
  const Started refused = start({"--article", "1.1"});
  EXPECT_EQ(refused.start.exit_status.value_or(-1), 2);
  EXPECT_EQ(refused.err.substr(0, refused.err.find('\n')), "viewer: unknown option --article");
}

}  // namespace
