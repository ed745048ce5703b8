/*
 * Judges from TERM and its compiled terminfo entry whether the cursor can be placed.
 * cannot_place_cursor finds the entry through the same folder search as the colour check, and
 * terminfo_has_cursor_address steps over the entry's sections to one slot of its string offsets.
 * Only the name dumb, or an entry that was found and lacks the string, gives a refusal.
 */
#include "hosts/terminal/protocol/cursor_addressing.h"

#include <cstdint>
#include <cstdlib>

#include "hosts/terminal/protocol/colour_detect.h"

namespace hosts::terminal {

namespace {

// cursor_address's place among a compiled entry's standard strings (term.h's order).
constexpr std::size_t cup_index = 10;

int u16_at(std::string_view b, std::size_t at) {
  if (at + 2 > b.size()) return -1;
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8;
}

}  // namespace

bool terminfo_has_cursor_address(std::string_view entry) {
  const int magic = u16_at(entry, 0);
  const std::size_t number_size = magic == 0432 ? 2 : magic == 01036 ? 4 : 0;
  const int names = u16_at(entry, 2), bools = u16_at(entry, 4), numbers = u16_at(entry, 6), strings = u16_at(entry, 8),
            table = u16_at(entry, 10);
  if (!number_size || names < 0 || bools < 0 || numbers < 0 || strings < 0 || table < 0) return false;
  if (static_cast<std::size_t>(strings) <= cup_index) return false;
  // The header is six 16-bit fields, 12 bytes: with 20 bytes of names and 3 flags this gives 35,
  // and the numbers start at 36.
  std::size_t at = 12 + static_cast<std::size_t>(names) + static_cast<std::size_t>(bools);
  at += at % 2;  // the numbers start on an even byte
  at += static_cast<std::size_t>(numbers) * number_size;
  // In an entry cut short before this slot u16_at gives -1, which the check below refuses like an
  // absent string.
  const int offset = u16_at(entry, at + 2 * cup_index);
  // 0xFFFF: absent; 0xFFFE: cancelled; else a place in the string table.
  return offset >= 0 && offset < 0x8000 && offset < table;
}

std::optional<std::string> cannot_place_cursor() {
  const char* term = std::getenv("TERM");
  if (!term || !*term) return std::nullopt;
  const std::string name = term;
  const std::optional<std::string> entry = read_terminfo_entry(name, terminfo_folders());
  if (name != "dumb" && (!entry || terminfo_has_cursor_address(*entry))) return std::nullopt;
  return "terminal TERM=" + name + " nie umie ustawiać kursora, a magazyn potrzebuje pełnego ekranu 80x25";
}

}  // namespace hosts::terminal
