// What the terminal can do, and what it was found to do: the one description the terminal host
// draws by. At start it is what the environment says, with the start-up question to ask
// (startup_setup, startup_question.h); once the terminal has answered, what its answers add
// (answered_setup), which the host adopts and --probe tells (probe_line).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "hosts/terminal/protocol/console_repertoire.h"

namespace hosts::terminal {

enum class GraphicsMode { text, kitty, sixel };
enum class GraphicsRequest { automatic, kitty, sixel, text };

// "auto", "kitty", "sixel", "text"; none for anything else.
std::optional<GraphicsRequest> parse_graphics_request(std::string_view name);
const char* graphics_mode_name(GraphicsMode mode);

// The request from BROLIK_GRAPHICS (auto when unset; none when it names nothing known).
std::optional<GraphicsRequest> environment_graphics_request();

struct TerminalSetup {
  // Text cells.
  bool truecolor = true;  // 24-bit SGR colours; else the nearest of the 256 indexed colours
  // Move the cursor explicitly after every non-ASCII glyph, for setups that draw box-drawing and
  // block characters two columns wide ("ambiguous width").
  bool reposition_after_non_ascii = false;
  // The characters the terminal's font draws (console_repertoire.h); empty: any.
  Repertoire repertoire = {};

  // Pictures: the VGA's own picture in place of text cells, and why, in a few words (for --probe).
  GraphicsMode graphics = GraphicsMode::text;
  std::string graphics_reason = {};
  int sixel_registers = 0;  // the terminal's sixel colour registers; 0 when not told
  // A cell's pixels as the terminal told them, where a real screen has such a cell
  // (pixel_size.h); used where the window size tells no believable pixels. 0: not told.
  int cell_width = 0, cell_height = 0;

  // The terminal is known to answer, so it answers the status requests that pace the output.
  bool answers = false;

  // The start-up question, asked as the host takes the terminal over (startup_question.h).
  std::string question = {};  // the questions, DA1 last; empty: nothing is asked
  GraphicsRequest request = GraphicsRequest::automatic;
  bool asks_colour = false;  // the colour question is among them: the environment left it open
  bool inside_tmux = false;  // the picture choice is text cells whatever the answers
};

// The --probe line: "graphics: kitty (the terminal answered the kitty graphics query)".
std::string probe_line(const TerminalSetup& setup);

}  // namespace hosts::terminal
