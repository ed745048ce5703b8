#include "tools/issue_pages.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "data/contents.h"
#include "data/edition.h"
#include "tools/flowing_text.h"
#include "tools/issue_commands.h"

namespace issue {

namespace fs = std::filesystem;

namespace {

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// A string of the table of contents (code page 852), as UTF-8 HTML text without its padding.
std::string table_text(const char* cp852) { return html_text(trimmed(line_to_utf8(cp852))); }

// A section's name as the menu lists it ("WSTĘPNIAKI:"), without the colon.
std::string section_title(int s) {
  std::string name = table_text(section_names[s]);
  if (!name.empty() && name.back() == ':') name.pop_back();
  return name;
}

std::string article_title(int g) { return table_text(article_titles[g]); }
std::string article_author(int g) { return table_text(author_names[article_authors[g]]); }

// Lines of the issue (code page 852) as UTF-8, without their trailing spaces.
std::vector<std::string> utf8_lines(const Lines& source) {
  std::vector<std::string> out;
  for (const std::string& line : source) {
    std::string text = line_to_utf8(line);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out.push_back(std::move(text));
  }
  return out;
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

// The issue the pages are of, as their titles name it: "Brolik 7, styczeń 2000".
std::string magazine() { return std::string("Brolik ") + issue_number + ", " + issue_month; }

std::string nav_links(const std::string& more = "") {
  return "<a href=\"../index.html\">Magazyn</a> <a href=\"index.html\">Spis treści</a>" + more;
}

std::string link(const std::string& href, const std::string& text, const char* rel = nullptr) {
  return std::string(" <a href=\"") + href + "\"" + (rel ? std::string(" rel=\"") + rel + "\"" : "") + ">" + text +
         "</a>";
}

std::string contents_page() {
  std::string body = "<h1>" + html_text(magazine()) +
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
  return page("Spis treści — " + html_text(magazine()), "<a href=\"../index.html\">Magazyn</a>", body);
}

std::string article_page(const Issue& issue, int s, int k) {
  const int g = first_article(s) + k;
  const Article& a = issue.sections[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)];
  std::string description;
  for (const std::string& line : a.description) {
    const std::string text = trimmed(line_to_utf8(line));
    if (text.empty()) continue;
    if (!description.empty()) description += ' ';
    description += html_text(text);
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
  body += flowing_text(utf8_lines(a.text), reader_columns);
  return page(article_title(g) + " — " + html_text(magazine()), nav_links(more), body);
}

}  // namespace

std::string article_page_name(int s, int k) {
  return std::string("s")
      .append(std::to_string(s + 1))
      .append(k < 9 ? "-0" : "-")
      .append(std::to_string(k + 1))
      .append(".html");
}

std::vector<TextPage> text_pages(const Issue& issue) {
  std::vector<TextPage> pages;
  pages.push_back({"index.html", contents_page()});
  for (int s = 0; s < section_count; ++s)
    for (int k = 0; k < section_size(s); ++k) pages.push_back({article_page_name(s, k), article_page(issue, s, k)});
  // The help box's columns; the authors wrapped their pages a little short of the screen's, at
  // the help's width past their margin.
  pages.push_back({"help.html", page("Pomoc — " + html_text(magazine()), nav_links(),
                                     "<h1>Pomoc</h1>\n" + flowing_screen(utf8_lines(issue.help), help_width))});
  pages.push_back(
      {"authors.html", page("Autorzy — " + html_text(magazine()), nav_links(),
                            "<h1>Autorzy</h1>\n" + flowing_screen(utf8_lines(issue.authors), help_width + 1))});
  return pages;
}

int issue_pages_command(const std::vector<std::string>& args, std::ostream& err) {
  if (args.size() != 2) {
    err << "usage: issue_pages FILE_DIR OUT_DIR\n";
    return 2;
  }
  IssueFolder folder = read_issue_folder(args[0], err);
  // Pages are made of a sound issue only: a damaged file is told (in one line) and so is one
  // without every chunk the viewer reads (an empty one above all), which would give empty pages
  // for its articles with nothing to say so; then no page is written.
  bool whole = folder.sound;
  for (int s = 0; s < section_count && folder.sound; ++s) {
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
