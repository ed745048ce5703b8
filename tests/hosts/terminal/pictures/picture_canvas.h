// A terminal's text area as pixels, drawn by the raster mode's output as the terminals that show
// pictures draw it: a sixel image paints its pixels into the cells from the cursor cell's top left
// corner (pixels it gives no colour stay), unless it is larger than xterm draws (1000 pixels a
// side), which is dropped whole; ED 2 blanks the cells. A kitty image is a layer over
// the cells at the cursor cell plus its pixel offset, replaced when sent again under its id and
// gone at a=d,d=A or a=d,d=I,i=id (not at ED). A resize keeps what was shown where it was, as the
// terminals do.
//
// Each feed() is one frame: what it drew is listed, pixels it drew more than once counted, and
// the kitty images it replaced without deleting them first (whose data kitty 0.26 goes on
// counting against its storage quota, until past it images shown are dropped).
// What the canvas cannot take (text, a sequence it does not know, a malformed image) fails the
// test that fed it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "machine/raster.h"

namespace test {

class PictureCanvas {
 public:
  // Untouched pixels: a colour no picture here has.
  static constexpr std::uint32_t background = 0x123456;
  // The largest sixel image xterm draws, a side.
  static constexpr int largest_sixel = 1000;

  PictureCanvas(int columns, int rows, int cell_width, int cell_height);
  void resize(int columns, int rows);

  // An image the last feed() drew: where (in pixels of the text area), how big, and the cursor
  // cell and pixel offset it was placed by.
  struct Drawn {
    bool sixel = false;
    int column = 0, row = 0;         // the cursor cell, from 0
    int x_offset = 0, y_offset = 0;  // kitty's X= and Y=
    int x = 0, y = 0, width = 0, height = 0;
  };
  void feed(std::string_view bytes);
  const std::vector<Drawn>& drawn() const { return drawn_; }
  // Pixels the last feed() drew more than once (an overlap of its images).
  long overdrawn() const { return overdrawn_; }
  bool cleared() const { return cleared_; }   // the last feed() blanked the cells
  int replaced() const { return replaced_; }  // kitty images the last feed() replaced undeleted

  // What the terminal shows: the cells, and the kitty images over them in the order sent.
  machine::Image shown() const;
  int width_px() const { return columns_ * cell_width_; }
  int height_px() const { return rows_ * cell_height_; }

 private:
  struct Layer {
    int x, y, width, height;
    std::vector<std::uint8_t> rgb;
    std::uint64_t order;
  };

  void csi(std::string_view params, char final);
  void sixel(std::string_view body);
  void kitty(std::string_view body);
  void paint(int x, int y, std::uint32_t rgb);
  void count(int x, int y);

  int columns_, rows_, cell_width_, cell_height_;
  std::vector<std::uint32_t> cells_;  // width_px x height_px
  std::map<std::uint32_t, Layer> layers_;
  std::uint64_t next_order_ = 0;
  int cursor_column_ = 0, cursor_row_ = 0;
  std::string kitty_keys_, kitty_payload_;  // an image whose chunks are still coming
  std::vector<Drawn> drawn_;
  std::vector<std::uint8_t> drawn_count_;  // this feed's draws of each pixel
  long overdrawn_ = 0;
  bool cleared_ = false;
  int replaced_ = 0;
};

}  // namespace test
