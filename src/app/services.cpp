// Record-array growth, observed-spectrum allocation, warnings, beeps, the abort poll, the
// activity texts of the point-group species and the busy hooks.
#include "app/services.h"

#include "app/appstate.h"
#include "app/modeldata.h"
#include "platform/msgservice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr int32_t kGrowthStep = 20; // records added when the request is not larger

// No observed spectrum comes near this many points; a larger count is bad input, not a
// reason to claim gigabytes.
constexpr int32_t kMaxSpectrumPoints = 10000000;

} // namespace

void* growarray(void* block, size_t recordSize, int32_t* capacity, int32_t requested)
{
    if (!capacity || recordSize == 0)
        return nullptr;
    const int64_t oldCapacity = *capacity < 0 ? 0 : *capacity;
    const int64_t newCapacity = requested > oldCapacity ? requested : oldCapacity + kGrowthStep;
    if (newCapacity > std::numeric_limits<int32_t>::max() ||
        static_cast<uint64_t>(newCapacity) > std::numeric_limits<size_t>::max() / recordSize)
        return nullptr;
    const size_t newBytes = static_cast<size_t>(newCapacity) * recordSize;
    void* grown;
    size_t keptBytes;
    if (block) {
        // A block without capacity keeps nothing; it is reused rather than leaked.
        grown = std::realloc(block, newBytes);
        keptBytes = static_cast<size_t>(oldCapacity) * recordSize;
    } else {
        grown = std::malloc(newBytes);
        keptBytes = 0;
    }
    if (!grown)
        return nullptr;
    std::memset(static_cast<char*>(grown) + keptBytes, 0, newBytes - keptBytes);
    *capacity = static_cast<int32_t>(newCapacity);
    return grown;
}

namespace {

// Frees a spectrum array and allocates n zeroed points; false when they cannot be had.
bool reallocpoints(double*& points, int32_t& count, int32_t& capacity, int32_t n)
{
    std::free(points);
    points = nullptr;
    count = 0;
    capacity = 0;
    if (n < 0 || n > kMaxSpectrumPoints)
        return false;
    if (n == 0)
        return true;
    points = static_cast<double*>(std::calloc(static_cast<size_t>(n), sizeof(double)));
    if (!points)
        return false;
    capacity = n;
    return true;
}

} // namespace

int allocobsspectrum(int c, int k, int j, int32_t n, int withX)
{
    if (c < 0 || c >= kIsoConfigs || k < 0 || k >= kSpecKinds || j < 0 || j >= kSpecComponents) {
        errormessage("Internal error: no observed spectrum %d, %d, %d", c, k, j);
        return 0;
    }
    bool ok = reallocpoints(ModelData.obsSpecY[c][k][j], ModelData.obsSpecYCount[c][k][j],
                            ModelData.obsSpecYCapacity[c][k][j], n);
    if (ok && withX)
        ok = reallocpoints(ModelData.obsSpecX[c][k], ModelData.obsSpecXCount[c][k],
                           ModelData.obsSpecXCapacity[c][k], n);
    if (!ok) {
        errormessage("New allocation for observed spectrum failed");
        return 0;
    }
    return 1;
}

void warnlimit(int count, const char* name)
{
    errorbeep();
    warningmessage("Limit reached for %s: %d", name ? name : "", count);
}

void errorbeep()
{
    if (AppState.beepEnabled)
        Messages().Beep();
}

void donebeep()
{
    if (AppState.beepEnabled)
        Messages().Beep();
}

int checkabort()
{
    if (!Messages().PollEscape())
        return 0;
    MsgAnswer a = showmessage("Calculation halted - OK to continue, CANCEL to abort", "",
                              MsgButtons::OkCancel);
    return a == MsgAnswer::Cancel ? 1 : 0;
}

namespace {

// One activity entry: the species (from 1, in the group's species order) and the component.
struct Activity {
    int32_t species;
    int32_t component;
};

// Component codes: infrared 1 x, 2 y, 3 z; Raman 1 xx, 2 yy, 3 zz, 4 xy, 5 xz, 6 yz,
// 7 xx+yy, 8 xx-yy, 9 xx+yy+zz, 10 2zz-xx-yy.
const char* const kIrNames[] = {"x", "y", "z"};
const char* const kRamanNames[] = {"xx", "yy", "zz", "xy", "xz", "yz",
                                   "xx+yy", "xx-yy", "xx+yy+zz", "2zz-xx-yy"};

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
static_assert(sizeof kGroupActivities / sizeof kGroupActivities[0] == 32,
              "one row per crystallographic point group");

// Appends the names of the entries of this species; codes outside the name list (possible
// only in a Cartesian symmetry file) name nothing.
void appendnames(std::string& text, const Activity* entries, int count, int species,
                 const char* const* names, int nameCount)
{
    for (int e = 0; e < count; ++e) {
        int code = entries[e].component;
        if (entries[e].species != species || code < 1 || code > nameCount)
            continue;
        if (!text.empty())
            text += ", ";
        text += names[code - 1];
    }
}

} // namespace

void activitylists(std::string& irText, std::string& ramanText, int species)
{
    irText.clear();
    ramanText.clear();
    Activity ir[3] = {};
    Activity raman[6] = {};
    if (ModelData.symOption == 3) {
        // A group read from a Cartesian symmetry file carries its own tables.
        for (int e = 0; e < 3; ++e)
            ir[e] = {ModelData.irComponentTable[e][0], ModelData.irComponentTable[e][1]};
        for (int e = 0; e < 6; ++e)
            raman[e] = {ModelData.ramanComponentTable[e][0], ModelData.ramanComponentTable[e][1]};
    } else {
        int g = ModelData.pointGroupNumber;
        if (g < 1 || g > 32)
            return; // no crystallographic point group: nothing is active
        std::memcpy(ir, kGroupActivities[g - 1].ir, sizeof ir);
        std::memcpy(raman, kGroupActivities[g - 1].raman, sizeof raman);
    }
    appendnames(irText, ir, 3, species, kIrNames, 3);
    appendnames(ramanText, raman, 6, species, kRamanNames, 10);
}

void activitylists(char* irText, char* ramanText, int species)
{
    std::string ir, raman;
    activitylists(ir, raman, species);
    if (irText)
        std::snprintf(irText, kActivityTextSize, "%s", ir.c_str());
    if (ramanText)
        std::snprintf(ramanText, kActivityTextSize, "%s", raman.c_str());
}

void showbusy(int flag) {}

void beginbusy()
{
    showbusy(1);
}

void endbusy()
{
    showbusy(0);
}
