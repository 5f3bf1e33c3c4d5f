// The force-field section read through the line reader: both file readers (the data file
// and the force file) hand it the lines that are not their own.
#pragma once

#include "platform/linereader.h"

// Hands one line (from `line` on, which lies in in.line()) to readforcesection, which takes
// its record's continuation lines from the same file; the reader's line count follows them.
// Result as readforcesection's: 0 taken or ignored, 1 refused after its own message, -1 a
// read error.
int readforcesectionline(LineReader& in, const char* line);
