// The neighbour groups of the mean-square amplitudes: atoms of one input atom within 1e-4 A of
// each other share a group, groups are listed by distance and, at equal distance, in the order
// they were opened; lattice images are searched only along axes with translations.
#include "solve/meansquares.h"

#include "base/appstate.h"
#include "support/dataset.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

struct Atom {
    int32_t input;
    double x, y, z;
};

class AmpGroups : public ::testing::Test {
protected:
    ScopedDataSet keep;
    ScopedRecorder messages;

    void atoms(std::initializer_list<Atom> list, bool lattice)
    {
        ModelDataBlock& m = ModelData;
        m.primaryAtomCount = static_cast<int32_t>(list.size());
        m.inputAtomCount = 3;
        ASSERT_TRUE(growrecords(genat, m.genatCapacity, m.primaryAtomCount));
        int k = 0;
        for (const Atom& a : list) {
            GeneratedAtom& g = genat[k++];
            g = GeneratedAtom{};
            g.pos[0] = a.x, g.pos[1] = a.y, g.pos[2] = a.z;
            g.inputAtom = a.input;
            g.type = 10 + a.input;
            std::snprintf(g.label, sizeof g.label, "A%d", a.input);
        }
        for (int i = 0; i < 3; ++i) {
            m.useLattice[i] = lattice ? 0 : 1;
            for (int j = 0; j < 3; ++j)
                m.cellMatrix[i][j] = i == j ? 4.0 : 0.0;
        }
        meanSquareParams.atom = 1;
        meanSquareParams.maxDistance = 2.0;
    }
    // The groups in listed order: (input atom, atom count).
    static std::vector<std::pair<int, int>> listed()
    {
        std::vector<std::pair<int, int>> out;
        for (int32_t r = 0; r < ampGroupCount; ++r) {
            const AmpGroup& g = ampGroups[ampGroups[r].orderSlot];
            out.emplace_back(g.inputAtom, g.atomCount);
        }
        return out;
    }
};

TEST_F(AmpGroups, GroupsByInputAtomAndDistanceWithinATenThousandth)
{
    atoms({{1, 0, 0, 0},
           {3, 0, 1.5, 0},
           {2, 1.5, 0, 0},
           {2, 0, 0, 1.50005},
           {2, -1.5002, 0, 0},
           {3, 0, 0, -1.0}},
          false);
    ASSERT_TRUE(findampgroups()) << messages.Texts();
    using G = std::pair<int, int>;
    EXPECT_EQ(listed(), (std::vector<G>{{3, 1}, {3, 1}, {2, 2}, {2, 1}}));
    EXPECT_EQ(ampAtomCount, 6);
    EXPECT_DOUBLE_EQ(ampGroups[ampGroups[2].orderSlot].distance, 1.5) << "the first atom's";
}

TEST_F(AmpGroups, LatticeImagesOnlyAlongTranslatedAxes)
{
    struct Case {
        const char* name;
        bool lattice;
        int atoms;
    } cases[] = {{"molecule", false, 2}, {"crystal, cell 4 A, R 2 A", true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        atoms({{1, 0, 0, 0}, {2, 1.0, 0, 0}, {2, -3.5, 0, 0}}, c.lattice);
        ASSERT_TRUE(findampgroups());
        // The crystal reaches the image of the third atom at +0.5 A; the molecule does not.
        EXPECT_EQ(ampAtomCount, c.atoms);
    }
}

} // namespace
