#include "tools/issue_pages.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "data/contents.h"
#include "tools/issue_commands.h"

namespace issue {

namespace fs = std::filesystem;

namespace {

std::string escaped(std::string_view utf8) {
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

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// A string of the table of contents (code page 852), as UTF-8 HTML text without its padding.
std::string table_text(const char* cp852) { return escaped(trimmed(line_to_utf8(cp852))); }

// A section's name as the menu lists it ("WSTĘPNIAKI:"), without the colon.
std::string section_title(int s) {
  std::string name = table_text(section_names[s]);
  if (!name.empty() && name.back() == ':') name.pop_back();
  return name;
}

std::string article_title(int g) { return table_text(article_titles[g]); }
std::string article_author(int g) { return table_text(author_names[article_authors[g]]); }

// Lines as one preformatted block, as the screen draws them: one byte a cell, spaces kept.
std::string lines_block(const Lines& lines) {
  std::string out = "<pre>";
  for (const std::string& line : lines) out += escaped(line_to_utf8(line)) + '\n';
  return out + "</pre>\n";
}

// --- An article's text, for any width ----------------------------------------------------
//
// The authors wrapped their paragraphs at the reader's 76 columns. A page that keeps those
// breaks breaks each line twice on a narrow screen (once where it wraps, once where the source
// did), so the text is given as the browser can wrap it: a paragraph's lines joined where the
// source only wrapped them. What the text's own layout says stays as it is: a line the next word
// would still have fitted on ends there on purpose (verse, addresses, a signature); a line
// starting with a list or dialogue mark ("- ", "1. ", "a) ") starts a line of its own; a block
// with columns (a run of spaces inside a line, dot leaders), drawings or lines indented other
// than as a list item's continuation is kept exactly, as preformatted text.

constexpr std::size_t source_width = 76;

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
    if (u >= 0x80 || std::isalnum(u)) ++letters;
    else ++marks;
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
bool only_wrapped(std::string_view line, std::string_view next) {
  return columns(line) + 1 + columns(first_word(next)) > source_width;
}

// One paragraph or list item: its lines (UTF-8, without trailing spaces), the
// continuation lines' indent stripped, joined where the source wrapped them.
std::string flowed(const std::vector<std::string>& lines, bool item) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // An item's continuation lines are the rest of its text, wherever the source broke it.
    if (i > 0) out += item || only_wrapped(lines[i - 1], lines[i]) ? " " : "<br>\n";
    out += escaped(std::string_view(lines[i]).substr(indent(lines[i])));
  }
  return out;
}

// Lines kept exactly as they stand (UTF-8).
std::string kept_block(const std::vector<std::string>& lines) {
  std::string out = "<pre>";
  for (const std::string& line : lines) out += escaped(line) + '\n';
  return out + "</pre>\n";
}

// A block of lines between empty ones, as HTML.
std::string text_block(const std::vector<std::string>& lines) {
  // Lines set in by hand, each of its own: a title centred on the 76 columns, a signature
  // pushed to the right margin. A paragraph aligned the same way, each line kept.
  const auto placed = [&](std::string_view cls, auto&& fits) {
    for (const std::string& line : lines)
      if (indent(line) == 0 || is_laid_out(line) || !fits(line)) return std::string();
    std::string out = "<p class=\"" + std::string(cls) + "\">";
    for (std::size_t i = 0; i < lines.size(); ++i)
      out += (i > 0 ? "<br>\n" : "") + escaped(std::string_view(lines[i]).substr(indent(lines[i])));
    return out + "</p>\n";
  };
  const std::string centred = placed("centred", [](const std::string& line) {
    const std::size_t twice_middle = 2 * indent(line) + columns(line) - indent(line);
    return twice_middle + 8 >= source_width && twice_middle <= source_width + 8;
  });
  if (!centred.empty()) return centred;
  const std::string right = placed("right", [](const std::string& line) {
    return indent(line) >= 20 && columns(line) + 4 >= source_width - 8;
  });
  if (!right.empty()) return right;
  if (lines.size() == 1 && indent(lines[0]) == 0 && !is_laid_out(lines[0]))
    return "<p>" + escaped(lines[0]) + "</p>\n";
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
    if (units.empty() || (units.back().item && in == 0 && !only_wrapped(units.back().lines.back(), line)))
      units.push_back({false, {}});
    units.back().lines.push_back(line);
  }
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const bool opens = units[i].item && (i == 0 || !units[i - 1].item);
    const bool closes = units[i].item && (i + 1 == units.size() || !units[i + 1].item);
    if (opens) out += "<ul class=\"lines\">\n";
    out += std::string(units[i].item ? "<li>" : "<p>") + flowed(units[i].lines, units[i].item) + (units[i].item ? "</li>\n" : "</p>\n");
    if (closes) out += "</ul>\n";
  }
  return out;
}

// An article's text: its blocks between empty lines, each flowed or kept as it is.
std::string article_text(const Lines& source) {
  std::string out = "<div class=\"text\">\n";
  std::vector<std::string> block;
  const auto flush = [&] {
    if (!block.empty()) out += text_block(block);
    block.clear();
  };
  for (const std::string& line : source) {
    std::string text = line_to_utf8(line);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) {
      flush();
    } else {
      block.push_back(std::move(text));
    }
  }
  flush();
  return out + "</div>\n";
}

std::string page(const std::string& title, const std::string& nav, const std::string& body) {
  std::string html =
      "<!DOCTYPE html>\n"
      "<html lang=\"pl\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  html += "<title>" + title + "</title>\n";
  html +=
      "<link rel=\"stylesheet\" href=\"text.css\">\n"
      "<link rel=\"icon\" href=\"../favicon.ico\" sizes=\"48x48\">\n"
      "</head>\n"
      "<body>\n";
  html += "<nav>" + nav + "</nav>\n";
  html += "<main>\n" + body + "</main>\n";
  html += "</body>\n</html>\n";
  return html;
}

const std::string magazine = "Brolik 7, styczeń 2000";

std::string nav_links(const std::string& more = "") {
  return "<a href=\"../index.html\">Magazyn</a> <a href=\"index.html\">Spis treści</a>" + more;
}

std::string link(const std::string& href, const std::string& text, const char* rel = nullptr) {
  return std::string(" <a href=\"") + href + "\"" + (rel ? std::string(" rel=\"") + rel + "\"" : "") + ">" + text +
         "</a>";
}

std::string contents_page() {
  std::string body = "<h1>" + escaped(magazine) +
                     "</h1>\n"
                     "<p>Magazyn dyskowy w wersji tekstowej: do czytania, szukania, kopiowania i druku. "
                     "Na ekranie, z grafiką i dźwiękiem, jest <a href=\"../index.html\">tutaj</a>.</p>\n";
  for (int s = 0; s < section_count; ++s) {
    body += "<h2>" + section_title(s) + "</h2>\n<ul>\n";
    for (int k = 0; k < section_size(s); ++k) {
      const int g = first_article(s) + k;
      body += "<li><a href=\"" + article_page_name(s, k) + "\">" + article_title(g) + "</a> <span class=\"author\">" +
              article_author(g) + "</span></li>\n";
    }
    body += "</ul>\n";
  }
  body +=
      "<h2>Poza działami</h2>\n<ul>\n<li><a href=\"help.html\">Pomoc</a></li>\n"
      "<li><a href=\"authors.html\">Autorzy</a></li>\n</ul>\n";
  return page("Spis treści — " + escaped(magazine), "<a href=\"../index.html\">Magazyn</a>", body);
}

std::string article_page(const Issue& issue, int s, int k) {
  const int g = first_article(s) + k;
  const Article& a = issue.sections[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)];
  std::string description;
  for (const std::string& line : a.description) {
    const std::string text = trimmed(line_to_utf8(line));
    if (text.empty()) continue;
    if (!description.empty()) description += ' ';
    description += escaped(text);
  }
  std::string more;
  if (g > 0) {
    const int ps = k > 0 ? s : s - 1;
    const int pk = k > 0 ? k - 1 : section_size(ps) - 1;
    more += link(article_page_name(ps, pk), "Poprzedni: " + article_title(g - 1), "prev");
  }
  if (g + 1 < article_total()) {
    const bool last = k + 1 == section_size(s);
    more += link(article_page_name(last ? s + 1 : s, last ? 0 : k + 1), "Następny: " + article_title(g + 1), "next");
  }
  // The same article on the magazine's screen: the page types the keys that open it.
  more += link("../index.html#a=" + std::to_string(s + 1) + "." + std::to_string(k + 1), "Na ekranie");
  std::string body = "<p class=\"section\">" + section_title(s) +
                     "</p>\n"
                     "<h1>" +
                     article_title(g) +
                     "</h1>\n"
                     "<p class=\"author\">" +
                     article_author(g) + "</p>\n";
  if (!description.empty()) body += "<p class=\"description\">" + description + "</p>\n";
  body += article_text(a.text);
  return page(article_title(g) + " — " + escaped(magazine), nav_links(more), body);
}

}  // namespace

std::string article_page_name(int s, int k) {
  return "s" + std::to_string(s + 1) + "-" + (k < 9 ? "0" : "") + std::to_string(k + 1) + ".html";
}

std::vector<TextPage> text_pages(const Issue& issue) {
  std::vector<TextPage> pages;
  pages.push_back({"index.html", contents_page()});
  for (int s = 0; s < section_count; ++s)
    for (int k = 0; k < section_size(s); ++k) pages.push_back({article_page_name(s, k), article_page(issue, s, k)});
  pages.push_back(
      {"help.html", page("Pomoc — " + escaped(magazine), nav_links(), "<h1>Pomoc</h1>\n" + lines_block(issue.help))});
  pages.push_back({"authors.html", page("Autorzy — " + escaped(magazine), nav_links(),
                                        "<h1>Autorzy</h1>\n" + lines_block(issue.authors))});
  return pages;
}

int issue_pages_command(const std::vector<std::string>& args, std::ostream& err) {
  if (args.size() != 2) {
    err << "usage: issue_pages FILE_DIR OUT_DIR\n";
    return 2;
  }
  IssueFolder folder = read_issue_folder(args[0], err);
  // A file without every chunk the viewer reads (an empty one above all) would give empty pages
  // for its articles with nothing to say so: it is told, and no page is written.
  bool whole = folder.readable;
  for (int s = 0; s < section_count && folder.readable; ++s) {
    const std::size_t held = folder.files[static_cast<std::size_t>(s)].chunks.size();
    if (held >= chunks_read(s)) continue;
    err << (fs::path(args[0]) / issue_file_name(s)).generic_string() << ": holds " << held << " of the "
        << chunks_read(s) << " chunks the pages are made of\n";
    whole = false;
  }
  if (!whole) {
    err << "issue_pages: no page written\n";
    return 1;
  }
  std::vector<std::string> notes;  // what a source tree would lose: nothing a page shows
  const Issue issue = unpack(folder.files, notes);
  std::error_code ec;
  fs::create_directories(args[1], ec);
  for (const TextPage& p : text_pages(issue)) {
    const fs::path path = fs::path(args[1]) / p.file;
    std::ofstream out(path, std::ios::binary);
    out << p.html;
    out.close();
    if (!out) {
      err << path.generic_string() << ": cannot write\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace issue
