/*
 * Converts between UTF-8 and code page 852, one character or byte at a time through the shared
 * table. Going to 852 can fail; coming back cannot.
 */
#include "base/codepage.h"

namespace codepage {

std::optional<std::string> to_cp852(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    // One character without a byte in 852 gives up the whole text, not just that character.
    int b = cp852_byte(utf8::next_lenient(utf8, i));
    if (b < 0) return std::nullopt;
    out += static_cast<char>(b);
  }
  return out;
}

std::string cp852_to_utf8(const std::uint8_t* bytes, std::size_t count) {
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) utf8::append(out, cp852[bytes[i]]);
  return out;
}

std::string cp852_to_utf8(std::string_view bytes) {
  return cp852_to_utf8(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string console_text(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Bell, backspace, tab, line feed and carriage return stay controls instead of becoming the
    // table's characters; zero bytes are dropped.
    if (b == 7 || b == 8 || b == 9 || b == 10 || b == 13)
      out += c;
    else if (b != 0)
      utf8::append(out, codepage::cp852[b]);
  }
  return out;
}

}  // namespace codepage
