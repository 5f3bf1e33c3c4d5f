// The table of the later solution steps; empty until the calculation driver fills it.
#include "solve/solvesteps.h"

SolveSteps solveSteps;
