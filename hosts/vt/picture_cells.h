// Mode 0x13 as the console's cells, where no framebuffer can be drawn on: the 320x200 picture as
// 80x25 cells of the upper-half block, as the terminal host shows it in text cells. Each cell is
// 4 pixels wide and 8 high; its top half (the glyph's foreground) and bottom half (its
// background) show the mean colour of their 4x4 pixels, as the nearest of sixteen colours chosen
// for the picture (the most common means, the console holding no more). The console shows
// attribute bit 7 as a bright background, so all sixteen serve as backgrounds too.
#pragma once

#include <cstdint>

#include "hosts/vt/console_font.h"
#include "hosts/vt/console_frame.h"
#include "machine/raster.h"

namespace hosts::vt {

// The code the cells use, and the only glyph of the font they are shown with.
inline constexpr std::uint8_t upper_half_code = 0xDF;

ConsoleScreen picture_cells(const machine::Image& picture);

// A font whose every glyph is the upper half of the cell.
ConsoleFont upper_half_font(int width);

}  // namespace hosts::vt
