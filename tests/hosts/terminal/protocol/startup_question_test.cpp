// The start-up question as the host asks it: what is asked and what is chosen before any answer,
// as the environment has it; the recorded answers of real terminals taken through the key
// decoder byte by byte and gathered until DA1, and what they make of the choice.
#include "hosts/terminal/protocol/startup_question.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <string>

#include "hosts/terminal/input_decoder.h"
#include "hosts/terminal/protocol/colour_detect.h"
#include "hosts/terminal/protocol/graphics_detect.h"
#include "tests/hosts/terminal/protocol/recorded_answers.h"
#include "tests/support/scoped_env.h"

namespace {

using namespace hosts::terminal;
using test::ScopedEnv;

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// A pseudo-terminal's slave, as a program's standard input and output are its terminal.
class Pty {
 public:
  Pty() { EXPECT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0); }
  ~Pty() {
    ::close(slave_);
    ::close(master_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  int slave() const { return slave_; }

 private:
  int master_ = -1, slave_ = -1;
};

TEST(StartupQuestion, WhatIsAskedAndChosenBeforeAnyAnswerIsTheEnvironments) {
  const struct {
    const char* what;
    const char* term;
    const char* tmux;
    const char* colorterm;
    const char* truecolor_setting;
    GraphicsRequest request;
    bool terminal;
    // What is asked ...
    bool kitty_query, picture_questions, colour_question;
    // ... and what holds until the answers come.
    bool truecolor;
    GraphicsMode mode;
  } cases[] = {
      {"a terminal of its own", "xterm-256color", nullptr, nullptr, nullptr, GraphicsRequest::automatic, true, true,
       true, true, false, GraphicsMode::text},
      {"COLORTERM says 24-bit", "xterm-256color", nullptr, "truecolor", nullptr, GraphicsRequest::automatic, true, true,
       true, false, true, GraphicsMode::text},
      {"the setting says 256", "xterm-256color", nullptr, "truecolor", "0", GraphicsRequest::automatic, true, true,
       true, false, false, GraphicsMode::text},
      {"inside tmux", "tmux-256color", "/tmp/tmux-0/default,1,0", nullptr, nullptr, GraphicsRequest::automatic, true,
       false, true, true, false, GraphicsMode::text},
      {"the Linux console", "linux", nullptr, nullptr, nullptr, GraphicsRequest::automatic, true, false, false, true,
       false, GraphicsMode::text},
      {"text cells asked for", "xterm-256color", nullptr, nullptr, nullptr, GraphicsRequest::text, true, false, false,
       true, false, GraphicsMode::text},
      {"kitty asked for", "xterm-256color", nullptr, nullptr, nullptr, GraphicsRequest::kitty, true, true, true, true,
       false, GraphicsMode::kitty},
      {"no terminal", "xterm-256color", nullptr, nullptr, nullptr, GraphicsRequest::automatic, false, false, false,
       false, false, GraphicsMode::text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedEnv term("TERM", c.term), tmux("TMUX", c.tmux), colorterm("COLORTERM", c.colorterm),
        setting("BROLIK_TRUECOLOR", c.truecolor_setting), windows("WT_SESSION", nullptr);
    const Pty pty;
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const int fd = c.terminal ? pty.slave() : pipe_fds[1];
    const TerminalSetup start = startup_setup(c.request, c.terminal ? fd : pipe_fds[0], fd);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    const std::string& asked = start.question;
    EXPECT_EQ(contains(asked, kitty_query), c.kitty_query) << asked;
    EXPECT_EQ(contains(asked, "\x1b[?1;1;0S"), c.picture_questions) << asked;
    EXPECT_EQ(contains(asked, truecolor_question), c.colour_question) << asked;
    EXPECT_EQ(start.asks_colour, c.colour_question);
    // Whatever else is asked, the device attributes last: their answer ends all the answers.
    EXPECT_EQ(asked.ends_with(device_attributes_question), c.terminal) << asked;
    EXPECT_EQ(start.truecolor, c.truecolor);
    EXPECT_EQ(start.graphics, c.mode);
  }
}

// Each terminal's answer as its bytes reach the decoder one read a byte: not complete before the
// last byte of DA1, then what it says, as --probe and the host both read it.
TEST(StartupQuestion, RecordedAnswersAreGatheredUntilTheDeviceAttributes) {
  for (const test::RecordedTerminal& t : test::recorded_terminals()) {
    SCOPED_TRACE(t.terminal);
    TerminalSetup asked{.truecolor = false};
    asked.asks_colour = true;
    asked.inside_tmux = t.inside_tmux;
    InputDecoder decoder;
    decoder.expect_answers(true);
    StartupAnswers answers;
    std::vector<std::uint8_t> keys;
    for (std::size_t i = 0; i < t.reply.size(); ++i) {
      EXPECT_FALSE(answers.complete()) << "complete before byte " << i;
      decoder.feed(t.reply.substr(i, 1), i * 30000, keys);
      answers.take(decoder.take_answers());
    }
    EXPECT_TRUE(keys.empty());
    ASSERT_TRUE(answers.complete());
    const TerminalSetup found = answered_setup(asked, answers.reply());
    EXPECT_TRUE(found.answers);
    EXPECT_EQ(found.graphics, t.chosen) << found.graphics_reason;
    EXPECT_EQ(found.truecolor, t.truecolor);
    // Where the environment decided the colour, no colour was asked and none is taken.
    asked.asks_colour = false;
    EXPECT_FALSE(answered_setup(asked, answers.reply()).truecolor);
    // Nothing after DA1 is taken.
    const std::string reply = answers.reply();
    answers.take("\x1b_Gi=31;OK\x1b\\");
    EXPECT_EQ(answers.reply(), reply);
  }
}

TEST(StartupQuestion, AFloodOfAnswersBeforeTheDeviceAttributesIsHeldWithinItsBound) {
  StartupAnswers answers;
  for (int i = 0; i < 10000; ++i) answers.take("\x1b[6;18;9t\x1b_Gi=7;OK\x1b\\");
  EXPECT_FALSE(answers.complete());
  EXPECT_LE(answers.reply().size(), StartupAnswers::held_bytes);
  answers.take("\x1b_Gi=31;OK\x1b\\\x1b[?62;c");
  ASSERT_TRUE(answers.complete());
  EXPECT_EQ(answered_setup(TerminalSetup{}, answers.reply()).graphics, GraphicsMode::kitty);
}

}  // namespace
