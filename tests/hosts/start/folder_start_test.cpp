// The start into a program's folder: "--" ends the options, so a word after it is the folder's
// name; the folder's own paragraph is in --help; a program whose folder names its sections' sizes
// and the keys to an article takes --article S.P and types the folder's keys, one without either
// refuses it.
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

// The test program's keys to an article: its section and its place there, one key each, so that
// a link's keys show which link they came from.
std::vector<std::string> test_article_keys(const hosts::start::ArticleLink& link) {
  return {"S" + std::to_string(link.section), "P" + std::to_string(link.article)};
}

using ArticleKeys = std::vector<std::string> (*)(const hosts::start::ArticleLink&);

Started start(std::vector<std::string> args, std::span<const std::uint8_t> section_sizes = {},
              ArticleKeys article_keys = test_article_keys) {
  args.insert(args.begin(), "viewer");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  hosts::start::ProgramFolder folder = test::test_folder();
  folder.section_sizes = section_sizes;
  folder.article_keys = article_keys;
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
  const std::vector<std::string> to_3_2{"S3", "P2"};
  const Case cases[] = {
      {{"--article", "3.2", folder}, -1, "", to_3_2},
      {{"--article=3.2", folder}, -1, "", to_3_2},
      {{folder, "--article", "1.1"}, -1, "", {"S1", "P1"}},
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
  // Its help names the option.
  EXPECT_NE(start({"--help"}, sizes).out.find("--article S.P"), std::string::npos);
}

TEST(FolderStart, AProgramWithoutSectionsOrWithoutKeysToAnArticleRefusesALink) {
  const std::uint8_t sizes[] = {4, 12, 11};
  struct Case {
    const char* what;
    std::span<const std::uint8_t> sizes;
    ArticleKeys keys;
  };
  const Case cases[] = {
      {"no sections", {}, test_article_keys},
      {"no keys", sizes, nullptr},
      {"neither", {}, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(start({"--help"}, c.sizes, c.keys).out.find("--article"), std::string::npos) << c.what;
    const Started refused = start({"--article", "1.1"}, c.sizes, c.keys);
    EXPECT_EQ(refused.start.exit_status.value_or(-1), 2) << c.what;
    EXPECT_EQ(refused.err.substr(0, refused.err.find('\n')), "viewer: unknown option --article") << c.what;
    EXPECT_TRUE(refused.start.typed_keys.empty()) << c.what;
  }
}

}  // namespace
