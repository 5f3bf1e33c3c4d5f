// The interpolation prompt as the core sees it: when a newly read NRVS component does not fit
// the frequency grid held already, the reader asks which grid to keep through
// platformServices.askInterpolation (platform/platformservices.h). The windows install the prompt
// dialog, tests a stand-in; with none installed the read is aborted.
#pragma once

#include <string>

// Answers of the prompt.
enum InterpolationAnswer {
    kInterpolationAbort = 0,  // "Abort Reading": nothing is stored
    kInterpolationUseNew = 1, // "Use New Frequencies"
    kInterpolationUseOld = 2  // "Use Old Frequencies"
};

// Shows the message (line breaks as "\n") and returns 0, 1 or 2 as above.
using InterpolationHook = int (*)(const std::string& message);

// Runs the installed prompt; 0 (abort) when none is installed or the answer is none of the three.
int askinterpolation(const std::string& message);
