// The mode selection after a whole calculation of a P1 crystal whose bonds reach lattice
// images: one row per mode, and each mode selected loads the record that Python's struct
// module reads at the mode's position in the displacement file, the images copying their
// primary atoms.
#include "app/calcdriver.h"
#include "mdsreference.h"
#include "model/calc_fixture.h"
#include "model/forcefield_records.h"
#include "params/cmodes.h"
#include "support/ui/dialogdriver.h"

#include <wx/listbox.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

class CalculatedModes : public CalcDataSetTest {
protected:
    std::string listingPath; // of the calculation's listing
    ForceFieldGuard forces;

    CalculatedModes()
    {
        spacegroup("P 1");
        cell(3.4, 3.2, 3.9, 90, 90, 90);
        const struct {
            const char* label;
            int32_t type;
            double mass, x, y, z;
        } atoms[] = {{"Mg", 12, 24.305, 0.0, 0.0, 0.0}, {"O", 8, 15.995, 0.45, 0.15, 0.1}};
        for (const auto& a : atoms)
            addtype(a.type, a.mass);
        for (const auto& a : atoms)
            addatom(a.label, a.type, a.x, a.y, a.z);
        // Mg-O bonds, and weak Mg-Mg and O-O bonds that reach the lattice images.
        bond({{12, 8}}, 2.0, 3.9);
        bond({{12, 12}, {8, 8}}, 4.0, 0.6);
        ModelData.dispScale = 1.0;
        ModelData.energyNormalization = 1;
        ModelData
            .motionFileOn = 1; // the displacement file under the data file's name, not a temporary
    }
    static void bond(std::initializer_list<std::initializer_list<int32_t>> pairs, double dMax,
                     double force)
    {
        ModelDataBlock& m = ModelData;
        AutoBondSpec& b = addrecord(autoBonds, m.autoBondCount, m.autoBondCapacity);
        setitems(b.pairs, b.count, b.capacity, pairs);
        b.dMax = dMax, b.force = force, b.d0 = 1.5;
    }
};

} // namespace

TEST_F(CalculatedModes, EachSelectedModeIsTheRecordAtItsPosition)
{
    ASSERT_TRUE(runcalculation(listingPath)) << messages.Texts();
    const ModelDataBlock& m = ModelData;
    ASSERT_EQ(m.modesLoaded, 1);
    ASSERT_GT(m.secondaryAtomCount, 0);
    const int32_t modes = m.configModeCount[0];
    ASSERT_GT(modes, 1);
    const std::string mds = dir.file("test.mds");
    messages.log.clear(); // what the calculation said; the dialog is to say nothing
    for (int32_t k = modes; k >= 1; --k) {
        SCOPED_TRACE(k);
        const std::vector<double> reference = pythonmdsrecord(dir.path(), mds,
                                                              m.modePositions[k - 1],
                                                              m.primaryAtomCount);
        if (reference.empty())
            GTEST_SKIP() << "/usr/bin/python3 is missing";
        ASSERT_EQ(reference.size(), 4u * m.primaryAtomCount);
        wxTEST_DIALOG(runmodes(nullptr),
                      wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) {
                          EXPECT_EQ(d.Control<wxListBox>(kModesListId)->GetCount(),
                                    static_cast<unsigned>(modes));
                          d.Select(kModesListId, k - 1);
                          d.Press(kModesSelectId);
                          EXPECT_TRUE(d.Press(kCancelId));
                      }));
        EXPECT_EQ(m.selectedMode, k);
        for (int32_t a = 0; a < m.primaryAtomCount; ++a) {
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(atomVectors[a].d[i], reference[4 * a + i]) << a;
            EXPECT_EQ(atomVectors[a].extra, reference[4 * a + 3]) << a;
        }
        for (int32_t j = 0; j < m.secondaryAtomCount; ++j)
            EXPECT_EQ(std::memcmp(&atomVectors[m.primaryAtomCount + j],
                                  &atomVectors[m.iprim[j] - 1], sizeof(AtomVector)),
                      0)
                << j;
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}
