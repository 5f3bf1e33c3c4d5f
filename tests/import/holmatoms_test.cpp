// The Holm ATOMS reader: keywords, the lengths and angles lines after "space", rhombohedral
// and hexagonal symbols, the atom list and its end, and the files that end early.
#include "import/importfixture.h"

#include <string>
#include <vector>

namespace {

constexpr int kHolm = 20;

class HolmImport : public ImportTest {
protected:
    bool importfixture(const std::string& name)
    {
        return importpath(kHolm, fixture("holm/" + name));
    }
    static std::vector<std::string> labels()
    {
        std::vector<std::string> out;
        for (int i = 0; i < ModelData.inputAtomCount; ++i)
            out.push_back(inputAtoms[i].label);
        return out;
    }
    static double angle(int i) { return ModelData.cell[i] / ModelData.degToRad; }
};

} // namespace

TEST_F(HolmImport, OrthorhombicTitleCellAndAtoms)
{
    ASSERT_TRUE(importfixture("pmmm.inp")) << rec.Texts();
    EXPECT_STREQ(ModelData.title, "YBa2Cu3O7 test");
    EXPECT_NEAR(ModelData.cell[0], 3.82, 1e-12);
    EXPECT_NEAR(ModelData.cell[1], 3.885, 1e-12);
    EXPECT_NEAR(ModelData.cell[2], 11.68, 1e-12);
    for (int i = 3; i < 6; ++i)
        EXPECT_NEAR(angle(i), 90.0, 1e-9);
    // The line without a tag is labelled by its element; the unreadable one is counted; the
    // atom after the dashes is not read.
    EXPECT_EQ(labels(), (std::vector<std::string>{"Y", "Ba", "Cu1", "O"}));
    EXPECT_EQ(inputAtoms[3].type, 8);
    EXPECT_TRUE(rec.Saw("passed over")) << rec.Texts();
}

TEST_F(HolmImport, RhombohedralSymbolAndAlphaForAll)
{
    ASSERT_TRUE(importfixture("rhombo.inp")) << rec.Texts();
    EXPECT_STREQ(ModelData.title, "Bi rhombohedral");
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(ModelData.cell[i], 5.0, 1e-12);
    for (int i = 3; i < 6; ++i)
        EXPECT_NEAR(angle(i), 45.0, 1e-9);
    EXPECT_EQ(labels(), std::vector<std::string>{"Bi1"});
}

TEST_F(HolmImport, LengthsAndGammaFromTheSymbol)
{
    const struct {
        const char* symbol;
        const char* lengths;
        double cell[3];
        double gamma;
    } cases[] = {
        {"P 63/m m c", "a = 2.5 c = 7.0", {2.5, 2.5, 7.0}, 120},
        {"P -3 1 m", "a = 5.0", {5, 5, 5}, 120},
        {"P 4/m m m", "a = 5.0 c = 7.0", {5, 5, 7}, 90},
        {"P 2 2 2", "a = 5.0 b = 6 c = 7.0", {5, 6, 7}, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        freetestdataset();
        rec.log.clear();
        const std::string text = std::string("title t\nspace ") + c.symbol + "\n" + c.lengths +
                                 "\n\natom\n  Cu 0.1 0.2 0.3 Cu1\n";
        ASSERT_TRUE(importtext(kHolm, text, "t.inp")) << rec.Texts();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(ModelData.cell[i], c.cell[i], 1e-12) << i;
        EXPECT_NEAR(angle(5), c.gamma, 1e-9);
    }
}

TEST_F(HolmImport, HexagonalFixture)
{
    ASSERT_TRUE(importfixture("hexagonal.inp")) << rec.Texts();
    EXPECT_NEAR(angle(5), 120.0, 1e-9);
    EXPECT_EQ(labels(), (std::vector<std::string>{"C1", "C2"}));
}

TEST_F(HolmImport, SpaceFollowedByAtomNeverReachesTheList)
{
    ASSERT_TRUE(importfixture("space_atom.inp")) << rec.Texts();
    EXPECT_TRUE(rec.Saw("End of file or read error")) << rec.Texts();
    EXPECT_EQ(ModelData.inputAtomCount, 0);
}
