// The least-squares optimum of ammonia on its experimental wavenumbers (3337 and 950 cm-1 A1,
// 3444 and 1627 cm-1 E), N-H and H-N-H refined, found by tools/lsq_reference.py on its own
// G F model and checked there by a second route (the Cartesian Hessian of the valence
// potential) before it is written.
#pragma once

#include "support/pytool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

struct AmmoniaOptimum {
    double bond = 0.0, angle = 0.0;
    double meanDeviation = 0.0; // average absolute deviation there, cm-1
};

// The optimum of a geometry of the script ("fixture": the test data set, "example": the
// shipped example), through the file path. False (skip) when numpy is missing; a reference that
// fails its own check fails the test.
inline bool ammoniaoptimum(const std::string& geometry, const std::string& path, AmmoniaOptimum& o)
{
    const int code = runtool("lsq_reference.py", {"--out", path, geometry});
    if (code == kToolSkipped)
        return false;
    EXPECT_EQ(code, 0) << "the reference's two routes disagree";
    std::ifstream f(path);
    std::string name;
    f >> name >> o.bond >> o.angle >> o.meanDeviation;
    EXPECT_EQ(name, geometry);
    return true;
}
