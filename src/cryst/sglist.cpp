// The operation list of a space group: lattice types, inversion bookkeeping and the group
// closure that multiplies every new operation with the list until nothing new appears.
#include "cryst/sginfo.h"
#include "cryst/sgrotations.h"

#include <cstring>

namespace {

// Bits of ClassifySpecialSeitzMx.
constexpr int kUnitRotation = 1;     // R is the unit matrix
constexpr int kNegUnitRotation = 2;  // R is minus the unit matrix
constexpr int kLatticeVector = 4;    // T is a centring translation of the (possibly widened) lattice

const int kUnit[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

bool IsUnit(const int r[9], int sign)
{
    for (int i = 0; i < 9; i++)
        if (r[i] != sign * kUnit[i])
            return false;
    return true;
}

// A lattice type may widen only to one whose centrings include its own: P to any, A/B/C to F.
// F comes last so that a C translation on P gives C, not F.
const char* WideningOrder(char code)
{
    switch (code) {
    case 'P': return "ABCIRSTF";
    case 'A':
    case 'B':
    case 'C': return "F";
    default: return "";
    }
}

} // namespace

const LatticeType* LatticeTypeByCode(char code)
{
    for (const LatticeType& lt : LatticeTypes)
        if (lt.code == code)
            return &lt;
    return nullptr;
}

int IsLatticeVector(const LatticeType& lattice, const int t[3])
{
    for (int i = 0; i < lattice.nTrVector; i++) {
        const int* c = lattice.trVector[i];
        if ((t[0] + c[0]) % STBF == 0 && (t[1] + c[1]) % STBF == 0 && (t[2] + c[2]) % STBF == 0)
            return 1;
    }
    return 0;
}

int SameSeitzMxModLattice(const LatticeType& lattice, const SeitzMx& a, const SeitzMx& b)
{
    if (std::memcmp(a.R, b.R, sizeof a.R) != 0)
        return 1;
    for (int i = 0; i < lattice.nTrVector; i++) {
        const int* c = lattice.trVector[i];
        if (b.T[0] == (a.T[0] + c[0]) % STBF && b.T[1] == (a.T[1] + c[1]) % STBF &&
            b.T[2] == (a.T[2] + c[2]) % STBF)
            return 0;
    }
    return -1;
}

void ResetSgInfo(SgInfo& sg)
{
    sg.centric = 0;
    sg.inversionOffOrigin = 0;
    sg.lattice = LatticeTypeByCode('P');
    sg.latticeTrStatus = 0;
    sg.originShift[0] = sg.originShift[1] = sg.originShift[2] = 0;
    sg.listCount = 0;
    if (sg.listCapacity < 0 || sg.listCapacity > SgListCapacity)
        sg.listCapacity = SgListCapacity;
    sg.xtalSystem = 0;
    sg.uniqueAxis = 0;
    sg.generatorCount = 0;
    sg.hallSymbol.clear();
    sg.tabSgName = nullptr;
    sg.centringLetter = 0;
    sg.latticeIndex = 0;
    sg.pointGroupNumber = 0;
    sg.error.clear();
}

const RotMxInfo* RotMxInfoAt(SgInfo& sg, int i, RotMxInfo& buffer)
{
    if (i < 0 || i >= sg.listCount) {
        ReportSgError(&sg.error, "Error: Illegal SeitzMx in list");
        return nullptr;
    }
    if (sg.listRotMxInfo[i].order != 0)
        return &sg.listRotMxInfo[i];
    if (GetRotMxInfo(sg.listSeitzMx[i].R, &buffer, &sg.error) == 0) {
        ReportSgError(&sg.error, "Error: Illegal SeitzMx in list");
        return nullptr;
    }
    return &buffer;
}

int AppendSeitzMx(SgInfo& sg, const SeitzMx& s)
{
    static const LatticeType& primitive = *LatticeTypeByCode('P');
    for (int i = 0; i < sg.listCount; i++)
        if (SameSeitzMxModLattice(primitive, sg.listSeitzMx[i], s) == 0)
            return 0;

    RotMxInfo info;
    if (GetRotMxInfo(s.R, &info, &sg.error) == 0) {
        ReportSgError(&sg.error, "Error: Generators produce non-crystallographic operation");
        return -1;
    }
    if (sg.listCount < sg.listCapacity && sg.listCount < SgListCapacity) {
        sg.listSeitzMx[sg.listCount] = s;
        sg.listRotMxInfo[sg.listCount] = info;
        sg.listCount++;
        return 1;
    }
    // A group never has more than 192 operations, so a full list of that size means the
    // generators do not form a crystallographic group.
    if (sg.listCount < SgListCapacity)
        ReportSgError(&sg.error, "Internal Error: Allocated space for ListSeitzMx too small");
    else
        ReportSgError(&sg.error, "Error: Generators produce non-crystallographic operation");
    return -1;
}

int ClassifySpecialSeitzMx(SgInfo& sg, const SeitzMx& s, bool widen)
{
    int base;
    if (IsUnit(s.R, 1))
        base = kUnitRotation;
    else if (IsUnit(s.R, -1))
        base = kNegUnitRotation;
    else
        return 0;

    if (IsLatticeVector(*sg.lattice, s.T))
        return base | kLatticeVector;
    // An inversion off the origin is a legal operation, not a hidden centring.
    if (!widen || (base == kNegUnitRotation && sg.centric == 0))
        return base;

    for (const char* code = WideningOrder(sg.lattice->code); *code; code++) {
        const LatticeType* wider = LatticeTypeByCode(*code);
        if (IsLatticeVector(*wider, s.T)) {
            sg.lattice = wider;
            sg.latticeTrStatus = -1;
            return base | kLatticeVector;
        }
    }
    return base;
}

int Add2ListSeitzMx(SgInfo& sg, const SeitzMx& s)
{
    if (sg.listCount == 0) {
        SeitzMx identity = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
        if (AppendSeitzMx(sg, identity) < 0)
            return -1;
    }

    SeitzMx trial = s;
    for (int k = 0; k < 3; k++)
        trial.T[k] = PositiveModulo(trial.T[k], STBF);

    int i = sg.listCount; // first index that will hold a new entry
    int j = 1;
    for (;;) {
        int c = ClassifySpecialSeitzMx(sg, trial, true);
        if ((c & kUnitRotation) && !(c & kLatticeVector)) {
            ReportSgError(&sg.error, "Error: Illegal lattice translation");
            return -1;
        }
        if (c & kNegUnitRotation) {
            if (!(c & kLatticeVector)) {
                if (sg.centric != 0) {
                    ReportSgError(&sg.error, "Error: Illegal lattice translation");
                    return -1;
                }
                sg.inversionOffOrigin = 1;
            } else {
                sg.centric = 1;
                sg.inversionOffOrigin = 0;
            }
        }
        if (AppendSeitzMx(sg, trial) < 0)
            return -1;

        if (j > i) {
            i++;
            j = 1;
        }
        if (i == sg.listCount)
            return 0;
        SeitzMxProduct(trial, sg.listSeitzMx[j], sg.listSeitzMx[i]);
        j++;
    }
}

int AddLatticeTranslations(SgInfo& sg, const LatticeType& lattice)
{
    for (int k = 1; k < lattice.nTrVector; k++) {
        SeitzMx s = {{1, 0, 0, 0, 1, 0, 0, 0, 1},
                     {lattice.trVector[k][0], lattice.trVector[k][1], lattice.trVector[k][2]}};
        if (Add2ListSeitzMx(sg, s) < 0)
            return -1;
    }
    sg.latticeTrStatus = 1;
    return 0;
}

int AddInversion(SgInfo& sg)
{
    SeitzMx s = {{-1, 0, 0, 0, -1, 0, 0, 0, -1}, {0, 0, 0}};
    return Add2ListSeitzMx(sg, s);
}
