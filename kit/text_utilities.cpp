/*
 * Converts numbers to and from text and joins strings. number_text returns one shared buffer, so
 * each call overwrites the previous result.
 */
#include "kit/keys.h"

char number_buffer[20];

std::uint8_t bcd_to_byte(std::uint8_t bcd) { return static_cast<std::uint8_t>((bcd >> 4) * 10 + (bcd & 0x0F)); }

std::uint32_t parse_hex(const char* s) {
  std::uint32_t v = 0;
  for (; *s; ++s) {
    std::uint8_t c = static_cast<std::uint8_t>(*s);
    v *= 16;
    // For 'a' (97) the steps give 49, 17, then 10. Characters are not checked, and past eight
    // digits the highest ones drop out.
    std::uint8_t d = static_cast<std::uint8_t>(c - 48);
    if (c >= 'a' && c <= 'z') d = static_cast<std::uint8_t>(d - 32);
    if (d > 9) d = static_cast<std::uint8_t>(d - 7);
    v += d;
  }
  return v;
}

char* number_text(std::uint32_t value, std::uint8_t base, std::uint8_t width) {
  for (int i = 0; i < 19; ++i) number_buffer[i] = '0';
  unsigned n = 1;
  // Counts digits: 255 in base 16 leaves 15, then 0, so n is 2.
  for (std::uint32_t rest = value / base; rest != 0; rest /= base) ++n;
  if (width > n) n = width;
  // The original wrote past the 20-byte buffer for a longer result; here it keeps the lowest
  // 19 digits.
  if (n > 19) n = 19;
  number_buffer[n] = '\0';
  int at = static_cast<int>(n) - 1;
  // Runs at least once, so value 0 still gives a digit.
  do {
    std::uint8_t digit = static_cast<std::uint8_t>(value % base);
    number_buffer[at--] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + (digit - 10));
    value /= base;
  } while (value != 0 && at >= 0);
  return number_buffer;
}

char* concat_into(char* dest, std::size_t size, const char* const* strings, std::size_t count) {
  if (size == 0) return dest;
  std::size_t used = 0;
  // The last byte stays free for the NUL.
  for (std::size_t i = 0; i < count && strings[i][0] != '\0'; ++i)
    for (const char* s = strings[i]; *s && used + 1 < size; ++s) dest[used++] = *s;
  dest[used] = '\0';
  return dest;
}
