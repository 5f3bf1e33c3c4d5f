// Generated atoms laid out as a calculation leaves them for the pick tests: Cartesian
// positions, a fresh pick history and the standard orientation.
#pragma once

#include "coord_fixture.h"
#include "model/pickgeometry.h"

#include <array>
#include <vector>

class PickTest : public CoordTest {
protected:
    PickTest()
    {
        pickHistory = PickHistory{};
        for (int32_t& a : ModelData.lastPickedAtoms)
            a = -1;
        identity(AppState.modelRotation);
    }
    ~PickTest() override
    {
        pickHistory = PickHistory{};
    }
    static void identity(double m[3][3])
    {
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                m[i][k] = i == k ? 1.0 : 0.0;
    }
    // Generated atoms of type 6 at the given Cartesian points, all primary.
    static void points(const std::vector<std::array<double, 3>>& at)
    {
        std::vector<PlacedAtom> atoms;
        for (const auto& p : at)
            atoms.push_back({6, p[0], p[1], p[2]});
        placeatoms(atoms);
        ModelData.totalAtomCount = ModelData.primaryAtomCount;
    }
};
