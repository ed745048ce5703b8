// Cursor moves as the terminal is told them, each as short as it reads it: a parameter that is
// its default left out. The text renderer picks the shortest of them between two cells; the
// pictures place their images with CUP.
#pragma once

#include <cstddef>
#include <string>

namespace hosts::terminal {

// n in decimal, as a control sequence's parameter.
void append_number(std::string& out, unsigned n);

// A cursor move to (x, y) (from 0) as CUP with the defaults left out.
void append_cup(std::string& out, int x, int y);

// CSI n final, a move by n (CUU A, CUD B, CUF C, CUB D) or to column n (CHA G), with n left out
// when it is 1, the default of each; and how many bytes it takes.
void append_move(std::string& out, unsigned n, char final);
std::size_t move_length(unsigned n);

}  // namespace hosts::terminal
