#include "data/name_logo.h"

#include <array>

namespace {

// The picture as drawn, one letter for each piece of the font (the same letters name the pieces
// in issue/font/name_logo.txt); a dot inside a letter, like a space, is no piece.
//   #  233 full block
//   a b c d  234-237 outer corners: top left, top right, bottom left, bottom right
//   e f g h  238-241 inner corners: top left, top right, bottom left, bottom right
//   A B C D  242-245 halves split on the diagonal: upper left, upper right, lower left, lower right
//   v  246 long drip     i  247 short drip     o  248 falling drop
constexpr const char* sketch[10] = {
    "    #######b  #######b  a######b  ##       ##  ##...D#A     ",
    "    ##...f##  ##...f##  ##e..f##  ##       ##  ##..D#A.     ",
    "    ##....##  ##....##  ##....##  ##       ##  ##.D#A..     ",
    "    ##...h#d  ##...h#d  ##....##  ##       ##  ##D#A...     ",
    "    #######.  ######d.  ##....##  ##       ##  ####....     ",
    "    ##...f#b  ##.B#C..  ##....##  ##       ##  ##B#C...     ",
    "    ##....##  ##..B#C.  ##....##  ##       ##  ##.B#C..     ",
    "    ##...h##  ##...B#C  ##g..h##  ##       ##  ##..B#C.     ",
    "    #######d  ##....B#  c######d  #######  ##  ##...B#C     ",
    "      v   o    i     v      v       i  o    v   i     o     ",
};

constexpr char piece(char c) {
  constexpr const char letters[] = "#abcdefghABCDvio";
  if (c == ' ' || c == '.') return ' ';
  for (int i = 0; letters[i]; ++i)
    if (letters[i] == c) return static_cast<char>(233 + i);
  throw "not a piece of the name picture";  // stops the compilation
}

constexpr std::array<std::array<char, 61>, 10> convert() {
  std::array<std::array<char, 61>, 10> rows{};
  for (int r = 0; r < 10; ++r) {
    int c = 0;
    for (; sketch[r][c]; ++c) {
      if (c == 60) throw "a row of the name picture is longer than 60";
      rows[r][c] = piece(sketch[r][c]);
    }
    if (c != 60) throw "a row of the name picture is shorter than 60";
  }
  return rows;
}

constexpr std::array<std::array<char, 61>, 10> picture = convert();

}  // namespace

const char* const name_logo[10] = {picture[0].data(), picture[1].data(), picture[2].data(), picture[3].data(),
                                   picture[4].data(), picture[5].data(), picture[6].data(), picture[7].data(),
                                   picture[8].data(), picture[9].data()};
