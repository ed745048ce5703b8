// The issue's text pages for the web site, from brl1.dat ... brl8.dat.
//
//   issue_pages FILE_DIR OUT_DIR

#include <iostream>

#include "tools/issue_pages.h"

int main(int argc, char** argv) {
  return issue::issue_pages_command(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
