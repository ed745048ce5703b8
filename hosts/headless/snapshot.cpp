#include "hosts/headless/snapshot.h"

#include <cstdio>

#include "base/codepage.h"
#include "machine/machine.h"

namespace hosts::headless {

Snapshot take_snapshot(const machine::Machine& m, int n, std::string why) {
  Snapshot s;
  s.n = n;
  s.t_us = m.now_us();
  s.why = std::move(why);
  s.mode = m.video().mode();
  s.cursor = m.video().cursor_visible();
  const std::uint8_t* mem = m.video().text_memory();
  static constexpr char hex[] = "0123456789abcdef";
  for (int r = 0; r < machine::text_rows; ++r) {
    std::string& line = s.text[static_cast<std::size_t>(r)];
    std::string& attrs = s.attr[static_cast<std::size_t>(r)];
    for (int c = 0; c < machine::text_columns; ++c) {
      const std::uint8_t* cell = mem + r * 160 + c * 2;
      utf8::append(line, codepage::cp852[cell[0]]);
      attrs += hex[cell[1] >> 4];
      attrs += hex[cell[1] & 0x0F];
    }
  }
  s.dac = m.video().dac().regs();
  return s;
}

namespace {

void json_string(std::string& out, const std::string& s) {
  out += '"';
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

}  // namespace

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
