// The calculation core's service table: what the GUI-free folders (base, model, solve) call
// through entries instead of by name. One table, filled once at start-up: the core's own
// entries by installcoreservices (src/app/coreservices.cpp), which the program's
// installservices (src/mainwin/services.cpp) and the core test programs' start-up run, and
// the windows' entries by installservices. Tests swap an entry for one test through
// ScopedService (tests/support/services.h).
#pragma once

// The later steps of a solution run. The solution drivers (solvemodes, the least-squares
// drivers) reach them through here so that a test can script a solution pass and record the
// order of the steps; an empty entry is a step this build does not have: without calcmodes a
// run ends after the symmetry analysis. All filled by installcoreservices.
struct SolveSteps {
    // Result-listing headers, written before the symmetry analysis of a run that solves.
    void (*writeoutputheaders)() = nullptr;
    // One solution pass over the isotope configurations and species, reading the scratch
    // store back; 1 when complete, 0 when cancelled or failed (the store is then closed).
    int (*calcmodes)(int withNrvs) = nullptr;
    // Analytical least squares: set-up before the headers (end criterion, step factor,
    // numbering of the refined constants); the cycle line after a pass; one refinement step
    // that updates or reverts the constants and raises cycle when it updated them.
    void (*lsqprepare)() = nullptr;
    void (*lsqcycleline)(int cycle) = nullptr;
    void (*lsqstep)(int& cycle) = nullptr;
    // Force-constant list: after 0 the starting values, 1 the values after cycle.
    void (*listfcons)(int after, int cycle) = nullptr;
    // Ranked contributions (closes the scratch store first), then the frequency list (the
    // run driver's listresults, in src/app).
    void (*listcontributions)() = nullptr;
    void (*listfrequencies)() = nullptr;
};

struct CoreServices {
    // Destroys the cursors kept in AppState (customCursor1, customCursor2, sizingCursor) and
    // other toolkit objects the program keeps, which the core cannot delete; freeall
    // (teardown.h) runs it last. Installed by the windows; null: nothing to release.
    void (*releaseGuiObjects)() = nullptr;
    SolveSteps solve;
};
extern CoreServices coreServices;
