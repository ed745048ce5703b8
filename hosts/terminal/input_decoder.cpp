#include "hosts/terminal/input_decoder.h"

#include <algorithm>
#include <array>

#include "base/codepage.h"
#include "hosts/terminal/protocol/owed_answers.h"
#include "machine/dos_keys.h"

namespace hosts::terminal {

using machine::dos_char_key;
using machine::DosKey;
using machine::Key;
using machine::Mod;

namespace {

constexpr char esc = '\x1b';

// Modifier bits as xterm counts them: its parameter is 1 + these.
enum : unsigned { mod_shift = 1, mod_alt = 2, mod_ctrl = 4, mod_meta = 8 };

// The BIOS gives one code a key: with Alt held it is the Alt code, else the Ctrl code, else the
// Shift code.
Mod dos_mod(unsigned bits) {
  if (bits & (mod_alt | mod_meta)) return Mod::Alt;
  if (bits & mod_ctrl) return Mod::Ctrl;
  if (bits & mod_shift) return Mod::Shift;
  return Mod::None;
}

unsigned param_mods(int p) { return p >= 2 && p <= 256 ? static_cast<unsigned>(p - 1) : 0; }

// One key read from the input, or a marker; used == 0 means the bytes so far are only the start
// of something.
struct Token {
  enum class Kind { Dropped, Byte, Char, Key, PasteStart, StatusReport, Answer } kind = Kind::Dropped;
  std::size_t used = 0;
  char32_t ch = 0;  // Byte: the byte; Char: the character
  Key key = Key::Esc;
  unsigned mods = 0;
};

Token partial() { return Token{}; }
Token dropped(std::size_t used) { return Token{Token::Kind::Dropped, used}; }
Token answer(std::size_t used) { return Token{Token::Kind::Answer, used}; }
Token key_token(std::size_t used, Key key, unsigned mods = 0) { return Token{Token::Kind::Key, used, 0, key, mods}; }
Token char_token(std::size_t used, char32_t ch, unsigned mods = 0) {
  return Token{Token::Kind::Char, used, ch, Key::Esc, mods};
}

// A plain byte or one UTF-8 character at the start of s.
Token parse_text(std::string_view s, bool at_end) {
  const auto b = static_cast<unsigned char>(s[0]);
  if (b < 0x80) return Token{Token::Kind::Byte, 1, b};
  const std::size_t len = utf8::sequence_length(b);
  if (len == 0) return dropped(1);
  for (std::size_t k = 1; k < len; ++k) {
    if (k >= s.size()) return at_end ? dropped(k) : partial();
    if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return dropped(k);
  }
  std::size_t i = 0;
  const std::optional<char32_t> c = utf8::next_strict(s.substr(0, len), i);
  return c ? char_token(len, *c) : dropped(len);  // an overlong form or a surrogate
}

// Parameters of a CSI sequence: numbers separated by ';', each with ':' sub-parameters; -1 where
// one is left out.
std::vector<std::vector<int>> split_params(std::string_view p) {
  std::vector<std::vector<int>> out(1, std::vector<int>(1, -1));
  for (char c : p) {
    if (c == ';') {
      out.emplace_back(1, -1);
    } else if (c == ':') {
      out.back().push_back(-1);
    } else {
      int& v = out.back().back();
      v = v < 0 ? c - '0' : (v > 100000 ? v : v * 10 + (c - '0'));
    }
  }
  return out;
}

int param(const std::vector<std::vector<int>>& p, std::size_t i, std::size_t sub = 0) {
  return i < p.size() && sub < p[i].size() ? p[i][sub] : -1;
}

struct LetterKey {
  char final;
  Key key;
};
constexpr std::array<LetterKey, 10> letter_keys = {{{'A', Key::Up},
                                                    {'B', Key::Down},
                                                    {'C', Key::Right},
                                                    {'D', Key::Left},
                                                    {'H', Key::Home},
                                                    {'F', Key::End},
                                                    {'P', Key::F1},
                                                    {'Q', Key::F2},
                                                    {'R', Key::F3},
                                                    {'S', Key::F4}}};

const LetterKey* find_letter(char c) {
  for (const LetterKey& k : letter_keys)
    if (k.final == c) return &k;
  return nullptr;
}

// ESC [ n ~: the VT220 numbers. rxvt, PuTTY and the Linux console send Shift+F3 ... Shift+F10 as
// F13 ... F20 (25 ... 34); their Shift+F1 and Shift+F2 are F11 and F12 and cannot be told apart.
struct TildeKey {
  int n;
  Key key;
  unsigned mods;
};
constexpr std::array<TildeKey, 28> tilde_keys = {{
    {1, Key::Home, 0},        {2, Key::Ins, 0},         {3, Key::Del, 0},         {4, Key::End, 0},
    {5, Key::PgUp, 0},        {6, Key::PgDn, 0},        {7, Key::Home, 0},        {8, Key::End, 0},
    {11, Key::F1, 0},         {12, Key::F2, 0},         {13, Key::F3, 0},         {14, Key::F4, 0},
    {15, Key::F5, 0},         {17, Key::F6, 0},         {18, Key::F7, 0},         {19, Key::F8, 0},
    {20, Key::F9, 0},         {21, Key::F10, 0},        {23, Key::F11, 0},        {24, Key::F12, 0},
    {25, Key::F3, mod_shift}, {26, Key::F4, mod_shift}, {28, Key::F5, mod_shift}, {29, Key::F6, mod_shift},
    {31, Key::F7, mod_shift}, {32, Key::F8, mod_shift}, {33, Key::F9, mod_shift}, {34, Key::F10, mod_shift},
}};

bool private_marker(std::string_view params) { return !params.empty() && params[0] >= '<' && params[0] <= '?'; }

Token map_csi(std::size_t used, std::string_view params, char final) {
  // The terminal's, not typed: the device attributes and other private answers (ESC [ ? ... c,
  // ESC [ ? ... S), the sizes (ESC [ ... t), the reports (ESC [ ... n).
  if (private_marker(params)) return answer(used);
  if (is_status_report(params, final)) return Token{Token::Kind::StatusReport, used};  // "I am well": a frame taken
  if (final == 't' || final == 'n' || (final == 'c' && !params.empty())) return answer(used);
  const auto p = split_params(params);
  const int first = param(p, 0);
  if (const LetterKey* k = find_letter(final)) {
    if (first > 1) return dropped(used);
    return key_token(used, k->key, param_mods(param(p, 1)));
  }
  switch (final) {
    case 'Z': return key_token(used, Key::Tab, mod_shift | param_mods(param(p, 1)));
    case 'a': return key_token(used, Key::Up, mod_shift);  // rxvt's Shift+arrows
    case 'b': return key_token(used, Key::Down, mod_shift);
    case 'c': return key_token(used, Key::Right, mod_shift);
    case 'd': return key_token(used, Key::Left, mod_shift);
    case 'u': {  // CSI-u: code point; modifiers with the event type (3: a release) after ':'
      if (param(p, 1, 1) == 3 || first < 0) return dropped(used);
      return char_token(used, static_cast<char32_t>(first), param_mods(param(p, 1)));
    }
    case '~':
    case '$':
    case '^':
    case '@': {
      if (first == 200 && final == '~') return Token{Token::Kind::PasteStart, used};
      if (first == 27 && final == '~') {  // xterm's modifyOtherKeys: 27; modifiers; code point
        if (param(p, 2) < 0) return dropped(used);
        return char_token(used, static_cast<char32_t>(param(p, 2)), param_mods(param(p, 1)));
      }
      unsigned mods = param_mods(param(p, 1));
      if (final == '$') mods |= mod_shift;  // rxvt
      if (final == '^') mods |= mod_ctrl;
      if (final == '@') mods |= mod_ctrl | mod_shift;
      for (const TildeKey& k : tilde_keys)
        if (k.n == first) return key_token(used, k.key, k.mods | mods);
      return dropped(used);
    }
    default: return dropped(used);
  }
}

// After ESC [.
Token parse_csi(std::string_view s, bool at_end) {
  std::size_t i = 2;
  if (i == s.size()) return at_end ? char_token(2, U'[', mod_alt) : partial();
  if (s[i] == '[') {  // the Linux console's F1-F5: ESC [ [ A ... E
    if (i + 1 == s.size()) return at_end ? dropped(s.size()) : partial();
    char c = s[i + 1];
    if (c >= 'A' && c <= 'E') return key_token(i + 2, static_cast<Key>(static_cast<int>(Key::F1) + (c - 'A')));
    return dropped(i + 2);
  }
  const std::size_t params_begin = i;
  const bool answer_form = s[i] >= '<' && s[i] <= '?';  // a private marker: no key has one
  bool intermediates = false;
  for (; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x30 && c <= 0x3F) {
      if (intermediates) return dropped(i + 1);
      continue;
    }
    if (c == '$' && !intermediates && !answer_form) break;  // rxvt ends Shift+key with '$'
    if (c >= 0x20 && c <= 0x2F) {
      intermediates = true;
      continue;
    }
    if (c >= 0x40 && c <= 0x7E) break;
    return dropped(i);  // a byte that cannot be inside: what came before is a broken sequence
  }
  if (i == s.size()) return at_end ? dropped(s.size()) : partial();
  if (intermediates) return answer_form ? answer(i + 1) : dropped(i + 1);
  return map_csi(i + 1, s.substr(params_begin, i - params_begin), s[i]);
}

// After ESC O.
Token parse_ss3(std::string_view s, bool at_end) {
  std::size_t i = 2;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
  if (i == s.size()) {
    if (!at_end) return partial();
    return i == 2 ? char_token(2, U'O', mod_alt) : dropped(i);
  }
  const auto p = split_params(s.substr(2, i - 2));
  const unsigned mods = param_mods(p.back().front());
  const char final = s[i];
  const std::size_t used = i + 1;
  if (const LetterKey* k = find_letter(final)) return key_token(used, k->key, mods);
  if (final >= 'a' && final <= 'd') {  // rxvt's Ctrl+arrows
    constexpr Key arrows[4] = {Key::Up, Key::Down, Key::Right, Key::Left};
    return key_token(used, arrows[final - 'a'], mod_ctrl);
  }
  if (final == 'M') return key_token(used, Key::Enter, mods);
  if (final == 'I') return key_token(used, Key::Tab, mods);
  if (final == ' ') return key_token(used, Key::Space, mods);
  // The application keypad: p-y are 0-9, and j k l m n o X are * + , - . / =.
  if (final >= 'p' && final <= 'y') return char_token(used, static_cast<char32_t>('0' + (final - 'p')), mods);
  constexpr std::string_view pad_keys = "jklmnoX", pad_chars = "*+,-./=";
  if (auto at = pad_keys.find(final); at != std::string_view::npos)
    return char_token(used, static_cast<char32_t>(pad_chars[at]), mods);
  return dropped(used);
}

// `scanned`: how many bytes of s were looked through before and held no end of a string sequence.
Token parse_token(std::string_view s, bool at_end, std::size_t scanned = 0) {
  if (s[0] != esc) return parse_text(s, at_end);
  if (s.size() == 1) return at_end ? Token{Token::Kind::Byte, 1, 0x1B} : partial();
  const char c = s[1];
  if (c == '[') return parse_csi(s, at_end);
  if (c == 'O') return parse_ss3(s, at_end);
  if ((c == '_' || c == 'P' || c == ']') && !at_end) {
    // A terminal's string answer (APC, DCS, OSC), whole up to its ST or BEL. One that never ends
    // was typed: Alt with the key, once settled. The search goes on where the last one stopped
    // (an ESC there may begin the ST).
    for (std::size_t i = std::max<std::size_t>(2, scanned > 0 ? scanned - 1 : 0); i < s.size(); ++i) {
      if (s[i] == '\a') return answer(i + 1);
      if (s[i] == esc && i + 1 < s.size() && s[i + 1] == '\\') return answer(i + 2);
    }
    return partial();
  }
  if (c == esc) {
    // ESC ESC [ and ESC ESC O are a sequence with Alt (rxvt, and xterm's Alt+keys); two Escs
    // otherwise, so that a quick double Esc is not lost.
    if (s.size() == 2) return at_end ? Token{Token::Kind::Byte, 1, 0x1B} : partial();
    if (s[2] != '[' && s[2] != 'O') return Token{Token::Kind::Byte, 1, 0x1B};
    Token t = parse_token(s.substr(1), at_end);
    if (t.used == 0) return t;
    t.used += 1;
    if (t.kind == Token::Kind::PasteStart) return dropped(t.used);
    // A status report or an answer is the terminal's, not typed: the Esc before it is the Esc key.
    if (t.kind == Token::Kind::StatusReport || t.kind == Token::Kind::Answer) return Token{Token::Kind::Byte, 1, 0x1B};
    t.mods |= mod_alt;
    return t;
  }
  Token t = parse_text(s.substr(1), at_end);
  if (t.used == 0) return t;
  t.used += 1;
  if (t.kind == Token::Kind::Byte) t.kind = Token::Kind::Char;
  t.mods |= mod_alt;
  return t;
}

// How long the incomplete sequence at s's start may grow, and how its rest is passed over once it
// is longer: a string sequence (after an Esc key perhaps) to its ST, anything else to the final
// byte of a CSI or SS3 (a UTF-8 character or a lone Esc never comes near the limit).
struct PartialKind {
  std::size_t longest;
  bool string;
};

PartialKind partial_kind(std::string_view s) {
  if (s.size() >= 2 && s[0] == esc && s[1] == esc) s.remove_prefix(1);
  if (s.size() >= 2 && s[0] == esc && (s[1] == '_' || s[1] == 'P' || s[1] == ']'))
    return {InputDecoder::longest_string_sequence, true};
  return {InputDecoder::longest_control_sequence, false};
}

void emit(const DosKey& k, std::vector<std::uint8_t>& out) {
  for (std::uint8_t i = 0; i < k.count; ++i) out.push_back(k.bytes[i]);
}

void emit_key(Key key, unsigned mods, std::vector<std::uint8_t>& out) { emit(dos_key(key, dos_mod(mods)), out); }

// A byte as typed, with no modifier the terminal told of.
void emit_byte(std::uint8_t b, std::vector<std::uint8_t>& out) {
  if (b == 0x00) {
    out.push_back(0);  // Ctrl+Space and Ctrl+@: the BIOS's Ctrl+2, 0 then 3
    out.push_back(3);
  } else if (b == 0x7F || b == 0x08) {
    out.push_back(8);
  } else {
    out.push_back(b);  // text, Enter 13, Tab 9, Ctrl+letter 1-26 (Ctrl-C is 3), Ctrl+Enter 10
  }
}

// A character with modifiers: after an Esc (Alt), or from a CSI-u or modifyOtherKeys report.
void emit_char(char32_t c, unsigned mods, std::vector<std::uint8_t>& out) {
  const Mod mod = dos_mod(mods);
  switch (c) {
    case 13: return emit_key(Key::Enter, mods, out);
    case 9: return emit_key(Key::Tab, mods, out);
    case 27: return emit_key(Key::Esc, mods, out);
    case 8:
    case 127: return emit_key(Key::Backspace, mods, out);
    case 32: return emit_key(Key::Space, mods, out);
    default: break;
  }
  if (c < 0x20) {
    // A control byte after Esc is Ctrl+Alt+letter: the BIOS gives the Alt code.
    if (mod == Mod::Alt && c >= 1 && c <= 26)
      emit(dos_char_key(static_cast<char>('a' + c - 1), Mod::Alt), out);
    else if (mod == Mod::None)
      emit_byte(static_cast<std::uint8_t>(c), out);
    return;
  }
  if (c < 0x80) {
    const char ch = static_cast<char>(c);
    if (mod == Mod::Ctrl && !((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))) {
      // Ctrl with the signs that have a control code on the PC keyboard.
      constexpr std::string_view signs = "@2 [\\]^6_-";
      constexpr std::uint8_t codes[] = {0, 0, 0, 27, 28, 29, 30, 30, 31, 31};
      if (auto at = signs.find(ch); at != std::string_view::npos) {
        if (codes[at] == 0)
          emit(DosKey{2, {0, 3}}, out);
        else
          out.push_back(codes[at]);
      }
      return;
    }
    emit(dos_char_key(ch, mod), out);
    return;
  }
  // Other characters as typed, where code page 852 holds them.
  if (mod == Mod::None || mod == Mod::Shift) {
    int b = codepage::cp852_byte(c);
    if (b >= 0) out.push_back(static_cast<std::uint8_t>(b));
  }
}

}  // namespace

void InputDecoder::feed(std::string_view bytes, std::uint64_t now_us, std::vector<std::uint8_t>& out) {
  expire(now_us, out);  // what waited too long is settled before the new bytes can join it
  // A sequence dropped for its length that paused as long as a cut one waits has ended for good.
  if (skip_ != Skip::none && now_us >= last_input_us_ + partial_timeout_us) skip_ = Skip::none;
  pending_.append(bytes);
  last_input_us_ = now_us;
  decode(false, out);
}

void InputDecoder::expire(std::uint64_t now_us, std::vector<std::uint8_t>& out) {
  if (auto d = deadline(); d && now_us >= *d) decode(true, out);
}

std::optional<std::uint64_t> InputDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  const bool lone_esc = !in_paste_ && (pending_ == "\x1b" || pending_ == "\x1b\x1b");
  return last_input_us_ + (lone_esc && !answers_owed_ ? esc_timeout_us : partial_timeout_us);
}

std::size_t InputDecoder::decode_paste(std::string_view s, bool at_end, std::vector<std::uint8_t>& out) {
  constexpr std::string_view paste_end = "\x1b[201~";
  const auto b = static_cast<unsigned char>(s[0]);
  if (b == 0x1B) {
    if (s.starts_with(paste_end)) {
      in_paste_ = false;
      return paste_end.size();
    }
    if (paste_end.starts_with(s) && !at_end) return 0;
    return 1;  // an Esc inside pasted text is not a key
  }
  // Pasted line ends are Enter, once for CR LF.
  if (b == '\r' || b == '\n') {
    if (b == '\r' || !paste_after_cr_) out.push_back(13);
    paste_after_cr_ = b == '\r';
    return 1;
  }
  paste_after_cr_ = false;
  if (b == '\t') {
    out.push_back(9);
    return 1;
  }
  if (b < 0x20 || b == 0x7F) return 1;
  Token t = parse_text(s, at_end);
  if (t.kind == Token::Kind::Byte) out.push_back(static_cast<std::uint8_t>(t.ch));
  if (t.kind == Token::Kind::Char) emit_char(t.ch, 0, out);
  return t.used;
}

std::size_t InputDecoder::skip_rest(std::size_t at) {
  for (; at < pending_.size(); ++at) {
    const auto c = static_cast<unsigned char>(pending_[at]);
    switch (skip_) {
      case Skip::none: return at;
      case Skip::control:
        if (c >= 0x20 && c <= 0x3F) break;
        // Its final byte ends it; any other byte ends it too and is read as itself.
        skip_ = Skip::none;
        return c >= 0x40 && c <= 0x7E ? at + 1 : at;
      case Skip::string_after_esc:
        if (c == '\\') {
          skip_ = Skip::none;
          return at + 1;
        }
        skip_ = Skip::string;
        [[fallthrough]];
      case Skip::string:
        if (c == '\a') {
          skip_ = Skip::none;
          return at + 1;
        }
        if (c == 0x1B) skip_ = Skip::string_after_esc;
        break;
    }
  }
  return at;
}

void InputDecoder::decode(bool at_end, std::vector<std::uint8_t>& out) {
  std::size_t i = 0;
  const std::size_t scanned = std::exchange(partial_scanned_, 0);
  while (i < pending_.size()) {
    if (skip_ != Skip::none) {
      i = skip_rest(i);
      continue;
    }
    std::string_view s = std::string_view(pending_).substr(i);
    if (in_paste_) {
      std::size_t used = decode_paste(s, at_end, out);
      if (used == 0) break;
      i += used;
      continue;
    }
    Token t = parse_token(s, at_end, i == 0 ? scanned : 0);
    if (t.used == 0) {
      const PartialKind kind = partial_kind(s);
      if (s.size() <= kind.longest) {
        partial_scanned_ = s.size();  // waits for its rest, looked through so far
        break;
      }
      // Longer than any key or answer: noise, dropped whole; its rest is passed over as it comes.
      skip_ = !kind.string ? Skip::control : s.back() == esc ? Skip::string_after_esc : Skip::string;
      i = pending_.size();
      break;
    }
    i += t.used;
    switch (t.kind) {
      case Token::Kind::Dropped: break;
      case Token::Kind::Byte: emit_byte(static_cast<std::uint8_t>(t.ch), out); break;
      case Token::Kind::Char:
        if (t.mods == 0 && t.ch < 0x80)
          emit_byte(static_cast<std::uint8_t>(t.ch), out);
        else
          emit_char(t.ch, t.mods, out);
        break;
      case Token::Kind::Key: emit_key(t.key, t.mods, out); break;
      case Token::Kind::StatusReport: ++status_reports_; break;
      case Token::Kind::Answer:
        if (answers_.size() + t.used <= answers_held_bytes) answers_.append(s.substr(0, t.used));
        break;
      case Token::Kind::PasteStart:
        in_paste_ = true;
        paste_after_cr_ = false;
        break;
    }
  }
  pending_.erase(0, i);
}

}  // namespace hosts::terminal
