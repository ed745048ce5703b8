// The VGA's ROM character set (code page 437), made at build time from the system console font.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

extern const std::array<std::uint8_t, 256 * 16> rom_font;  // glyph c in bytes c*16 .. c*16+15
extern const std::array<char32_t, 256> rom_font_unicode;   // the character each glyph draws

}  // namespace machine
