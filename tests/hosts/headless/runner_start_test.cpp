// The runners' start: the script file read or the one line saying why not, and the output path
// taken where the command was started, before the move into the program's folder.
#include "hosts/headless/runner_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/hosts/start/test_folder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(RunnerStart, AScriptFileIsReadAndParsedOrOneLineSaysWhyNot) {
  test::TempDir dir;
  struct Case {
    std::string path;
    std::size_t items;  // of the script read
    std::string err;    // the line on standard error where there is none
  };
  const Case cases[] = {
      {dir.write("good.txt", std::string("Enter snap\n")), 2, ""},
      {dir.write("bad.txt", std::string("Enter\nNoSuchKey\n")), 0, "run: " + dir.file("bad.txt") + ": line 2: "},
      {dir.file("none.txt"), 0, "run: cannot read " + dir.file("none.txt") + ": missing\n"},
      {dir.path().string(), 0, "run: cannot read " + dir.path().string() + ": a folder, not a file\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    const std::optional<hosts::headless::Script> script = hosts::headless::read_script_file("run", c.path);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(script.has_value(), c.err.empty()) << c.path;
    if (script) {
      EXPECT_EQ(script->size(), c.items) << c.path;
      EXPECT_EQ(err, "") << c.path;
    } else {
      // A parse error's own words follow its line number; the line is one line all the same.
      EXPECT_TRUE(err.starts_with(c.err)) << err;
      EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    }
  }
}

TEST(RunnerStart, TheOutputPathIsTakenWhereTheCommandStartedThenTheFolderIsEntered) {
  const test::TempDir here(true);
  fs::create_directory(here / "program");
  std::ofstream(here / "program" / "a.dat") << "";
  std::ofstream(here / "program" / "b.dat") << "";
  const std::string program = (here / "program").string();
  const std::optional<fs::path> out =
      hosts::headless::output_then_folder("out.png", &test::test_folder(), "run", program.c_str());
  ASSERT_TRUE(out);
  EXPECT_EQ(fs::current_path(), fs::canonical(here / "program"));
  EXPECT_EQ(fs::canonical(out->parent_path()), fs::canonical(here.path()));
  EXPECT_EQ(out->filename(), "out.png");

  // Without a folder the command stays where it is; a folder that cannot be entered gives none.
  fs::current_path(here.path());
  EXPECT_EQ(hosts::headless::output_then_folder("out.png", nullptr, "run", nullptr), here / "out.png");
  EXPECT_EQ(fs::current_path(), here.path());
  testing::internal::CaptureStderr();
  const std::string none = (here / "none").string();
  EXPECT_EQ(hosts::headless::output_then_folder("out.png", &test::test_folder(), "run", none.c_str()), std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "run: nie można otworzyć folderu " + none + "\n");
}

}  // namespace
