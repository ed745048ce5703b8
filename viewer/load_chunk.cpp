// Reads one chunk of an issue file into the line buffer. A file is a plain run of chunks, each a
// 4-byte header (text size, line count; 16-bit little-endian) and its text of NUL-ended lines
// (formats/issue_file.h).

#include <cstdio>
#include <cstring>

#include "formats/issue_file.h"
#include "machine/pc.h"
#include "viewer/issue_files.h"

// Reads a chunk header; 0 when the file ends before all four bytes.
static int read_header(std::FILE* f, std::uint16_t* text_size, std::uint16_t* line_count) {
  std::uint8_t header[issue::header_size];
  if (std::fread(header, 1, issue::header_size, f) != issue::header_size) return 0;
  *text_size = issue::header_text_size(header);
  *line_count = issue::header_line_count(header);
  return 1;
}

// The chunk of no lines handed out when DOS has no room for one: every line the callers read is
// the empty string at offset 0. It is no block of DOS's, so freeing it does nothing.
static char no_room_text[1];
static std::uint16_t no_room_offsets[lines_always_indexed];

std::uint16_t load_chunk(std::uint8_t file, std::uint8_t chunk) {
  pc::mem_free(line_offsets);
  line_offsets = nullptr;
  pc::mem_free(line_text);
  line_text = nullptr;

  std::uint16_t text_size = 0;
  std::uint16_t line_count = 0;
  std::size_t got = 0;
  // The original indexed the name table with any number; past issue file 7 there is no file.
  // Only a regular file is opened: the original's DOS knew no pipes, which would block here.
  std::FILE* f = file < 8 ? pc::open_file(issue_files[file + 1]) : nullptr;
  int found = f != nullptr;
  for (std::uint8_t c = 0; found && c < chunk; ++c) {
    if (!read_header(f, &text_size, &line_count))
      found = 0;
    else if (text_size != 0 && std::fseek(f, text_size, SEEK_CUR) != 0)
      found = 0;
  }
  // A file that ends before the wanted chunk's header gives an empty chunk of no lines.
  if (found) found = read_header(f, &text_size, &line_count);
  if (!found) {
    text_size = 0;
    line_count = 0;
  }

  // One byte more, kept NUL, ends unended lines and stands for missing ones (the original: text_size).
  line_text = static_cast<char*>(pc::mem_alloc(text_size + 1u));
  // At least lines_always_indexed entries: the original held line_count, and callers read past it.
  std::uint16_t entries = line_count > lines_always_indexed ? line_count : lines_always_indexed;
  line_offsets = static_cast<std::uint16_t*>(pc::mem_alloc(entries * sizeof(std::uint16_t)));
  if (!line_text || !line_offsets) {
    // The original read into the blocks unchecked; a chunk DOS has no room for reads here as a
    // missing file does, as no lines.
    pc::close_file(f);
    pc::mem_free(line_offsets);
    pc::mem_free(line_text);
    line_text = no_room_text;
    line_offsets = no_room_offsets;
    return 0;
  }
  if (f) {
    if (text_size != 0) got = std::fread(line_text, 1, text_size, f);
    pc::close_file(f);
  }
  // A file that ends inside the text reads as NULs from there: its missing lines come out empty.
  std::memset(line_text + got, 0, text_size + 1u - got);

  std::size_t offset = 0;
  std::uint16_t i = 0;
  for (; i < line_count; ++i) {
    line_offsets[i] = static_cast<std::uint16_t>(offset);
    // The original scanned past the text when it held too few lines; this stops at the closing NUL.
    if (offset < text_size) offset += std::strlen(line_text + offset) + 1;
    if (offset > text_size) offset = text_size;
  }
  for (; i < entries; ++i) line_offsets[i] = text_size;
  return line_count;
}
