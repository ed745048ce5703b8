// The kit demo: every piece of the screen kit at work, chosen from a pick list, in Polish like the
// magazine. It runs in the current directory, where it finds the files (for the progress
// bar's job) and its picture.
#pragma once

#include <cstdint>

// The program: the pick list of demonstrations until Esc. Arguments are ignored.
int run_kit_demo(int argc, char** argv);

// The demonstrations; each draws its own screen and returns on Esc.
void show_frames();
void show_windows();
void show_confirm();
void show_message_boxes();
void show_scroll_bars();
void show_line_editor();
void show_progress();
void show_palette_fade();
void show_picture();

// The picture shown by show_picture.
extern const char* const picture_file;

// The screen every demonstration starts from: the title bar, the shaded background and a status
// line of keys (a '~' switches to the key colour and back).
void draw_backdrop(const char* title, const char* keys);
// Writes a line of text on the background, centred on column 40.
void put_note(std::uint8_t row, const char* text);
