// Isotope pairs typed with a gap, through the dialog, then a whole calculation: the pair after
// the empty one is applied. Checked on a diatomic, whose frequency ratio between two
// isotopic forms is the square root of the ratio of their reduced masses.
#include "app/calcdriver.h"
#include "model/calc_fixture.h"
#include "model/forcefield_records.h"
#include "model/species.h"
#include "params/cisotope.h"
#include "support/ui/dialogdriver.h"

#include <cmath>
#include <string>

namespace {

constexpr double kChlorine = 34.969, kHydrogen = 1.008, kDeuterium = 2.014;

class DiatomicIsotopes : public CalcDataSetTest {
protected:
    ForceFieldGuard forces;
    std::string listingPath;

    DiatomicIsotopes()
    {
        ModelDataBlock& m = ModelData;
        spacegroup("P m m 2");
        molecule();
        m.symOption = 2;
        setpointgroupnames();
        addtype(17, kChlorine);
        addtype(1, kHydrogen);
        addatom("Cl", 17, 0, 0, 0);
        addatom("H", 1, 0, 0, 1.27);
        AutoBondSpec& b = addrecord(autoBonds, m.autoBondCount, m.autoBondCapacity);
        setitems(b.pairs, b.count, b.capacity, {{17, 1}});
        b.dMax = 1.5, b.force = 5.2;
        m.dispScale = 1.0;
        m.energyNormalization = 1;
    }
};

double reducedmass(double a, double b)
{
    return a * b / (a + b);
}

} // namespace

TEST_F(DiatomicIsotopes, PairTypedAfterAnEmptyOneIsSubstituted)
{
    bool ok = false;
    wxTEST_DIALOG(ok = runisotopes(nullptr),
                  wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
                      d.SetCheck(kIsoCalcIds[0], true);
                      d.SetText(kIsoTypeIds[0][1], "1");
                      d.SetText(kIsoMassIds[0][1], "2.014");
                      EXPECT_TRUE(d.Press(kOkId));
                  }));
    ASSERT_TRUE(ok);
    const ModelDataBlock& m = ModelData;
    ASSERT_EQ(m.isoConfigCount, 2);
    ASSERT_EQ(m.isoPairCount[0], 1);
    ASSERT_TRUE(runcalculation(listingPath)) << messages.Texts();
    const std::string text = readfile(listingPath);
    ASSERT_EQ(m.configModeCount[0], 1) << text;
    ASSERT_EQ(m.configModeCount[1], 1) << text;
    const double expected = std::sqrt(reducedmass(kChlorine, kDeuterium) /
                                      reducedmass(kChlorine, kHydrogen));
    EXPECT_NEAR(m.modeFreq[0][0] / m.modeFreq[1][0], expected, 1e-6) << text;
    EXPECT_NE(text.find("substitute weight    2.01 for atom type 1"), std::string::npos) << text;
}
