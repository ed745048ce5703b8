// CRT timing of the VGA's 70 Hz modes, as the status port 0x3DA shows it.
//
// 28.322 MHz pixel clock, 900 dots (100 characters of 9) a line, 449 lines a frame of which 400 are
// shown. Vertical retrace covers lines 412 and 413. The display is blanked from line 400 to the end
// of the frame and during the last 20 characters of every shown line. The frame starts with line 0
// at time 0.
#pragma once

#include <cstdint>

namespace machine::crt {

inline constexpr std::uint64_t line_ns = 31777;
inline constexpr std::uint64_t lines_per_frame = 449;
inline constexpr std::uint64_t frame_ns = line_ns * lines_per_frame;  // 14.268 ms, 70.087 Hz
inline constexpr std::uint64_t retrace_start_ns = 412 * line_ns;
inline constexpr std::uint64_t retrace_end_ns = 414 * line_ns;
inline constexpr std::uint64_t visible_end_ns = 400 * line_ns;
inline constexpr std::uint64_t hblank_start_ns = line_ns * 80 / 100;

// The attribute blink and the cursor run on the frame counter: a blinking cell is shown for 16
// frames and blanked for 16; the cursor is on for 8 frames and off for 8.
inline constexpr std::uint64_t blink_half_frames = 16;
inline constexpr std::uint64_t cursor_half_frames = 8;

inline constexpr std::uint8_t status_blanked = 0x01;
inline constexpr std::uint8_t status_retrace = 0x08;

// Bits 0 and 3 of port 0x3DA at time t.
std::uint8_t status_at(std::uint64_t t_us);
// The first whole microsecond at or after t in which vertical retrace is on.
std::uint64_t next_retrace_us(std::uint64_t t_us);
// Frames begun since time 0 (the blink and cursor counters run on it).
std::uint64_t frame_at(std::uint64_t t_us);
// The first whole microsecond of frame n.
constexpr std::uint64_t frame_start_us(std::uint64_t n) { return (n * frame_ns + 999) / 1000; }

}  // namespace machine::crt
