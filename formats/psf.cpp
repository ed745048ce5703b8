/*
 * Loads a console font into memory and answers which glyph draws a character. read_psf unpacks the
 * whole file, tells the two versions apart by their first bytes, and brings both headers to the
 * same few fields; from there the bitmaps are copied alike, and only the Unicode table is read in
 * two ways. `pos` runs through header, bitmaps and table in that order.
 */
#include "formats/psf.h"

#include <zlib.h>

#include <stdexcept>

namespace tools {

namespace {

std::vector<std::uint8_t> read_gz(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");  // reads plain files as they are
  if (!f) throw std::runtime_error(path + ": cannot open");
  std::vector<std::uint8_t> data;
  std::uint8_t buf[16384];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  // gzread gives 0 at the end and a negative number on an error. The outcome is kept so that the
  // file is closed before the throw.
  bool failed = n < 0;
  gzclose(f);
  if (failed) throw std::runtime_error(path + ": cannot decompress");
  return data;
}

std::uint32_t le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

}  // namespace

// Searches from glyph 0, so the lowest glyph wins when several list the same character. Without a
// table every list is empty and the answer is -1.
int PsfFont::find(char32_t c) const {
  for (unsigned g = 0; g < unicode.size(); ++g)
    for (char32_t u : unicode[g])
      if (u == c) return static_cast<int>(g);
  return -1;
}

PsfFont read_psf(const std::string& path) {
  std::vector<std::uint8_t> d = read_gz(path);
  PsfFont font;
  auto fail = [&](const char* what) { return std::runtime_error(path + ": " + what); };
  std::size_t pos = 0;
  bool has_table = false;
  bool psf2 = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    std::uint8_t mode = d[2];
    font.glyph_count = (mode & 0x01) ? 512 : 256;
    font.height = d[3];
    font.bytes_per_row = 1;
    has_table = (mode & 0x06) != 0;
    pos = 4;
  } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572u) {
    psf2 = true;
    std::uint32_t header = le32(d, 8), flags = le32(d, 12);
    font.glyph_count = le32(d, 16);
    std::uint32_t glyph_bytes = le32(d, 20);
    font.height = le32(d, 24);
    unsigned width = le32(d, 28);
    // Rows are padded to whole bytes: a width of 12 takes 2 bytes, so 24 rows must give a glyph
    // size of 48.
    font.bytes_per_row = (width + 7) / 8;
    if (glyph_bytes != font.height * font.bytes_per_row) throw fail("inconsistent glyph size");
    has_table = flags & 1;
    // The bitmaps start where the header says it ends, so a header longer than 32 bytes is stepped
    // over.
    pos = header;
  } else {
    throw fail("not a PSF font");
  }
  // Widened before multiplying, so that the product is not cut to 32 bits.
  std::size_t size = std::size_t{font.glyph_count} * font.height * font.bytes_per_row;
  if (font.height == 0 || pos + size > d.size()) throw fail("truncated glyph data");
  font.bitmaps.assign(d.begin() + static_cast<long>(pos), d.begin() + static_cast<long>(pos + size));
  pos += size;
  font.unicode.assign(font.glyph_count, {});
  if (!has_table) return font;
  // Each glyph's entry lists its characters, may go on with sequences, and ends with a terminator:
  // PSF1 uses 16-bit values (0xFFFE starts sequences, 0xFFFF ends), PSF2 UTF-8 (0xFE, 0xFF).
  for (unsigned g = 0; g < font.glyph_count; ++g) {
    bool in_sequence = false;
    for (;;) {
      if (psf2) {
        if (pos >= d.size()) throw fail("truncated Unicode table");
        std::uint8_t b = d[pos];
        if (b == 0xFF) {
          ++pos;
          break;
        }
        if (b == 0xFE) {
          ++pos;
          in_sequence = true;
          continue;
        }
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        if (pos + 1 + static_cast<std::size_t>(extra) > d.size()) throw fail("truncated Unicode table");
        // The lead byte keeps 5, 4 or 3 value bits for 1, 2 or 3 following bytes, and each of
        // those adds 6. For 0xC4 0x85: 0xC4 & 0x1F is 4, then 4 << 6 | 5 gives 0x105.
        char32_t c = extra ? (b & (0x3F >> extra)) : b;
        for (int k = 1; k <= extra; ++k) c = (c << 6) | (d[pos + static_cast<std::size_t>(k)] & 0x3F);
        pos += 1 + static_cast<std::size_t>(extra);
        // Sequences are read only to get past them: once one starts, nothing more is kept for this
        // glyph until its terminator.
        if (!in_sequence) font.unicode[g].push_back(c);
      } else {
        if (pos + 2 > d.size()) throw fail("truncated Unicode table");
        char32_t c = d[pos] | d[pos + 1] << 8;
        pos += 2;
        if (c == 0xFFFF) break;
        if (c == 0xFFFE) {
          in_sequence = true;
          continue;
        }
        if (!in_sequence) font.unicode[g].push_back(c);
      }
    }
  }
  return font;
}

}  // namespace tools
