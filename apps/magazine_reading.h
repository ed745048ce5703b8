// How a screen reader is to read the screens of the programs that load brolik.fnt (the viewer,
// the kit demo): code page 852, with the glyphs that font redraws as decoration read as nothing.
#pragma once

#include "machine/screen_text.h"

const machine::ScreenReading& magazine_reading();
