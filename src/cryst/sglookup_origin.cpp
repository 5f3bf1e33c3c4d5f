// The offer to move the input atoms from origin choice 1 of a centrosymmetric space group to
// origin choice 2 (origin at a centre of symmetry), with the shifts of International Tables
// Vol. A between the two origins.
#include "cryst/sglookup.h"

#include "base/modeldata.h"
#include "cryst/sginfo.h"
#include "platform/msgservice.h"

#include <cmath>
#include <cstring>
#include <iterator>

// Origin-choice-1 settings of the groups with two origin choices, and the shift added to
// fractional coordinates to reach origin choice 2.
const OriginShift OriginShiftTable[] = {
    {48, "1", {0.25, 0.25, 0.25}},        {50, "1", {0.25, 0.25, 0.0}},
    {50, "1cab", {0.0, 0.25, 0.25}},      {50, "1bca", {0.25, 0.0, 0.25}},
    {59, "1", {0.25, 0.25, 0.0}},         {59, "1cab", {0.0, 0.25, 0.25}},
    {59, "1bca", {0.25, 0.0, 0.25}},      {68, "1", {0.0, 0.25, 0.25}},
    {68, "1ba-c", {0.25, 0.0, -0.25}},    {68, "1cab", {0.25, 0.0, 0.25}},
    {68, "1-cba", {-0.25, 0.25, 0.0}},    {68, "1bca", {0.25, 0.25, 0.0}},
    {68, "1a-cb", {0.0, -0.25, 0.25}},    {70, "1", {-0.125, -0.125, -0.125}},
    {85, "1", {-0.25, 0.25, 0.0}},        {86, "1", {-0.25, -0.25, -0.25}},
    {88, "1", {0.0, -0.25, -0.125}},      {125, "1", {-0.25, -0.25, 0.0}},
    {126, "1", {-0.25, -0.25, -0.25}},    {129, "1", {-0.25, 0.25, 0.0}},
    {130, "1", {-0.25, 0.25, 0.0}},       {133, "1", {-0.25, 0.25, -0.25}},
    {134, "1", {-0.25, 0.25, -0.25}},     {137, "1", {-0.25, 0.25, -0.25}},
    {138, "1", {-0.25, 0.25, -0.25}},     {141, "1", {0.0, 0.25, -0.125}},
    {142, "1", {0.0, 0.25, -0.125}},      {201, "1", {-0.25, -0.25, -0.25}},
    {203, "1", {-0.125, -0.125, -0.125}}, {222, "1", {-0.25, -0.25, -0.25}},
    {224, "1", {-0.25, -0.25, -0.25}},    {227, "1", {-0.125, -0.125, -0.125}},
    {228, "1", {-0.375, -0.375, -0.375}},
};
const std::size_t OriginShiftCount = std::size(OriginShiftTable);

namespace
{

const char* const kOffCentreNote =
    "You have chosen a centric space group with origin off-center - ";
const char* const kOffCentreQuestion =
    "You have chosen a centric space group with origin off-center - do you want to convert?";

// x moved into 0 <= x < 1; false (x unchanged) when x is not a finite number.
bool WrapIntoCell(double& x)
{
    if (!std::isfinite(x))
        return false;
    x -= std::floor(x);
    if (x >= 1.0)
        x = 0.0; // a tiny negative x rounds up to 1
    return true;
}

// Adds the shift to every input atom; atoms with a coordinate that is not a finite number are
// left where they are and named in one warning.
void ShiftInputAtoms(const double shift[3])
{
    int badCount = 0;
    std::string firstBad;
    for (int i = 0; i < ModelData.inputAtomCount; ++i) {
        InputAtom& a = inputAtoms[i];
        double x[3] = {a.x + shift[0], a.y + shift[1], a.z + shift[2]};
        // Each coordinate is wrapped, whether or not another one failed.
        const bool wrapped[3] = {WrapIntoCell(x[0]), WrapIntoCell(x[1]), WrapIntoCell(x[2])};
        if (!(wrapped[0] && wrapped[1] && wrapped[2])) {
            if (badCount++ == 0)
                firstBad.assign(a.label, strnlen(a.label, kAtomLabelSize));
            continue;
        }
        a.x = x[0];
        a.y = x[1];
        a.z = x[2];
    }
    if (badCount > 0)
        warningmessage("%d input atom(s), the first \"%s\", have a coordinate that is not a "
                       "finite number and were not moved",
                       badCount, firstBad.c_str());
}

} // namespace

int lookupsgsymbol(const SgInfo& sg)
{
    const TabSgName* entry = sg.tabSgName;
    if (entry == nullptr)
        return 0;
    for (const OriginShift& row : OriginShiftTable) {
        if (row.number != entry->number || std::strcmp(row.code, entry->settingCode) != 0)
            continue;
        if (ModelData.inputAtomCount < 1 || inputAtoms == nullptr) {
            showmessage(kOffCentreNote, kCaptionMessage, MsgButtons::Ok);
            continue;
        }
        if (showmessage(kOffCentreQuestion, "", MsgButtons::OkCancel) != MsgAnswer::Ok)
            continue;
        ShiftInputAtoms(row.shift);
        ModelData.inversionFlag = 0;
        return 1;
    }
    return 0;
}
