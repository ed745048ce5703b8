// A piece of input (a line of a source, a word of the command line) quoted in a message, so that
// the message says what the input holds instead of doing it: a terminal takes an ESC or a BEL in a
// message as a command (to clear the screen, to retitle the window), and a megabyte line would
// make a megabyte message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tools {

// What a message quotes at most of one piece of input, in characters.
inline constexpr std::size_t quoted_most = 60;

// `input` between single quotes, each control character as an escape (\x1b, \x07; \u009b for the
// C1 controls and \ufeff for the characters a terminal shows as nothing), each byte that is no
// UTF-8 as \xNN; cut after `most` characters with an ellipsis and the input's whole length:
// 'abc…' (1048576 bytes).
std::string quoted(std::string_view input, std::size_t most = quoted_most);

// The same escapes without the quotes and the cut, for a name a message opens with (a file the
// input is in, as FILE:LINE).
std::string shown(std::string_view input);

}  // namespace tools
