#include "hosts/terminal/protocol/startup_question.h"

#include <unistd.h>

#include <cstdlib>

#include "hosts/terminal/protocol/colour_detect.h"

namespace hosts::terminal {

StartupChoice startup_choice(GraphicsRequest request, int in_fd, int out_fd) {
  StartupChoice start;
  start.caps = environment_capabilities();
  const char* term_value = std::getenv("TERM");
  const std::string_view term = term_value ? term_value : "";
  const char* tmux = std::getenv("TMUX");
  // tmux and screen (TERM=tmux*, screen*) both take an APC for a title.
  start.question.inside_tmux = (tmux && *tmux) || term.starts_with("tmux") || term.starts_with("screen");
  start.question.request = request;
  start.graphics = choose_graphics(request, std::nullopt, start.question.inside_tmux);
  if (!::isatty(in_fd) || !::isatty(out_fd)) return start;

  std::string_view graphics;
  if (request != GraphicsRequest::text && term != "linux") {
    graphics = graphics_questions;
    if (start.question.inside_tmux) graphics.remove_prefix(kitty_query.size());
  }
  start.question.asks_colour = !truecolor_without_asking().has_value();
  start.question.bytes = std::string(graphics);
  start.question.bytes += start.question.asks_colour ? truecolor_question : device_attributes_question;
  return start;
}

TerminalProbe answered_choice(const Capabilities& caps, const StartupQuestion& question, std::string_view reply) {
  TerminalProbe probe;
  probe.caps = caps;
  probe.answers = read_graphics_answers(reply);
  if (question.asks_colour && read_truecolor_answer(reply).value_or(false)) probe.caps.truecolor = true;
  probe.graphics = choose_graphics(question.request, probe.answers, question.inside_tmux);
  return probe;
}

void StartupAnswers::take(std::string_view answers) {
  if (complete_ || answers.empty()) return;
  reply_ += answers;
  // A sequence cut at the front is passed over by the readers as noise.
  if (reply_.size() > held_bytes) reply_.erase(0, reply_.size() - held_bytes);
  // They come whole, so DA1 is whole among the newest if it has come.
  complete_ = read_graphics_answers(answers).has_value();
}

}  // namespace hosts::terminal
