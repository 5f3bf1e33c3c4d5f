// The canonical order of a space group's operation list: by rotation order, axis direction and
// translation, then each operation followed directly by its powers.
#include "cryst/sginfo.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

int ZeroCount(const int v[3]) { return (v[0] == 0) + (v[1] == 0) + (v[2] == 0); }

int MaxAbs(const int v[3]) { return std::max({std::abs(v[0]), std::abs(v[1]), std::abs(v[2])}); }

// z before x before y for axes along a cell edge.
int AxisKey(const int v[3]) { return 100 * std::abs(v[2]) + 10 * std::abs(v[0]) + std::abs(v[1]); }

// Moves the indices so that each operation is followed by those of its powers S^2..S^(k-1) that
// are listed after it (up to a centring translation).
bool GroupPowersAfterSort(SgInfo& sg, std::vector<int>& idx)
{
    const int n = static_cast<int>(idx.size());
    int p = 0;
    while (p < n) {
        RotMxInfo buffer;
        const RotMxInfo* info = RotMxInfoAt(sg, idx[p], buffer);
        if (!info)
            return false;
        const SeitzMx& s = sg.listSeitzMx[idx[p]];
        p++;
        int k = std::abs(info->order);
        if (info->order < 0 && (k % 2) == 1)
            k *= 2; // -1 and -3 repeat after 2 and 6 steps
        SeitzMx power = s;
        for (int e = 2; e < k; e++) {
            SeitzMxProduct(power, s, power);
            for (int q = p; q < n; q++) {
                if (SameSeitzMxModLattice(*sg.lattice, power, sg.listSeitzMx[idx[q]]) == 0) {
                    std::rotate(idx.begin() + p, idx.begin() + q, idx.begin() + q + 1);
                    p++;
                    break;
                }
            }
        }
    }
    return true;
}

} // namespace

int CompareListEntries(SgInfo& sg, int a, int b)
{
    RotMxInfo bufA, bufB;
    const RotMxInfo* ia = RotMxInfoAt(sg, a, bufA);
    const RotMxInfo* ib = RotMxInfoAt(sg, b, bufB);
    if (!ia || !ib)
        return 0;

    int oa = ia->order, ob = ib->order;
    int absA = std::abs(oa), absB = std::abs(ob);
    if (absA == 1 || absB == 1) {
        if (absA != absB)
            return absA == 1 ? -1 : 1;
        if (oa != ob)
            return oa == 1 ? -1 : 1;
    } else {
        if (absA != absB)
            return absA > absB ? -1 : 1;
        if (oa != ob)
            return oa > 0 ? -1 : 1;
    }

    const int* ea = ia->eigenVector;
    const int* eb = ib->eigenVector;
    int za = ZeroCount(ea), zb = ZeroCount(eb);
    if (za != zb)
        return za > zb ? -1 : 1;
    int ma = MaxAbs(ea), mb = MaxAbs(eb);
    if (ma != mb)
        return ma < mb ? -1 : 1;
    int ka = AxisKey(ea), kb = AxisKey(eb);
    if (ka != kb) {
        if (za >= 2)
            return ka > kb ? -1 : 1;
        return ka < kb ? -1 : 1;
    }
    for (int i = 0; i < 3; i++)
        if (ea[i] != eb[i])
            return ea[i] > eb[i] ? -1 : 1;
    if (ia->inverse != ib->inverse)
        return ia->inverse < ib->inverse ? -1 : 1;
    const int* ta = sg.listSeitzMx[a].T;
    const int* tb = sg.listSeitzMx[b].T;
    for (int i = 0; i < 3; i++)
        if (ta[i] != tb[i])
            return ta[i] < tb[i] ? -1 : 1;
    return 0;
}

void SortSgInfoList(SgInfo& sg)
{
    const int n = sg.listCount;
    std::vector<int> idx(n);
    for (int i = 0; i < n; i++)
        idx[i] = i;
    // The comparator is a strict weak order: distinct entries of one list always differ in
    // rotation or translation, so no two compare equal.
    std::sort(idx.begin(), idx.end(),
              [&sg](int a, int b) { return CompareListEntries(sg, a, b) < 0; });
    if (sg.error.pending())
        return;
    if (!GroupPowersAfterSort(sg, idx))
        return;

    std::vector<bool> seen(n, false);
    for (int i : idx) {
        if (i < 0 || i >= n || seen[i]) {
            ReportSgError(&sg.error, "Internal Error: SortSgInfoList(): Corrupt List_iList");
            return;
        }
        seen[i] = true;
    }
    std::vector<SeitzMx> seitz(sg.listSeitzMx, sg.listSeitzMx + n);
    std::vector<RotMxInfo> infos(sg.listRotMxInfo, sg.listRotMxInfo + n);
    for (int p = 0; p < n; p++) {
        sg.listSeitzMx[p] = seitz[idx[p]];
        sg.listRotMxInfo[p] = infos[idx[p]];
    }
}
