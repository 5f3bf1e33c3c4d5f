// The later steps of a solution run, reached through one table so that the run driver does not
// depend on the routines that carry them out. An empty entry is a step this build does not
// have: without calcmodes a run ends after the symmetry analysis.
#pragma once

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
    // Ranked contributions (closes the scratch store first), then the frequency list.
    void (*listcontributions)() = nullptr;
    void (*listfrequencies)() = nullptr;
};

// Filled before a run by the calculation driver (installsolvesteps, src/app/calcdriver.cpp).
extern SolveSteps solveSteps;
