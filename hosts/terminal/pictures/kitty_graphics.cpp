/*
 * Turns RGBA pixels into the escape commands that make a terminal show or delete an image. The
 * pixels are packed as a PNG or as zlib-compressed RGB without alpha, written as base64 and cut
 * into chunks, each wrapped as a command. Only the first command carries the keys that describe
 * the image, so the commands must go out in the order returned.
 */
#include "hosts/terminal/pictures/kitty_graphics.h"

#include <zlib.h>

#include <stdexcept>

#include "formats/png.h"

namespace hosts::terminal {

// Three bytes become four digits of six bits; one or two left over are filled up with zero bits
// and '='. The single byte 0xFF gives v = 0xFF0000, digits 63 and 48, so "/w==".
std::string base64(const std::uint8_t* bytes, std::size_t size) {
  static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    out += digits[v >> 18];
    out += digits[(v >> 12) & 63];
    out += digits[(v >> 6) & 63];
    out += digits[v & 63];
  }
  if (const std::size_t rest = size - i) {
    std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
    out += digits[v >> 18];
    out += digits[(v >> 12) & 63];
    out += rest == 2 ? digits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string kitty_delete(std::uint32_t id) { return "\x1b_Ga=d,d=I,i=" + std::to_string(id) + ",q=2\x1b\\"; }

namespace {

std::vector<std::uint8_t> zlib_rgb(const std::uint8_t* rgba, int width, int height) {
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> rgb(pixels * 3);
  for (std::size_t i = 0; i < pixels; ++i) {
    rgb[i * 3] = rgba[i * 4];
    rgb[i * 3 + 1] = rgba[i * 4 + 1];
    rgb[i * 3 + 2] = rgba[i * 4 + 2];
  }
  // The worst-case size, so compress2 has room even for rows that do not shrink; it then
  // overwrites packed_size with the length used.
  uLongf packed_size = compressBound(static_cast<uLong>(rgb.size()));
  std::vector<std::uint8_t> packed(packed_size);
  // Level 1: the terminal's rows change every frame, and the fastest level packs these
  // few-coloured rows nearly as small as the best.
  if (compress2(packed.data(), &packed_size, rgb.data(), static_cast<uLong>(rgb.size()), 1) != Z_OK)
    throw std::runtime_error("zlib failed");
  packed.resize(packed_size);
  return packed;
}

}  // namespace

std::vector<std::string> kitty_image(const std::uint8_t* rgba, int width, int height, const KittyPlacement& where,
                                     KittyFormat format, std::size_t chunk_bytes) {
  // Rounding down to whole groups of four digits lets each chunk be decoded alone: 1023 becomes
  // 1020. The minimum of 4 keeps the size above zero, without which the loop below would not
  // advance.
  if (chunk_bytes < 4 || chunk_bytes > kitty_chunk_limit) chunk_bytes = kitty_chunk_limit;
  chunk_bytes -= chunk_bytes % 4;
  std::vector<std::uint8_t> payload;
  std::string keys = "a=T,q=2,C=1,i=" + std::to_string(where.id) + ",p=1";
  if (where.x_offset) keys += ",X=" + std::to_string(where.x_offset);
  if (where.y_offset) keys += ",Y=" + std::to_string(where.y_offset);
  if (format == KittyFormat::png) {
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    payload = tools::encode_png(width, height, std::vector<std::uint8_t>(rgba, rgba + n));
    keys += ",f=100";
  } else {
    payload = zlib_rgb(rgba, width, height);
    keys += ",f=24,o=z,s=" + std::to_string(width) + ",v=" + std::to_string(height);
  }
  const std::string data = base64(payload.data(), payload.size());
  std::vector<std::string> out;
  std::size_t at = 0;
  // Runs once even for an empty payload, so there is a first command for render_kitty to put its
  // cursor move into. With 2500 digits and chunks of 1024 it sends 1024, 1024 and 452, marked m=1,
  // m=1, m=0.
  do {
    const std::size_t n = std::min(chunk_bytes, data.size() - at);
    const bool last = at + n >= data.size();
    std::string command = "\x1b_G";
    if (at == 0) command += keys + ",";
    command += last ? "m=0" : "m=1";
    if (at != 0) command += ",q=2";  // the later chunks' answers too
    command += ';';
    command.append(data, at, n);
    command += "\x1b\\";
    out.push_back(std::move(command));
    at += n;
  } while (at < data.size());
  return out;
}

}  // namespace hosts::terminal
