// Build step: the characters a console font draws, as its Unicode table says, for the terminal
// host to send the Linux console nothing else.
//
//   make_console_repertoire FONT.psf[.gz] OUT.cpp

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>

#include "formats/psf.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_console_repertoire FONT.psf.gz OUT.cpp\n";
    return 2;
  }
  try {
    const tools::PsfFont font = tools::read_psf(argv[1]);
    std::set<char32_t> chars;
    for (const auto& glyph_chars : font.unicode) chars.insert(glyph_chars.begin(), glyph_chars.end());
    if (chars.empty()) {
      std::cerr << argv[1] << ": the font has no Unicode table\n";
      return 1;
    }
    std::ofstream out(argv[2]);
    out << "// Generated from " << argv[1] << " by make_console_repertoire; do not edit.\n"
        << "#include \"hosts/terminal/protocol/console_repertoire.h\"\n\n"
        << "namespace hosts::terminal {\n\nnamespace {\n\n"
        << "const char32_t chars[] = {";
    int n = 0;
    for (const char32_t c : chars) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%s0x%04X,", n++ % 10 ? " " : "\n    ", static_cast<unsigned>(c));
      out << hex;
    }
    out << "\n};\n\n}  // namespace\n\n"
        << "const Repertoire linux_console_repertoire(chars);\n\n"
        << "}  // namespace hosts::terminal\n";
    if (!out) {
      std::cerr << argv[2] << ": cannot write\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
