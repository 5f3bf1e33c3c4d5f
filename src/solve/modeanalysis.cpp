// Stand-ins for the detailed mode analysis until it is built: no mode is analysed.
#include "solve/modeanalysis.h"

bool modeanalysisready()
{
    return false;
}

void analysemode(int32_t, int32_t, double) {}

void storemodeintensities(int32_t) {}

void writemodeoutputs(int32_t, int32_t) {}

void writespeciessummary() {}
