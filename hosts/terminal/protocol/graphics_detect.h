// Whether the terminal shows pictures, and how: the questions of the start-up question that ask
// it and the reading of their answers (the choice made of them: answered_setup,
// startup_question.h). They are asked beside the colour question, as one batch ended by the
// device attributes (DA1), which every terminal answers, so the end of the answers is known
// without waiting out the time:
//   - the kitty graphics query (a 1x1 image with a=q, which such a terminal answers OK and does
//     not show), answered before DA1;
//   - XTSMGRAPHICS for the number of sixel colour registers;
//   - the cell and text area sizes in pixels (CSI 16 t, CSI 14 t), where the terminal tells
//     ("unreal": a size no screen has, pixel_size.h, which is not taken);
//   - DA1, whose 4 says sixel. The register count is trusted only beside that 4: some
//     terminals answer XTSMGRAPHICS without drawing sixel.
// Inside tmux (TMUX set, or TERM tmux* or screen*) the questions reach tmux, which answers DA1 without 4, and would
// take the kitty query (an APC) for the window's title: there it is not asked, and text cells are drawn (tmux's
// passthrough is not used: tmux neither places nor keeps what passes through).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hosts::terminal {

// What the terminal said to the questions: a step of answered_setup (startup_question.h), which
// makes the pictures' choice of it.
struct GraphicsAnswers {
  bool kitty = false;                   // the graphics query was answered OK
  bool sixel = false;                   // DA1 lists 4
  int sixel_registers = 0;              // XTSMGRAPHICS's count of colour registers; 0 when refused or not told
  int cell_width = 0, cell_height = 0;  // pixels of a cell (CSI 16 t); 0 when not told or unreal
  int area_width = 0, area_height = 0;  // pixels of the text area (CSI 14 t); 0 when not told or unreal
  std::string device_attributes;        // DA1's parameters, as "62;4;22"
};

// The graphics questions, asked before the colour question (whose DA1 ends them both), or before
// a lone DA1: the kitty query, then the others.
extern const std::string_view kitty_query;
extern const std::string_view graphics_questions;
inline constexpr std::string_view device_attributes_question = "\x1b[c";

// The answers in `reply` (all that came so far, in any pieces); none while DA1 has not come.
// Bytes that are no answer (typed keys, line noise) are passed over.
std::optional<GraphicsAnswers> read_graphics_answers(std::string_view reply);

}  // namespace hosts::terminal
