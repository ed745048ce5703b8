// The folder a program runs in, as its description says: found by its marker here, then beside
// the executable in the order given; entered, with every problem its check finds told.
#include "hosts/start/program_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tests/hosts/start/test_folder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void mark(const fs::path& folder) {
  fs::create_directories(folder);
  std::ofstream(folder / "marker.dat") << "";
}

TEST(ProgramFolder, HereFirstThenEachInstalledFolderInItsOrder) {
  test::TempDir dir;
  const fs::path tree = dir.path() / "tree", exe = tree / "bin" / "program", here = dir.path() / "here";
  fs::create_directories(here);
  fs::create_directories(exe.parent_path());
  const hosts::start::ProgramFolder& folder = test::test_folder();

  EXPECT_EQ(hosts::start::installed_folders(folder, exe),
            (std::vector<fs::path>{tree / "share" / "test-program", tree / "data"}));
  EXPECT_EQ(hosts::start::default_folder(folder, here, exe), std::nullopt);
  mark(tree / "data");
  EXPECT_EQ(hosts::start::default_folder(folder, here, exe), tree / "data");
  mark(tree / "share" / "test-program");
  EXPECT_EQ(hosts::start::default_folder(folder, here, exe), tree / "share" / "test-program");
  mark(here);
  EXPECT_EQ(hosts::start::default_folder(folder, here, exe), here);
  // A folder that only holds the marker's name as a folder is not one.
  fs::remove(here / "marker.dat");
  fs::create_directory(here / "marker.dat");
  EXPECT_EQ(hosts::start::default_folder(folder, here, exe), tree / "share" / "test-program");
  // Without a known executable only the current folder counts.
  EXPECT_TRUE(hosts::start::installed_folders(folder, fs::path()).empty());
}

TEST(ProgramFolder, EnteringTellsEachProblemOfTheCheck) {
  test::TempDir dir;
  const fs::path before = fs::current_path();
  std::ofstream(dir.path() / "a.dat") << "";
  testing::internal::CaptureStderr();
  const bool entered = hosts::start::enter_program_folder(test::test_folder(), "prog", dir.path().c_str());
  const std::string err = testing::internal::GetCapturedStderr();
  const fs::path now = fs::current_path();
  fs::current_path(before);
  EXPECT_TRUE(entered);
  EXPECT_EQ(now, fs::canonical(dir.path()));
  EXPECT_EQ(err, "prog: no b.dat in " + now.string() + "\n");
}

TEST(ProgramFolder, AGivenFolderThatCannotBeEnteredEndsTheStart) {
  test::TempDir dir;
  testing::internal::CaptureStderr();
  const bool entered = hosts::start::enter_program_folder(test::test_folder(), "prog", (dir / "none").c_str());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(entered);
  EXPECT_EQ(err, "prog: nie można otworzyć folderu " + (dir / "none").string() + "\n");
}

}  // namespace
