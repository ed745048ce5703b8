// The viewer's full-screen pages and its screen effects.
#pragma once

#include <cstdint>

void title_screen();
void fill_background(std::uint8_t attr);
void wipe_in();

void read_article(std::uint8_t section, std::uint8_t position, std::uint8_t first);
void show_help();
void show_authors();

// Writes at most `room` characters of s from the cell (the texts of the issue files may be longer
// than their room; the original wrote them unclipped, over the frames and into the next row).
void put_clipped(std::uint8_t col, std::uint8_t row, const char* s, std::uint8_t room);
