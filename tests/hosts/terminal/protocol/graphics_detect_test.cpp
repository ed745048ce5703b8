// The start-up question's graphics answers, as terminals gave them (recorded), whole and split
// at every byte, with none at all and with noise; and the choice made of them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hosts/terminal/protocol/graphics_detect.h"
#include "hosts/terminal/protocol/startup_question.h"

namespace {

using namespace hosts::terminal;

// The setup a question was asked from for `request`.
TerminalSetup asked_for(GraphicsRequest request, bool inside_tmux = false) {
  TerminalSetup s;
  s.request = request;
  s.inside_tmux = inside_tmux;
  return s;
}

struct Recorded {
  const char* terminal;
  std::string reply;
  GraphicsMode chosen;
  int registers;
  int cell_width, cell_height;
};

// The answers to graphics_questions followed by the colour question (whose DECRQSS answer comes
// before DA1).
const Recorded recorded[] = {
    {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;18;9t\x1b[4;594;999t\x1bP1$r0;48:2:1:2:3m\x1b\\\x1b[?62;c",
     GraphicsMode::kitty, 0, 9, 18},
    {"xterm", "\x1b[?1;3;0S\x1bP1$r0;48:2::1:2:3m\x1b\\\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", GraphicsMode::text, 0,
     0, 0},
    {"xterm -ti vt340", "\x1b[?1;0;1024S\x1bP1$r0m\x1b\\\x1b[?63;1;2;4;6;9;15;16;22;29c", GraphicsMode::sixel, 1024, 0,
     0},
    {"mlterm", "\x1b[?1;0;256S\x1b[6;16;8t\x1b[4;400;640t\x1b[?63;1;2;3;4;7;29c", GraphicsMode::sixel, 256, 8, 16},
    {"tmux", "\x1bP1$r48:2::1:2:3m\x1b\\\x1b[?1;2c", GraphicsMode::text, 0, 0, 0},
    // XTSMGRAPHICS answered, but no 4 in DA1: the count is not trusted.
    {"registers without sixel", "\x1b[?1;0;256S\x1b[?62;22c", GraphicsMode::text, 0, 0, 0},
    // Line noise and a typed key before the answers; an error instead of OK from the kitty query.
    {"noise", "x\x01\x1b[\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;4c", GraphicsMode::sixel, 0, 0, 0},
    // Another program's image answer is not ours.
    {"another id", "\x1b_Gi=7;OK\x1b\\\x1b[?62c", GraphicsMode::text, 0, 0, 0},
    // A string sequence may end in BEL instead of ST: the kitty answer so ended is an answer.
    {"kitty answer ended by BEL", "\x1b_Gi=31;OK\a\x1b[6;18;9t\x1b[?62;c", GraphicsMode::kitty, 0, 9, 18},
    // Two cell sizes, one of them of no pixels: the one that says a size counts, either way round.
    {"an empty cell size before a valid one", "\x1b[6;0;0t\x1b[6;16;8t\x1b[?62;4c", GraphicsMode::sixel, 0, 8, 16},
    {"a valid cell size before a half one", "\x1b[6;20;10t\x1b[6;0;7t\x1b[?62;4c", GraphicsMode::sixel, 0, 10, 20},
};

TEST(GraphicsDetect, RecordedAnswersWholeAndSplitAtEveryByte) {
  for (const Recorded& r : recorded) {
    SCOPED_TRACE(r.terminal);
    for (std::size_t cut = 0; cut < r.reply.size(); ++cut)
      EXPECT_FALSE(read_graphics_answers(r.reply.substr(0, cut))) << "complete after only " << cut << " bytes";
    const std::optional<GraphicsAnswers> a = read_graphics_answers(r.reply);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->sixel_registers, r.registers);
    EXPECT_EQ(a->cell_width, r.cell_width);
    EXPECT_EQ(a->cell_height, r.cell_height);
    const TerminalSetup c = answered_setup(asked_for(GraphicsRequest::automatic), r.reply);
    EXPECT_EQ(c.graphics, r.chosen) << c.graphics_reason;
    EXPECT_FALSE(c.graphics_reason.empty());
    // What the setup takes of them: the terminal answers, its registers and its cell.
    EXPECT_TRUE(c.answers);
    EXPECT_EQ(c.sixel_registers, r.registers);
    EXPECT_EQ(c.cell_width, r.cell_width);
    EXPECT_EQ(c.cell_height, r.cell_height);
    // Read in pieces, as a terminal's answer comes in reads: the same answers.
    const std::optional<GraphicsAnswers> again = read_graphics_answers(r.reply + "trailing");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->kitty, a->kitty);
    EXPECT_EQ(again->sixel, a->sixel);
  }
}

// Pixel sizes from anything on the input: only those of real screens are taken, and a sign or
// any other byte in a number makes it no answer at all.
TEST(GraphicsDetect, SizesNoScreenHasAreNotTaken) {
  struct Case {
    const char* answer;
    int cell_width, cell_height, area_width, area_height;
  };
  const Case cases[] = {
      {"\x1b[6;18;9t\x1b[4;1314;2295t", 9, 18, 2295, 1314},
      {"\x1b[6;2000;1000t", 0, 0, 0, 0},
      {"\x1b[6;99999999;99999999t\x1b[4;99999999;99999999t", 0, 0, 0, 0},
      {"\x1b[6;9999999999999999999999;9t", 0, 0, 0, 0},
      {"\x1b[6;-18;-9t\x1b[4;-1314;-2295t", 0, 0, 0, 0},
      {"\x1b[6;18;-9t", 0, 0, 0, 0},
      {"\x1b[6;1+8;9t\x1b[6;18; 9t", 0, 0, 0, 0},
      {"\x1b[4;65535;65535t", 0, 0, 0, 0},
      {"\x1b[4;16384;16384t\x1b[6;256;256t", 256, 256, 16384, 16384},
      {"\x1b[6;1;1t\x1b[4;0;720t", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<GraphicsAnswers> a = read_graphics_answers(std::string(c.answer) + "\x1b[?62;4c");
    ASSERT_TRUE(a) << c.answer;
    EXPECT_EQ(a->cell_width, c.cell_width) << c.answer;
    EXPECT_EQ(a->cell_height, c.cell_height) << c.answer;
    EXPECT_EQ(a->area_width, c.area_width) << c.answer;
    EXPECT_EQ(a->area_height, c.area_height) << c.answer;
    EXPECT_TRUE(a->sixel) << "the answers after it are still read: " << c.answer;
  }
  // A sign in XTSMGRAPHICS's count is no count either.
  EXPECT_EQ(read_graphics_answers("\x1b[?1;0;-256S\x1b[?62;4c")->sixel_registers, 0);
}

TEST(GraphicsDetect, NoAnswerOrOnlyGarbageIsText) {
  for (const std::string& reply :
       {std::string(), std::string("garbage \x1b[?62"), std::string("\x1b_Gi=31;OK\x1b\\")}) {
    EXPECT_FALSE(read_graphics_answers(reply)) << reply;
    EXPECT_EQ(answered_setup(asked_for(GraphicsRequest::automatic), reply).graphics, GraphicsMode::text);
  }
  EXPECT_EQ(answered_setup(asked_for(GraphicsRequest::automatic), "").graphics_reason, "the terminal did not answer");
}

TEST(GraphicsDetect, ARequestIsFollowedAsItStands) {
  const std::string& kitty = recorded[0].reply;
  EXPECT_EQ(answered_setup(asked_for(GraphicsRequest::text), kitty).graphics, GraphicsMode::text);
  EXPECT_EQ(answered_setup(asked_for(GraphicsRequest::sixel), kitty).graphics, GraphicsMode::sixel);
  EXPECT_EQ(answered_setup(asked_for(GraphicsRequest::kitty), "").graphics, GraphicsMode::kitty);
  for (const char* name : {"auto", "kitty", "sixel", "text"}) EXPECT_TRUE(parse_graphics_request(name)) << name;
  for (const char* name : {"", "Kitty", "sixels", "auto "}) EXPECT_FALSE(parse_graphics_request(name)) << name;
}

TEST(GraphicsDetect, InsideTmuxTextCellsUnlessAsked) {
  const std::string a = "\x1b[?1;2c";
  EXPECT_EQ(answered_setup(asked_for(GraphicsRequest::automatic, true), a).graphics, GraphicsMode::text);
  EXPECT_EQ(answered_setup(asked_for(GraphicsRequest::automatic, true), a).graphics_reason, "inside tmux");
  EXPECT_EQ(answered_setup(asked_for(GraphicsRequest::sixel, true), a).graphics, GraphicsMode::sixel);
}

TEST(GraphicsDetect, TheQuestionsComeBeforeTheDeviceAttributes) {
  // The kitty query first, so that it can be left out where tmux would take it for a title.
  EXPECT_EQ(std::string(graphics_questions).rfind(std::string(kitty_query), 0), 0u);
  // Each question a whole sequence, DA1 (which every terminal answers) after them all.
  EXPECT_EQ(std::string(graphics_questions).find("\x1b[c"), std::string::npos);
  EXPECT_NE(std::string(graphics_questions).find("\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"), std::string::npos);
  EXPECT_NE(std::string(graphics_questions).find("\x1b[?1;1;0S"), std::string::npos);
}

}  // namespace
