// The main menu: the table of contents on the screen, its status lines and its loop.
#pragma once

#include <cstdint>

// The whole menu screen as main_menu saved it on entry; wipe_in brings it back.
extern std::uint8_t menu_image[80 * 25 * 2 + 2];

void draw_status_line(std::uint8_t index, std::uint8_t row, std::uint8_t attr, std::uint8_t highlight);
void draw_description(std::uint8_t article);
void main_menu();
