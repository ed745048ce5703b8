/*
 * Picks the drawable characters by TERM alone, an unset one counting as an empty name and so
 * setting no limit.
 */
#include "hosts/terminal/protocol/console_repertoire.h"

#include <cstdlib>
#include <string_view>

namespace hosts::terminal {

Repertoire terminal_repertoire() {
  const char* term = std::getenv("TERM");
  const std::string_view name = term ? term : "";
  if (name == "linux" || name.starts_with("linux-")) return linux_console_repertoire;
  return {};
}

}  // namespace hosts::terminal
