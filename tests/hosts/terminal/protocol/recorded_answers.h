// What terminals answered to the start-up question (the picture questions, then the colour
// question, DA1 last), recorded from the terminals themselves, with what each answer makes of
// the choice: the tests of the answers' reading and of their adoption share them.
#pragma once

#include <string>
#include <vector>

#include "hosts/terminal/protocol/terminal_setup.h"

namespace test {

struct RecordedTerminal {
  const char* terminal;
  std::string reply;  // all it answered, in order
  hosts::terminal::GraphicsMode chosen;
  bool truecolor;    // the question's colour came back
  bool inside_tmux;  // asked inside tmux: without the kitty query
};

inline const std::vector<RecordedTerminal>& recorded_terminals() {
  using hosts::terminal::GraphicsMode;
  static const std::vector<RecordedTerminal> terminals = {
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;18;9t\x1b[4;594;999t\x1bP1$r0;48:2:1:2:3m\x1b\\\x1b[?62;c",
       GraphicsMode::kitty, true, false},
      {"xterm -ti vt340", "\x1b[?1;0;1024S\x1bP1$r0m\x1b\\\x1b[?63;1;2;4;6;9;15;16;22;29c", GraphicsMode::sixel, false,
       false},
      {"xterm", "\x1b[?1;3;0S\x1bP1$r0;48:2::1:2:3m\x1b\\\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", GraphicsMode::text,
       true, false},
      // tmux 3.3a answers the device attributes alone (asked without the kitty query).
      {"tmux", "\x1b[?1;2c", GraphicsMode::text, false, true},
      {"mlterm", "\x1b[?1;0;256S\x1b[6;16;8t\x1b[4;400;640t\x1b[?63;1;2;3;4;7;29c", GraphicsMode::sixel, false, false},
  };
  return terminals;
}

}  // namespace test
