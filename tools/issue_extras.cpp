/*
 * Collects the files that go into the packed folder beside the issue files: one font, then the
 * palettes and pictures of the source folder. Each goes through the same steps in read_extras: it
 * is read whole, checked, and kept under its own name. A check returns an empty string for a good
 * file and otherwise says what is wrong. A bad file is left out and noted while the rest are still
 * read, so the list is complete only if no problem was added.
 */
#include "tools/issue_extras.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "base/host_file.h"
#include "formats/gfx_format.h"
#include "tools/source_files.h"

namespace issue {

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 can be.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string font_problem(const std::string& bytes) {
  if (bytes.size() == font_file_size) return {};
  return std::to_string(bytes.size()) + " bytes (a font file is 256 glyphs of 16 bytes: 4096)";
}

}  // namespace

std::string palette_problem(const std::string& bytes) {
  if (bytes.empty()) return "empty (a palette file is a byte N, then N + 1 colours of 3 bytes)";
  const std::size_t n = static_cast<unsigned char>(bytes[0]);
  // A first byte of 15 means 16 colours and 1 + 3 * 16 = 49 bytes; the largest, 255, means 256
  // colours and 769 bytes.
  const std::size_t want = 1 + 3 * (n + 1);
  if (bytes.size() != want)
    return std::to_string(bytes.size()) + " bytes, but its first byte " + std::to_string(n) + " makes " +
           std::to_string(n + 1) + " colours: " + std::to_string(want) + " bytes";
  for (std::size_t i = 1; i < bytes.size(); ++i)
    if (static_cast<unsigned char>(bytes[i]) > 63)
      return "byte " + std::to_string(i) + " is " + std::to_string(static_cast<unsigned char>(bytes[i])) +
             " (the DAC's red, green and blue go from 0 to 63)";
  return {};
}

std::string picture_problem(const std::string& bytes) {
  const std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
  try {
    // Image 1 is decoded before the walk over the records, which starts at byte 8 and needs a file
    // at least that long for file.size() - at.
    tools::decode_gfx(file, 1);
    // The records after the first, each behind its 4-byte length.
    std::size_t at = 8, images = 0;
    while (file.size() - at >= 4) {
      // The length is little-endian: 2C 01 00 00 is 300. The top byte is widened before its shift,
      // as in an int a value from 128 up would reach the sign bit.
      const std::size_t length =
          file[at] | file[at + 1] << 8 | file[at + 2] << 16 | static_cast<std::size_t>(file[at + 3]) << 24;
      // Compared with what is left rather than added to `at`, so a huge length cannot overflow.
      // The break leaves `at` short of the end, which is told below.
      if (length > file.size() - at - 4) break;
      at += 4 + length;
      ++images;
    }
    for (std::size_t k = 2; k <= images; ++k) tools::decode_gfx(file, static_cast<int>(k));
    // Also catches one to three stray bytes, too few for another length.
    if (at != file.size()) return "the file ends inside image " + std::to_string(images + 1);
  } catch (const tools::GfxError& e) {
    return e.what();
  }
  return {};
}

// The case of the extension does not matter. brolik.fnt does not match, so the font is not taken a
// second time with the other files.
bool kit_file(const std::string& name) {
  const std::string ext = lower(fs::path(name).extension().string());
  return ext == ".pal" || ext == ".gfx";
}

std::vector<ExtraFile> read_extras(const fs::path& dir, const std::vector<fs::path>& font_folders,
                                   std::vector<Problem>& problems) {
  std::vector<ExtraFile> extras;
  // `own`: a file of the sources, read as they are (from their folder only); else the installed font.
  const auto take = [&](const fs::path& path, const std::string& name, std::string (*check)(const std::string&),
                        bool own) {
    std::string why;
    std::optional<std::string> bytes =
        own ? read_source_file(dir, path, why) : base::read_regular_file(path.string(), &why, source_file_limit);
    if (!bytes) {
      problems.push_back({path.generic_string(), 0, "cannot be read: " + why});
      return;
    }
    if (std::string wrong = check(*bytes); !wrong.empty()) {
      problems.push_back({path.generic_string(), 0, wrong});
      return;
    }
    extras.push_back({name, std::move(*bytes)});
  };

  std::error_code ec;
  const fs::path own_font = dir / "brolik.fnt";
  // A font in the sources settles it: if it is bad, that is told, and no installed one is taken in
  // its place.
  if (fs::exists(own_font, ec)) {
    take(own_font, "brolik.fnt", font_problem, true);
  } else {
    auto found = std::find_if(font_folders.begin(), font_folders.end(),
                              [&](const fs::path& f) { return fs::is_regular_file(f / "brolik.fnt", ec); });
    if (found != font_folders.end()) {
      take(*found / "brolik.fnt", "brolik.fnt", font_problem, false);
    } else {
      std::string looked;
      for (const fs::path& f : font_folders) looked += (looked.empty() ? "" : ", ") + f.generic_string();
      problems.push_back({own_font.generic_string(), 0,
                          "missing, and no brolik.fnt is installed to take instead (looked in " +
                              (looked.empty() ? std::string("no folder") : looked) +
                              "): put the issue's font in the sources"});
    }
  }

  std::vector<fs::path> files;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // Whatever is named so is taken, to be read or told: a pipe or a folder is not left out unsaid.
    if (kit_file(it->path().filename().string())) files.push_back(it->path());
  }
  // A folder lists its files in no set order; sorting gives the same order of files and problems
  // on each run.
  std::sort(files.begin(), files.end());
  // kit_file let only two extensions through, so whatever is not .pal is checked as a picture.
  for (const fs::path& f : files)
    take(f, f.filename().string(), lower(f.extension().string()) == ".pal" ? palette_problem : picture_problem, true);
  return extras;
}

}  // namespace issue
