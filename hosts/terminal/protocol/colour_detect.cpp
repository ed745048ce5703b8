#include "hosts/terminal/protocol/colour_detect.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/host_file.h"

namespace hosts::terminal {

namespace fs = std::filesystem;

namespace {

// The largest compiled entry the terminal libraries write (their 32-bit format's limit; the
// older format stops at 4096 bytes). Nothing larger is a terminfo entry.
constexpr std::size_t largest_terminfo_entry = 32768;

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

void add_system_folders(std::vector<fs::path>& out) {
  for (const char* d : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) out.emplace_back(d);
}

// A reader of the compiled entry's little-endian fields that reports running past the end.
struct Cursor {
  std::string_view bytes;
  std::size_t at = 0;
  bool ok = true;

  int u16() {
    if (at + 2 > bytes.size()) {
      ok = false;
      return 0;
    }
    const int v = static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
    at += 2;
    return v;
  }
  std::int32_t number(int size) {
    if (size == 2) {
      const int v = u16();
      return v >= 0x8000 ? v - 0x10000 : v;
    }
    if (at + 4 > bytes.size()) {
      ok = false;
      return 0;
    }
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<std::uint8_t>(bytes[at + k]);
    at += 4;
    return static_cast<std::int32_t>(v);
  }
  void skip(std::size_t n) {
    if (at + n > bytes.size()) ok = false;
    at = std::min(at + n, bytes.size());
  }
  void align() {
    if (at % 2) skip(1);
  }
};

// The NUL-ended string at `offset` of `table`; empty when outside it.
std::string_view string_at(std::string_view table, int offset) {
  if (offset < 0 || static_cast<std::size_t>(offset) >= table.size()) return {};
  const std::string_view rest = table.substr(static_cast<std::size_t>(offset));
  return rest.substr(0, rest.find('\0'));
}

}  // namespace

std::optional<bool> forced_truecolor() {
  const char* v = env("BROLIK_TRUECOLOR");
  if (v && std::strcmp(v, "1") == 0) return true;
  if (v && std::strcmp(v, "0") == 0) return false;
  return std::nullopt;
}

bool environment_says_truecolor() {
  const char* c = env("COLORTERM");
  return (c && (std::strcmp(c, "truecolor") == 0 || std::strcmp(c, "24bit") == 0)) || env("WT_SESSION");
}

std::vector<fs::path> terminfo_folders() {
  std::vector<fs::path> out;
  if (const char* t = env("TERMINFO")) out.emplace_back(t);
  if (const char* home = env("HOME")) out.push_back(fs::path(home) / ".terminfo");
  if (const char* dirs = env("TERMINFO_DIRS")) {
    std::string_view rest = dirs;
    for (;;) {
      const std::size_t colon = rest.find(':');
      const std::string_view part = rest.substr(0, colon);
      if (part.empty())
        add_system_folders(out);
      else
        out.emplace_back(part);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  add_system_folders(out);
  return out;
}

std::optional<std::string> read_terminfo_entry(const std::string& term, const std::vector<fs::path>& folders) {
  // A name with a slash or a leading dot would leave the database's folders.
  if (term.empty() || term.find('/') != std::string::npos || term[0] == '.') return std::nullopt;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
  for (const fs::path& folder : folders)
    for (const fs::path& path : {folder / std::string(1, term[0]) / term, folder / hex / term}) {
      // A pipe, a device or a folder in the entry's place is passed over at once, as is a file too
      // large to be an entry, instead of blocking or filling the memory before the first frame.
      std::optional<std::string> bytes = base::read_regular_file(path.string(), nullptr, largest_terminfo_entry);
      if (bytes && !bytes->empty()) return bytes;
    }
  return std::nullopt;
}

bool terminfo_has_truecolor(std::string_view entry) {
  Cursor c{entry};
  const int magic = c.u16();
  const int number_size = magic == 0432 ? 2 : magic == 01036 ? 4 : 0;
  if (!number_size) return false;
  const int names_size = c.u16(), bools = c.u16(), numbers = c.u16(), strings = c.u16(), table_size = c.u16();
  c.skip(static_cast<std::size_t>(names_size) + bools);
  c.align();
  c.skip(static_cast<std::size_t>(numbers) * number_size + static_cast<std::size_t>(strings) * 2 + table_size);
  c.align();
  if (!c.ok || c.at >= entry.size()) return false;  // no extended capabilities

  const int ext_bools = c.u16(), ext_numbers = c.u16(), ext_strings = c.u16();
  c.u16();  // the string table's item count
  const int ext_table_size = c.u16();
  std::vector<bool> bool_values;
  for (int i = 0; i < ext_bools && c.ok; ++i) {
    bool_values.push_back(c.at < entry.size() && entry[c.at] == 1);
    c.skip(1);
  }
  c.align();
  std::vector<std::int32_t> number_values;
  for (int i = 0; i < ext_numbers && c.ok; ++i) number_values.push_back(c.number(number_size));
  std::vector<int> string_offsets;
  for (int i = 0; i < ext_strings && c.ok; ++i) {
    const int v = c.u16();
    string_offsets.push_back(v >= 0x8000 ? -1 : v);
  }
  std::vector<int> name_offsets;
  for (int i = 0; i < ext_bools + ext_numbers + ext_strings && c.ok; ++i) name_offsets.push_back(c.u16());
  if (!c.ok || c.at + static_cast<std::size_t>(ext_table_size) > entry.size()) return false;
  const std::string_view table = entry.substr(c.at, static_cast<std::size_t>(ext_table_size));
  // The names follow the string values in the table.
  std::size_t names_start = 0;
  for (int off : string_offsets)
    if (off >= 0) names_start = std::max(names_start, static_cast<std::size_t>(off) + string_at(table, off).size() + 1);
  const std::string_view names = names_start <= table.size() ? table.substr(names_start) : std::string_view();

  for (int i = 0; i < static_cast<int>(name_offsets.size()); ++i) {
    const std::string_view name = string_at(names, name_offsets[static_cast<std::size_t>(i)]);
    if (name != "RGB" && name != "Tc") continue;
    if (i < ext_bools) {
      if (bool_values[static_cast<std::size_t>(i)]) return true;
    } else if (i < ext_bools + ext_numbers) {
      if (name == "RGB" && number_values[static_cast<std::size_t>(i - ext_bools)] > 0) return true;
    } else if (name == "RGB" && string_offsets[static_cast<std::size_t>(i - ext_bools - ext_numbers)] >= 0) {
      return true;
    }
  }
  return false;
}

const std::string_view truecolor_question = "\x1b[48;2;1;2;3m\x1bP$qm\x1b\\\x1b[m\x1b[c";

std::optional<bool> read_truecolor_answer(std::string_view reply) {
  // DECRQSS's valid answer: ESC P 1 $ r, the SGR parameters, m, ESC \.
  const std::size_t status = reply.find("\x1bP1$r");
  if (status != std::string_view::npos) {
    const std::size_t end = reply.find('m', status);
    if (end != std::string_view::npos) {
      // The parameters as fields split at ';' or ':'; 48 2 [colour space] 1 2 3 is our colour.
      std::vector<std::string_view> fields;
      std::string_view p = reply.substr(status + 5, end - status - 5);
      for (;;) {
        const std::size_t cut = p.find_first_of(";:");
        fields.push_back(p.substr(0, cut));
        if (cut == std::string_view::npos) break;
        p.remove_prefix(cut + 1);
      }
      for (std::size_t i = 0; i + 4 < fields.size(); ++i) {
        if (fields[i] != "48" || fields[i + 1] != "2") continue;
        std::size_t j = i + 2;
        if (fields[j].empty()) ++j;  // 48:2::r:g:b, with the colour space left out
        if (j + 2 < fields.size() && fields[j] == "1" && fields[j + 1] == "2" && fields[j + 2] == "3") return true;
      }
      return false;
    }
  }
  // The device attributes, ESC [ ? ... c, come last: past them no colour is coming.
  const std::size_t da = reply.find("\x1b[?");
  if (da != std::string_view::npos && reply.find('c', da) != std::string_view::npos) return false;
  return std::nullopt;
}

std::optional<bool> truecolor_without_asking() {
  if (const std::optional<bool> forced = forced_truecolor()) return *forced;
  if (environment_says_truecolor()) return true;
  if (const char* term = env("TERM")) {
    if (const std::optional<std::string> entry = read_terminfo_entry(term, terminfo_folders()))
      if (terminfo_has_truecolor(*entry)) return true;
  }
  return std::nullopt;
}

}  // namespace hosts::terminal
