/*
 * Draws a number sign and a 7 in block characters, eight equally wide rows, each literal passed
 * through _cp.
 */
#include "data/pictures.h"
#include "machine/codepage.h"

const char* const issue_logo[8] = {
    "     ██    ██      ██████████"_cp,
    "     ██    ██      ▀▀     ▀██"_cp,
    " ████████████████         ▄██"_cp,
    "     ██    ██            ▄█▀ "_cp,
    "     ██    ██           ▄█▀  "_cp,
    " ████████████████      ▄█▀   "_cp,
    "     ██    ██          ██    "_cp,
    "     ██    ██          ██    "_cp,
};
