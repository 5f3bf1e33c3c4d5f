// Depth order of the atoms plot items and the scale that fits the structure into a frame.
#include "model/plotorder.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Atoms genat can be read for: the generated atoms, within the array's capacity once known.
int32_t storedatomcount()
{
    // Negative totals count as 0; a capacity of 0 caps nothing.
    if (genat == nullptr)
        return 0;
    int32_t n = std::max(ModelData.totalAtomCount, 0);
    if (ModelData.genatCapacity > 0)
        n = std::min(n, ModelData.genatCapacity);
    return n;
}

// Located bonds totco can be read for.
int32_t storedbondcount()
{
    if (totco == nullptr)
        return 0;
    int32_t m = std::max(ModelData.bondCoordCount, 0);
    if (ModelData.totcoCapacity > 0)
        m = std::min(m, ModelData.totcoCapacity);
    return m;
}

// The two atoms of bond k (1-based) when both exist in genat.
bool bondatoms(int32_t k, int32_t* first, int32_t* second)
{
    // Entries 0 and 2 of the record are the bond's ends, 1-based. A bond with either end outside
    // genat is rejected.
    if (k < 1 || k > storedbondcount())
        return false;
    const InternalCoord& c = totco[k - 1];
    const int32_t n = storedatomcount();
    if (c.atoms[0] < 1 || c.atoms[0] > n || c.atoms[2] < 1 || c.atoms[2] > n)
        return false;
    *first = c.atoms[0];
    *second = c.atoms[2];
    return true;
}

bool isbond(int32_t item)
{
    // Items above bondItemBase are bonds, so atom numbers must stay at or below it.
    return item > ModelData.bondItemBase;
}

// One item with its key, ordered by key, then atom before bond, then item number.
struct KeyedItem {
    double key;
    int32_t item;
};

int orderkeyed(const KeyedItem& a, const KeyedItem& b)
{
    if (a.key < b.key)
        return -1;
    if (a.key > b.key)
        return 1;
    const bool bondA = isbond(a.item), bondB = isbond(b.item);
    if (bondA != bondB)
        return bondA ? 1 : -1;
    return a.item < b.item ? -1 : (a.item > b.item ? 1 : 0);
}

} // namespace

int32_t plotatomcount()
{
    const int32_t n = storedatomcount();
    // Clamped into 0..n, so a primary count larger than the stored atoms cannot read past genat.
    if (ModelData.secondaryAtomMode == 2)
        return std::clamp(ModelData.primaryAtomCount, 0, n);
    return n;
}

double plotitemkey(int32_t item)
{
    if (isbond(item)) {
        int32_t a = 0, b = 0;
        if (!bondatoms(item - ModelData.bondItemBase, &a, &b))
            return 0.0;
        // Example: ends at depths 1.0 and 2.0 give 1.5 plus epsilon plus 1e-5. The bond then sorts
        // after an atom at 1.5 and is drawn over it.
        return (genat[a - 1].pos[0] + genat[b - 1].pos[0]) / 2.0 + AppState.epsilon +
               kBondDepthOffset;
    }
    if (item < 1 || item > storedatomcount())
        return 0.0;
    return genat[item - 1].pos[0];
}

int compareplotitems(const void* a, const void* b)
{
    // qsort-style: a and b point to int32_t items.
    const int32_t ia = *static_cast<const int32_t*>(a);
    const int32_t ib = *static_cast<const int32_t*>(b);
    return orderkeyed({plotitemkey(ia), ia}, {plotitemkey(ib), ib});
}

bool sortplotitems(std::vector<int32_t>& order)
{
    // Cleared first, so the list is empty on every failure.
    order.clear();
    const int32_t n = plotatomcount();
    const int32_t m = storedbondcount();
    std::vector<KeyedItem> keyed;
    try {
        // Both arrays are reserved here, so the push_backs below do not allocate. The sizes are
        // summed as size_t to avoid int32_t overflow.
        keyed.reserve(static_cast<size_t>(n) + static_cast<size_t>(m));
        order.reserve(static_cast<size_t>(n) + static_cast<size_t>(m));
    } catch (const std::bad_alloc&) {
        order.clear();
        order.shrink_to_fit();
        errormessage("Sort-array memory allocation failed");
        return false;
    }
    // Atoms take their depth x directly, as plotitemkey does.
    for (int32_t i = 1; i <= n; ++i)
        keyed.push_back({genat[i - 1].pos[0], i});
    for (int32_t k = 1; k <= m; ++k) {
        int32_t a = 0, b = 0;
        // A bond with a missing atom is left out of the list altogether.
        if (bondatoms(k, &a, &b))
            keyed.push_back({plotitemkey(ModelData.bondItemBase + k), ModelData.bondItemBase + k});
    }
    // NaN depths would break the ordering: they count as the farthest.
    for (KeyedItem& k : keyed)
        if (std::isnan(k.key))
            k.key = -HUGE_VAL;
    // The tie rules make the order strict, so the result does not depend on the sort's stability.
    std::sort(keyed.begin(), keyed.end(),
              [](const KeyedItem& a, const KeyedItem& b) { return orderkeyed(a, b) < 0; });
    for (const KeyedItem& k : keyed)
        order.push_back(k.item);
    return true;
}

double maxatomdistance()
{
    double r = 0.0;
    const int32_t n = plotatomcount();
    for (int32_t i = 0; i < n; ++i) {
        const double* p = genat[i].pos;
        // Distance from the origin (the mass centre of the primary atoms) plus the rim.
        const double d = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) + kScaleRimAngstrom;
        if (d > r)
            r = d;
    }
    return r;
}

void fitplotscale(double halfWidth, double halfHeight, double* scale)
{
    const double r = maxatomdistance();
    // !(r > 0) also catches NaN; no atoms give r = 0.
    if (!(r > 0.0) || !std::isfinite(r)) {
        *scale = kEmptyPlotScale;
        return;
    }
    // Example: half-sizes 400 by 300, fraction 0.9 and r = 10 give 36 and 27. The smaller, 27,
    // keeps the sphere inside both.
    const double sx = ModelData.atomPlotFraction * halfWidth / r;
    const double sy = ModelData.atomPlotFraction * halfHeight / r;
    *scale = dmin(sx, sy);
}

double dmin(double a, double b)
{
    return std::fmin(a, b);
}
