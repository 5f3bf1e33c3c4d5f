// Completion of a space group's operation list into its canonical description: origin shift,
// one operation per lattice coset, implied inversion, simplest translations, canonical order,
// crystal system, Hall symbol and the matching entry of the settings table.
#include "cryst/sginfo.h"

#include <cstring>

namespace {

// Removes entry i by moving the last entry into its slot.
void RemoveEntry(SgInfo& sg, int i)
{
    // Order is not kept: the last entry takes slot i, so a caller walking the list must test slot
    // i again rather than step on, and the list needs sorting afterwards.
    sg.listCount--;
    if (i != sg.listCount) {
        sg.listSeitzMx[i] = sg.listSeitzMx[sg.listCount];
        sg.listRotMxInfo[i] = sg.listRotMxInfo[sg.listCount];
    }
}

// Compares all nine entries as raw ints, so only the exact inversion matrix matches.
bool IsNegativeUnit(const int r[9])
{
    static const int kNegUnit[9] = {-1, 0, 0, 0, -1, 0, 0, 0, -1};
    return std::memcmp(r, kNegUnit, sizeof kNegUnit) == 0;
}

// Finds this setting's entry in the settings table by the Hall symbol just written.
int MatchTableEntry(SgInfo& sg)
{
    // An entry chosen earlier must carry the Hall symbol just built; an error already pending is
    // passed on without adding a mismatch message.
    if (sg.tabSgName) {
        if (sg.hallSymbol == TabSgNameHall(*sg.tabSgName))
            return 0;
        if (sg.error.pending())
            return -1;
        ReportSgError(&sg.error, std::string("Internal Error: Input/Output HallSymbol mismatch: ") +
                                     TabSgNameHall(*sg.tabSgName) + " <> " + sg.hallSymbol);
        return -1;
    }
    // With no earlier entry the table is searched by the new symbol and whatever the search
    // returns is kept; 0 follows either way.
    sg.tabSgName = FindTabSgNameByHall(sg.hallSymbol.c_str());
    return 0;
}

// R, S and T lattices belong to particular unique axes.
bool LatticeFitsUniqueAxis(const SgInfo& sg)
{
    // A uniqueAxis of 0 fits every lattice.
    int u = sg.uniqueAxis;
    switch (sg.lattice->code) {
    case 'R': return u == 'y' || u == 'z' || u == 0;
    case 'S': return u == 'x' || u == 'y' || u == 0;
    case 'T': return u == 'x' || u == 'z' || u == 0;
    default: return true;
    }
}

} // namespace

int ShiftOrigin(SgInfo& sg)
{
    // A zero shift changes nothing; 1 is returned only when the translations were rewritten.
    const int* s = sg.originShift;
    if (s[0] == 0 && s[1] == 0 && s[2] == 0)
        return 0;
    for (int i = 0; i < sg.listCount; i++) {
        SeitzMx& m = sg.listSeitzMx[i];
        int rs[3];
        // Each translation becomes T - R·s + s, reduced into 0..STBF-1; for the identity T is
        // unchanged, for the inversion it gains 2s.
        RotateVector(rs, m.R, s, STBF);
        for (int k = 0; k < 3; k++)
            m.T[k] = PositiveModulo(m.T[k] - rs[k] + s[k], STBF);
    }
    return 1;
}

int DropLatticeDuplicates(SgInfo& sg)
{
    // A primitive lattice has no centring translations, so no two entries can share a coset.
    if (sg.lattice->code == 'P')
        return 0;
    // The centring translations must be present before cosets are compared.
    if (sg.latticeTrStatus == -1 && AddLatticeTranslations(sg, *sg.lattice) < 0)
        return -1;
    for (int i = 0; i < sg.listCount; i++) {
        // j advances only when entry j stays, because RemoveEntry moves another entry into slot j;
        // the first member of each coset in the current order survives.
        for (int j = i + 1; j < sg.listCount;) {
            if (SameSeitzMxModLattice(*sg.lattice, sg.listSeitzMx[i], sg.listSeitzMx[j]) == 0)
                RemoveEntry(sg, j);
            else
                j++;
        }
    }
    // Status 0 is not -1, so the test above does not add the translations again.
    sg.latticeTrStatus = 0;
    return 0;
}

int ResolveInversion(SgInfo& sg)
{
    // Only the first inversion matrix found is examined.
    int inv = -1;
    for (int i = 0; i < sg.listCount && inv < 0; i++)
        if (IsNegativeUnit(sg.listSeitzMx[i].R))
            inv = i;

    // With no inversion in the list, a group already flagged centric keeps the flag as -1 (implied
    // inversion); a flag of 0 stays 0.
    if (inv < 0) {
        if (sg.centric != 0)
            sg.centric = -1;
        sg.inversionOffOrigin = 0;
        return 0;
    }
    // An inversion whose translation is not a lattice vector sits off the origin: centric becomes
    // 0 and the list is left whole.
    if (!IsLatticeVector(*sg.lattice, sg.listSeitzMx[inv].T)) {
        sg.centric = 0;
        sg.inversionOffOrigin = 1;
        return 0;
    }
    // Inversion at the origin: keep the proper half, the improper half is implied.
    for (int i = 0; i < sg.listCount;) {
        // Every determinant -1 entry is dropped, leaving the proper rotations; a determinant other
        // than ±1 stops the completion.
        int d = RotMxDeterminant(sg.listSeitzMx[i].R);
        if (d == -1) {
            RemoveEntry(sg, i);
        } else if (d == 1) {
            i++;
        } else {
            ReportSgError(&sg.error, "Error: Illegal SeitzMx in list");
            return -1;
        }
    }
    sg.centric = -1;
    sg.inversionOffOrigin = 0;
    return 0;
}

void ChooseTranslationRep(SgInfo& sg)
{
    // Each translation is replaced by the best of t plus each centring translation.
    const LatticeType& lt = *sg.lattice;
    for (int i = 0; i < sg.listCount; i++) {
        int* t = sg.listSeitzMx[i].T;
        int best[3] = {0, 0, 0};
        int bestZeros = -1, bestSum = 0;
        for (int k = 0; k < lt.nTrVector; k++) {
            int c[3];
            for (int a = 0; a < 3; a++)
                c[a] = (t[a] + lt.trVector[k][a]) % STBF;
            int zeros = (c[0] == 0) + (c[1] == 0) + (c[2] == 0);
            int sum = c[0] + c[1] + c[2];
            // Ranking: most zero components, then smallest sum, then smaller first, then smaller
            // second component; k == 0 seeds the best. Example: with centring translations (0,0,0)
            // and (h,h,h), h = STBF/2, t = (h,h,0) gives candidates (h,h,0) and (0,0,h); the
            // second has two zeros and wins.
            bool better = k == 0 || zeros > bestZeros ||
                          (zeros == bestZeros &&
                           (sum < bestSum ||
                            (sum == bestSum &&
                             (c[0] < best[0] || (c[0] == best[0] && c[1] < best[1])))));
            if (better) {
                std::memcpy(best, c, sizeof best);
                bestZeros = zeros;
                bestSum = sum;
            }
        }
        std::memcpy(t, best, sizeof best);
    }
}

int CompleteSgInfo(SgInfo& sg)
{
    // Cleared first so pending() below reports only this run.
    sg.error.clear();
    if (!sg.lattice) {
        ReportSgError(&sg.error, "Internal Error: CompleteSgInfo()");
        return -1;
    }
    // Centring translations go in first, as the duplicate removal and translation ranking below
    // use them.
    if (sg.latticeTrStatus == -1 && AddLatticeTranslations(sg, *sg.lattice) < 0)
        return -1;
    ShiftOrigin(sg);
    // A count outside 0..SgListCapacity stops the completion.
    if (sg.listCount < 0 || sg.listCount > SgListCapacity) {
        ReportSgError(&sg.error, "Internal Error: CompleteSgInfo()");
        return -1;
    }
    if (sg.listCount > 1) {
        // This sort fixes which member of each coset DropLatticeDuplicates keeps.
        SortSgInfoList(sg);
        if (sg.error.pending())
            return -1;
    }
    if (DropLatticeDuplicates(sg) < 0)
        return -1;
    if (ResolveInversion(sg) < 0)
        return -1;
    ChooseTranslationRep(sg);
    // Removals and new translations have disturbed the order, so the list is sorted again.
    if (sg.listCount > 1) {
        SortSgInfoList(sg);
        if (sg.error.pending())
            return -1;
    }
    // false: the origin shift is searched rather than kept.
    if (MakeHallSymbol(sg, false) < 0)
        return -1;
    if (MatchTableEntry(sg) < 0)
        return -1;
    if (!LatticeFitsUniqueAxis(sg)) {
        ReportSgError(&sg.error, "Internal Error: Illegal lattice code");
        return -1;
    }
    return 0;
}
