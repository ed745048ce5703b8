// Screen cells and text output: the bottom layer of the kit. Every routine writes the 80x25
// colour text memory directly, column before row (except xor_bar), with 8-bit coordinates and no
// clipping; what it writes shows at once.
//
// A cell image is a width byte, a height byte, then character/attribute pairs row by row: w*h*2+2
// bytes, allocated and owned by the caller.
#pragma once

#include <cstdint>

// The attribute every writer colours with. Callers set it before drawing.
extern std::uint8_t text_attr;

std::uint8_t get_char(std::uint8_t col, std::uint8_t row);
std::uint8_t get_attr(std::uint8_t col, std::uint8_t row);
void set_char(std::uint8_t col, std::uint8_t row, std::uint8_t ch);
void set_attr(std::uint8_t col, std::uint8_t row, std::uint8_t attr);
void put_char(std::uint8_t col, std::uint8_t row, std::uint8_t ch);

// Writes rightwards from the cell; past column 79 the text goes on at column 0 of the next row.
void put_string(std::uint8_t col, std::uint8_t row, const char* s);
// Like put_string, but each '~' switches between text_attr and `highlight` and takes no column.
void put_highlighted(std::uint8_t col, std::uint8_t row, std::uint8_t highlight, const char* s);
// 'l' starts the string at col, 'c' centres it on col, 'r' ends it at col; any other letter is 'l'.
void put_aligned(std::uint8_t col, std::uint8_t row, char align, const char* s);

// Inclusive rectangles.
void fill_chars(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom, std::uint8_t ch);
void fill_attrs(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom, std::uint8_t attr);
void clear_screen();
// Row first: XORs the attributes of columns first..last of the row with the mask.
void xor_bar(std::uint8_t row, std::uint8_t first, std::uint8_t last, std::uint8_t mask);

void save_cells(std::uint8_t col, std::uint8_t row, std::uint8_t width, std::uint8_t height, std::uint8_t* image);
void restore_cells(std::uint8_t col, std::uint8_t row, const std::uint8_t* image);

// Nonzero: the underline cursor (scan lines 11-12); zero: no cursor.
void set_cursor(std::uint8_t show);
// Video mode 3: screen cleared, ROM font, default palette and cursor.
void set_text_mode();
