/*
 * Spells "#7" in block characters, padding rows with trailing spaces where the 7 narrows so that
 * all keep one width.
 */
#include "data/pictures.h"
#include "base/codepage.h"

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
