// KWADRO's seven pieces in four turns each: 28 grids of 16 characters '0' and '1', at index
// kind * 4 + turn. A grid is the 4 x 4 piece box read row by row from the top, each row from the
// left; '1' is a cell of the piece. Kinds: 0 square, 1 L, 2 J, 3 S, 4 Z, 5 bar of four, 6 T.
// Turn t + 1 is turn t given a quarter turn anticlockwise. The turns do not share a centre:
// each has its own place in the box, as the original drew them.
#pragma once

extern const char* const shape_table[28];
