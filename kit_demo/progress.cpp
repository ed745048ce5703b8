// The progress bar over a real job: every chunk of the issue's eight files read and its lines
// indexed, as the viewer's load_chunk does, with the totals shown at the end.
#include <cstdio>
#include <new>

#include "base/codepage.h"
#include "kit/cells.h"
#include "kit/dialogs.h"
#include "kit/keys.h"
#include "kit/widgets.h"
#include "kit_demo/kit_demo.h"
#include "machine/pc.h"

namespace {

const char* const issue_file_names[8] = {"brl1.dat", "brl2.dat", "brl3.dat", "brl4.dat",
                                         "brl5.dat", "brl6.dat", "brl7.dat", "brl8.dat"};
// The bar moves after each block of a chunk's text. The reading itself takes no time on today's
// disks, so each block waits as long as the issue's floppy took to give it, and the bar can be
// watched filling.
const std::uint16_t block_bytes = 2048;
const std::uint16_t block_ms = 12;

struct IssueIndex {
  std::uint32_t files;
  std::uint32_t chunks;
  std::uint32_t lines;
  std::uint32_t bytes;
  std::uint32_t longest;     // characters in the longest line
  std::uint32_t mismatches;  // chunks whose header counts other lines than their text holds
};

IssueIndex totals;

std::uint32_t file_size(const char* name) {
  std::FILE* f = pc::open_file(name);
  if (!f) return 0;
  std::uint32_t size = 0;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    long end = std::ftell(f);
    if (end > 0) size = static_cast<std::uint32_t>(end);
  }
  pc::close_file(f);
  return size;
}

// Indexes text[0 .. size - 1] block by block: the lines end at NULs. Returns 0 when Esc stopped it.
int index_text(const char* text, std::uint16_t size, ProgressBar* bar, std::uint32_t& done) {
  std::uint32_t line_length = 0;
  for (std::uint32_t at = 0; at < size;) {
    std::uint32_t start = at;
    std::uint32_t end = at + block_bytes < size ? at + block_bytes : size;
    for (; at < end; ++at) {
      if (text[at] == '\0') {
        ++totals.lines;
        if (line_length > totals.longest) totals.longest = line_length;
        line_length = 0;
      } else {
        ++line_length;
      }
    }
    done += end - start;
    bar->update(done);
    pc::delay(block_ms);
    if (poll_key() && !key_extended && key_code == 27) return 0;
  }
  return 1;
}

// Every chunk of one file: a 4-byte header (text size, line count), then the text. Returns 0 when
// Esc stopped it.
int index_file(const char* name, ProgressBar* bar, std::uint32_t& done) {
  std::FILE* f = pc::open_file(name);
  if (!f) return 1;
  ++totals.files;
  int going = 1;
  std::uint8_t header[4];
  while (going && std::fread(header, 1, 4, f) == 4) {
    std::uint16_t size = static_cast<std::uint16_t>(header[0] | header[1] << 8);
    std::uint16_t count = static_cast<std::uint16_t>(header[2] | header[3] << 8);
    char* text = static_cast<char*>(pc::mem_alloc(size + 1u));
    if (!text) break;
    std::size_t got = std::fread(text, 1, size, f);
    done += 4;
    std::uint32_t lines_before = totals.lines;
    going = index_text(text, static_cast<std::uint16_t>(got), bar, done);
    pc::mem_free(text);
    ++totals.chunks;
    totals.bytes += 4 + static_cast<std::uint32_t>(got);
    if (going && totals.lines - lines_before != count) ++totals.mismatches;
    if (got < size) break;  // the file ended inside the chunk
  }
  pc::close_file(f);
  return going;
}

// "label value" into line.
void number_line(char (&line)[40], const char* label, std::uint32_t value) {
  concat(line, label, number_text(value, 10, 0), " ", "");
}

}  // namespace

void show_progress() {
  draw_backdrop(" Pasek postępu: indeks numeru "_cp, "~Esc~ przerwij i wróć"_cp);
  put_note(3, " ProgressBar: czytanie i indeksowanie każdego rozdziału plików numeru "_cp);
  put_note(4, " brl1.dat ... brl8.dat; pasek nigdy nie cofa się "_cp);
  std::uint32_t total = 0;
  for (int i = 0; i < 8; ++i) total += file_size(issue_file_names[i]);
  if (total == 0) {
    message_box(0x4F, 'c', " Brak numeru "_cp, "Nie ma plików brl1.dat ... brl8.dat"_cp, "w bieżącym katalogu."_cp);
    text_attr = 0x07;
    return;
  }
  totals = IssueIndex{};
  ProgressBar* bar = new (std::nothrow) ProgressBar(total, " Indeksowanie "_cp);
  if (!bar) return;
  text_attr = 0x70;
  std::uint32_t done = 0;
  int finished = 1;
  for (int i = 0; i < 8 && finished; ++i) finished = index_file(issue_file_names[i], bar, done);
  // A last look at the full bar.
  if (finished) pc::delay(300);
  delete bar;
  if (!finished) {
    message_box(0x4F, 'c', " Przerwano "_cp, "Indeksowanie przerwane klawiszem Esc"_cp);
    text_attr = 0x07;
    return;
  }
  char files[40], chunks[40], lines[40], bytes[40], longest[40], mismatches[40];
  number_line(files, " Pliki:              "_cp, totals.files);
  number_line(chunks, " Rozdziały:          "_cp, totals.chunks);
  number_line(lines, " Wiersze:            "_cp, totals.lines);
  number_line(bytes, " Bajty:              "_cp, totals.bytes);
  number_line(longest, " Najdłuższy wiersz:  "_cp, totals.longest);
  number_line(mismatches, " Niezgodne nagłówki: "_cp, totals.mismatches);
  message_box(0x2F, 'l', " Indeks numeru "_cp, files, chunks, lines, bytes, longest, mismatches);
  text_attr = 0x07;
}
