// The core's own entries of the service tables, filled once at start-up.
#include "app/coreservices.h"

#include "app/calcdriver.h"
#include "base/coreservices.h"
#include "solve/calcmodes.h"
#include "solve/fconlist.h"
#include "solve/listfreq.h"
#include "solve/lsqanalytic.h"

void installcoreservices()
{
    SolveSteps& s = coreServices.solve;
    s.writeoutputheaders = writeoutputheaders;
    s.calcmodes = calcmodes;
    s.lsqprepare = lsqprepare;
    s.lsqcycleline = lsqcycleline;
    s.lsqstep = lsqstep;
    s.listfcons = listfcons;
    s.listcontributions = listcontributions;
    s.listfrequencies = listresults;
}
