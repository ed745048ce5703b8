// data/edition.h
#pragma once

// The issue's number and the year and month it came out (contents.txt's number and date lines),
// made into the build from the issue's contents.txt (cmake/issue_edition.cmake). The viewer
// shows neither; the tools name the issue's web pages by them and write them back into the
// sources they make. UTF-8, unlike the other tables.
extern const char* const issue_number;  // "7"
extern const char* const issue_date;    // "2000-01"
extern const char* const issue_month;   // "styczeń 2000", as the pages name it
