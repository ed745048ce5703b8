// What is wrong with an issue's files, as every viewer says it before it starts: a small piece
// of its own (C stdio through base/host_file.h, no streams or filesystem library), so the
// browser build can carry it.
#pragma once

#include <string>
#include <vector>

namespace hosts::start {

// What is wrong with the issue files in `folder`, one line each (in Polish, as the magazine
// speaks): a file missing, unreadable, or not laid out as the issue's. Empty when all is well.
std::vector<std::string> issue_file_problems_in(const std::string& folder);

}  // namespace hosts::start
