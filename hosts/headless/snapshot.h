// What a person would see on the machine at one moment: the text screen as characters and
// attributes, the mode, the cursor and the DAC.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "machine/dac.h"

namespace machine {
class Machine;
}

namespace hosts::headless {

struct Snapshot {
  int n = 0;
  std::uint64_t t_us = 0;
  std::string why;  // "rest", "snap", "end" or "exit"
  std::uint8_t mode = 3;
  bool cursor = false;
  std::array<std::string, 25> text;  // each cell's byte decoded as code page 852, UTF-8
  std::array<std::string, 25> attr;  // each cell's attribute as two hex digits
  std::array<machine::Rgb, 256> dac{};
};

Snapshot take_snapshot(const machine::Machine& m, int n, std::string why);
// One JSON object on one line, without the line end.
std::string to_json(const Snapshot& s);
// A header line, then the 25 lines of text.
std::string to_text(const Snapshot& s);

}  // namespace hosts::headless
