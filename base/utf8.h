// UTF-8, the host's text: decoding one character at a time, strictly (for text that must be
// well-formed, like the sources) or leniently (what a host hands in, where a malformed
// sequence becomes U+FFFD), and encoding.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace utf8 {

// Bytes that encode c.
constexpr std::size_t length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// Bytes of the sequence a well-formed one starting with `lead` has; 0 for a byte that starts none
// (a continuation byte, C0, C1, F5 and up).
constexpr std::size_t sequence_length(unsigned char lead) {
  return lead < 0x80                    ? 1
         : lead >= 0xC2 && lead <= 0xDF ? 2
         : lead >= 0xE0 && lead <= 0xEF ? 3
         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                        : 0;
}

// The character at s[i] when it is well-formed (no overlong form, no surrogate, at most U+10FFFF),
// advancing i past it; else nothing, with i left where it was.
constexpr std::optional<char32_t> next_strict(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const std::size_t n = sequence_length(byte(i));
  if (n == 0 || i + n > s.size()) return std::nullopt;
  if (n == 1) return byte(i++);
  char32_t c = byte(i) & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < least[n] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
  i += n;
  return c;
}

// The character at s[i], advancing i; U+FFFD for a malformed sequence (i then past its lead byte
// and the continuation bytes that came with it). An overlong form is malformed too: read as the
// character it spells, "\xE0\x80\xA2" would be a quote that no check for '"' saw.
constexpr char32_t next_lenient(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i++);
  if (b0 < 0x80) return b0;
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t c = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (byte(i++) & 0x3F);
  }
  constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (c < least[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0xFFFD;
  return c;
}

// One code point as UTF-8.
void append(std::string& out, char32_t c);

}  // namespace utf8
