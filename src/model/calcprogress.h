// The calculation's one window onto the user besides the message service: the progress lines
// of ModelData shown at the progress points, with the once-only report of a Cancel. The
// Calculate command installs its progress window for the run; otherwise none is installed and
// the progress points do nothing.
//
// Two kinds of point: the named points between the phases of a run (progresspoint), which
// always refresh the window, and the points inside a long step (calcpoint), passed once per
// atom, block of rows or mode, which cost a call and a test unless the window asks for a
// refresh (at most a few times a second); then they show how far the step is, let the toolkit
// dispatch its events and poll for Escape. A Cancel seen at either kind leads to the
// calculation's question at the next checkpoint, as an Escape does.
#pragma once

#include <cstdint>
#include <functional>

// The long steps of a calculation that pass points inside their work; the unit of `done` and
// `total` in brackets.
enum class CalcStep {
    Location,       // the searches for bonds, angles, torsions, ... (atoms, per search; the
                    // interaction pairs: coordinates)
    SymmetryCoords, // orthonormalising a species' symmetry coordinates (rows)
    ForceBlocks,    // the F and G blocks of a species (rows: U F, then F, then G)
    Modes,          // displacements, intensities, energies and listing of a species' modes
    Listing,        // the frequency list after the last pass (modes)
    Solve,          // a library call without points of its own, the eigen solve of a species
                    // (done: seconds so far; total: the order of the problem)
};

class CalcProgress {
public:
    virtual ~CalcProgress() = default;
    // Shows ModelData.progressLine1..3; false (lines not refreshed) once after each Cancel.
    virtual bool UpdateProgress() = 0;
    // Lets the toolkit dispatch the pending events once.
    virtual void Yield() = 0;
    // Every point inside a long step, with how much of the step is done. True when the window
    // wants its lines refreshed and the events dispatched now.
    virtual bool Passed(CalcStep /*step*/, int64_t /*done*/, int64_t /*total*/) { return false; }
};

// The installed progress window of the running calculation, or null.
extern CalcProgress* calcProgress;

// Who answers a Cancel reported at a named progress point.
enum class CancelTo {
    Halt,   // the calculation's question at its next checkpoint, as after an Escape
    Caller, // the caller, through the false result (the step-by-step refinement)
};

// Sets the progress lines given (null leaves a line as it is) and passes a named progress
// point: UpdateProgress, then the yield. False when a Cancel was reported there; true when no
// window is installed.
bool progresspoint(const char* line1, const char* line2, const char* line3,
                   CancelTo cancel = CancelTo::Halt);

// A point inside a long step: `done` of `total` units of `step` are finished. True when the
// calculation is to stop: the user halted it, here or before.
bool calcpoint(CalcStep step, int64_t done, int64_t total);

// Runs work on a thread of its own while this thread passes a point of step (the seconds so far
// of total) at once and then every few hundredths of a second, so that the progress window goes
// on answering during a long call that cannot pass points itself. The work must not touch what
// the points touch; its messages are shown on this thread once it has ended. Without a progress
// window it runs on this thread. Returns when the work has ended, whatever was answered
// meanwhile; true when the calculation is to stop. An exception of a point (the toolkit's
// yield, the halt question) leaves only after the work has ended, with the message service as
// it was; the work's messages are then not shown.
bool awaitwork(CalcStep step, int64_t total, const std::function<void()>& work);

// The order of a secular equation from which its solve runs through awaitwork (1000).
int64_t watchedsolveorder();

// Sets that order for the life of the object, so that a test can solve small problems the way
// large ones are solved.
class ScopedWatchedSolveOrder {
public:
    explicit ScopedWatchedSolveOrder(int64_t order);
    ~ScopedWatchedSolveOrder();
    ScopedWatchedSolveOrder(const ScopedWatchedSolveOrder&) = delete;
    ScopedWatchedSolveOrder& operator=(const ScopedWatchedSolveOrder&) = delete;

private:
    int64_t kept_;
};
