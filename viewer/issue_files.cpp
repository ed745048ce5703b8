/*
 * Defines the issue file name table and the line buffer pointers that load_chunk sets.
 */
#include "viewer/issue_files.h"

const char* const issue_files[9] = {"brolik.fnt", "brl1.dat", "brl2.dat", "brl3.dat", "brl4.dat",
                                    "brl5.dat",   "brl6.dat", "brl7.dat", "brl8.dat"};

char* line_text = nullptr;
std::uint16_t* line_offsets = nullptr;
