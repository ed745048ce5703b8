// The magazine's name in large letters for the title screen: 10 rows of 60 characters, the letters
// in rows 0-8 and what hangs under them in row 9. Made of spaces, which the title screen does not
// draw, and the pieces 233-248, whose shapes come from brolik.fnt (issue/font/name_logo.txt).
#pragma once

extern const char* const name_logo[10];  // code page 852 bytes, 60 a row, NUL-terminated
