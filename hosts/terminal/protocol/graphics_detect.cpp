#include "hosts/terminal/protocol/graphics_detect.h"

#include <vector>

#include "hosts/terminal/protocol/pixel_size.h"

namespace hosts::terminal {

namespace {

constexpr char esc = '\x1b';

// The numbers of a CSI's parameters; -1 for an empty one, and for one that is no plain number
// (a sign, any other byte, more digits than an answer has), which no answer is read from.
std::vector<int> numbers(std::string_view params) {
  std::vector<int> out;
  for (;;) {
    const std::size_t cut = params.find(';');
    const std::string_view p = params.substr(0, cut);
    int v = p.empty() || p.size() > 6 ? -1 : 0;
    for (char c : p) v = v >= 0 && c >= '0' && c <= '9' ? v * 10 + (c - '0') : -1;
    out.push_back(v);
    if (cut == std::string_view::npos) break;
    params.remove_prefix(cut + 1);
  }
  return out;
}

// Where a string sequence (DCS, APC, OSC) that starts at `from` ends, past its ST (or BEL);
// npos while it has not ended.
std::size_t string_end(std::string_view s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i) {
    if (s[i] == '\a') return i + 1;
    if (s[i] == esc && i + 1 < s.size() && s[i + 1] == '\\') return i + 2;
  }
  return std::string_view::npos;
}

void read_csi(std::string_view params, char final, GraphicsAnswers& a, bool& done) {
  const bool private_form = !params.empty() && params[0] == '?';
  if (private_form) params.remove_prefix(1);
  const std::vector<int> n = numbers(params);
  if (private_form && final == 'c') {
    a.device_attributes = std::string(params);
    for (std::size_t i = 1; i < n.size(); ++i)  // the first is the terminal's class
      if (n[i] == 4) a.sixel = true;
    done = true;
  } else if (private_form && final == 'S' && n.size() >= 3 && n[0] == 1 && n[1] == 0) {
    a.sixel_registers = n[2] > 0 ? n[2] : 0;
  } else if (!private_form && final == 't' && n.size() >= 3) {
    // Sizes past a real screen's are taken as not told (pixel_size.h).
    if (n[0] == 6 && believable_cell(n[2], n[1])) {
      a.cell_height = n[1];
      a.cell_width = n[2];
    } else if (n[0] == 4 && believable_area(n[2], n[1])) {
      a.area_height = n[1];
      a.area_width = n[2];
    }
  }
}

void read_kitty(std::string_view body, GraphicsAnswers& a) {
  // G, the keys, ';', the message: "Gi=31;OK".
  if (body.empty() || body[0] != 'G') return;
  const std::size_t semi = body.find(';');
  if (semi == std::string_view::npos) return;
  const std::string_view keys = body.substr(1, semi - 1), message = body.substr(semi + 1);
  bool ours = false;
  for (std::string_view rest = keys;;) {
    const std::size_t comma = rest.find(',');
    if (rest.substr(0, comma) == "i=31") ours = true;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (ours && message == "OK") a.kitty = true;
}

}  // namespace

// The kitty query with id 31; XTSMGRAPHICS (read the register count), the cell and text area
// sizes.
const std::string_view kitty_query = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
const std::string_view graphics_questions = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[?1;1;0S\x1b[16t\x1b[14t";

std::optional<GraphicsAnswers> read_graphics_answers(std::string_view reply) {
  GraphicsAnswers a;
  bool done = false;
  std::size_t i = 0;
  while (i < reply.size() && !done) {
    if (reply[i] != esc) {
      ++i;
      continue;
    }
    if (i + 1 >= reply.size()) break;
    const char kind = reply[i + 1];
    if (kind == '[') {
      std::size_t j = i + 2;
      while (j < reply.size() && static_cast<unsigned char>(reply[j]) >= 0x20 &&
             static_cast<unsigned char>(reply[j]) <= 0x3F)
        ++j;
      if (j >= reply.size()) break;  // the rest is still coming
      const auto final = static_cast<unsigned char>(reply[j]);
      if (final >= 0x40 && final <= 0x7E) read_csi(reply.substr(i + 2, j - i - 2), reply[j], a, done);
      i = final >= 0x40 && final <= 0x7E ? j + 1 : j;  // a broken sequence: go on from the stray byte
    } else if (kind == '_' || kind == 'P' || kind == ']') {
      const std::size_t end = string_end(reply, i + 2);
      if (end == std::string_view::npos) break;
      if (kind == '_') {
        const std::size_t body_end = reply[end - 1] == '\a' ? end - 1 : end - 2;
        read_kitty(reply.substr(i + 2, body_end - i - 2), a);
      }
      i = end;
    } else {
      i += 1;
    }
  }
  if (!done) return std::nullopt;
  if (!a.sixel) a.sixel_registers = 0;  // trusted only beside DA1's 4
  return a;
}

}  // namespace hosts::terminal
