// Issue 7's table of contents and status lines as data/contents.cpp held them by hand before the
// build made them from issue/contents.txt: the tables the viewer of issue 7 must keep, byte for byte.
#pragma once

#include <cstdint>

#include "base/codepage.h"

namespace issue7 {

// As the file had them, one entry a line and the author indexes a section a line.
// clang-format off
// The eight section names, listed in the menu's section box, one per row.
inline const char* const section_names[8] = {
    "WSTĘPNIAKI:"_cp,
    "ARTKI 1:"_cp,
    "ARTKI 2:"_cp,
    "PORADY ZU_DEZI:"_cp,
    "RECENZJE:"_cp,
    "HUMOR:"_cp,
    "TWÓRCZOŚĆ:"_cp,
    "OGŁOSZENIA:"_cp,
};

// How many articles each section has; issue file s holds one chunk per article.
inline const std::uint8_t section_sizes[8] = {4, 12, 11, 3, 8, 5, 14, 7};

// Article titles in global order (section 0 first). Each has one space at each end
// and at most 33 characters; with its author it fits columns 30-75 of the menu.
inline const char* const article_titles[64] = {
    // WSTĘPNIAKI:
    " Na dzień dobry "_cp,
    " Słówko od Jeżyny "_cp,
    " Jak czytać Brolika "_cp,
    " Kulisy numeru siódmego "_cp,
    // ARTKI 1:
    " Pluskwa milenijna nie ugryzła "_cp,
    " Moje pierwsze party "_cp,
    " Koniec tysiąclecia? Policzmy! "_cp,
    " Modem w domu, rachunek w szoku "_cp,
    " Ferie: plan na dwa tygodnie "_cp,
    " Pracownia numer 14 "_cp,
    " Piractwo z bazaru "_cp,
    " Wywiad: Krzywe Piksele "_cp,
    " Krótka historia Brolika "_cp,
    " Sylwester przy monitorach "_cp,
    " Listy do redakcji "_cp,
    " Gry roku 1999 według Was "_cp,
    // ARTKI 2:
    " Śnieżyca '99 - relacja "_cp,
    " Ogień w trybie 13h "_cp,
    " BBS-y z naszej okolicy "_cp,
    " Składak za pół ceny "_cp,
    " Pierwszy moduł w Nutowniku "_cp,
    " Piksel po pikselu "_cp,
    " Dyskietka też człowiek "_cp,
    " Kafejka Pod Anteną "_cp,
    " Gry mojego dziadka "_cp,
    " Zima w Sosnowej Woli "_cp,
    " Jak urobić rodziców "_cp,
    // PORADY ZU_DEZI:
    " Karta dźwiękowa milczy? "_cp,
    " Pamięć na gry, czyli 600 KB "_cp,
    " Polskie litery na ekranie "_cp,
    // RECENZJE:
    " Wrota Otchłani 2 "_cp,
    " Fabryka Pierogów "_cp,
    " Kurier Międzygwiezdny "_cp,
    " Kret Wojownik "_cp,
    " Królestwo Soli "_cp,
    " Modem Telefalka 33.6 "_cp,
    " Pancerne Ślimaki "_cp,
    " Dziki Traktor 2000 "_cp,
    // HUMOR:
    " Słowniczek komputerowca "_cp,
    " Dowcipy spod ławki "_cp,
    " Horoskop na rok 2000 "_cp,
    " Test: jakim jesteś userem? "_cp,
    " Pamiętnik dyskietki "_cp,
    // TWÓRCZOŚĆ:
    " Ostatnia noc tysiąclecia "_cp,
    " Ballada o twardym dysku "_cp,
    " Inspektor Bajt i zaginiony plik "_cp,
    " Mój komputer ma duszę "_cp,
    " Zimowy dworzec "_cp,
    " Listy z orbity "_cp,
    " Śnieg na monitorze "_cp,
    " Zera i jedynki "_cp,
    " Do chłopaka z trzeciej ławki "_cp,
    " Styczeń "_cp,
    " Sonet dla modemu "_cp,
    " Śrubka "_cp,
    " Pociąg do Nigdzina "_cp,
    " Dozorca gwiazd "_cp,
    // OGŁOSZENIA:
    " Szukamy ludzi! "_cp,
    " Drobne ogłoszenia "_cp,
    " Bajtobranie 2000 - zaproszenie "_cp,
    " Pozdrowienia "_cp,
    " Zapowiedź Brolika #8 "_cp,
    " Jak pisać do Brolika "_cp,
    " Errata do numeru 6 "_cp,
};

// Index into author_names of each article's author, in the same order; 0 shows none.
inline const std::uint8_t article_authors[64] = {
    1, 2, 1, 1,
    3, 4, 9, 3, 1, 1, 1, 1, 1, 1, 1, 4,
    7, 7, 13, 6, 12, 15, 6, 1, 5, 5, 4,
    12, 6, 6,
    1, 10, 1, 2, 14, 3, 2, 4,
    2, 5, 2, 2, 12,
    1, 1, 5, 4, 1, 1, 2, 2, 2, 2, 2, 6, 5, 11,
    0, 0, 0, 1, 0, 8, 8,
};

// The authors' nicknames as the menu and the reader show them. Entry 0 is the empty
// name of unsigned articles; entry 10 stands for the whole editorial team.
inline const char* const author_names[16] = {
    ""_cp,
    " Kudłaty "_cp,
    " Jeżyna "_cp,
    " Zgred "_cp,
    " Pchełka "_cp,
    " Mietek Kosa "_cp,
    " Śrubokręt "_cp,
    " Cichy "_cp,
    " Listonosz "_cp,
    " Doktor Kompot "_cp,
    " praca zbiorowa "_cp,
    " Zefirek "_cp,
    " Mrówa "_cp,
    " Kaszalot "_cp,
    " Lodowy Smok "_cp,
    " Muchomor "_cp,
};

// Status lines, tilde-marked (each tilde switches the highlight and takes no cell).
// 0: the title line on row 0, 80 cells; the highlighted letters of the motto spell
//    the magazine's name. 1: the menu's key line on row 24, 80 cells.
// 2 and 3: the reader's and the authors' pages' key lines, 56 cells, so that drawn
//    over line 1 they leave its Esc hint standing in columns 56-79; 0x18 and 0x19
//    are the up and down arrows. The misspelt "atrykułu" is the original's own.
inline const char* const status_lines[4] = {
    "  ~Brolik #7~ - ~B~ezmia~r~ ~O~strych ~L~ektur, ~I~nformacji, ~K~pin~!~          Styczeń - ~2000~ "_cp,
    "  ~F1~ - Pomoc  ~ENTER~ - Przejrzenie arta  ~SPACJA~ - Autorzy         ~ESC~ - Wyjście  "_cp,
    "  ~\x18 \x19 Home End PageUp PageDown~ - Przeglądanie atrykułu  "_cp,
    "  ~\x18 \x19 Home End PageUp PageDown~ - Przeglądanie advertów  "_cp,
};
// clang-format on

}  // namespace issue7
