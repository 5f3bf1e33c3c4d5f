// The measures of random picked quadruples against numpy (tests/model/pick_check.py).
#include "coord_export.h"
#include "pick_fixture.h"

#include <cstdio>
#include <random>

namespace {

using PickNumpy = PickTest;

TEST_F(PickNumpy, RandomQuadruplesAgreeWithNumpy)
{
    const std::string path = dir.file("picks.txt");
    FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    // A fixed seed makes the same 200 quadruples on every run, with each coordinate in [-2, 2).
    std::mt19937 random(20261213);
    std::uniform_real_distribution<double> coordinate(-2.0, 2.0);
    int written = 0;
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<std::array<double, 3>> at(4);
        for (auto& p : at)
            for (double& x : p)
                x = coordinate(random);
        freecalcarrays();
        points(at);
        // The pick history and the last picks are cleared per trial, so picks 0 to 3 form one new
        // chain.
        pickHistory = PickHistory{};
        for (int32_t& a : ModelData.lastPickedAtoms)
            a = -1;
        PickMeasures m{};
        for (int32_t n = 0; n < 4; ++n)
            m = recordpick(n);
        // Quadruples where tau or psi is undefined are not written. The later check allows at most
        // 9 of the 200 to be skipped.
        if (!(m.hasTau && m.hasPsi))
            continue;
        for (const auto& p : at)
            std::fprintf(out, "%.17g %.17g %.17g ", p[0], p[1], p[2]);
        // Each line holds 12 coordinates, then the distance, angle, tau and psi. %.17g keeps every
        // bit of each double for the script.
        std::fprintf(out, "%.17g %.17g %.17g %.17g\n", m.distance, m.angle, m.tau, m.psi);
        ++written;
    }
    std::fclose(out);
    EXPECT_GT(written, 190);
    const int status = runcheck("pick_check.py", path);
    // Exit status 77 skips the test, and any other non-zero status fails it.
    if (status == 77)
        GTEST_SKIP() << "python3-numpy is not installed";
    EXPECT_EQ(status, 0);
}

} // namespace
