/*
 * Captures the machine's text screen, mode, cursor and DAC into one Snapshot value, then renders
 * that value as JSON or plain text. The formatters read only the Snapshot, so the machine may run
 * on after the capture without altering what is printed.
 */
#include "hosts/headless/snapshot.h"

#include <cstdio>

#include "machine/machine.h"
#include "machine/screen_text.h"

namespace hosts::headless {

Snapshot take_snapshot(const machine::Machine& m, int n, std::string why) {
  Snapshot s;
  s.n = n;
  s.t_us = m.now_us();
  s.why = std::move(why);
  s.mode = m.video().mode();
  s.cursor = m.video().cursor_visible();
  const std::uint8_t* mem = m.video().text_memory();
  // Both arrays hold 25 strings, so text_rows must not exceed 25 or these writes run past their
  // ends.
  for (int r = 0; r < machine::text_rows; ++r) {
    s.text[static_cast<std::size_t>(r)] = machine::row_text(mem, r);
    s.attr[static_cast<std::size_t>(r)] = machine::row_attrs(mem, r);
  }
  s.dac = m.video().dac().regs();
  return s;
}

namespace {

// Appends to out rather than returning a string. Only quotes and backslashes gain a backslash, so
// a"b becomes "a\"b"; other bytes, UTF-8 sequences included, pass through unchanged.
void json_string(std::string& out, const std::string& s) {
  out += '"';
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

}  // namespace

// The division drops the fraction of a millisecond: a t_us of 1999 prints as t_ms 1.
std::string to_json(const Snapshot& s) {
  std::string out = "{\"n\":" + std::to_string(s.n) + ",\"t_ms\":" + std::to_string(s.t_us / 1000) + ",\"why\":";
  json_string(out, s.why);
  out += ",\"mode\":" + std::to_string(s.mode) + ",\"cursor\":" + (s.cursor ? "true" : "false") + ",\"text\":[";
  for (std::size_t r = 0; r < s.text.size(); ++r) {
    if (r) out += ',';
    json_string(out, s.text[r]);
  }
  out += "],\"attr\":[";
  for (std::size_t r = 0; r < s.attr.size(); ++r) {
    if (r) out += ',';
    json_string(out, s.attr[r]);
  }
  out += "],\"dac\":[";
  for (std::size_t i = 0; i < s.dac.size(); ++i) {
    if (i) out += ',';
    out += '[' + std::to_string(s.dac[i].r) + ',' + std::to_string(s.dac[i].g) + ',' + std::to_string(s.dac[i].b) + ']';
  }
  out += "]}";
  return out;
}

std::string to_text(const Snapshot& s) {
  std::string out = "--- snapshot " + std::to_string(s.n) + "  t=" + std::to_string(s.t_us / 1000) +
                    " ms  why=" + s.why + "  mode=" + std::to_string(s.mode) + "  cursor=" + (s.cursor ? "on" : "off") +
                    "\n";
  for (const std::string& line : s.text) out += line + "\n";
  return out;
}

}  // namespace hosts::headless
