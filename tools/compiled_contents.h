// The table of contents this program was built with (data/contents.h), as its source would have it:
// what dump_issue writes as the contents.txt of a tree it makes of an issue folder.
#pragma once

#include "tools/issue_contents.h"

namespace issue {

Contents compiled_contents();

}  // namespace issue
