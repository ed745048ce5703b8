#include "hosts/headless/script.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "base/codepage.h"
#include "machine/dos_keys.h"

namespace hosts::headless {

using machine::Mod;

namespace {

struct Token {
  std::string text;
  bool quoted = false;
  int line = 0;
};

std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> out;
  int line = 1;
  std::size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '#') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '"') {
      Token t{"", true, line};
      ++i;
      for (;;) {
        if (i >= s.size() || s[i] == '\n')
          throw ScriptError("line " + std::to_string(t.line) + ": unterminated string");
        if (s[i] == '"') break;
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) ++i;
        t.text += s[i++];
      }
      ++i;
      out.push_back(std::move(t));
    } else {
      Token t{"", false, line};
      while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && s[i] != '#' && s[i] != '"')
        t.text += s[i++];
      out.push_back(std::move(t));
    }
  }
  return out;
}

std::optional<std::uint64_t> parse_number(std::string_view s) {
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

std::vector<std::uint8_t> key_bytes(const std::string& word, int line) {
  std::string_view rest = word;
  Mod mod = Mod::None;
  for (auto [prefix, m] : {std::pair{"Shift+", Mod::Shift}, {"Ctrl+", Mod::Ctrl}, {"Alt+", Mod::Alt}}) {
    std::string_view p = prefix;
    if (rest.size() > p.size() && rest.substr(0, p.size()) == p) {
      mod = m;
      rest.remove_prefix(p.size());
      break;
    }
  }
  machine::DosKey k;
  if (auto key = machine::key_from_name(rest)) {
    k = dos_key(*key, mod);
  } else if (mod != Mod::None && rest.size() == 1 && static_cast<unsigned char>(rest[0]) < 0x80) {
    k = dos_char_key(rest[0], mod);
  } else {
    throw ScriptError("line " + std::to_string(line) + ": unknown item '" + word + "'");
  }
  if (k.count == 0) throw ScriptError("line " + std::to_string(line) + ": no DOS key for '" + word + "'");
  return {k.bytes, k.bytes + k.count};
}

}  // namespace

Script parse_script(std::string_view text) {
  Script script;
  std::vector<Token> tokens = tokenize(text);
  std::uint64_t pending_wait = 0;
  auto add = [&](ScriptItem item) {
    item.wait_us = pending_wait;
    pending_wait = 0;
    script.push_back(std::move(item));
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    auto fail = [&](const std::string& what) { return ScriptError("line " + std::to_string(t.line) + ": " + what); };
    if (t.quoted) {
      std::size_t at = 0;
      while (at < t.text.size()) {
        std::size_t from = at;
        int byte = codepage::cp852_byte(utf8::next_lenient(t.text, at));
        if (byte < 0) throw fail("'" + t.text.substr(from, at - from) + "' is not in code page 852");
        add(ScriptItem{ScriptItem::Kind::Key, 0, {static_cast<std::uint8_t>(byte)}, t.line});
      }
      continue;
    }
    if (t.text == "snap") {
      add(ScriptItem{ScriptItem::Kind::Snap, 0, {}, t.line});
    } else if (t.text == "wait" || t.text == "byte" || t.text == "ext") {
      if (i + 1 >= tokens.size() || tokens[i + 1].quoted) throw fail("'" + t.text + "' needs a number");
      auto n = parse_number(tokens[++i].text);
      if (!n) throw fail("'" + tokens[i].text + "' is not a number");
      if (t.text == "wait") {
        if (*n > max_wait_ms - pending_wait / 1000)
          throw fail("a wait of " + (pending_wait ? std::to_string(pending_wait / 1000) + " + " : std::string()) +
                     tokens[i].text + " ms (an item waits at most " + std::to_string(max_wait_ms) + " ms)");
        pending_wait += *n * 1000;
      } else {
        if (*n > 255) throw fail("'" + tokens[i].text + "' is not a byte");
        auto b = static_cast<std::uint8_t>(*n);
        std::vector<std::uint8_t> bytes =
            t.text == "byte" ? std::vector<std::uint8_t>{b} : std::vector<std::uint8_t>{0, b};
        add(ScriptItem{ScriptItem::Kind::Key, 0, std::move(bytes), t.line});
      }
    } else {
      add(ScriptItem{ScriptItem::Kind::Key, 0, key_bytes(t.text, t.line), t.line});
    }
  }
  return script;
}

}  // namespace hosts::headless
