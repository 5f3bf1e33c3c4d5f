// The calculation's one window onto the user besides the message service: the progress lines
// of ModelData shown at the progress points, with the once-only report of a Cancel. The
// Calculate command installs its progress window for the run; otherwise none is installed and
// the progress points do nothing.
#pragma once

class CalcProgress {
public:
    virtual ~CalcProgress() = default;
    // Shows ModelData.progressLine1..3; false (lines not refreshed) once after each Cancel.
    virtual bool UpdateProgress() = 0;
    // Lets the toolkit dispatch the pending events once.
    virtual void Yield() = 0;
};

// The installed progress window of the running calculation, or null.
extern CalcProgress* calcProgress;

// Sets the progress lines given (null leaves a line as it is) and passes a progress point:
// UpdateProgress, then the yield. Returns UpdateProgress's answer; true when none is installed.
bool progresspoint(const char* line1, const char* line2, const char* line3);
