/*
 * Converts text between UTF-8 and the one-byte code page 852. Towards the code page, one character
 * without a byte there makes the whole conversion fail; the other way, each byte is looked up in
 * the cp852 table and append_utf8 encodes the result.
 */
#include "machine/codepage.h"

namespace codepage {

// The value's size picks one to four bytes, with six bits in each byte after the first: 0x142
// becomes 0xC5 0x82.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::optional<std::string> to_cp852(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    // next_utf8 moves i on; the loop has no other step.
    int b = cp852_byte(next_utf8(utf8, i));
    if (b < 0) return std::nullopt;
    out += static_cast<char>(b);
  }
  return out;
}

std::string cp852_to_utf8(const std::uint8_t* bytes, std::size_t count) {
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) append_utf8(out, cp852[bytes[i]]);
  return out;
}

std::string cp852_to_utf8(std::string_view bytes) {
  return cp852_to_utf8(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string console_text(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Bell, backspace, tab, line feed and carriage return stay control bytes instead of going
    // through the table; zero bytes are dropped.
    if (b == 7 || b == 8 || b == 9 || b == 10 || b == 13)
      out += c;
    else if (b != 0)
      append_utf8(out, codepage::cp852[b]);
  }
  return out;
}

}  // namespace codepage
