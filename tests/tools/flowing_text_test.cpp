// A screen the authors laid out whole (the help, the authors' pages) as text a narrow page can
// wrap: each case a few source lines and the HTML they give, written out by hand.
#include "tools/flowing_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  const char* what;
  std::vector<std::string> lines;
  std::string html;  // inside <div class="text">
};

TEST(FlowingScreen, TheScreensLayoutBecomesParagraphsHeadingsAndLists) {
  const std::string long_line = "Ksywę dostał w podstawówce i nigdy nie zrobił nic, żeby ją stracić: włosy";
  const std::string wide_row = "Redaktor naczelny ............ Kudłaty      (wstępniaki, artki)";
  const Case cases[] = {
      {"the screen's margin taken off, wrapped lines joined",
       {" " + long_line, " do ramion."},
       "<p>" + long_line + " do ramion.</p>\n"},
      {"a line the next word fitted on ends there",
       {" Krótki wiersz,", " i drugi."},
       "<p>Krótki wiersz,<br>\ni drugi.</p>\n"},
      {"a title between double rules",
       {"══════════ REDAKCJA BROLIKA #7 ══════════", "", " Tekst."},
       "<h2>REDAKCJA BROLIKA #7</h2>\n<p>Tekst.</p>\n"},
      {"a name before a rule heads the lines under it",
       {" CICHY ──────────────", " Mówi mało."},
       "<h2>CICHY</h2>\n<p>Mówi mało.</p>\n"},
      {"a hanging paragraph is one paragraph wherever it broke",
       {"CZYTANIE: strzałki - o linijkę, PageUp", " i PageDown - o ekran."},
       "<p>CZYTANIE: strzałki - o linijkę, PageUp i PageDown - o ekran.</p>\n"},
      {"a card's fields, each with its wrapped lines, prose after a field that ended",
       {" Naprawdę: Bartek, klasa 4a.", " Mówi mało, koduje dużo.",
        " Lubi: gry strategiczne, Pancerne Ślimaki w sieci, herbatę z cytryną, kakao,", " stare książki.",
        " Nie lubi: terminów."},
       "<ul class=\"lines\">\n<li>Naprawdę: Bartek, klasa 4a.</li>\n</ul>\n<p>Mówi mało, koduje dużo.</p>\n"
       "<ul class=\"lines\">\n<li>Lubi: gry strategiczne, Pancerne Ślimaki w sieci, herbatę z cytryną, kakao, stare "
       "książki.</li>\n<li>Nie lubi: terminów.</li>\n</ul>\n"},
      {"columns wider than a phone scroll, a stop of the keyboard with a name",
       {" " + wide_row},
       "<pre tabindex=\"0\" role=\"group\" aria-label=\"Układ z ekranu, przewijany w bok\">" + wide_row + "\n</pre>\n"},
      {"columns a phone holds stay as they are",
       {" Komputery ..... 30", " Dyskietki ..... 24"},
       "<pre>Komputery ..... 30\nDyskietki ..... 24\n</pre>\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(issue::flowing_screen(c.lines, issue::reader_columns), "<div class=\"text\">\n" + c.html + "</div>\n")
        << c.what;
}

TEST(FlowingScreen, AnArticlesDrawnRuleStaysADrawing) {
  // In an article a short rule with a title in it is part of the text's own drawing.
  EXPECT_EQ(issue::flowing_text({"   ─── TRYB 13H ───"}, issue::reader_columns),
            "<div class=\"text\">\n<pre>   ─── TRYB 13H ───\n</pre>\n</div>\n");
}

}  // namespace
