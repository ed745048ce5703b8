// A minimal PNG writer: 8-bit RGBA or 8-bit indexed, no interlace, every row filtered with "none", one IDAT chunk
// packed by zlib.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// The PNG file of a width x height image of 4 bytes a pixel, rows from the top.
std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint8_t>& rgba);
// The PNG file of an 8-bit indexed image: one palette index a pixel, rows from the top, and the
// palette as red, green, blue bytes (1 to 256 entries).
std::vector<std::uint8_t> encode_indexed_png(int width, int height, const std::vector<std::uint8_t>& pixels,
                                             const std::vector<std::uint8_t>& palette);
// Writes it; false when the file cannot be written.
bool write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace tools
