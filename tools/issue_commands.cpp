/*
 * Carries out the pack_issue and dump_issue commands and reads an issue folder into memory.
 * Packing gathers the sources and the extra files, stops if either has a problem, and hands
 * everything to write_all_or_none in one list. Dumping prints the chunks of one file or, with
 * --tree, unpacks a folder into sources and then packs those again to prove that they give the
 * same bytes. The commands return 0 for success, 1 for a failure in the work and 2 for wrong
 * arguments.
 */
#include "tools/issue_commands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "base/host_file.h"
#include "formats/issue_file.h"
#include "tools/compiled_contents.h"
#include "tools/folder_files.h"
#include "tools/issue_extras.h"
#include "tools/issue_lines.h"
#include "tools/issue_sources.h"
#include "tools/quoted_input.h"

namespace issue {

namespace fs = std::filesystem;

namespace {

// The bytes of an issue file; none, with "PATH: cannot be read: WHY" told, when it cannot be had.
// No more is read than the viewer reads of one.
std::optional<std::string> read_bytes(const fs::path& path, std::ostream& err) {
  std::string why;
  std::optional<std::string> bytes = base::read_regular_file(path.string(), &why, largest_file);
  if (!bytes) {
    err << tools::shown(path.generic_string()) << ": cannot be read: " << why;
    // This relies on the wording of the reason from read_regular_file: if that text changes, the
    // explanation of the limit silently drops out.
    if (why.rfind("larger than", 0) == 0)
      err << " (" << reachable_chunks << " chunks of " << header_size + chunk_limit
          << " bytes, the most the viewer reads of an issue file)";
    err << '\n';
  }
  return bytes;
}

// What is wrong with a damaged file, in one line however much is: its first fault, and how many
// more it has.
std::string damage_line(const std::vector<std::string>& damage) {
  // `damage` must not be empty, which the callers check first. With three faults the first is
  // quoted and two are counted.
  std::string line = "damaged: " + damage.front();
  if (damage.size() > 1) line += " (and " + counted(damage.size() - 1, "more fault", "more faults") + ")";
  return line;
}

void print_lines(std::ostream& out, const Lines& lines) {
  for (const std::string& line : lines) out << line_to_utf8(line) << '\n';
}

}  // namespace

// Goes on after a bad file, so one run reports the trouble in each of them. An unreadable file
// leaves its slot in `bytes` and `files` as it was constructed; a damaged one is still stored with
// whatever was parsed. A caller that needs intact data must therefore test `sound`, since
// `readable` says only that the bytes were had.
IssueFolder read_issue_folder(const fs::path& file_dir, std::ostream& err) {
  IssueFolder folder;
  for (int s = 0; s < section_count; ++s) {
    const auto i = static_cast<std::size_t>(s);
    const fs::path path = file_dir / issue_file_name(s);
    std::optional<std::string> b = read_bytes(path, err);
    if (!b) {
      folder.readable = false;
      continue;
    }
    folder.bytes[i] = std::move(*b);
    folder.files[i] = parse_issue_file(folder.bytes[i]);
    if (!folder.files[i].damage.empty())
      err << tools::shown(path.generic_string()) << ": " << damage_line(folder.files[i].damage) << '\n';
    folder.sound = folder.sound && folder.files[i].damage.empty();
  }
  // Unreadable files skip the damage test above, so they are counted against `sound` here.
  folder.sound = folder.sound && folder.readable;
  return folder;
}

namespace {

int dump_tree(const fs::path& file_dir, const fs::path& out_dir, std::ostream& err) {
  IssueFolder folder = read_issue_folder(file_dir, err);
  const std::array<std::string, section_count>& bytes = folder.bytes;
  const std::array<IssueFile, section_count>& files = folder.files;
  // The faults themselves were told while reading; nothing has been written to out_dir yet.
  if (!folder.sound) {
    err << "dump_issue: no tree written\n";
    return 1;
  }

  std::vector<std::string> notes;
  Issue issue = unpack(files, notes);
  try {
    write_sources(issue, out_dir);
  } catch (const std::exception& e) {
    err << e.what() << '\n';
    return 1;
  }

  // Pack the tree as written, as the build would, and compare.
  std::vector<Problem> problems;
  // Reads back from disk rather than reusing `issue`, so that a loss in writing or reading the
  // sources shows up as well.
  Issue again = read_sources(out_dir, problems);
  std::vector<std::string> differences;
  // Sources with problems are not packed; the problems alone already make the check fail.
  if (problems.empty()) {
    std::array<std::string, section_count> packed = pack(again);
    for (std::size_t i = 0; i < packed.size(); ++i) {
      if (packed[i] == bytes[i]) continue;
      // mismatch stops at the end of the shorter file. If 100 packed bytes match the start of a
      // 120-byte original, the difference is reported at byte 100, counting from 0.
      auto at = std::mismatch(packed[i].begin(), packed[i].end(), bytes[i].begin(), bytes[i].end());
      differences.push_back(issue_file_name(static_cast<int>(i)) +
                            ": packing the tree gives a different file (first difference at byte " +
                            std::to_string(at.first - packed[i].begin()) + ")");
    }
  }
  // Notes from unpack count as failure too, even when the bytes compare equal.
  if (notes.empty() && problems.empty() && differences.empty()) return 0;
  const std::string where = file_dir.generic_string() + '/';
  for (const std::string& n : notes) err << where << n << '\n';
  for (const Problem& p : problems) err << describe(p) << '\n';
  for (const std::string& d : differences) err << where << d << '\n';
  // The tree stays on disk despite status 1, so it can be looked at.
  err << "dump_issue: the tree is written, but packing it would not give back the same files\n";
  return 1;
}

}  // namespace

int pack_issue_command(const std::vector<std::string>& args, std::ostream& err,
                       const std::vector<fs::path>& font_folders) {
  if (args.size() != 2) {
    err << "usage: pack_issue ISSUE_SOURCE_DIR OUT_DIR\n";
    return 2;
  }
  std::vector<Problem> problems;
  Issue issue = read_sources(args[0], problems);
  std::vector<ExtraFile> files;
  // Problems of the extras join those of the sources in one list, so an author sees both kinds in
  // a single run.
  if (fs::is_directory(args[0])) files = read_extras(args[0], font_folders, problems);
  if (!problems.empty()) {
    for (const Problem& p : problems) err << describe(p) << '\n';
    err << "pack_issue: " << problems.size() << (problems.size() == 1 ? " problem" : " problems")
        << ", no issue file written\n";
    return 1;
  }
  std::array<std::string, section_count> packed = pack(issue);
  // The issue files are added to the extras so that both fall under the same all-or-none write;
  // two separate calls could leave new extras beside old issue files.
  for (int s = 0; s < section_count; ++s)
    files.push_back({issue_file_name(s), std::move(packed[static_cast<std::size_t>(s)])});

  const std::string out_dir = fs::path(args[1]).generic_string();
  // Only `all` goes on to the notes below. `none` and `some` both give status 1 but differ in what
  // the folder now holds, which the message has to tell.
  switch (write_all_or_none(args[1], files, err)) {
    case Written::all: break;
    case Written::none:
      err << "pack_issue: no issue file written: " << out_dir << " keeps the files it had\n";
      return 1;
    case Written::some: err << "pack_issue: " << out_dir << " holds some new files and some old\n"; return 1;
  }
  // The pictures and palettes go with the issue for the kit's readers: the viewer shows none, as
  // the original showed none. Said, so that an author does not look for them in the magazine.
  std::string for_the_kit;
  for (const ExtraFile& f : files)
    if (kit_file(f.name)) for_the_kit += (for_the_kit.empty() ? "" : ", ") + f.name;
  if (!for_the_kit.empty())
    err << "pack_issue: note: " << for_the_kit
        << " packed for the screen kit's picture and palette readers (the kit demo, the authors' own "
           "programs); the viewer shows no picture\n";
  // The menu's names come from the viewer, not from the folder: say so when they differ.
  if (contents_tables(issue.contents) != contents_tables(compiled_contents()))
    err << "pack_issue: note: " << (fs::path(args[0]) / "contents.txt").generic_string()
        << " is not the table of contents the viewer has compiled in; its menu shows the new one only "
           "when built from these sources (cmake -DBROLIK_ISSUE="
        << args[0] << ")\n";
  // The notes above are information only and leave the status at 0.
  return 0;
}

int dump_issue_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const char* usage = "usage: dump_issue FILE [CHUNK]\n       dump_issue --tree FILE_DIR OUT_DIR\n";
  // Tested before the argument count, because --tree with two folders makes three arguments, which
  // the plain form refuses.
  if (!args.empty() && args[0] == "--tree") {
    if (args.size() != 3) {
      err << usage;
      return 2;
    }
    return dump_tree(args[1], args[2], err);
  }
  if (args.empty() || args.size() > 2) {
    err << usage;
    return 2;
  }
  std::optional<std::size_t> wanted;
  if (args.size() == 2) {
    std::size_t k = 0;
    const std::string& a = args[1];
    // Chunk numbers start at 0. With an unsigned type from_chars refuses "-1", and the test of
    // `end` refuses trailing characters as in "3x".
    auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), k);
    if (ec != std::errc() || end != a.data() + a.size()) {
      err << "dump_issue: " << tools::quoted(a) << " is not a chunk number\n" << usage;
      return 2;
    }
    wanted = k;
  }

  std::optional<std::string> bytes = read_bytes(args[0], err);
  if (!bytes) return 1;
  IssueFile file = parse_issue_file(*bytes);
  // Damage does not stop the dump: the chunks that could be parsed are still printed, and the
  // fault is told at the end with status 1.
  bool bad = !file.damage.empty();
  if (wanted) {
    // An empty file list of chunks fails this test for every number, so the index below stays in
    // range.
    if (*wanted < file.chunks.size()) {
      print_lines(out, file.chunks[*wanted].lines);
    } else {
      err << args[0] << ": no chunk " << *wanted << " (the file holds "
          << counted(file.chunks.size(), "chunk", "chunks") << ")\n";
      bad = true;
    }
  } else {
    // The heading shows the chunk's own text_size and line_count fields, not a count of the lines
    // printed under it.
    for (std::size_t k = 0; k < file.chunks.size(); ++k) {
      const Chunk& c = file.chunks[k];
      out << "== chunk " << k << ": text_size " << c.text_size << ", line_count " << c.line_count << " ==\n";
      print_lines(out, c.lines);
    }
  }
  if (!file.damage.empty()) err << tools::shown(args[0]) << ": " << damage_line(file.damage) << '\n';
  return bad ? 1 : 0;
}

}  // namespace issue
