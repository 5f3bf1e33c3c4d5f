// Stand-ins for the Urey-Bradley bonds, the interaction pairs and the solution routines of a
// calculation, kept until those routines exist.
#include "model/calcstages.h"

#include "base/modeldata.h"
#include "platform/msgservice.h"

namespace {

bool notyet(const char* name)
{
    infomessage("%s: this function is not available yet.", name);
    return false;
}

} // namespace

bool buildubbonds()
{
    return true;
}

void findautointeractions() {}

void findmaninteractions() {}

bool solvemodes()
{
    if (ModelData.refineMode != 0)
        return notyet("Analytical least squares");
    return true;
}

bool steplsqrefine()
{
    return notyet(ModelData.refineMode == 3 ? "NRVS least squares" : "Step-by-step least squares");
}

bool lsqscalefactor()
{
    return notyet("Cartesian scale factor");
}
