// Species tables of the 32 point groups: the worked cases, and every group checked against
// spglib's symbols and group orders.
#include "base/modeldata.h"
#include "model/species.h"
#include "support/dataset.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Keeps the data set and puts it back after the test.
class SpeciesTest : public ::testing::Test {
protected:
    ScopedDataSet keep;

    void group(int n)
    {
        ModelData.symOption = 2;
        ModelData.pointGroupNumber = n;
        setupspecies();
        setpointgroupnames();
    }
    static std::string name(int i) { return ModelData.species[i].name; }
};

struct Reference {
    std::string hm;
    int order;
};

// The 32 classes as spglib gives them, in the program's notation: a bar is a leading "b"
// ("-42m" is "b42m"), the cubic centric groups keep their older symbols m3 and m3m, and S6 is
// spglib's C3i.
std::map<std::string, Reference> spglibgroups()
{
    std::ifstream in(KELNARO_TEST_DATA_DIR "/app/pointgroups_spglib.txt");
    std::map<std::string, Reference> groups;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string schoenflies, hm;
        int order = 0;
        fields >> schoenflies >> hm >> order;
        for (char& c : hm)
            if (c == '-')
                c = 'b';
        if (hm == "mb3")
            hm = "m3";
        if (hm == "mb3m")
            hm = "m3m";
        if (schoenflies == "C3i")
            schoenflies = "S6";
        groups[schoenflies] = {hm, order};
    }
    return groups;
}

// The order of the group from its species records: a degenerate species of dimension d
// counts d squared; a species E (E', E'', E1, E2) of degeneracy 1 stands for a pair of
// complex-conjugate one-dimensional representations and counts 2.
int orderfromspecies()
{
    int order = 0;
    for (int i = 0; i < ModelData.speciesCount; ++i) {
        const SpeciesRecord& s = ModelData.species[i];
        const std::string label = std::string(s.name).substr(0, 3);
        const bool separable = s.degeneracy == 1 && label.find('E') != std::string::npos;
        order += separable ? 2 : s.degeneracy * s.degeneracy;
    }
    return order;
}

} // namespace

TEST_F(SpeciesTest, OhHasTenSpeciesInParityOrder)
{
    group(32);
    EXPECT_EQ(ModelData.cartSymSpeciesCount, 5);
    EXPECT_EQ(ModelData.speciesCount, 10);
    EXPECT_EQ(ModelData.acentric, 0);
    EXPECT_EQ(ModelData.speciesGroupNumber, 31);
    // Labels right-aligned in three characters, then the parity.
    const char* names[] = {" A1g", " A2g", "  Eg", " T1g", " T2g",
                           " A1u", " A2u", "  Eu", " T1u", " T2u"};
    const int degeneracies[] = {1, 1, 2, 3, 3, 1, 1, 2, 3, 3};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(name(i), names[i]);
        EXPECT_EQ(ModelData.species[i].degeneracy, degeneracies[i]);
        EXPECT_EQ(ModelData.species[i].tableIndex, 77 + i % 5); // the rows of O
    }
    EXPECT_STREQ(ModelData.pointGroupSchoenflies, "Oh");
    EXPECT_STREQ(ModelData.pointGroupHM, "m3m");
}

TEST_F(SpeciesTest, AcentricNamesEndInABlank)
{
    group(12);
    EXPECT_EQ(name(0), " A1 ");
    EXPECT_EQ(ModelData.acentric, 1);
    EXPECT_STREQ(ModelData.paritySuffix, "   ");
    group(1);
    EXPECT_EQ(ModelData.speciesCount, 1);
    EXPECT_EQ(name(0), "  A ");
    group(3);
    EXPECT_EQ(name(1), " A\" "); // A'' stored with the double quote
}

TEST_F(SpeciesTest, SeparablyDegenerateSpeciesHaveDegeneracyOne)
{
    for (int n : {5, 6, 7, 17, 26, 27, 28}) {
        SCOPED_TRACE(n);
        group(n);
        bool sawE = false;
        for (int i = 0; i < ModelData.speciesCount; ++i)
            if (name(i).find('E') != std::string::npos) {
                sawE = true;
                EXPECT_EQ(ModelData.species[i].degeneracy, 1);
            }
        EXPECT_TRUE(sawE);
        EXPECT_GE(pointgroupmaxdegeneracy(n), 2);
    }
}

TEST_F(SpeciesTest, EveryGroupMatchesSpglibSymbolsAndOrder)
{
    const auto reference = spglibgroups();
    ASSERT_EQ(reference.size(), 32u);
    std::map<std::string, int> seen;
    int largest = 0;
    for (int n = 1; n <= kPointGroupCount; ++n) {
        SCOPED_TRACE(n);
        group(n);
        const std::string schoenflies = ModelData.pointGroupSchoenflies;
        ASSERT_EQ(reference.count(schoenflies), 1u) << schoenflies;
        EXPECT_EQ(++seen[schoenflies], 1);
        EXPECT_EQ(ModelData.pointGroupHM, reference.at(schoenflies).hm);
        EXPECT_EQ(orderfromspecies(), reference.at(schoenflies).order);
        EXPECT_LE(ModelData.speciesCount, kSpeciesSlots);
        EXPECT_EQ(ModelData.speciesCount, ModelData.cartSymSpeciesCount * (2 - ModelData.acentric));
        // A group has a centre of symmetry exactly when its symbol says so.
        const bool centric = ModelData.acentric == 0;
        const bool horizontalMirror =
            schoenflies.back() == 'h' && schoenflies != "C3h" && schoenflies != "D3h";
        EXPECT_EQ(centric, schoenflies == "Ci" || horizontalMirror || schoenflies == "D3d" ||
                               schoenflies == "S6" || schoenflies == "Th");
        for (int i = 0; i < ModelData.speciesCount; ++i) {
            const char parity = name(i)[3];
            EXPECT_EQ(parity, centric ? (i < ModelData.cartSymSpeciesCount ? 'g' : 'u') : ' ');
        }
        if (ModelData.speciesCount > largest)
            largest = ModelData.speciesCount;
    }
    EXPECT_EQ(largest, 12); // D6h
}

TEST_F(SpeciesTest, CartesianGroupsAndBadNumbersAreLeftAlone)
{
    group(20);
    ModelData.symOption = 3;
    ModelData.pointGroupNumber = 32;
    setupspecies();
    EXPECT_EQ(ModelData.speciesCount, 8); // still D2h's
    ModelData.symOption = 2;
    for (int bad : {0, -1, 33, 1000}) {
        ModelData.pointGroupNumber = bad;
        setupspecies();
        setpointgroupnames();
        EXPECT_EQ(ModelData.speciesCount, 8);
        EXPECT_STREQ(ModelData.pointGroupSchoenflies, "D2h");
        EXPECT_EQ(pointgroupmaxdegeneracy(bad), 0);
    }
}
