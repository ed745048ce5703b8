// Whether the terminal shows pictures, and how: asked in the start-up question, beside the
// colour question, as one batch ended by the device attributes (DA1), which every terminal
// answers, so the end of the answers is known without waiting out the time:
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

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/terminal/text/colour.h"

namespace hosts::terminal {

// How long --probe, which exists to tell, waits for the answers: longer than any link's round
// trip. (The host itself never waits: startup_question.h.)
inline constexpr std::chrono::milliseconds probe_wait{2000};

// What the terminal said to the questions.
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

enum class GraphicsMode { text, kitty, sixel };
enum class GraphicsRequest { automatic, kitty, sixel, text };

// "auto", "kitty", "sixel", "text"; none for anything else.
std::optional<GraphicsRequest> parse_graphics_request(std::string_view name);
const char* graphics_mode_name(GraphicsMode mode);

struct GraphicsChoice {
  GraphicsMode mode = GraphicsMode::text;
  std::string reason;  // why, in a few words, for --probe
};

// kitty where the query was answered, else sixel where DA1 has 4, else text cells; a request
// other than automatic is followed as it stands.
GraphicsChoice choose_graphics(GraphicsRequest request, const std::optional<GraphicsAnswers>& answers,
                               bool inside_tmux = false);

// What the start-up question found out.
struct TerminalProbe {
  Capabilities caps;
  std::optional<GraphicsAnswers> answers;  // none: not asked, or no DA1 (yet)
  GraphicsChoice graphics;
};

// Asks `questions` (which must end in DA1) on in_fd/out_fd (terminals) and reads until DA1 has
// come or `wait` is over; the terminal's modes are as before afterwards. All that came.
std::string ask_terminal(int in_fd, int out_fd, std::string_view questions, std::chrono::milliseconds wait);

// The request from BROLIK_GRAPHICS (auto when unset; none when it names nothing known).
std::optional<GraphicsRequest> environment_graphics_request();

// The colour capabilities and the graphics choice, asked in the start-up question
// (startup_question.h) on standard input and `out_fd`, waiting for the answers at most
// probe_wait: what --probe tells. When standard output is no terminal (--probe into a file),
// `out_fd` is standard error.
TerminalProbe probe_terminal(GraphicsRequest request, int out_fd = 1);

// The --probe line: "graphics: kitty (the terminal answered the kitty graphics query)".
std::string probe_line(const TerminalProbe& probe);

}  // namespace hosts::terminal
