/*
 * Moves an issue between two forms, a folder of UTF-8 text files and the bytes of eight chunked
 * issue files, with an Issue in memory between them. On the way in, read_sources goes through the
 * folder and gathers problems instead of stopping at the first, and pack then joins the chunks,
 * which is sound only when no problem was added. On the way back, unpack rebuilds an Issue from
 * parsed chunks and notes what will not survive, and write_sources lays it out as a folder that
 * read_sources can take. Lines stay in code page 852 inside an Issue and change encoding only
 * where source files are read or written. The order of articles matters throughout, because the
 * descriptions of all sections share one chunk and are matched to their articles by position
 * alone.
 */
#include "tools/issue_sources.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "tools/compiled_contents.h"
#include "tools/source_files.h"

namespace issue {

namespace fs = std::filesystem;

namespace {

// The lines of a source file, without their newlines; the last line's newline adds none.
std::vector<std::string_view> split_lines(std::string_view bytes) {
  // The views point into `bytes`, so the caller's buffer has to outlive them. "a\n\nb\n" gives
  // "a", "" and "b"; an empty file gives no lines.
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t nl = bytes.find('\n', at);
    // A last line without a newline runs to the end of the file; `at` then becomes size + 1 and
    // the loop ends.
    if (nl == std::string_view::npos) nl = bytes.size();
    lines.push_back(bytes.substr(at, nl - at));
    at = nl + 1;
  }
  return lines;
}

// Checks the lines of one source file and converts them to code page 852. Problems that a file
// repeats on every line (a wrong encoding, CR LF line ends) are told once, at their first line.
class SourceFile {
 public:
  SourceFile(std::string name, std::vector<Problem>& problems) : name_(std::move(name)), problems_(problems) {}
  // The repeated problems can be counted only once the whole file has been seen, so they are told
  // on destruction, after the file's other problems.
  ~SourceFile() {
    if (bad_utf8_) problem(first_bad_utf8_, repeated("not UTF-8 (the sources are UTF-8 text)", bad_utf8_));
    if (cr_) problem(first_cr_, repeated(carriage_return_problem, cr_));
  }
  // A copy would carry the counts along and tell the same repeated problems a second time when
  // destroyed.
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  void problem(std::size_t line, std::string what) { problems_.push_back({name_, line, std::move(what)}); }

  // Line `number` (from 1) as code page 852, at most `width` characters of `kind`.
  std::string convert(std::size_t number, std::string_view utf8, std::size_t width, const char* kind) {
    // The CR is taken off before conversion, so it neither counts towards the width nor is
    // reported as a wrong character.
    if (!utf8.empty() && utf8.back() == '\r') {
      if (cr_++ == 0) first_cr_ = number;
      utf8.remove_suffix(1);
    }
    std::string out;
    std::vector<std::string> wrong;
    if (!source_line_to_cp852(utf8, out, wrong)) {
      // The line comes back empty rather than being dropped, so later lines keep their places and
      // numbers.
      if (bad_utf8_++ == 0) first_bad_utf8_ = number;
      return {};
    }
    for (std::string& what : wrong) problem(number, std::move(what));
    // Code page 852 has one byte per character, so the converted size is the width on screen; the
    // UTF-8 size would count accented letters twice. A line that is too long is told but returned
    // uncut.
    if (out.size() > width)
      problem(number,
              std::to_string(out.size()) + " characters (" + kind + " hold at most " + std::to_string(width) + ")");
    return out;
  }

  // Tells where lines stop fitting one chunk; `first_number` is the source line of lines[0].
  void check_chunk(const Lines& lines, std::size_t first_number) {
    std::size_t size = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      size += lines[k].size() + 1;
      if (size > chunk_limit) {
        problem(first_number + k,
                "the text reaches " + std::to_string(size) + " bytes with this line (a chunk holds at most 65535)");
        // Every later line would be over the limit too, so only the first is told.
        break;
      }
    }
    if (lines.size() > chunk_limit)
      problem(first_number + chunk_limit,
              "line " + std::to_string(chunk_limit + 1) + " of the text (a chunk holds at most 65535 lines)");
  }

 private:
  std::string name_;
  std::vector<Problem>& problems_;
  std::size_t bad_utf8_ = 0, first_bad_utf8_ = 0;
  std::size_t cr_ = 0, first_cr_ = 0;
};

// Reads one article file in two steps: it finds the separator in the raw lines first, and converts
// only when the separator is in its place. On failure the article comes back empty with the
// problem told, and the caller still stores it, so the articles after it keep their positions.
Article read_article(const fs::path& dir, const fs::path& path, std::vector<Problem>& problems) {
  Article article;
  SourceFile src(path.generic_string(), problems);
  std::string why;
  std::optional<std::string> bytes = read_source_file(dir, path, why);
  if (!bytes) {
    src.problem(0, "cannot be read: " + why);
    return article;
  }
  std::vector<std::string_view> raw = split_lines(*bytes);
  // Accepts a CR after the dashes, so a file with CR LF line ends is told about its line ends and
  // not about a missing separator.
  const auto is_separator = [](std::string_view l) {
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    return l == "---";
  };
  if (raw.size() <= description_lines || !is_separator(raw[description_lines])) {
    auto early = std::find_if(raw.begin(), raw.begin() + std::min(raw.size(), description_lines), is_separator);
    if (early != raw.begin() + std::min(raw.size(), description_lines)) {
      auto n = static_cast<std::size_t>(early - raw.begin());
      src.problem(n + 1, "--- after " + counted(n, "description line", "description lines") +
                             " (an article file starts with exactly 3, then ---)");
    } else {
      src.problem(std::min(raw.size() + 1, description_lines + 1),
                  "no --- after the 3 description lines (an article file starts with 3 description "
                  "lines, then ---, then the article)");
    }
    return article;
  }
  for (std::size_t i = 0; i < description_lines; ++i)
    article.description[i] = src.convert(i + 1, raw[i], description_width, "description lines");
  // The result is thrown away; the call is there so that a CR on this line enters the file's
  // count.
  src.convert(description_lines + 1, raw[description_lines], 3, "separator lines");  // tells a CR
  for (std::size_t i = description_lines + 1; i < raw.size(); ++i)
    article.text.push_back(src.convert(i + 1, raw[i], article_width, "article lines"));
  src.check_chunk(article.text, description_lines + 2);
  return article;
}

// authors.txt or help.txt: every line is text. None, with the problem told (`missing` when there
// is no file), when it cannot be read.
std::optional<Lines> read_plain(const fs::path& dir, const fs::path& path, std::size_t width, const char* kind,
                                const char* missing, std::vector<Problem>& problems) {
  SourceFile src(path.generic_string(), problems);
  std::string why;
  std::optional<std::string> bytes = read_source_file(dir, path, why);
  if (!bytes) {
    // A file that does not exist gets the caller's own wording, which says what the file is for;
    // other failures pass on the reason given.
    src.problem(0, why == "missing" ? missing : "cannot be read: " + why);
    return std::nullopt;
  }
  Lines lines;
  std::vector<std::string_view> raw = split_lines(*bytes);
  for (std::size_t i = 0; i < raw.size(); ++i) lines.push_back(src.convert(i + 1, raw[i], width, kind));
  src.check_chunk(lines, 1);
  return lines;
}

// The article files of a section's folder; what keeps the folder from being listed is told.
std::vector<fs::path> article_files(const fs::path& folder, std::vector<Problem>& problems) {
  std::vector<fs::path> files;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  // The error_code forms keep a failing folder from throwing. The loop stops at the first error,
  // and the files found until then are still returned, so the caller must look at `problems` to
  // know whether the list is whole.
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code kind;
    if (name.size() > 4 && name.ends_with(".txt") && name.front() != '.' && !it->is_directory(kind))
      files.push_back(it->path());
  }
  if (ec) problems.push_back({folder.generic_string(), 0, "cannot be read: " + ec.message()});
  // A folder is listed in no fixed order, and this order becomes the article order. Names compare
  // as text, so "10.txt" comes before "2.txt" and numbers need leading zeros.
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  return files;
}

// The folder of section s's articles: s1 ... s8.
std::string section_folder(int s) { return std::string("s").append(std::to_string(s + 1)); }

// Binary mode keeps the newlines as they are on every system. Closing before the test flushes the
// buffer, so a write that fails only then, as on a full disk, is noticed too.
void write_text(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) throw std::runtime_error(path.generic_string() + ": cannot write");
}

// Ends the last line with a newline as well, which is what split_lines expects to give back the
// same number of lines.
void append_lines(std::string& out, const Lines& lines) {
  for (const std::string& line : lines) out += line_to_utf8(line) + '\n';
}

}  // namespace

std::string issue_file_name(int s) { return "brl" + std::to_string(s + 1) + ".dat"; }

Issue read_sources(const fs::path& dir, std::vector<Problem>& problems) {
  Issue issue;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    problems.push_back({dir.generic_string(), 0, "not a folder (the issue's sources are a folder)"});
    return issue;
  }
  issue.contents = read_contents(dir / "contents.txt", problems);
  // The table of contents says how many article files each folder has; a table that could not be
  // read says nothing, and the folders are checked for what else they hold.
  const bool counted_by_contents = issue.contents.sections.size() == section_count;
  for (int s = 0; s < section_count; ++s) {
    const fs::path folder = dir / section_folder(s);
    const std::size_t want = counted_by_contents ? article_count(issue.contents, static_cast<std::size_t>(s)) : 0;
    // The tail of the messages below; it closes the parenthesis that they open.
    const std::string table = counted_by_contents
                                  ? "the table of contents has " + counted(want, "article", "articles") + " in " +
                                        folder.filename().string() + ")"
                                  : std::string("each of the eight sections has a folder)");
    if (!fs::is_directory(folder, ec)) {
      // A section the table of contents leaves empty is told there.
      if (!counted_by_contents || want > 0) problems.push_back({folder.generic_string(), 0, "missing (" + table});
      continue;
    }
    // article_files tells a failure only through `problems`, so a grown list is the sign. Counting
    // a partial list against the table would add a misleading problem.
    const std::size_t told = problems.size();
    std::vector<fs::path> files = article_files(folder, problems);
    if (problems.size() > told) continue;  // the folder could not be listed
    for (std::size_t k = 0; k < files.size(); ++k) {
      // Only the first surplus file is told: with 3 wanted and 5 found, that is files[3]. The
      // surplus files are still read, so their own problems show in the same run.
      if (k == want && counted_by_contents)
        problems.push_back({files[k].generic_string(), 0, "one article too many (" + table});
      issue.sections[static_cast<std::size_t>(s)].push_back(read_article(dir, files[k], problems));
    }
    if (counted_by_contents && files.size() < want)
      problems.push_back(
          {folder.generic_string(), 0, counted(files.size(), "article file", "article files") + " (" + table});
  }

  const fs::path authors = dir / "authors.txt";
  if (std::optional<Lines> lines = read_plain(dir, authors, authors_width, "authors' lines",
                                              "missing (the authors' pages need at least 300 lines)", problems)) {
    issue.authors = std::move(*lines);
    if (issue.authors.size() < authors_min_lines)
      problems.push_back({authors.generic_string(), issue.authors.size() + 1,
                          "the file ends after " + counted(issue.authors.size(), "line", "lines") +
                              " (the authors' pages show lines 1-300, so at least 300)"});
  }

  const fs::path help = dir / "help.txt";
  if (std::optional<Lines> lines =
          read_plain(dir, help, help_width, "help lines", "missing (the help page, at most 20 lines)", problems)) {
    issue.help = std::move(*lines);
    if (issue.help.size() > help_max_lines)
      problems.push_back({help.generic_string(), help_max_lines + 1,
                          std::to_string(issue.help.size()) + " lines (the help page holds at most 20)"});
  }
  return issue;
}

// Builds the files by appending chunks, so a chunk's number is simply its place in the order of
// the appends. It checks nothing itself.
std::array<std::string, section_count> pack(const Issue& issue) {
  std::array<std::string, section_count> files;
  Lines descriptions;
  for (int s = 0; s < section_count; ++s) {
    for (const Article& a : issue.sections[static_cast<std::size_t>(s)]) {
      files[static_cast<std::size_t>(s)] += chunk_bytes(a.text);
      // Gathered across all eight sections in the order unpack hands them out again; both loops
      // must go through sections and articles alike.
      descriptions.insert(descriptions.end(), a.description.begin(), a.description.end());
    }
  }
  // Fills up section 0 so that the descriptions land exactly on chunk `shared_chunk`. This only
  // adds chunks, so it relies on section 0 having no more articles than that.
  for (std::size_t k = issue.sections[0].size(); k < shared_chunk; ++k) files[0] += chunk_bytes({});
  files[0] += chunk_bytes(descriptions) + chunk_bytes(issue.authors) + chunk_bytes(issue.help);
  return files;
}

// In the first file the empty filling chunks count as read too, since the three shared chunks come
// after them.
std::size_t chunks_read(int s) { return s == 0 ? shared_chunk + 3 : static_cast<std::size_t>(section_size(s)); }

// Takes the number of articles from the compiled table of contents and not from the files, so
// short files are filled with empty articles and surplus chunks are dropped, each with a note. It
// never fails; the caller judges by `notes`.
Issue unpack(const std::array<IssueFile, section_count>& files, std::vector<std::string>& notes) {
  Issue issue;
  const auto chunk_name = [](int s, std::size_t k) { return issue_file_name(s) + " chunk " + std::to_string(k); };
  // A chunk that the file lacks reads as no lines, so the code below needs no bounds checks of its
  // own.
  const auto lines_of = [&](int s, std::size_t k) -> Lines {
    const std::vector<Chunk>& chunks = files[static_cast<std::size_t>(s)].chunks;
    return k < chunks.size() ? chunks[k].lines : Lines{};
  };

  for (int s = 0; s < section_count; ++s) {
    const std::vector<Chunk>& chunks = files[static_cast<std::size_t>(s)].chunks;
    const auto articles = static_cast<std::size_t>(section_size(s));
    const std::size_t read = chunks_read(s);
    if (chunks.size() < read)
      notes.push_back(issue_file_name(s) + ": " + counted(chunks.size(), "chunk", "chunks") + ", the viewer reads " +
                      std::to_string(read) + "; the missing ones are taken as empty");
    if (chunks.size() > read)
      notes.push_back(issue_file_name(s) + ": chunks " + std::to_string(read) +
                      " and on are read by no screen and are left out");
    for (std::size_t k = 0; k < chunks.size() && k < read; ++k) {
      const Chunk& c = chunks[k];
      if (c.unused)
        notes.push_back(chunk_name(s, k) + ": the " + std::to_string(c.unused) +
                        " bytes after its last counted line are left out");
      for (std::size_t i = 0; i < c.lines.size(); ++i)
        if (c.lines[i].find('\x15') != std::string::npos)
          notes.push_back(chunk_name(s, k) + " line " + std::to_string(i) +
                          ": byte 0x15 comes back as 0xF5 (both show the section sign)");
    }
    if (s == 0)
      for (std::size_t k = articles; k < shared_chunk && k < chunks.size(); ++k)
        if (!chunks[k].lines.empty())
          notes.push_back(chunk_name(s, k) + ": read by no screen (the first section has " +
                          counted(articles, "article", "articles") + ") and left out");
    // The descriptions stay empty here, because they are all in the first file's shared chunk and
    // are dealt out after this loop.
    for (std::size_t k = 0; k < articles; ++k)
      issue.sections[static_cast<std::size_t>(s)].push_back({{}, lines_of(s, k)});
  }

  const std::size_t shared = shared_chunk;
  Lines descriptions = lines_of(0, shared);
  const std::size_t wanted = description_lines * static_cast<std::size_t>(article_total());
  if (descriptions.size() != wanted)
    notes.push_back(
        chunk_name(0, shared) + ": " + counted(descriptions.size(), "description line", "description lines") +
        ", the articles have " + std::to_string(wanted) +
        (descriptions.size() < wanted ? "; the missing ones are taken as empty" : "; the rest are left out"));
  std::size_t d = 0;
  for (std::vector<Article>& section : issue.sections)
    for (Article& a : section)
      for (std::string& line : a.description) {
        if (d < descriptions.size()) line = descriptions[d];
        ++d;
      }
  issue.contents = compiled_contents();
  issue.authors = lines_of(0, shared + 1);
  issue.help = lines_of(0, shared + 2);
  return issue;
}

void write_sources(const Issue& issue, const fs::path& dir) {
  // Refusing a folder with content keeps leftover .txt files from being taken for articles when
  // the tree is read back. Errors from the filesystem calls are std::filesystem::filesystem_error,
  // itself a std::runtime_error, so callers need to catch only that type.
  if (fs::exists(dir) && !(fs::is_directory(dir) && fs::is_empty(dir)))
    throw std::runtime_error(dir.generic_string() + ": not empty (the tree goes into a new or empty folder)");
  for (int s = 0; s < section_count; ++s) {
    const fs::path folder = dir / section_folder(s);
    // Also makes `dir` itself when missing, which the files written straight into it after the
    // loop depend on. A section without articles gets its folder too.
    fs::create_directories(folder);
    const std::vector<Article>& articles = issue.sections[static_cast<std::size_t>(s)];
    for (std::size_t k = 0; k < articles.size(); ++k) {
      // k = 8 gives "09.txt" and k = 9 gives "10.txt", so sorting by name keeps the article order
      // through "99.txt".
      std::string name = std::string(k < 9 ? "0" : "").append(std::to_string(k + 1)).append(".txt");
      std::string text;
      append_lines(text, Lines(articles[k].description.begin(), articles[k].description.end()));
      text += "---\n";
      append_lines(text, articles[k].text);
      write_text(folder / name, text);
    }
  }
  write_text(dir / "contents.txt", contents_text(issue.contents));
  std::string authors, help;
  append_lines(authors, issue.authors);
  append_lines(help, issue.help);
  write_text(dir / "authors.txt", authors);
  write_text(dir / "help.txt", help);
}

}  // namespace issue
