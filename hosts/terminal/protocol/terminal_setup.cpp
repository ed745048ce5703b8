/*
 * Turns the names of the picture modes into enum values and back, for the environment variable and
 * the probe line.
 */
#include "hosts/terminal/protocol/terminal_setup.h"

#include <cstdlib>

namespace hosts::terminal {

// The match is exact and case-sensitive: "Kitty" gives none.
std::optional<GraphicsRequest> parse_graphics_request(std::string_view name) {
  if (name == "auto") return GraphicsRequest::automatic;
  if (name == "kitty") return GraphicsRequest::kitty;
  if (name == "sixel") return GraphicsRequest::sixel;
  if (name == "text") return GraphicsRequest::text;
  return std::nullopt;
}

const char* graphics_mode_name(GraphicsMode mode) {
  switch (mode) {
    case GraphicsMode::kitty: return "kitty";
    case GraphicsMode::sixel: return "sixel";
    case GraphicsMode::text: break;
  }
  return "text";
}

std::optional<GraphicsRequest> environment_graphics_request() {
  const char* v = std::getenv("BROLIK_GRAPHICS");
  // Set but empty counts as unset, so only a non-empty unknown name gives none, which callers can
  // then refuse.
  return v && *v ? parse_graphics_request(v) : GraphicsRequest::automatic;
}

std::string probe_line(const TerminalSetup& setup) {
  std::string line = "graphics: ";
  line += graphics_mode_name(setup.graphics);
  line += " (" + setup.graphics_reason + ")";
  return line;
}

}  // namespace hosts::terminal
