// The title screen's pictures and the background pattern.
#pragma once

#include "data/background_pattern.h"
#include "data/name_logo.h"

// The issue number: 8 rows of 29 characters of full and half blocks.
extern const char* const issue_logo[8];
