#include "tools/flowing_text.h"

#include <algorithm>
#include <cctype>

namespace issue {

std::string html_text(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

std::size_t columns(std::string_view utf8) {
  std::size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::size_t indent(std::string_view line) {
  std::size_t n = 0;
  while (n < line.size() && line[n] == ' ') ++n;
  return n;
}

// An interview's or a play's turn: a capitalised name, perhaps with a note in brackets, a colon
// and a space ("K: ", "Wszyscy (naraz): "), in the line's first 24 bytes.
std::size_t speaker_width(std::string_view line) {
  if (line.empty() || !((line[0] >= 'A' && line[0] <= 'Z') || static_cast<unsigned char>(line[0]) >= 0xC0)) return 0;
  bool in_note = false;
  for (std::size_t i = 1; i + 1 < line.size() && i < 24; ++i) {
    const char c = line[i];
    if (c == '(') in_note = true;
    if (c == ')') in_note = false;
    if (c == ':' && !in_note) return line[i + 1] == ' ' ? i + 2 : 0;
    if ((c == ' ' && !in_note && line[i + 1] != '(') || c == '.' || c == ',' || c == '"') return 0;
  }
  return 0;
}

// The width of the list or dialogue mark the line starts with (with its space); 0 for none.
std::size_t mark_width(std::string_view line) {
  if (line.size() >= 2 && (line[0] == '-' || line[0] == '*') && line[1] == ' ') return 2;
  std::size_t digits = 0;
  while (digits < line.size() && digits < 3 && line[digits] >= '0' && line[digits] <= '9') ++digits;
  const bool letter = digits == 0 && !line.empty() && line[0] >= 'a' && line[0] <= 'z';
  const std::size_t at = letter ? 1 : digits;
  if (at == 0 || at + 1 >= line.size()) return speaker_width(line);
  if ((line[at] == '.' && !letter) || line[at] == ')')
    if (line[at + 1] == ' ') return at + 2;
  return speaker_width(line);
}

// Columns or a drawing: a run of three spaces or four dots inside the line, or more marks than
// letters and digits (non-ASCII letters count as letters).
bool is_laid_out(std::string_view line) {
  const std::size_t from = indent(line);
  const std::string_view text = line.substr(from);
  if (text.find("   ") != std::string_view::npos || text.find("....") != std::string_view::npos) return true;
  std::size_t letters = 0, marks = 0;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u & 0xC0) == 0x80 || c == ' ') continue;
    if (u >= 0x80 || std::isalnum(u))
      ++letters;
    else
      ++marks;
  }
  return marks > letters;
}

// What the next line starts with that could have stood at this one's end: its first word, or
// up to its first word of more than one letter (Polish typesetting never leaves "w" or "i" at a
// line's end, so the authors moved them down with the word after), a number with the word after
// it ("507 KB") likewise, and with the number after that word too where there is one: a score or
// a range ("7 do 2", "5 x 3") is moved down whole.
std::string first_word(std::string_view line) {
  line.remove_prefix(indent(line));
  std::size_t start = 0, end = line.find(' ');
  const auto number = [](std::string_view word) {
    return word.find_first_not_of("0123456789") == std::string_view::npos;
  };
  const auto binds = [&](std::string_view word) { return columns(word) == 1 || number(word); };
  bool after_number = false;
  while (end != std::string_view::npos && binds(line.substr(start, end - start))) {
    after_number = number(line.substr(start, end - start));
    start = end + 1;
    end = line.find(' ', start);
  }
  if (after_number && end != std::string_view::npos && end + 1 < line.size() && line[end + 1] >= '0' &&
      line[end + 1] <= '9')
    end = line.find(' ', end + 1);
  return std::string(line.substr(0, end));
}

// Whether the source broke between these two lines only because the next word did not fit.
bool only_wrapped(std::string_view line, std::string_view next, std::size_t width) {
  return columns(line) + 1 + columns(first_word(next)) > width;
}

// One paragraph or list item: its lines (UTF-8, without trailing spaces), the
// continuation lines' indent stripped, joined where the source wrapped them.
std::string flowed(const std::vector<std::string>& lines, bool item, std::size_t width) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // An item's continuation lines are the rest of its text, wherever the source broke it.
    if (i > 0) out += item || only_wrapped(lines[i - 1], lines[i], width) ? " " : "<br>\n";
    out += html_text(std::string_view(lines[i]).substr(indent(lines[i])));
  }
  return out;
}

// What a phone of 320 CSS pixels shows of a line in the text pages' font: a block kept wider
// than that scrolls sideways there.
constexpr std::size_t phone_columns = 29;

// Lines kept exactly as they stand (UTF-8). One too wide for a phone is a stop of the keyboard,
// so that it can be scrolled without a pointer, and is named for a screen reader.
std::string kept_block(const std::vector<std::string>& lines) {
  std::size_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, columns(line));
  std::string out = widest > phone_columns
                        ? "<pre tabindex=\"0\" role=\"group\" aria-label=\"Układ z ekranu, przewijany w bok\">"
                        : "<pre>";
  for (const std::string& line : lines) out += html_text(line) + '\n';
  return out + "</pre>\n";
}

// A block of lines between empty ones, as HTML.
std::string text_block(const std::vector<std::string>& lines, std::size_t width) {
  // Lines set in by hand, each of its own: a title centred on the width, a signature
  // pushed to the right margin. A paragraph aligned the same way, each line kept.
  const auto placed = [&](std::string_view cls, auto&& fits) {
    for (const std::string& line : lines)
      if (indent(line) == 0 || is_laid_out(line) || !fits(line)) return std::string();
    std::string out = "<p class=\"" + std::string(cls) + "\">";
    for (std::size_t i = 0; i < lines.size(); ++i)
      out += (i > 0 ? "<br>\n" : "") + html_text(std::string_view(lines[i]).substr(indent(lines[i])));
    return out + "</p>\n";
  };
  const std::string centred = placed("centred", [width](const std::string& line) {
    const std::size_t twice_middle = 2 * indent(line) + columns(line) - indent(line);
    return twice_middle + 8 >= width && twice_middle <= width + 8;
  });
  if (!centred.empty()) return centred;
  const std::string right = placed(
      "right", [width](const std::string& line) { return indent(line) >= 20 && columns(line) + 4 >= width - 8; });
  if (!right.empty()) return right;
  if (lines.size() == 1 && indent(lines[0]) == 0 && !is_laid_out(lines[0]))
    return "<p>" + html_text(lines[0]) + "</p>\n";
  // Paragraphs and list items, unless a line is laid out or set in other than as its item's
  // continuation.
  struct Unit {
    bool item;
    std::vector<std::string> lines;
  };
  std::vector<Unit> units;
  // A list may stand set in as a whole: its marks then line up at the block's own margin.
  std::size_t margin = indent(lines[0]);
  for (const std::string& line : lines) margin = std::min(margin, indent(line));
  if (margin > 0 && mark_width(std::string_view(lines[0]).substr(margin)) == 0) return kept_block(lines);
  std::size_t item_indent = 0;
  for (const std::string& line : lines) {
    const std::size_t mark = mark_width(std::string_view(line).substr(margin));
    if (is_laid_out(line)) return kept_block(lines);
    if (mark > 0) {
      units.push_back({true, {line}});
      item_indent = mark;
      continue;
    }
    const std::size_t in = indent(line) - margin;
    if (in > 0 && !(!units.empty() && units.back().item && in == item_indent)) return kept_block(lines);
    if (units.empty() || (units.back().item && in == 0 && !only_wrapped(units.back().lines.back(), line, width)))
      units.push_back({false, {}});
    units.back().lines.push_back(line);
  }
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const bool opens = units[i].item && (i == 0 || !units[i - 1].item);
    const bool closes = units[i].item && (i + 1 == units.size() || !units[i + 1].item);
    if (opens) out += "<ul class=\"lines\">\n";
    out += std::string(units[i].item ? "<li>" : "<p>") + flowed(units[i].lines, units[i].item, width) +
           (units[i].item ? "</li>\n" : "</p>\n");
    if (closes) out += "</ul>\n";
  }
  return out;
}

// The blocks of lines between empty ones, each given to `block`.
template <typename Block>
void each_block(const std::vector<std::string>& lines, Block&& block) {
  std::vector<std::string> part;
  for (const std::string& line : lines) {
    if (line.find_first_not_of(' ') == std::string::npos) {
      if (!part.empty()) block(part);
      part.clear();
    } else {
      part.push_back(line);
    }
  }
  if (!part.empty()) block(part);
}

// A rule drawn across the screen with a title in it or before it ("═══ REDAKCJA ═══", "CICHY ───"):
// its title, or none for another line.
std::string rule_title(std::string_view line) {
  const auto is_rule = [](std::string_view s) { return s.starts_with("\u2500") || s.starts_with("\u2550"); };
  std::string title;
  std::size_t rule = 0;  // columns of the rule
  for (std::size_t i = 0; i < line.size();) {
    const std::string_view rest = line.substr(i);
    if (is_rule(rest)) {
      ++rule;
      i += 3;  // each of the two rule characters is three bytes of UTF-8
    } else {
      title += line[i++];
    }
  }
  const std::size_t from = title.find_first_not_of(' '), to = title.find_last_not_of(' ');
  if (rule < 8 || from == std::string::npos) return {};
  return title.substr(from, to - from + 1);
}

// Lines of a paragraph set in after its first line, all alike (a hanging paragraph, as the help
// writes each of its keys' paragraphs).
bool is_hanging(const std::vector<std::string>& lines) {
  if (lines.size() < 2 || indent(lines[0]) != 0) return false;
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (indent(lines[i]) == 0 || indent(lines[i]) != indent(lines[1]) || is_laid_out(lines[i])) return false;
  return !is_laid_out(lines[0]);
}

// A field of a card ("Lubi: ", "Nie lubi: ", "Kontakt: "): one or two words, the first
// capitalised, and a colon and a space, in the line's first 24 bytes. Its width; 0 for none.
std::size_t field_width(std::string_view line) {
  if (line.empty() || !((line[0] >= 'A' && line[0] <= 'Z') || static_cast<unsigned char>(line[0]) >= 0xC0)) return 0;
  int spaces = 0;
  for (std::size_t i = 1; i + 1 < line.size() && i < 24; ++i) {
    const char c = line[i];
    if (c == ':') return line[i + 1] == ' ' ? i + 2 : 0;
    if (c == ' ' && ++spaces > 1) return 0;
    if (c == '.' || c == ',' || c == '"' || c == '(') return 0;
  }
  return 0;
}

// A block of a card's fields, each with the lines after it that the source only wrapped: a list
// of them, with what stands between them (or before the first) as paragraphs; none when the
// block is not one.
std::string fields_block(const std::vector<std::string>& lines, std::size_t width) {
  struct Unit {
    bool field;
    std::vector<std::string> lines;
  };
  std::vector<Unit> units;
  for (const std::string& line : lines) {
    if (indent(line) > 0 || is_laid_out(line)) return {};
    if (field_width(line) > 0) {
      units.push_back({true, {line}});
    } else {
      if (units.empty() || (units.back().field && !only_wrapped(units.back().lines.back(), line, width)))
        units.push_back({false, {}});
      units.back().lines.push_back(line);
    }
  }
  if (std::none_of(units.begin(), units.end(), [](const Unit& u) { return u.field; })) return {};
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const bool opens = units[i].field && (i == 0 || !units[i - 1].field);
    const bool closes = units[i].field && (i + 1 == units.size() || !units[i + 1].field);
    if (opens) out += "<ul class=\"lines\">\n";
    out += units[i].field ? "<li>" + flowed(units[i].lines, true, width) + "</li>\n"
                          : "<p>" + flowed(units[i].lines, false, width) + "</p>\n";
    if (closes) out += "</ul>\n";
  }
  return out;
}

}  // namespace

std::string flowing_text(const std::vector<std::string>& lines, std::size_t width) {
  std::string out = "<div class=\"text\">\n";
  each_block(lines, [&](const std::vector<std::string>& block) { out += text_block(block, width); });
  return out + "</div>\n";
}

std::string flowing_screen(const std::vector<std::string>& lines, std::size_t width) {
  // The screen's own margin: every line of text stands one column or more in from its edge.
  std::size_t margin = width;
  for (const std::string& line : lines)
    if (line.find_first_not_of(' ') != std::string::npos && rule_title(line).empty())
      margin = std::min(margin, indent(line));
  std::vector<std::string> text;
  for (const std::string& line : lines) text.push_back(line.substr(std::min(margin, indent(line))));
  width -= std::min(margin, width);

  std::string out = "<div class=\"text\">\n";
  each_block(text, [&](const std::vector<std::string>& block) {
    // A title between rules heads what follows it, in the block or after it.
    std::vector<std::string> part;
    const auto flush = [&] {
      if (part.empty()) return;
      if (is_hanging(part)) {
        out += "<p>" + flowed(part, true, width) + "</p>\n";
      } else {
        const std::string fields = fields_block(part, width);
        out += fields.empty() ? text_block(part, width) : fields;
      }
      part.clear();
    };
    for (const std::string& line : block) {
      const std::string title = rule_title(line);
      if (title.empty()) {
        part.push_back(line);
        continue;
      }
      flush();
      out += "<h2>" + html_text(title) + "</h2>\n";
    }
    flush();
  });
  return out + "</div>\n";
}

}  // namespace issue
