// The activity tables of the 32 crystallographic point groups and the texts made from them.
#include "cryst/activities.h"

#include "base/modeldata.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// The infrared name of a component code is at index code - 1, so code 3 is "z".
const char* const irComponentNames[3] = {"x", "y", "z"};
// Codes 7 to 10 name combined components; appendnames accepts Raman codes up to 10, the length of
// this list.
const char* const ramanComponentNames[10] = {"xx", "yy",    "zz",    "xy",       "xz",
                                             "yz", "xx+yy", "xx-yy", "xx+yy+zz", "2zz-xx-yy"};

namespace {

// One row of the activity table: three infrared and six Raman entries, each a species and a
// component code. activityentries copies them by these fixed counts.
struct GroupActivities {
    Activity ir[3];
    Activity raman[6];
};

// The 32 crystallographic point groups in the program's numbering (row g - 1 is group g),
// entries in their stored order.
constexpr GroupActivities kGroupActivities[] = {
    {{{1, 1}, {1, 2}, {1, 3}}, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}}},   // 1 C1
    {{{2, 1}, {2, 2}, {2, 3}}, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}}},   // 2 Ci
    {{{1, 1}, {1, 2}, {2, 3}}, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}}},   // 3 Cs
    {{{1, 3}, {2, 1}, {2, 2}}, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}}},   // 4 C2
    {{{1, 3}, {2, 1}, {2, 2}}, {{1, 7}, {1, 3}, {2, 8}, {2, 4}, {2, 5}, {2, 6}}},   // 5 C3
    {{{1, 3}, {3, 1}, {3, 2}}, {{1, 7}, {1, 3}, {2, 8}, {2, 4}, {3, 5}, {3, 6}}},   // 6 C4
    {{{1, 3}, {3, 1}, {3, 2}}, {{1, 7}, {1, 3}, {3, 5}, {3, 6}, {4, 8}, {4, 4}}},   // 7 C6
    {{{2, 3}, {3, 2}, {4, 1}}, {{1, 1}, {1, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}}},   // 8 D2
    {{{2, 3}, {3, 1}, {3, 2}}, {{1, 7}, {1, 3}, {3, 8}, {3, 4}, {3, 5}, {3, 6}}},   // 9 D3
    {{{2, 3}, {5, 1}, {5, 2}}, {{1, 7}, {1, 3}, {3, 8}, {4, 4}, {5, 5}, {5, 6}}},   // 10 D4
    {{{2, 3}, {5, 1}, {5, 2}}, {{1, 7}, {1, 3}, {5, 5}, {5, 6}, {6, 8}, {6, 4}}},   // 11 D6
    {{{1, 3}, {3, 1}, {4, 2}}, {{1, 1}, {1, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}}},   // 12 C2v
    {{{1, 3}, {3, 1}, {3, 2}}, {{1, 7}, {1, 3}, {3, 8}, {3, 4}, {3, 5}, {3, 6}}},   // 13 C3v
    {{{1, 3}, {5, 1}, {5, 2}}, {{1, 7}, {1, 3}, {3, 8}, {4, 4}, {5, 5}, {5, 6}}},   // 14 C4v
    {{{1, 3}, {5, 1}, {5, 2}}, {{1, 7}, {1, 3}, {5, 5}, {5, 6}, {6, 8}, {6, 4}}},   // 15 C6v
    {{{3, 3}, {4, 1}, {4, 2}}, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}}},   // 16 C2h
    {{{2, 1}, {2, 2}, {3, 3}}, {{1, 7}, {1, 3}, {2, 8}, {2, 4}, {4, 5}, {4, 6}}},   // 17 C3h
    {{{4, 3}, {6, 1}, {6, 2}}, {{1, 7}, {1, 3}, {2, 8}, {2, 4}, {3, 5}, {3, 6}}},   // 18 C4h
    {{{5, 3}, {7, 1}, {7, 2}}, {{1, 7}, {1, 3}, {3, 5}, {3, 6}, {4, 8}, {4, 4}}},   // 19 C6h
    {{{6, 3}, {7, 2}, {8, 1}}, {{1, 1}, {1, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}}},   // 20 D2h
    {{{3, 1}, {3, 2}, {5, 3}}, {{1, 7}, {1, 3}, {3, 8}, {3, 4}, {6, 5}, {6, 6}}},   // 21 D3h
    {{{7, 3}, {10, 1}, {10, 2}}, {{1, 7}, {1, 3}, {3, 8}, {4, 4}, {5, 5}, {5, 6}}}, // 22 D4h
    {{{8, 3}, {11, 1}, {11, 2}}, {{1, 7}, {1, 3}, {5, 5}, {5, 6}, {6, 8}, {6, 4}}}, // 23 D6h
    {{{4, 3}, {5, 1}, {5, 2}}, {{1, 7}, {1, 3}, {3, 8}, {4, 4}, {5, 5}, {5, 6}}},   // 24 D2d
    {{{5, 3}, {6, 1}, {6, 2}}, {{1, 7}, {1, 3}, {3, 8}, {3, 4}, {3, 5}, {3, 6}}},   // 25 D3d
    {{{2, 3}, {3, 1}, {3, 2}}, {{1, 7}, {1, 3}, {2, 8}, {2, 4}, {3, 5}, {3, 6}}},   // 26 S4
    {{{3, 3}, {4, 1}, {4, 2}}, {{1, 7}, {1, 3}, {2, 8}, {2, 4}, {2, 5}, {2, 6}}},   // 27 S6
    {{{3, 1}, {3, 2}, {3, 3}}, {{1, 9}, {2, 10}, {2, 8}, {3, 4}, {3, 5}, {3, 6}}},  // 28 T
    {{{6, 1}, {6, 2}, {6, 3}}, {{1, 9}, {2, 10}, {2, 8}, {3, 4}, {3, 5}, {3, 6}}},  // 29 Th
    {{{5, 1}, {5, 2}, {5, 3}}, {{1, 9}, {3, 10}, {3, 8}, {5, 4}, {5, 5}, {5, 6}}},  // 30 Td
    {{{4, 1}, {4, 2}, {4, 3}}, {{1, 9}, {3, 10}, {3, 8}, {5, 4}, {5, 5}, {5, 6}}},  // 31 O
    {{{9, 1}, {9, 2}, {9, 3}}, {{1, 9}, {3, 10}, {3, 8}, {5, 4}, {5, 5}, {5, 6}}},  // 32 Oh
};
// Holding the table to exactly 32 rows keeps the group - 1 index of irSpeciesTable and
// ramanSpeciesTable inside it for every group from 1 to 32.
static_assert(sizeof kGroupActivities / sizeof kGroupActivities[0] == 32,
              "one row per crystallographic point group");

// Appends the names of the entries of this species; codes outside the name list (possible
// only in a Cartesian symmetry file) name nothing.
void appendnames(std::string& text, const Activity* entries, int count, int species,
                 const char* const* names, int nameCount)
{
    // Every entry is visited, so a species with several components gets all of them in stored
    // order. For C3 (group 5), Raman species 2 matches the entries with codes 8, 4, 5 and 6,
    // giving "xx-yy, xy, xz, yz".
    for (int e = 0; e < count; ++e) {
        int code = entries[e].component;
        // Zeroed entries (species 0, code 0) and codes beyond the name list are passed over, so
        // they add nothing to the text.
        if (entries[e].species != species || code < 1 || code > nameCount)
            continue;
        // The separator goes in only after an earlier name. The text arrives empty from
        // activitylists, so it never starts with a comma.
        if (!text.empty())
            text += ", ";
        text += names[code - 1];
    }
}

} // namespace

// The row pointer lasts for the whole program; group 32 selects row 31.
const Activity* irSpeciesTable(int group)
{
    return group >= 1 && group <= 32 ? kGroupActivities[group - 1].ir : nullptr;
}

const Activity* ramanSpeciesTable(int group)
{
    return group >= 1 && group <= 32 ? kGroupActivities[group - 1].raman : nullptr;
}

// Both arrays are zeroed first, so a false return leaves every entry at {0, 0}.
bool activityentries(Activity ir[3], Activity raman[6])
{
    for (int e = 0; e < 3; ++e)
        ir[e] = {0, 0};
    for (int e = 0; e < 6; ++e)
        raman[e] = {0, 0};
    // With symOption 3 the point group number is not consulted. The tables from ModelData are
    // copied as they are and the result is true even when they hold only zeros.
    if (ModelData.symOption == 3) {
        // A group read from a Cartesian symmetry file carries its own tables.
        for (int e = 0; e < 3; ++e)
            ir[e] = {ModelData.irComponentTable[e][0], ModelData.irComponentTable[e][1]};
        for (int e = 0; e < 6; ++e)
            raman[e] = {ModelData.ramanComponentTable[e][0], ModelData.ramanComponentTable[e][1]};
        return true;
    }
    const int g = ModelData.pointGroupNumber;
    // The lookup must succeed before the memcpy calls, which would otherwise copy from a null
    // pointer.
    if (irSpeciesTable(g) == nullptr)
        return false; // no crystallographic point group: nothing is active
    // The byte counts match the lengths of the ir and raman members of a row.
    std::memcpy(ir, irSpeciesTable(g), 3 * sizeof(Activity));
    std::memcpy(raman, ramanSpeciesTable(g), 6 * sizeof(Activity));
    return true;
}

// Both texts are cleared before the lookup, so a group without entries leaves them empty instead
// of keeping earlier contents.
void activitylists(std::string& irText, std::string& ramanText, int species)
{
    irText.clear();
    ramanText.clear();
    Activity ir[3], raman[6];
    if (!activityentries(ir, raman))
        return;
    // The name counts, 3 and 10, bound the codes that appendnames accepts for each list.
    appendnames(irText, ir, 3, species, irComponentNames, 3);
    appendnames(ramanText, raman, 6, species, ramanComponentNames, 10);
}

// The texts are built as strings and then copied with snprintf, which cuts each one to
// kActivityTextSize bytes, terminator included. A null pointer skips its text.
void activitylists(char* irText, char* ramanText, int species)
{
    std::string ir, raman;
    activitylists(ir, raman, species);
    if (irText)
        std::snprintf(irText, kActivityTextSize, "%s", ir.c_str());
    if (ramanText)
        std::snprintf(ramanText, kActivityTextSize, "%s", raman.c_str());
}
