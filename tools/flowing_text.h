// Text the authors laid out in the screen's fixed columns, as HTML a browser can wrap at any
// width: the issue's text pages (issue_pages.h) are read on phones as well as on wide screens.
//
// A page that kept the source's line breaks would break each line twice on a narrow screen (once
// where it wraps, once where the source did), so a paragraph's lines are joined where the source
// only wrapped them. What the text's own layout says stays as it is: a line the next word would
// still have fitted on ends there on purpose (verse, addresses, a signature); a line starting
// with a list or dialogue mark ("- ", "1. ", "a) ") or a speaker's name ("K: ") starts a line of
// its own; a title centred by hand and a signature at the right margin keep their lines and their
// side; a block with columns (a run of spaces inside a line, dot leaders), drawings or lines
// indented other than as a list item's continuation is kept exactly, as preformatted text, which
// scrolls on its own where it is too wide (and is then a stop of the keyboard, with a name).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace issue {

// The columns of the reader, where the authors wrapped an article's paragraphs.
inline constexpr std::size_t reader_columns = 76;

// Text as HTML text: &, <, > and " escaped.
std::string html_text(std::string_view utf8);

// An article's text (UTF-8 lines without trailing spaces, wrapped at `width` columns) as a
// <div class="text">: its blocks between empty lines, each flowed or kept as it is.
std::string flowing_text(const std::vector<std::string>& lines, std::size_t width);

// A screen the authors laid out whole (the help, the authors' pages: UTF-8 lines without
// trailing spaces, wrapped at `width` columns) as the same: the screen's left margin taken off,
// a title between rules ("─── KUDŁATY ───", "CICHY ───") a heading, a paragraph whose lines after
// the first are set in (the help's) one paragraph, and the rest as an article's text.
std::string flowing_screen(const std::vector<std::string>& lines, std::size_t width);

}  // namespace issue
