// What is wrong with an issue's files, as every program that reads them says it before it starts
// (the viewer, the kit demo, on every host): a small piece of its own (C stdio through
// base/host_file.h, no streams or filesystem library), so the browser build can carry it. The
// executables hand it to their hosts, which know no program's files.
#pragma once

#include <string>
#include <vector>

// What is wrong with the issue files in `folder` (brolik.fnt, brl1.dat ... brl8.dat, as the
// viewer names them), one line each (in Polish, as the magazine speaks): a file missing,
// unreadable, or not laid out as the issue's. Empty when all is well.
std::vector<std::string> issue_file_problems(const std::string& folder);
