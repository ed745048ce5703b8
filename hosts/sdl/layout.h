// Where the picture goes in the window: scaled by a whole number where it fits at least once,
// centred, with black bars round it (letterboxed); in a window smaller than the picture, scaled
// down as far as needed, keeping its shape. With the "fit" choice, as large as the window holds.
#pragma once

#include "machine/raster.h"

namespace hosts::sdl {

machine::PixelRect fit_picture(int window_w, int window_h, int picture_w, int picture_h);

// The largest the picture's shape takes in the window, at any scale, centred (the window's "fit"
// choice).
machine::PixelRect fill_picture(int window_w, int window_h, int picture_w, int picture_h);

// The scale a new window opens at: 2 (1440x800 for the text screen) where the display's usable
// area takes it, else 1.
int initial_scale(int usable_w, int usable_h, int picture_w, int picture_h);

// The scale asked for, or the largest below it whose window the display's usable area takes; 1
// at least.
int fitting_scale(int asked, int usable_w, int usable_h, int picture_w, int picture_h);

}  // namespace hosts::sdl
