/*
 * Builds the terminal's setup in two passes around one exchange of bytes. startup_setup fills in
 * what the environment tells and composes the question; answered_setup takes that setup with the
 * reply and refines a copy of it. probe_terminal runs both passes in a row, while StartupAnswers
 * gathers replies handed to it over time and notes when the device attributes have come.
 */
#include "hosts/terminal/protocol/startup_question.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>

#include "hosts/terminal/protocol/colour_detect.h"
#include "hosts/terminal/protocol/graphics_detect.h"
#include "hosts/terminal/protocol/pixel_size.h"
#include "hosts/terminal/protocol/terminal_question.h"

namespace hosts::terminal {

namespace {

bool env_is(const char* name, std::string_view value) {
  const char* v = std::getenv(name);
  return v && v == value;
}

// The pictures for `request` with the answers the terminal gave (none: not asked, or no DA1
// yet), and why.
std::pair<GraphicsMode, std::string> pictures_for(GraphicsRequest request, bool inside_tmux,
                                                  const std::optional<GraphicsAnswers>& answers) {
  // A request that names a mode wins before tmux or the answers are looked at; only automatic goes
  // on.
  switch (request) {
    case GraphicsRequest::kitty: return {GraphicsMode::kitty, "asked for"};
    case GraphicsRequest::sixel: return {GraphicsMode::sixel, "asked for"};
    case GraphicsRequest::text: return {GraphicsMode::text, "asked for"};
    case GraphicsRequest::automatic: break;
  }
  if (inside_tmux) return {GraphicsMode::text, "inside tmux"};
  if (!answers) return {GraphicsMode::text, "the terminal did not answer"};
  // Kitty is tested before sixel, so a terminal that offers both gets kitty.
  if (answers->kitty) return {GraphicsMode::kitty, "the terminal answered the kitty graphics query"};
  if (answers->sixel)
    return {GraphicsMode::sixel, "the terminal's device attributes have 4 (sixel), " +
                                     std::to_string(answers->sixel_registers) + " colour registers"};
  return {GraphicsMode::text,
          "no kitty graphics answer and no 4 (sixel) in the device attributes ?" + answers->device_attributes + "c"};
}

void choose_graphics(TerminalSetup& s, const std::optional<GraphicsAnswers>& answers) {
  std::tie(s.graphics, s.graphics_reason) = pictures_for(s.request, s.inside_tmux, answers);
}

}  // namespace

TerminalSetup startup_setup(GraphicsRequest request, int in_fd, int out_fd) {
  TerminalSetup s;
  s.truecolor = truecolor_without_asking().value_or(false);
  s.reposition_after_non_ascii = env_is("BROLIK_REPOSITION", "1");
  s.repertoire = terminal_repertoire();
  const char* term_value = std::getenv("TERM");
  const std::string_view term = term_value ? term_value : "";
  const char* tmux = std::getenv("TMUX");
  // tmux and screen (TERM=tmux*, screen*) both take an APC for a title.
  s.inside_tmux = (tmux && *tmux) || term.starts_with("tmux") || term.starts_with("screen");
  s.request = request;
  // With no answers yet an automatic request becomes text, so the setup is already usable if it is
  // returned before a question is made.
  choose_graphics(s, std::nullopt);
  // The question stays empty here, and probe_terminal then asks nothing.
  if (!::isatty(in_fd) || !::isatty(out_fd)) return s;

  std::string_view graphics;
  if (request != GraphicsRequest::text && term != "linux") {
    graphics = graphics_questions;
    // This cuts by length, so kitty_query must stay the exact front of graphics_questions; the
    // register count and the two size questions remain.
    if (s.inside_tmux) graphics.remove_prefix(kitty_query.size());
  }
  s.asks_colour = !truecolor_without_asking().has_value();
  s.question = std::string(graphics);
  // Either ending closes with the device attributes request, so the end of the reply can be told
  // whichever is sent.
  s.question += s.asks_colour ? truecolor_question : device_attributes_question;
  return s;
}

TerminalSetup answered_setup(const TerminalSetup& asked, std::string_view reply) {
  TerminalSetup s = asked;
  const std::optional<GraphicsAnswers> answers = read_graphics_answers(reply);
  // The answer can only turn 24-bit colour on, and only where it was asked for: a setting that
  // forced it off is not overturned, and a missing answer leaves the first pass's value.
  if (asked.asks_colour && read_truecolor_answer(reply).value_or(false)) s.truecolor = true;
  choose_graphics(s, answers);
  if (answers) {
    s.answers = true;
    s.sixel_registers = answers->sixel_registers;
    // The cell the terminal told, where a real screen has one (pixel_size.h); else none told.
    const bool cell_told = believable_cell(answers->cell_width, answers->cell_height);
    s.cell_width = cell_told ? answers->cell_width : 0;
    s.cell_height = cell_told ? answers->cell_height : 0;
  }
  return s;
}

void StartupAnswers::take(std::string_view answers) {
  // Once the device attributes have come, later bytes no longer change the kept reply.
  if (complete_ || answers.empty()) return;
  reply_ += answers;
  // A sequence cut at the front is passed over by the readers as noise.
  if (reply_.size() > held_bytes) reply_.erase(0, reply_.size() - held_bytes);
  // They come whole, so DA1 is whole among the newest if it has come.
  complete_ = read_graphics_answers(answers).has_value();
}

TerminalSetup probe_terminal(GraphicsRequest request, int out_fd) {
  const TerminalSetup asked = startup_setup(request, 0, out_fd);
  const std::string reply =
      asked.question.empty() ? std::string() : ask_terminal(0, out_fd, asked.question, probe_wait);
  // An empty reply holds no answers, so the first pass's choices come back unchanged.
  return answered_setup(asked, reply);
}

}  // namespace hosts::terminal
