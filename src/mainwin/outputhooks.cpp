// The background colour and pass-through number of the PostScript frame, and the output
// hooks: the places where the graphics output of other platforms did extra work.
#include "mainwin/outputhooks.h"

#include "base/colours.h"
#include "base/modeldata.h"

int32_t backgroundrgb()
{
    return packrgb(ModelData.backgroundColour[0], ModelData.backgroundColour[1],
                   ModelData.backgroundColour[2]);
}

double samedouble(double value)
{
    return value;
}

int capabilityhook()
{
    return 0;
}

void frameoutputhook(double, double, double, double) {}

void bandhook(double, double, double, double, double, double) {}

void epsdrawhook() {}

void picturehook() {}

void psprologhook() {}

void pscolorhook() {}

int CloseVetoHook()
{
    return 0;
}
