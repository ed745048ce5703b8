// The keys a reader of the magazine types from the title to open one article of the menu, as the
// hosts' start types them for a link (--article S.P, hosts/start/article_link.h).
#pragma once

#include <string>
#include <vector>

#include "hosts/start/article_link.h"

// By their place (KeyboardEvent.code names): any key past the title (Space), PgDn once for each
// section before the link's, Down once for each article before it in its section, then Enter.
std::vector<std::string> keys_to_article(const hosts::start::ArticleLink& link);
