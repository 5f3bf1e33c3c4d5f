// Helpers shared by the space-group engine tests.
#pragma once

#include "cryst/sginfo.h"

#include <array>
#include <string>

// A rotation part, row-major (x' = R x), and hand-derived ones the tests compare against.
using Rot = std::array<int, 9>;
inline const Rot kUnit = {1, 0, 0, 0, 1, 0, 0, 0, 1};
inline const Rot kInv = {-1, 0, 0, 0, -1, 0, 0, 0, -1};
inline const Rot k2z = {-1, 0, 0, 0, -1, 0, 0, 0, 1};  // -x,-y,z
inline const Rot k2x = {1, 0, 0, 0, -1, 0, 0, 0, -1};  // x,-y,-z
inline const Rot k2y = {-1, 0, 0, 0, 1, 0, 0, 0, -1};  // -x,y,-z
inline const Rot k2q = {0, -1, 0, -1, 0, 0, 0, 0, -1}; // -y,-x,-z: twofold along [1-10]
inline const Rot k4z = {0, -1, 0, 1, 0, 0, 0, 0, 1};   // -y,x,z
inline const Rot k6z = {1, -1, 0, 1, 0, 0, 0, 0, 1};   // x-y,x,z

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
