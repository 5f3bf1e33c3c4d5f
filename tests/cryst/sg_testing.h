// Helpers shared by the space-group engine tests.
#pragma once

#include "cryst/sginfo.h"

#include <string>

// The operations of an engine list as "x,y,z; ..." for failure output.
inline std::string ListText(const SgInfo& sg)
{
    std::string s;
    char buf[SgXYZBufferSize];
    for (int i = 0; i < sg.listCount; i++) {
        const char* t = RTMx2XYZ(sg.listSeitzMx[i], 1, STBF, false, true, false, ",", buf,
                                 sizeof buf);
        s += t ? t : "?";
        s += "; ";
    }
    return s;
}
