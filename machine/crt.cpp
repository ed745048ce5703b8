/*
 * Works out blanking, retrace and frame number from the machine time alone, so calls may come in
 * any order.
 */
#include "machine/crt.h"

namespace machine::crt {

std::uint8_t status_at(std::uint64_t t_us) {
  std::uint64_t phase = (t_us * 1000) % frame_ns;
  std::uint8_t status = 0;
  if (phase >= visible_end_ns || phase % line_ns >= hblank_start_ns) status |= status_blanked;
  if (phase >= retrace_start_ns && phase < retrace_end_ns) status |= status_retrace;
  return status;
}

std::uint64_t next_retrace_us(std::uint64_t t_us) {
  std::uint64_t t_ns = t_us * 1000;
  std::uint64_t frame_begin = t_ns - t_ns % frame_ns;
  std::uint64_t phase = t_ns - frame_begin;
  if (phase >= retrace_start_ns && phase < retrace_end_ns) return t_us;
  // Past this frame's retrace the next one is a frame on: t_us = 14000 has phase 14000000, beyond
  // 13155678, so start is 27359997 and the result 27360.
  std::uint64_t start = frame_begin + retrace_start_ns + (phase >= retrace_end_ns ? frame_ns : 0);
  return (start + 999) / 1000;  // the retrace lasts 63 us, so the rounded-up microsecond is inside it
}

std::uint64_t frame_at(std::uint64_t t_us) { return t_us * 1000 / frame_ns; }

}  // namespace machine::crt
