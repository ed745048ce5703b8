// A link to one article of the issue, "S.P": article P of section S, both counted from 1 as the
// menu counts them. The browser page takes it as #a=S.P in its address; a viewer's command line
// as --article S.P (folder_start.h). Either way the program is not told: the host types the keys
// a reader would to open the article from the title, one each time the program waits for one.
// Which keys those are is the program's to say (ProgramFolder::article_keys).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hosts::start {

struct ArticleLink {
  int section = 0;  // from 1
  int article = 0;  // from 1, within its section
};

// "S.P", each a whole number of at most three digits; none for anything else.
std::optional<ArticleLink> parse_article_link(std::string_view text);

// What keeps a link from naming an article of an issue whose sections hold `section_sizes`
// articles each ("no section 9 (sections 1 to 8)"); empty when it names one.
std::string missing_article(const ArticleLink& link, std::span<const std::uint8_t> section_sizes);

}  // namespace hosts::start
