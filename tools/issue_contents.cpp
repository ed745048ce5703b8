/*
 * Reads a table of contents into Contents and writes one back out, as source text or as C++
 * tables. read_contents loads the bytes and parse_contents gives them to a ContentsReader, which
 * goes line by line: an unindented line picks the block, and indented lines go to the block in
 * force. A problem is noted and the reading goes on, so one run can tell several. What depends on
 * the whole text, such as an unused author, waits until the last line is read. The two writers
 * check nothing and count on contents read without a problem.
 */
#include "tools/issue_contents.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>

#include "tools/quoted_input.h"
#include "tools/source_files.h"

namespace issue {

namespace {

// Takes off spaces only; line() turns lines with a tab away before they get here. The result still
// points into the same text, which column_of needs to find its place.
std::string_view trim(std::string_view s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  const std::size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

std::string number(std::size_t n) { return std::to_string(n); }

// Reads one table of contents; every problem found goes to `problems` with its line.
class ContentsReader {
 public:
  ContentsReader(std::string file, std::vector<Problem>& problems) : file_(std::move(file)), problems_(problems) {}

  // Good for one text: the contents are moved out at the end, and the counters and first-line
  // marks are not reset.
  Contents read(std::string_view text) {
    // Takes index 0 for the empty name, so that a.author == 0 can mean no author and real names
    // start at 1.
    contents_.authors.push_back("");
    std::size_t at = 0, number_ = 0;
    while (at < text.size()) {
      std::size_t nl = text.find('\n', at);
      // A last line without a newline is read too; at then becomes size + 1 and the loop ends. A
      // text that ends in a newline gives no extra empty line.
      if (nl == std::string_view::npos) nl = text.size();
      line(++number_, text.substr(at, nl - at));
      at = nl + 1;
    }
    finish();
    return std::move(contents_);
  }

 private:
  // Under none an indented line is a problem of its own; under unknown it is passed over, because
  // the bad heading has been told already.
  enum class Block { none, authors, section, unknown };

  void problem(std::size_t line, std::string what) { problems_.push_back({file_, line, std::move(what)}); }

  // The cells `utf8` takes on the screen (tildes of a marked line take none), with what of it the
  // screen cannot show told; none when it is not UTF-8.
  std::optional<std::size_t> cells(std::size_t line, std::string_view utf8, bool tilde_marked = false) {
    std::string bytes;
    std::vector<std::string> wrong;
    if (!source_line_to_cp852(utf8, bytes, wrong, column_of(utf8))) {
      problem(line, "not UTF-8 (the table of contents is UTF-8 text)");
      return std::nullopt;
    }
    for (std::string& w : wrong) problem(line, std::move(w));
    // Code page 852 has one byte per character, so the byte count is the cell count. "~Brolik #8~"
    // is 11 bytes with 2 tildes and takes 9 cells.
    return tilde_marked ? bytes.size() - static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '~'))
                        : bytes.size();
  }

  // The column (from 1) of a piece of the line being read, counting characters, not bytes.
  std::size_t column_of(std::string_view piece) const {
    // A piece that does not lie in the current line has no place to count from, so it gets column
    // 1.
    if (piece.data() < line_.data() || piece.data() > line_.data() + line_.size()) return 1;
    // UTF-8 continuation bytes (10xxxxxx) are not counted. In "  Łoś | Ewa" ten bytes stand before
    // the author but only eight characters, so the author is at column 9.
    const std::string_view before = line_.substr(0, static_cast<std::size_t>(piece.data() - line_.data()));
    return 1 + static_cast<std::size_t>(std::count_if(before.begin(), before.end(), [](char c) {
             return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
           }));
  }

  // The order of the steps matters: the byte order mark and the carriage return go first, so that
  // neither hides a keyword, a closing quote or an empty line from the tests below.
  void line(std::size_t n, std::string_view text) {
    // Kept whole, with any byte order mark, because column_of counts from its start.
    line_ = text;
    // A byte order mark some editors write first is told as an article's is, and left out.
    if (n == 1 && text.starts_with("\xEF\xBB\xBF")) {
      cells(n, text.substr(0, 3));
      text.remove_prefix(3);
    }
    if (!text.empty() && text.back() == '\r') {
      if (carriage_returns_++ == 0) first_carriage_return_ = n;  // told once, as an article's are
      text.remove_suffix(1);
    }
    if (text.find('\t') != std::string_view::npos) {
      problem(n, "a tab (indent entries with spaces)");
      return;
    }
    // Only a # in the first column starts a comment; an indented one is read as an entry.
    if (trim(text).empty() || text.front() == '#') return;
    if (text.front() == ' ') {
      entry(n, trim(text));
      return;
    }
    // Title, number and date lines take no entries, so the block is closed here and an indented
    // line after one of them is told by entry().
    block_ = Block::none;
    if (text == "authors") {
      block_ = Block::authors;
    } else if (text.starts_with("section ") || text == "section") {
      // The bare word is let through as well: substr(7) then leaves an empty name, and section()
      // tells that it is missing. A word such as "sections" matches neither test and ends up as
      // unknown.
      section(n, trim(text.substr(7)));
    } else if (text.starts_with("title ") || text == "title") {
      title(n, trim(text.substr(5)));
    } else if (text.starts_with("number ") || text == "number") {
      issue_number(n, trim(text.substr(6)));
    } else if (text.starts_with("date ") || text == "date") {
      issue_date(n, trim(text.substr(4)));
    } else {
      block_ = Block::unknown;  // its entries are not told again
      problem(n, tools::quoted(text) +
                     " is no line of a table of contents (title \"...\", authors or section NAME, each with its "
                     "entries indented below)");
    }
  }

  void title(std::size_t n, std::string_view quoted) {
    if (title_line_) {
      problem(n, "a second title line (the first is on line " + number(title_line_) + ")");
      return;
    }
    // Set before the quotes are checked, so that finish() does not call a badly quoted title
    // missing as well.
    title_line_ = n;
    // The length is tested because a lone quote would be both the first and the last character.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
      problem(n, "the title line is not between quotes (title \"  ~Brolik #8~ ... \")");
      return;
    }
    // Only the outer quotes go. Quotes and backslashes inside stand as they are, since the source
    // has no escapes.
    contents_.title_line = std::string(quoted.substr(1, quoted.size() - 2));
    std::optional<std::size_t> width = cells(n, contents_.title_line, true);
    if (width && *width > title_line_width)
      problem(n, "the title line takes " + number(*width) + " columns (row 0 has 80; tildes take none)");
  }

  // The issue's number: what its package is named after (brolik7), so digits only.
  void issue_number(std::size_t n, std::string_view digits) {
    if (number_line_) {
      problem(n, "a second number line (the first is on line " + number(number_line_) + ")");
      return;
    }
    number_line_ = n;
    // At most three digits without a leading zero is exactly 1 to 999; "0" and "007" are refused.
    // After a refusal contents_.number keeps its default.
    const bool good = !digits.empty() && digits.size() <= 3 && digits.front() != '0' &&
                      digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (!good) {
      problem(n, "the issue's number is a whole number from 1 to 999 (number 8)");
      return;
    }
    contents_.number = std::string(digits);
  }

  // The year and month the issue came out, as the pages name it ("luty 2000").
  void issue_date(std::size_t n, std::string_view when) {
    if (date_line_) {
      problem(n, "a second date line (the first is on line " + number(date_line_) + ")");
      return;
    }
    date_line_ = n;
    const auto digit = [&](std::size_t i) { return when[i] >= '0' && when[i] <= '9'; };
    // The length comes first in the chain, so digit() never indexes past the end of a shorter
    // text.
    const bool shaped =
        when.size() == 7 && when[4] == '-' && digit(0) && digit(1) && digit(2) && digit(3) && digit(5) && digit(6);
    // A misshapen date gives month 0 and so falls under the same message as a month out of range:
    // "2000-02" gives 0 * 10 + 2 = 2, "2000-13" gives 13 and is refused.
    const int month = shaped ? (when[5] - '0') * 10 + (when[6] - '0') : 0;
    if (month < 1 || month > 12) {
      problem(n, "the date is the year and month the issue came out (date 2000-02)");
      return;
    }
    contents_.date = std::string(when);
  }

  void section(std::size_t n, std::string_view name) {
    block_ = Block::section;
    // The test is for equality, so the ninth section is told and a tenth is not told again.
    if (contents_.sections.size() == contents_sections) problem(n, "a ninth section (the menu shows eight)");
    for (const ContentsSection& other : contents_.sections)
      if (!name.empty() && other.name == name) {
        problem(n, "a second section " + tools::quoted(name) + " (the first is on line " + number(other.line) + ")");
        break;
      }
    // Added whatever is wrong with it, because article() puts the entries that follow into
    // sections.back().
    contents_.sections.push_back({std::string(name), {}, n});
    if (name.empty()) {
      problem(n, "a section without a name (section NAME)");
      return;
    }
    std::optional<std::size_t> width = cells(n, name);
    if (width && *width > section_name_width)
      problem(n, "the section name takes " + number(*width) + " columns (the section box has 17: columns 5-21)");
  }

  void entry(std::size_t n, std::string_view text) {
    if (block_ == Block::authors) {
      author_entry(n, text);
    } else if (block_ == Block::section) {
      article(n, text);
    } else if (block_ == Block::none) {
      problem(n, "an indented line outside authors and section (entries go under one of them)");
    }
  }

  // Adds a name to the list in source order, which is the order of the author indices. A refused
  // name is not added.
  void author_entry(std::size_t n, std::string_view name) {
    if (name.find('|') != std::string_view::npos) {
      problem(n, "an author name with '|' (the authors list holds names only)");
      return;
    }
    if (auto known = index_.find(std::string(name)); known != index_.end()) {
      problem(n, tools::quoted(name) + " is listed twice (first on line " + number(listed_[known->second]) + ")");
      return;
    }
    std::optional<std::size_t> width = cells(n, name);
    // The shortest title is one character with a space at each end, 3 cells, which leaves 46 - 3 =
    // 43 for the author. A name of 41 takes 43 and fits; one of 42 takes 44 and is told.
    if (width && *width + 2 > menu_entry_width - 3)
      problem(n, "the author name takes " + number(*width + 2) +
                     " columns with its spaces (with its title at least 3, the menu has 46: columns 30-75)");
    add_author(std::string(name), n);
    // Only names from an authors block get a mark here; article() adds authors without one.
    used_.push_back(false);
  }

  // The three stores go together: the position in contents_.authors is the index that index_ finds
  // by name and listed_ ties to a source line.
  std::size_t add_author(const std::string& name, std::size_t n) {
    contents_.authors.push_back(name);
    const std::size_t i = contents_.authors.size() - 1;
    index_[name] = i;
    listed_[i] = n;
    return i;
  }

  // Splits the entry at its first '|' and resolves the author to an index. The article is stored
  // even when something is wrong with it, so the counts of the articles after it stay right.
  void article(std::size_t n, std::string_view text) {
    ContentsSection& s = contents_.sections.back();
    const std::size_t count = s.articles.size() + 1;
    // Both limits are tested for equality with the first article too many, so each is told once
    // per section however many follow.
    if (count == section_most_articles + 1)
      problem(n, "a seventeenth article in section " + number(contents_.sections.size()) +
                     " (the list box of 16 ends at row 18, above the description box)");
    if (contents_.sections.size() == 1 && count == shared_chunk + 1)
      problem(n,
              "a fifth article in the first section (brl1.dat chunks 4, 5 and 6 hold the descriptions, the "
              "authors' pages and the help page, so the first section has at most 4)");

    ContentsArticle a;
    a.line = n;
    std::string_view title = text, author;
    if (std::size_t bar = text.find('|'); bar != std::string_view::npos) {
      title = trim(text.substr(0, bar));
      author = trim(text.substr(bar + 1));
      if (author.find('|') != std::string_view::npos) problem(n, "two '|' (TITLE | AUTHOR has one)");
    }
    a.title = std::string(title);
    std::optional<std::size_t> title_cells = cells(n, title);
    if (title.empty()) problem(n, "an article without a title (TITLE | AUTHOR)");
    // Stays 0 for an article without an author. It is empty only when the author is not UTF-8, and
    // then the width is not checked, as there is none to compare.
    std::optional<std::size_t> author_cells = std::size_t{0};
    if (!author.empty()) {
      const std::string name(author);
      author_cells = cells(n, author);
      auto known = index_.find(name);
      if (known != index_.end()) {
        a.author = known->second;
        // An author added by an article has no mark, so the test keeps its index from running past
        // the end of used_.
        if (a.author <= used_.size()) used_[a.author - 1] = true;
      } else {
        // An unlisted author is no problem: the name goes to the end of the list, and later
        // articles with the same name share its index.
        a.author = add_author(name, n);
      }
      if (author_cells) *author_cells += 2;
    }
    // Both parts count with the spaces at their ends: a title of 27 and an author of 16 make 29 +
    // 18 = 47, one too many.
    if (title_cells && author_cells && *title_cells + 2 + *author_cells > menu_entry_width)
      problem(n, "the title and its author take " + number(*title_cells + 2 + *author_cells) +
                     " columns with their spaces (the menu has 46: columns 30-75)");
    s.articles.push_back(std::move(a));
  }

  void finish() {
    if (carriage_returns_) problem(first_carriage_return_, repeated(carriage_return_problem, carriage_returns_));
    if (!title_line_) problem(0, "no title line (title \"...\": the title line of row 0)");
    if (contents_.sections.size() < contents_sections)
      problem(contents_.sections.empty() ? 0 : contents_.sections.back().line,
              number(contents_.sections.size()) + (contents_.sections.size() == 1 ? " section" : " sections") +
                  " (the menu shows eight: add section lines)");
    for (const ContentsSection& s : contents_.sections)
      if (s.articles.empty())
        problem(s.line,
                "a section without articles (every section has at least one: the menu selects one and "
                "the reader opens it)");
    for (std::size_t i = 0; i < used_.size(); ++i)
      if (!used_[i])
        problem(listed_[i + 1], tools::quoted(contents_.authors[i + 1]) +
                                    " is listed but no article names it (a misspelt name in an article?)");
  }

  std::string file_;
  std::vector<Problem>& problems_;
  Contents contents_;
  Block block_ = Block::none;
  // A view into the text given to read(), which has to outlive the reading.
  std::string_view line_;
  // For this and the number and date lines below, 0 means not seen yet, as source lines count from
  // 1.
  std::size_t title_line_ = 0;
  std::size_t carriage_returns_ = 0, first_carriage_return_ = 0;
  std::size_t number_line_ = 0;
  std::size_t date_line_ = 0;
  std::map<std::string, std::size_t> index_;   // author name -> index
  std::map<std::size_t, std::size_t> listed_;  // author index -> source line
  std::vector<bool> used_;                     // of the listed authors, from index 1
};

// A UTF-8 string as a C++ literal's inside.
std::string escaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string cp_literal(std::string_view s) { return std::string("\"").append(escaped(s)).append("\"_cp"); }

// A line comment naming `s`. A backslash at the end of a line joins the next line to it, so a
// comment ending in one would take the line below in (a section's first title): it is closed.
std::string line_comment(std::string_view s) { return "// " + std::string(s) + (s.ends_with('\\') ? " |" : ""); }

// An empty name stays empty instead of becoming two spaces, so entry 0 of the authors draws
// nothing. The two added spaces are the + 2 in the reader's width checks.
std::string spaced(const std::string& s) { return s.empty() ? s : " " + s + " "; }

}  // namespace

Contents parse_contents(std::string_view text, const std::string& file_name, std::vector<Problem>& problems) {
  return ContentsReader(file_name, problems).read(text);
}

// A file that cannot be read gives default contents and one problem, so the caller has to look at
// `problems` and not at the result.
Contents read_contents(const std::filesystem::path& file, std::vector<Problem>& problems) {
  std::string why;
  std::optional<std::string> bytes = read_source_file(file.parent_path(), file, why);
  if (!bytes) {
    problems.push_back({file.generic_string(), 0,
                        why == "missing" ? "missing (the table of contents: the title line, the eight sections, "
                                           "each article's title and author)"
                                         : "cannot be read: " + why});
    return {};
  }
  return parse_contents(*bytes, file.generic_string(), problems);
}

std::string contents_text(const Contents& c) {
  std::ostringstream out;
  out << "# The table of contents the viewer is built with: the title line of row 0, the authors in\n"
         "# the order of the compiled-in table, and the eight sections with their articles in order\n"
         "# (TITLE | AUTHOR). Section s's articles are the files of sS/, taken in the order of their names.\n\n";
  out << "title \"" << c.title_line << "\"\n";
  // Issue 7's number and date are what the lines' absence means.
  const Contents issue_7;
  if (c.number != issue_7.number) out << "number " << c.number << '\n';
  if (c.date != issue_7.date) out << "date " << c.date << '\n';
  if (c.authors.size() > 1) {
    out << "\nauthors\n";
    // Writes all the authors, also those that only articles named, so that reading the text back
    // gives each the same index.
    for (std::size_t i = 1; i < c.authors.size(); ++i) out << "  " << c.authors[i] << '\n';
  }
  for (const ContentsSection& s : c.sections) {
    out << "\nsection " << s.name << '\n';
    for (const ContentsArticle& a : s.articles) {
      out << "  " << a.title;
      if (a.author) out << " | " << c.authors[a.author];
      out << '\n';
    }
  }
  return out.str();
}

std::string contents_tables(const Contents& c) {
  // The total is needed before the first title is written, because it is the size in the array's
  // declaration.
  std::size_t total = 0;
  for (const ContentsSection& s : c.sections) total += s.articles.size();
  std::ostringstream out;
  out << "// The table of contents and the four status lines, made from the issue's contents.txt by\n"
         "// make_contents: change that file, not this one. The menu, the reader and the authors' pages draw\n"
         "// these straight from here; only the descriptions and the texts come from the issue files.\n"
         "#include \"data/contents.h\"\n\n"
         "#include \"base/codepage.h\"\n\n";

  out << "// The eight section names, listed in the menu's section box, one per row.\n"
      << "const char* const section_names[" << c.sections.size() << "] = {\n";
  for (const ContentsSection& s : c.sections) out << "    " << cp_literal(s.name) << ",\n";
  out << "};\n\n";

  out << "// How many articles each section has; issue file s holds one chunk per article.\n"
      << "const uint8_t section_sizes[" << c.sections.size() << "] = {";
  // A uint8_t is wide enough here: the checks let at most 4 + 7 * 16 = 116 articles through, with
  // 16 in a section, and so no more than 116 authors.
  for (std::size_t s = 0; s < c.sections.size(); ++s) out << (s ? ", " : "") << c.sections[s].articles.size();
  out << "};\n\n";

  out << "// Article titles in global order (section 0 first), each with one space at each end; with its\n"
         "// author it fits columns 30-75 of the menu.\n"
      << "const char* const article_titles[" << total << "] = {\n";
  for (const ContentsSection& s : c.sections) {
    out << "    " << line_comment(s.name) << '\n';
    for (const ContentsArticle& a : s.articles) out << "    " << cp_literal(spaced(a.title)) << ",\n";
  }
  out << "};\n\n";

  out << "// Index into author_names of each article's author, in the same order; 0 shows none.\n"
      << "const uint8_t article_authors[" << total << "] = {\n";
  // Goes through sections and articles just as the titles did, since the two arrays are matched by
  // position. With sections of 4 and 5 articles, article 1 of section 1 (both from 0) is entry 4 +
  // 1 = 5 in each.
  for (const ContentsSection& s : c.sections) {
    out << "   ";
    for (const ContentsArticle& a : s.articles) out << ' ' << a.author << ',';
    out << '\n';
  }
  out << "};\n\n";

  out << "// The authors' names as the menu and the reader show them, each with one space at each end.\n"
         "// Entry 0 is the empty name of unsigned articles.\n"
      << "const char* const author_names[" << c.authors.size() << "] = {\n";
  for (const std::string& a : c.authors) out << "    " << cp_literal(spaced(a)) << ",\n";
  out << "};\n\n";

  out << "// Status lines, tilde-marked (each tilde switches the highlight and takes no cell).\n"
         "// 0: the issue's title line on row 0. 1: the menu's key line on row 24, 80 cells.\n"
         "// 2 and 3: the reader's and the authors' pages' key lines, 56 cells, so that drawn\n"
         "//    over line 1 they leave its Esc hint standing in columns 56-79; 0x18 and 0x19\n"
         "//    are the up and down arrows. The misspelt \"atrykułu\" is the original's own.\n"
         "const char* const status_lines[4] = {\n"
      << "    " << cp_literal(c.title_line) << ",\n"
      << "    \"  ~F1~ - Pomoc  ~ENTER~ - Przejrzenie arta  ~SPACJA~ - Autorzy         ~ESC~ - Wyjście  \"_cp,\n"
         "    \"  ~\\x18 \\x19 Home End PageUp PageDown~ - Przeglądanie atrykułu  \"_cp,\n"
         "    \"  ~\\x18 \\x19 Home End PageUp PageDown~ - Przeglądanie advertów  \"_cp,\n"
         "};\n";
  return out.str();
}

}  // namespace issue
