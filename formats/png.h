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
// The pieces of the format, for the animated writer (formats/apng.h): a chunk with its length and
// CRC, the signature and IHDR of an RGBA image, and the rows filtered "none" and packed by zlib.
void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v);
void put_chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data);
std::vector<std::uint8_t> png_start(int width, int height);
std::vector<std::uint8_t> packed_rows(int width, int height, const std::vector<std::uint8_t>& rgba);

// Writes it; false when the file cannot be written.
bool write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace tools
