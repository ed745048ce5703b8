// The viewers' shared start: "--" ends the options, so a word after it is the folder's name.
#include "hosts/start/viewer_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Started {
  hosts::start::ViewerStart start;
  std::string out, err;
};

Started start(std::vector<std::string> args) {
  args.insert(args.begin(), "viewer");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Started s{hosts::start::start_viewer(static_cast<int>(args.size()), argv.data(), "viewer", "The magazine."), "", ""};
  s.out = testing::internal::GetCapturedStdout();
  s.err = testing::internal::GetCapturedStderr();
  return s;
}

TEST(ViewerStart, TwoDashesEndTheOptions) {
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

}  // namespace
