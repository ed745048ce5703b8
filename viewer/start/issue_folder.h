// The issue's folder as the hosts' start is to find and check it, for every program that reads
// the issue's files (the viewer, the kit demo): handed to the host by the executable.
#pragma once

#include "hosts/start/program_folder.h"

// brl1.dat marks it; installed under share/brolik7 beside the executables, or in the build
// tree's issue/; checked by issue_file_problems.
const hosts::start::ProgramFolder& issue_folder();

// The same folder as the viewer runs in it, with the sizes of the menu's sections and the keys
// that open one of its articles (article_keys.h), so that its start takes a link to an article
// (--article S.P).
const hosts::start::ProgramFolder& magazine_folder();
