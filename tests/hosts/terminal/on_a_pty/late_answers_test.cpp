// The viewer on pseudo-terminals that answer its start-up question as kitty, xterm -ti vt340,
// xterm and tmux answered it (recorded), or not at all, each answer delivered 0, 70, 250 or
// 1000 ms late (the status requests' answers as late, as over a far link): whenever the answer
// comes, the viewer ends on the choice the answer makes (pictures, 24-bit colour, pacing), the
// one it makes when the answer comes at once; it showed the title's first frame before any late
// answer was there, so it did not wait for one; and a terminal that never answers keeps what the
// environment says (256 colours here, text cells), unpaced. No answer is typed as a key: the
// title, which ends at a key, is still there at the end. The five terminals of a delay run at
// once, each a viewer of its own; every wait is bounded and polls what the pty shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/hosts/terminal/on_a_pty/pty_child.h"
#include "tests/hosts/terminal/protocol/recorded_answers.h"
#include "tests/support/poll_until.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono;
using hosts::terminal::GraphicsMode;

struct LateTerminal {
  const char* terminal;
  std::string reply;  // empty: it never answers
  GraphicsMode chosen;
  bool truecolor;
  bool inside_tmux;
};

std::vector<LateTerminal> late_terminals() {
  std::vector<LateTerminal> out;
  for (const test::RecordedTerminal& t : test::recorded_terminals())
    if (t.terminal != std::string("mlterm"))  // sixel as xterm -ti vt340 is
      out.push_back({t.terminal, t.reply, t.chosen, t.truecolor, t.inside_tmux});
  out.push_back({"none at all", "", GraphicsMode::text, false, false});
  return out;
}

bool has(const std::string& s, std::string_view part, std::size_t from = 0) {
  return s.find(part, from) != std::string::npos;
}

// What the pty shows from `from` on says: the pictures, the colours, the pacing.
struct Shown {
  bool kitty, sixel, truecolor, indexed, paced;
};

Shown shown(const std::string& out, std::size_t from) {
  return {has(out, "\x1b_Ga=T", from), has(out, "\x1bP9;1;0q", from),
          has(out, "\x1b[38;2;", from) || has(out, "\x1b[48;2;", from),
          has(out, "\x1b[38;5;", from) || has(out, "\x1b[48;5;", from), has(out, "\x1b[5n", from)};
}

class LateAnswers : public testing::TestWithParam<int> {};

TEST_P(LateAnswers, TheChoiceIsTheAnswersWheneverItComesAndTheProgramDoesNotWaitForIt) {
  const milliseconds delay(GetParam());
  test::TempDir dir;
  const std::vector<LateTerminal> terminals = late_terminals();
  std::vector<std::unique_ptr<test::PtyChild>> viewers;
  for (const LateTerminal& t : terminals) {
    // No word from the environment on colours or pictures: TERM's entries have neither RGB nor Tc.
    std::vector<std::string> env = {"COLORTERM", "BROLIK_TRUECOLOR", "BROLIK_GRAPHICS", "WT_SESSION", "TERMINFO"};
    env.push_back(t.inside_tmux ? "TERM=tmux-256color" : "TERM=xterm-256color");
    env.push_back(t.inside_tmux ? "TMUX=/tmp/tmux-0/default,1,0" : "TMUX");
    test::TerminalAnswers answers;
    answers.startup = t.reply;
    answers.status = !t.reply.empty();
    answers.delay = delay;
    answers.after_first_frame = true;
    viewers.push_back(std::make_unique<test::PtyChild>(std::vector<std::string>{VIEWER_EXECUTABLE, ISSUE_DIR}, env,
                                                       dir.file(std::string("stderr ") + t.terminal), answers));
    ASSERT_TRUE(viewers.back()->started());
  }
  // Until each shows its choice: the pictures or the colours, and (answered) paced frames
  // answered; or, unanswered, the title's prompt.
  for (std::size_t i = 0; i < terminals.size(); ++i) {
    const LateTerminal& t = terminals[i];
    test::PtyChild& viewer = *viewers[i];
    SCOPED_TRACE(t.terminal);
    const bool settled = test::poll_until(
        [&] {
          if (!viewer.running()) return true;
          if (t.reply.empty()) return has(viewer.all(), "Naci\xc5\x9bnij");
          const std::optional<std::size_t> at = viewer.startup_answered_at();
          if (!at || viewer.status_answers() < 3) return false;
          const Shown s = shown(viewer.all(), *at);
          if (t.chosen == GraphicsMode::kitty) return s.kitty;
          if (t.chosen == GraphicsMode::sixel) return s.sixel;
          return t.truecolor ? s.truecolor : s.indexed;
        },
        seconds(60), milliseconds(20));
    EXPECT_TRUE(settled) << "no choice shown within 60 s";
    EXPECT_TRUE(viewer.running()) << "the viewer ended: "
                                  << test::file_text(dir.file(std::string("stderr ") + t.terminal));
  }
  for (std::size_t i = 0; i < terminals.size(); ++i) {
    const LateTerminal& t = terminals[i];
    test::PtyChild& viewer = *viewers[i];
    SCOPED_TRACE(t.terminal);
    const std::string out = viewer.all();
    // Past the start-up question, which holds a 24-bit colour and the kitty query of its own.
    const std::size_t question_end = out.find("\x1b[c");
    ASSERT_NE(question_end, std::string::npos) << "no start-up question";
    const Shown all = shown(out, question_end);
    EXPECT_EQ(all.kitty, t.chosen == GraphicsMode::kitty);
    EXPECT_EQ(all.sixel, t.chosen == GraphicsMode::sixel);
    if (t.chosen == GraphicsMode::text) {
      EXPECT_EQ(all.truecolor, t.truecolor);
      // The title ends at a key: an answer taken for keys would have brought the menu.
      EXPECT_FALSE(has(out, "Pomoc")) << "an answer was typed as a key";
    }
    EXPECT_EQ(all.paced, !t.reply.empty()) << "status requests where the terminal answered, only there";
    if (t.reply.empty()) continue;
    const std::optional<std::size_t> at = viewer.startup_answered_at();
    ASSERT_TRUE(at);
    if (delay.count() > 0) {
      EXPECT_TRUE(viewer.first_frame_before_answer()) << "the program waited for the answer";
      // Until the answer came: what the environment says, 256 colours in text cells, unpaced.
      const std::string before = out.substr(question_end, *at - question_end);
      const Shown early = shown(before, 0);
      EXPECT_FALSE(early.kitty || early.sixel || early.truecolor || early.paced);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Delays, LateAnswers, testing::Values(0, 70, 250, 1000),
                         [](const testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "ms"; });

}  // namespace
