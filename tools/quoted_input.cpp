#include "tools/quoted_input.h"

#include <cstdio>
#include <optional>

#include "base/utf8.h"

namespace tools {

namespace {

// Characters a terminal does not show as themselves: the C0 and C1 controls, DEL, and the
// formatting characters that show as nothing or turn the text around them (the byte order mark,
// the zero-width spaces and joiners, the direction marks and overrides, the word joiner and the
// invisible operators).
bool hidden(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

// \xNN for a byte, \uNNNN for a character past ASCII.
std::string escape(bool byte, unsigned value) {
  char buf[16];
  if (byte)
    std::snprintf(buf, sizeof buf, "\\x%02x", value);
  else
    std::snprintf(buf, sizeof buf, "\\u%04x", value);
  return buf;
}

// `input` escaped up to `most` characters; `used` is set to the bytes shown.
std::string escaped(std::string_view input, std::size_t most, std::size_t& used) {
  std::string out;
  std::size_t i = 0, characters = 0;
  while (i < input.size() && characters < most) {
    const std::size_t start = i;
    const std::optional<char32_t> c = ::utf8::next_strict(input, i);
    if (!c) {
      out += escape(true, static_cast<unsigned char>(input[i++]));
    } else if (*c < 0x80 && hidden(*c)) {
      out += escape(true, static_cast<unsigned>(*c));
    } else if (hidden(*c)) {
      out += escape(false, static_cast<unsigned>(*c));
    } else {
      out.append(input.substr(start, i - start));
    }
    ++characters;
  }
  used = i;
  return out;
}

}  // namespace

std::string quoted(std::string_view input, std::size_t most) {
  std::size_t used = 0;
  const std::string text = escaped(input, most, used);
  if (used == input.size()) return "'" + text + "'";
  return "'" + text + "…' (" + std::to_string(input.size()) + " bytes)";
}

std::string shown(std::string_view input) {
  std::size_t used = 0;
  return escaped(input, input.size(), used);
}

}  // namespace tools
