// Infrared and Raman activity of the species: examples of the groups, the selection rules of
// every crystallographic point group, and the tables of a Cartesian symmetry file.
#include "cryst/activities.h"
#include "base/modeldata.h"
#include "support/dataset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Number of symmetry species (irreducible representations, degenerate pairs counted once)
// of the 32 point groups in the program's numbering, from their character tables.
const int kSpeciesCount[33] = {0, 1, 2, 2, 2, 2, 3, 4, 4, 3, 5, 6, 4, 3, 5, 6, 4,
                               4, 6, 8, 8, 6, 10, 12, 5, 6, 3, 4, 3, 6, 5, 5, 10};

// Groups with a centre of symmetry: Ci, C2h, C4h, C6h, D2h, D4h, D6h, D3d, S6, Th, Oh.
const std::set<int> kCentric = {2, 16, 18, 19, 20, 22, 23, 25, 27, 29, 32};

std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (!text.empty()) {
        size_t comma = text.find(", ", start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 2;
    }
    return parts;
}

} // namespace

TEST(ActivityLists, ExamplesOfTheGroups)
{
    ScopedDataSet keep;
    ModelData.symOption = 2;
    const struct {
        int group, species;
        const char* ir;
        const char* raman;
    } cases[] = {
        {8, 3, "y", "xz"},
        {28, 2, "", "2zz-xx-yy, xx-yy"},
        {1, 1, "x, y, z", "xx, yy, zz, xy, xz, yz"},
        {11, 5, "x, y", "xz, yz"},
        {32, 9, "x, y, z", ""},
        {13, 1, "z", "xx+yy, zz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("group " + std::to_string(c.group) + " species " +
                     std::to_string(c.species));
        ModelData.pointGroupNumber = c.group;
        std::string ir = "old", raman = "old";
        activitylists(ir, raman, c.species);
        EXPECT_EQ(ir, c.ir);
        EXPECT_EQ(raman, c.raman);
        char irBuf[kActivityTextSize], ramanBuf[kActivityTextSize];
        activitylists(irBuf, ramanBuf, c.species);
        EXPECT_STREQ(irBuf, c.ir);
        EXPECT_STREQ(ramanBuf, c.raman);
    }
}

TEST(ActivityLists, EveryGroupObeysTheSelectionRules)
{
    ScopedDataSet keep;
    ModelData.symOption = 1;
    for (int g = 1; g <= 32; ++g) {
        SCOPED_TRACE("group " + std::to_string(g));
        ModelData.pointGroupNumber = g;
        std::multiset<std::string> irSeen, ramanSeen;
        std::set<int> irSpecies, ramanSpecies;
        for (int s = 1; s <= 13; ++s) {
            std::string ir, raman;
            activitylists(ir, raman, s);
            for (const auto& n : split(ir)) {
                irSeen.insert(n);
                irSpecies.insert(s);
            }
            for (const auto& n : split(raman)) {
                ramanSeen.insert(n);
                ramanSpecies.insert(s);
            }
        }
        // x, y and z each belong to exactly one species; six Raman components in all.
        EXPECT_EQ(irSeen, (std::multiset<std::string>{"x", "y", "z"}));
        EXPECT_EQ(ramanSeen.size(), 6u);
        EXPECT_EQ(std::set<std::string>(ramanSeen.begin(), ramanSeen.end()).size(), 6u);
        // Species numbers exist in the group, and the totally symmetric species is Raman active.
        EXPECT_LE(*irSpecies.rbegin(), kSpeciesCount[g]);
        EXPECT_LE(*ramanSpecies.rbegin(), kSpeciesCount[g]);
        EXPECT_EQ(*ramanSpecies.begin(), 1);
        // Mutual exclusion with a centre of symmetry.
        bool overlap = false;
        for (int s : irSpecies)
            overlap = overlap || ramanSpecies.count(s);
        if (kCentric.count(g)) {
            EXPECT_FALSE(overlap);
        }
    }
}

TEST(ActivityLists, CartesianSymmetryUsesTheTablesOfTheDataSet)
{
    ScopedDataSet keep;
    ModelData.symOption = 3;
    ModelData.pointGroupNumber = 1;
    const int32_t ir[3][2] = {{2, 1}, {2, 2}, {1, 3}};
    const int32_t raman[6][2] = {{1, 7}, {1, 3}, {2, 5}, {2, 6}, {3, 8}, {3, 42}};
    std::memcpy(ModelData.irComponentTable, ir, sizeof ir);
    std::memcpy(ModelData.ramanComponentTable, raman, sizeof raman);
    std::string irText, ramanText;
    activitylists(irText, ramanText, 2);
    EXPECT_EQ(irText, "x, y");
    EXPECT_EQ(ramanText, "xz, yz");
    activitylists(irText, ramanText, 3);
    EXPECT_EQ(irText, "");
    EXPECT_EQ(ramanText, "xx-yy"); // the unknown code 42 names nothing
}

TEST(ActivityLists, NoPointGroupNoActivity)
{
    ScopedDataSet keep;
    ModelData.symOption = 1;
    for (int g : {0, 33, -4}) {
        ModelData.pointGroupNumber = g;
        std::string ir = "x", raman = "x";
        activitylists(ir, raman, 1);
        EXPECT_EQ(ir, "");
        EXPECT_EQ(raman, "");
    }
}
