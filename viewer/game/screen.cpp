// The game screen: help line, the four boxes growing into place, the title texts.
#include "base/codepage.h"
#include "kit/cells.h"
#include "kit/windows.h"
#include "machine/pc.h"
#include "viewer/game/game.h"

// Codes 137 and 138 (ë and Ő in code page 852) and 25 stand for the Left, Right and Down keys:
// the magazine's font draws them as key symbols.
const char* const game_help_line =
    "  ~ë Ő \x19~ - ruch klocka    ~SPACJA~ - obrót klocka    ~ESC~ - opuszczenie gry         "_cp;

void grow_box(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom, std::uint8_t attribute) {
  text_attr = attribute;
  for (std::uint8_t b = static_cast<std::uint8_t>(top + 1); b <= bottom; ++b) {
    draw_box(left, top, right, b, 2);
    pc::delay(40);
  }
}

void draw_game_title() {
  text_attr = 0x71;
  put_highlighted(0, 24, 0x7F, game_help_line);

  grow_box(50, 2, 70, 10, 0x0D);   // title
  grow_box(50, 12, 70, 20, 0x0A);  // counters
  grow_box(3, 2, 15, 7, 0x0E);     // preview
  grow_box(18, 2, 47, 20, 0x0C);   // the well's frame

  put_string(5, 2, "Następny:"_cp);  // on the preview box's top edge, in the well's 0x0C
  text_attr = 0x0A;
  put_string(57, 3, "KWADRO"_cp);
  text_attr = 0x02;
  put_string(52, 4, "VER 1.0"_cp);
  text_attr = 0x03;
  put_string(57, 6, "autor:"_cp);
  text_attr = 0x0B;
  put_string(54, 7, "Bartek \"Cichy\""_cp);

  quit_game = 0;
}
