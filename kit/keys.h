// Keys, timing, sound and text utilities: the kit's small services.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// --- Keys -----------------------------------------------------------------------------------
// The last key read: its character, or its scan code when key_extended is 1.
extern std::uint8_t key_code;
extern std::uint8_t key_extended;

// What key_code holds for the keys the programs use: characters, and the scan codes of extended
// keys. It is one byte for both, and most screens look at it without key_extended, as the
// original did: there the letter H (72) is Up too, P Down, K and M Left and Right, G Home, O End,
// I PgUp, Q PgDn, ';' F1 and '?' F5.
inline constexpr std::uint8_t key_backspace = 8, key_tab = 9, key_enter = 13, key_esc = 27, key_space = 32;
inline constexpr std::uint8_t key_f1 = 59, key_f5 = 63, key_home = 71, key_pgup = 73, key_end = 79, key_pgdn = 81;
inline constexpr std::uint8_t key_arrow_up = 72, key_arrow_left = 75, key_arrow_right = 77, key_arrow_down = 80;
inline constexpr std::uint8_t key_ins = 82, key_del = 83;

// Waits for a key; sets key_code and key_extended and returns key_code.
std::uint8_t read_key();
// 0 when no key waits (key_code and key_extended keep their values), else what read_key returns.
std::uint8_t poll_key();
// 0xFF when a key waits, else 0.
std::uint8_t key_waiting();

// Bit 0 while the left key is held, bit 1 while the right one is.
std::uint8_t alt_state();
std::uint8_t ctrl_state();
std::uint8_t shift_state();

// --- The keyboard interrupt handler ---------------------------------------------------------
// Entry s-1 is 1 while the key with scan code s (1-127) is held. Only keyboard_handler writes it.
extern std::uint8_t key_down[127];
// Nonzero installs keyboard_handler on interrupt 9; zero puts the saved vector back and clears
// the BIOS keyboard flags. While it is installed DOS receives no keys.
void hook_keyboard(std::uint8_t install);
void keyboard_handler();

// --- Timing and sound -----------------------------------------------------------------------
// Return once vertical retrace is in progress / once the display is blanked.
void wait_retrace();
void wait_blanking();
// Sounds f Hz for ms milliseconds, then silence.
void tone(std::uint16_t hz, std::uint16_t ms);

// --- Console --------------------------------------------------------------------------------
void console_write(const char* s);
void console_write_line(const char* s);

// --- Random numbers -------------------------------------------------------------------------
// The C library's generator as the programs knew it: values 0-32767, the same sequence on every
// host for the same seed.
void set_random_seed(std::uint16_t seed);
std::int16_t next_random();
// Seeds from the calendar time in seconds (its low 16 bits).
void seed_random();
// 0 to n-1 for n from 1 to 32767.
std::int16_t random_below(std::int16_t n);

// --- Numbers and text -----------------------------------------------------------------------
std::uint8_t bcd_to_byte(std::uint8_t bcd);
std::uint32_t parse_hex(const char* s);

// The text of the last number_text: 19 characters and a NUL.
extern char number_buffer[20];
// `value` in `base` (2-36) with at least `width` digits, zero-padded, in number_buffer.
char* number_text(std::uint32_t value, std::uint8_t base, std::uint8_t width);

// Empties dest, then appends the strings in turn up to the first empty one; returns dest.
// The original could run past the destination; here the text stops at its size (the NUL
// included), so a destination that is too small gets the text cut short instead.
char* concat_into(char* dest, std::size_t size, const char* const* strings, std::size_t count);

template <std::size_t N, typename... Strings>
char* concat(char (&dest)[N], const Strings*... strings) {
  const char* list[] = {strings...};
  return concat_into(dest, N, list, sizeof...(strings));
}
