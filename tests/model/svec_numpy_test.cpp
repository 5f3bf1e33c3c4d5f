// The s-vectors of every kind of coordinate against numpy: central differences of the value
// functions at random geometries, the out-of-plane bend from its geometric definition.
#include "coord_export.h"
#include "coord_fixture.h"

#include <random>
#include <sys/wait.h>

namespace {

using SvecNumpy = CoordTest;

TEST_F(SvecNumpy, SvectorsAreTheGradientsOfTheValueFunctions)
{
    const std::string path = dir.file("coords.txt");
    std::mt19937 random(20261212);
    std::uniform_real_distribution<double> offset(-1.0, 1.0);
    int located = 0;
    for (int trial = 0; trial < 24; ++trial) {
        SCOPED_TRACE(trial);
        freecalcarrays();
        freetestdataset();
        ModelData.atomTypeCount = ModelData.atomTypeCapacity = 0;
        // A centre with three ligands at 0.8 .. 1.9 A and a fourth atom beyond ligand 3.
        std::vector<PlacedAtom> atoms = {{6, 0, 0, 0}};
        for (int k = 0; k < 3; ++k) {
            double v[3];
            do {
                for (double& x : v)
                    x = offset(random);
            } while (norm3(v) < 0.5 || norm3(v) > 1.0);
            const double d = 0.8 + 1.1 * std::fabs(offset(random));
            atoms.push_back({1, d * v[0] / norm3(v), d * v[1] / norm3(v), d * v[2] / norm3(v)});
        }
        atoms.push_back({8, atoms[3].x + offset(random) + 1.2, atoms[3].y + offset(random),
                         atoms[3].z + offset(random)});
        placeatoms(atoms);
        ModelData.angleForceUnits = trial % 2;
        manbond({{1, 2}, {4, 5}});
        manangle({{1, 2, 3}}, 0);
        manangle({{1, 3, 4}}, 1);
        manangle({{1, 2, 4}}, 2);
        mantau({{2, 1, 4, 5}, {3, 1, 4, 5}});
        manpsi({{2, 1, 3, 4}, {4, 1, 2, 3}});
        ASSERT_TRUE(locate());
        located += ModelData.totcoCount;
        exportcoords(path);
    }
    EXPECT_EQ(located, 24 * 10);
    const int status = runcheck("svec_check.py", path);
    if (status == 77)
        GTEST_SKIP() << "python3-numpy is not installed";
    EXPECT_EQ(status, 0);
}

} // namespace
