// The answers a terminal owes as the session counts them when it reads them away: their ends
// counted in whatever pieces the bytes come, and nothing else counted.
#include "hosts/terminal/protocol/owed_answers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hosts::terminal::AnswerEnds;

TEST(OwedAnswers, TheEndsOfTheAnswersAreCountedInAnyPieces) {
  const struct {
    const char* what;
    std::string bytes;
    int ends;
  } cases[] = {
      {"a status report", "\x1b[0n", 1},
      {"the device attributes", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", 1},
      {"two reports and the device attributes", "\x1b[0n\x1b[0n\x1b[?62;c", 3},
      {"keys, sizes and a kitty answer between", "a\x1b[A\x1b[6;18;9t\x1b_Gi=31;OK\x1b\\\x1b[0nx", 1},
      {"the colour answer", "\x1bP1$r0;48:2::1:2:3m\x1b\\", 0},
      {"n and c typed", "nc\x1bn", 0},
      {"nothing", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AnswerEnds().count(c.bytes.data(), c.bytes.size()), c.ends);
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      AnswerEnds ends;
      const int first = ends.count(c.bytes.data(), cut);
      EXPECT_EQ(first + ends.count(c.bytes.data() + cut, c.bytes.size() - cut), c.ends) << "cut at " << cut;
    }
  }
}

TEST(OwedAnswers, OnlyNoMalfunctionAnswersTheStatusRequest) {
  EXPECT_EQ(hosts::terminal::status_request, "\x1b[5n");
  EXPECT_TRUE(hosts::terminal::is_status_report("0", 'n'));
  EXPECT_FALSE(hosts::terminal::is_status_report("3", 'n'));  // "malfunction"
  EXPECT_FALSE(hosts::terminal::is_status_report("", 'n'));
  EXPECT_FALSE(hosts::terminal::is_status_report("0", 'c'));
}

}  // namespace
