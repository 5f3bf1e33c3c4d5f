// The print system over libcups: printer resolutions ("printer-resolution"), accepted
// document formats ("document-format") and printing a finished file.
#pragma once

#include "platform/printsystem.h"

// The print system in use: the installed one (tests), else the CUPS one.
PrintSystem& printsystem();
