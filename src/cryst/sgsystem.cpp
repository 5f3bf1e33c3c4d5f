// Crystal system, unique axis, generators and point group of a completed operation list.
#include "cryst/sginfo.h"

#include <cstdlib>

// Each row holds a point-group number, its Schoenflies symbol and its Hermann-Mauguin short
// symbol; row i carries number i + 1, so a number N is found at index N - 1.
const PointGroupName PointGroupNumberTable[32] = {
    {1, "C1", "1"},      {2, "Ci", "-1"},     {3, "Cs", "m"},       {4, "C2", "2"},
    {5, "C3", "3"},      {6, "C4", "4"},      {7, "C6", "6"},       {8, "D2", "222"},
    {9, "D3", "32"},     {10, "D4", "422"},   {11, "D6", "622"},    {12, "C2v", "mm2"},
    {13, "C3v", "3m"},   {14, "C4v", "4mm"},  {15, "C6v", "6mm"},   {16, "C2h", "2/m"},
    {17, "C3h", "-6"},   {18, "C4h", "4/m"},  {19, "C6h", "6/m"},   {20, "D2h", "mmm"},
    {21, "D3h", "-6m2"}, {22, "D4h", "4/mmm"}, {23, "D6h", "6/mmm"}, {24, "D2d", "-42m"},
    {25, "D3d", "-3m"},  {26, "S4", "-4"},    {27, "S6", "-3"},     {28, "T", "23"},
    {29, "Th", "m-3"},   {30, "Td", "-43m"},  {31, "O", "432"},     {32, "Oh", "m-3m"},
};

namespace {

// Point-group numbers of PointGroupNumberTable.
enum {
    // Numbering starts at 1 and follows the table's row order, so each constant equals the number
    // in its table row (PG_D2h = 20, PG_Oh = 32).
    PG_C1 = 1, PG_Ci, PG_Cs, PG_C2, PG_C3, PG_C4, PG_C6, PG_D2, PG_D3, PG_D4, PG_D6, PG_C2v,
    PG_C3v, PG_C4v, PG_C6v, PG_C2h, PG_C3h, PG_C4h, PG_C6h, PG_D2h, PG_D3h, PG_D4h, PG_D6h,
    PG_D2d, PG_D3d, PG_S4, PG_S6, PG_T, PG_Th, PG_Td, PG_O, PG_Oh
};

// Determinant of list entry i (+1 proper, -1 improper).
int DeterminantOf(const SgInfo& sg, int i) { return RotMxDeterminant(sg.listSeitzMx[i].R); }

// True when the list holds an inversion (order -1), which after completion lies off the origin.
bool HasInversionEntry(SgInfo& sg)
{
    // The sign is honoured, so only an entry of order -1 with refAxis 'o' and dirCode '.' counts;
    // a proper twofold (order 2) never matches.
    return FindListEntry(sg, -1, true, 'o', '.') >= 0;
}

} // namespace

// Returns the first list index that passes every filter, or -1 when none does or when RotMxInfoAt
// fails for an entry. Entries with a non-zero inverse field are always skipped, and a refAxis or
// dirCode of 0 accepts any value.
int FindListEntry(SgInfo& sg, int order, bool honourSign, int refAxis, int dirCode)
{
    for (int i = 0; i < sg.listCount; i++) {
        RotMxInfo buffer;
        const RotMxInfo* info = RotMxInfoAt(sg, i, buffer);
        if (!info)
            return -1;
        // Without honourSign only |order| is compared, so a request for order 2 also matches an
        // entry of order -2.
        if (honourSign ? info->order != order : std::abs(info->order) != std::abs(order))
            continue;
        if (info->inverse != 0)
            continue;
        if (refAxis != 0 && info->refAxis != refAxis)
            continue;
        if (dirCode != 0 && info->dirCode != dirCode)
            continue;
        // The '*' code also requires the eigenvector to be exactly (1,1,1); an entry with code '*'
        // and eigenvector (-1,1,1) is passed over.
        if (dirCode == '*' && (info->eigenVector[0] != 1 || info->eigenVector[1] != 1 ||
                               info->eigenVector[2] != 1))
            continue;
        return i;
    }
    return -1;
}

// Resets xtalSystem and uniqueAxis first, so every failure leaves them at XS_Unknown and 0.
// Returns the system, or 0 after reporting an error.
int FindXtalSystem(SgInfo& sg)
{
    sg.xtalSystem = XS_Unknown;
    sg.uniqueAxis = 0;

    int n1 = 0, n2 = 0, n3 = 0, n4 = 0, n6 = 0;
    for (int i = 0; i < sg.listCount; i++) {
        RotMxInfo buffer;
        const RotMxInfo* info = RotMxInfoAt(sg, i, buffer);
        if (!info) {
            ReportSgError(&sg.error, "Error: Illegal SeitzMx in list");
            return 0;
        }
        if (info->inverse != 0)
            continue;
        switch (std::abs(info->order)) {
        case 1: n1++; break;
        case 2: n2++; break;
        case 3: n3++; break;
        case 4: n4++; break;
        case 6: n6++; break;
        default:
            ReportSgError(&sg.error, "Internal Error: FindXtalSystem(): Corrupt ListRotMxInfo");
            return 0;
        }
    }

    bool countsValid = true;
    // With inversionOffOrigin set, each count is halved; an odd count stops the halving and leaves
    // the system unknown. Example: n2 = 6 becomes 3, which gives orthorhombic.
    if (sg.inversionOffOrigin == 1) {
        // The list holds both halves of the group: each rotation appears with its inverse partner.
        for (int* count : {&n1, &n2, &n3, &n4, &n6}) {
            if (*count % 2 != 0) {
                countsValid = false;
                break;
            }
            *count /= 2;
        }
    }

    int system = XS_Unknown;
    if (countsValid) {
        // The checks go from the highest rotation order down; counts that fall between the ranges
        // accepted for a system (two or three threefolds, several sixfolds or several fourfolds)
        // give XS_Unknown.
        if (n3 >= 4)
            system = XS_Cubic;
        else if (n3 >= 2)
            system = XS_Unknown;
        else if (n6 == 1)
            system = XS_Hexagonal;
        else if (n6 >= 1)
            system = XS_Unknown;
        else if (n3 == 1)
            system = XS_Trigonal;
        else if (n4 == 1)
            system = XS_Tetragonal;
        else if (n4 >= 1)
            system = XS_Unknown;
        else if (n2 >= 3)
            system = XS_Orthorhombic;
        else if (n2 >= 1)
            system = XS_Monoclinic;
        else if (n1 > 0)
            system = XS_Triclinic;
    }

    // With an inversion entry in the list, each rotation also has an improper partner of the same
    // |order|, so the sign is honoured to pick the proper one.
    bool honour = HasInversionEntry(sg);
    int principal = -1;
    switch (system) {
    case XS_Monoclinic: principal = FindListEntry(sg, 2, honour, 0, '='); break;
    case XS_Tetragonal: principal = FindListEntry(sg, 4, honour, 0, '='); break;
    case XS_Trigonal:
        // When no threefold has code '=', one with code '*' (eigenvector 1,1,1) is accepted as the
        // principal axis.
        principal = FindListEntry(sg, 3, honour, 0, '=');
        if (principal < 0)
            principal = FindListEntry(sg, 3, honour, 0, '*');
        break;
    case XS_Hexagonal: principal = FindListEntry(sg, 6, honour, 0, '='); break;
    case XS_Cubic: principal = FindListEntry(sg, 4, honour, 0, '='); break;
    default: break;
    }
    // Monoclinic, tetragonal, trigonal and hexagonal lists must have a principal entry; cubic does
    // not, since groups without a fourfold still reach that case.
    bool needsPrincipal = system != XS_Triclinic && system != XS_Orthorhombic &&
                          system != XS_Cubic && system != XS_Unknown;
    if (needsPrincipal && principal < 0)
        system = XS_Unknown;
    // The unique axis is the refAxis of the principal entry; for cubic it stays 0.
    if (system != XS_Unknown && system != XS_Cubic && principal >= 0)
        sg.uniqueAxis = sg.listRotMxInfo[principal].refAxis;

    if (system == XS_Unknown) {
        sg.uniqueAxis = 0;
        ReportSgError(&sg.error, "Error: Can't determine crystal system");
        return 0;
    }
    sg.xtalSystem = system;
    return system;
}

// Fills generatorIndex and pointGroupNumber; returns 0 on success and -1 when a needed generator
// is absent. The crystal system is computed here if it is still unknown.
int BuildGeneratorList(SgInfo& sg)
{
    const bool centric = sg.centric != 0 || sg.inversionOffOrigin != 0;
    sg.pointGroupNumber = 0;
    sg.generatorCount = 0;

    // The inversion is found before the system so that it can serve as the triclinic generator and
    // be appended after the others.
    const int inversion = FindListEntry(sg, -1, true, 'o', '.');
    const bool honour = inversion >= 0;
    if (sg.xtalSystem == XS_Unknown && FindXtalSystem(sg) == 0)
        return -1;

    int* gen = sg.generatorIndex;
    int& n = sg.generatorCount;
    int pointGroup = 0;
    switch (sg.xtalSystem) {
    case XS_Triclinic: {
        int g = inversion >= 0 ? inversion : FindListEntry(sg, 1, honour, 'o', '.');
        if (g < 0)
            return -1;
        gen[n++] = g;
        pointGroup = centric ? PG_Ci : PG_C1;
        break;
    }
    case XS_Monoclinic: {
        int g = FindListEntry(sg, 2, honour, 0, '=');
        if (g < 0)
            return -1;
        gen[n++] = g;
        // A twofold entry with determinant -1 is improper, so the acentric group is Cs rather than
        // C2.
        pointGroup = centric ? PG_C2h : DeterminantOf(sg, g) == -1 ? PG_Cs : PG_C2;
        break;
    }
    case XS_Orthorhombic: {
        // The y axis is tried only when z and x together gave fewer than two twofolds, so the
        // search always ends with at most two generators.
        for (int axis : {'z', 'x', 'y'}) {
            if (axis == 'y' && n >= 2)
                break;
            int g = FindListEntry(sg, 2, honour, axis, '=');
            if (g >= 0)
                gen[n++] = g;
        }
        if (n != 2)
            return -1;
        if (centric)
            pointGroup = PG_D2h;
        else if (DeterminantOf(sg, gen[0]) == -1 || DeterminantOf(sg, gen[1]) == -1)
            pointGroup = PG_C2v;
        else
            pointGroup = PG_D2;
        break;
    }
    case XS_Tetragonal: {
        int g = FindListEntry(sg, 4, honour, 0, '=');
        if (g < 0)
            return -1;
        gen[n++] = g;
        // Looks for one twofold along x, z, then y, skipping the unique axis, and stops at the
        // first one found.
        for (int axis : {'x', 'z', 'y'}) {
            if (n >= 2)
                break;
            if (axis == sg.uniqueAxis)
                continue;
            int g2 = FindListEntry(sg, 2, honour, axis, '=');
            if (g2 >= 0)
                gen[n++] = g2;
        }
        // Example: an improper fourfold (determinant -1) with a secondary twofold in an acentric
        // group gives D2d; the same fourfold without a twofold gives S4.
        if (n == 1)
            pointGroup = centric ? PG_C4h : DeterminantOf(sg, gen[0]) == -1 ? PG_S4 : PG_C4;
        else if (centric)
            pointGroup = PG_D4h;
        else if (DeterminantOf(sg, gen[0]) == -1)
            pointGroup = PG_D2d;
        else if (DeterminantOf(sg, gen[1]) == -1)
            pointGroup = PG_C4v;
        else
            pointGroup = PG_D4;
        break;
    }
    case XS_Trigonal:
    case XS_Hexagonal: {
        const bool trigonal = sg.xtalSystem == XS_Trigonal;
        int g;
        if (trigonal) {
            g = FindListEntry(sg, 3, honour, 0, '=');
            if (g < 0)
                g = FindListEntry(sg, 3, honour, 0, '*');
        } else {
            g = FindListEntry(sg, 6, honour, 0, '=');
        }
        if (g < 0)
            return -1;
        gen[n++] = g;
        // A twofold with dirCode '\'' is preferred; one with '"' is used only when none exists.
        int g2 = FindListEntry(sg, 2, honour, 0, '\'');
        if (g2 < 0)
            g2 = FindListEntry(sg, 2, honour, 0, '"');
        if (g2 >= 0)
            gen[n++] = g2;
        if (n == 1) {
            if (trigonal)
                pointGroup = centric ? PG_S6 : PG_C3;
            else
                pointGroup = centric ? PG_C6h : DeterminantOf(sg, g) == -1 ? PG_C3h : PG_C6;
        } else if (trigonal) {
            pointGroup = centric ? PG_D3d : DeterminantOf(sg, g2) == -1 ? PG_C3v : PG_D3;
        } else if (centric) {
            pointGroup = PG_D6h;
        } else if (DeterminantOf(sg, g) == -1) {
            pointGroup = PG_D3h;
        } else {
            pointGroup = DeterminantOf(sg, g2) == -1 ? PG_C6v : PG_D6;
        }
        break;
    }
    case XS_Cubic: {
        // A fourfold along z is preferred; without one, a twofold along z serves, and that choice
        // later decides between the O and T families.
        int g4 = FindListEntry(sg, 4, honour, 'z', '=');
        int g = g4 >= 0 ? g4 : FindListEntry(sg, 2, honour, 'z', '=');
        if (g < 0)
            return -1;
        gen[n++] = g;
        int g2 = FindListEntry(sg, 2, honour, 'x', '=');
        if (g2 < 0)
            return -1;
        gen[n++] = g2;
        int g3 = FindListEntry(sg, 3, honour, 'o', '*');
        if (g3 < 0)
            return -1;
        gen[n++] = g3;
        // An improper fourfold in an acentric list gives Td; a proper one gives O.
        if (g4 >= 0)
            pointGroup = centric ? PG_Oh : DeterminantOf(sg, g4) == -1 ? PG_Td : PG_O;
        else
            pointGroup = centric ? PG_Th : PG_T;
        break;
    }
    default: return -1;
    }

    sg.pointGroupNumber = pointGroup;
    // The inversion goes last; a triclinic list already uses it as its only generator, so it is
    // not added twice.
    if (sg.xtalSystem != XS_Triclinic && inversion >= 0)
        gen[n++] = inversion;
    return 0;
}
