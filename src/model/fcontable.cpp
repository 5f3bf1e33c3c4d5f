// Force-constant table: counting, building with labels, and copying refined values back.
#include "model/fcontable.h"

#include "base/modeldata.h"
#include "platform/msgservice.h"

#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace {

// Coordination numbers whose polyhedra own a kappa under models 2 and 3.
bool ownskappa(const UbPolyhedronSpec& p)
{
    // Under kUbFPrimeFromKappa every polyhedron owns a kappa; under the other models only those of
    // coordination number 4 or 6.
    return ModelData.ubFPrimeMode == kUbFPrimeFromKappa || p.coordNumber == 4 ||
           p.coordNumber == 6;
}

// The label: kind word left-aligned in 13 columns, then four "%3d" numbers.
void setlabel(FconInfo& row, const char* word, int a, int b, int c, int d)
{
    // "Bond" with 1, 2, 0, 0 becomes "Bond" padded to 13 columns followed by "  1   2   0   0"; a
    // longer text is truncated to the label array.
    std::snprintf(row.label, sizeof row.label, "%-13s%3d %3d %3d %3d", word, a, b, c, d);
}

// The numbers of the first item of a list (zeros for a record without items).
template <class Tuple>
void firstitem(const Tuple* list, int32_t count, int width, int (&v)[4])
{
    v[0] = v[1] = v[2] = v[3] = 0;
    if (list == nullptr || count <= 0)
        return;
    // Only the first width values are read, so width must not exceed 4; the remaining entries stay
    // 0.
    const int32_t* src = tuplevalues(list[0]);
    for (int i = 0; i < width; ++i)
        v[i] = src[i];
}

// Replaces a table by a fresh zeroed block of `need` + 20 rows when it is too small.
template <class Row>
bool ensurerows(Row*& table, int32_t& capacity, int32_t need)
{
    constexpr int32_t kSpare = 20; // rows above the count, so small edits do not reallocate
    if (need <= capacity)
        return true;
    // The old table is freed before the new one is taken, so its rows are lost even on success and
    // the caller refills them; on failure the table is null with capacity 0. Need 35 at capacity
    // 30 gives 55 rows.
    std::free(table);
    table = static_cast<Row*>(std::calloc(static_cast<size_t>(need) + kSpare, sizeof(Row)));
    capacity = table != nullptr ? need + kSpare : 0;
    return table != nullptr;
}

// One block of a primary kind: value, optional value2, flag, label; fcon stored back.
template <class Spec, class Tuple>
void fillblock(int32_t& row, Spec* array, int32_t count, Tuple* Spec::*list, int width,
               const char* word)
{
    // row is shared by reference across the calls in buildfcontable, so the order of those calls
    // fixes the numbering; each record's fcon is its 1-based row.
    for (int32_t i = 0; i < count; ++i, ++row) {
        Spec& s = array[i];
        fcons[row].value = s.force;
        // Only bond records carry a polar value, held in value2.
        if constexpr (std::is_same<Spec, AutoBondSpec>::value ||
                      std::is_same<Spec, ManBondSpec>::value)
            fcons[row].value2 = s.polar;
        FconInfo& info = ModelData.fconInfo[row];
        info.lsq = s.lsq;
        int v[4];
        firstitem(s.*list, s.count, width, v);
        setlabel(info, word, v[0], v[1], v[2], v[3]);
        s.fcon = row + 1;
    }
}

template <class Spec>
void copyblock(int32_t& row, Spec* array, int32_t count, int32_t withFlags)
{
    for (int32_t i = 0; i < count; ++i, ++row) {
        // A row beyond the table as now counted or allocated ends the block; row then stays put,
        // so every later block stops at once too.
        if (row >= ModelData.fconCount || row >= ModelData.fconCapacity)
            return;
        Spec& s = array[i];
        s.force = fcons[row].value;
        if constexpr (std::is_same<Spec, AutoBondSpec>::value ||
                      std::is_same<Spec, ManBondSpec>::value)
            s.polar = fcons[row].value2;
        if (withFlags && row < ModelData.fconInfoCapacity)
            s.lsq = ModelData.fconInfo[row].lsq;
    }
}

// Polyhedron (0-based index) owning kappa row k, or -1 when the slot is not usable.
int kappaowner(int32_t k)
{
    // kappaSlot of the k-th polyhedron record holds the 1-based number of the polyhedron owning
    // kappa k, not that record's own kappa; countfcons packs them so. A slot outside 1 ..
    // ubPolyhedronCount yields -1.
    if (k >= ModelData.ubPolyhedronCount)
        return -1;
    const int32_t slot = ubPolyhedra[k].kappaSlot;
    return slot >= 1 && slot <= ModelData.ubPolyhedronCount ? slot - 1 : -1;
}

} // namespace

void countfcons()
{
    ModelDataBlock& m = ModelData;
    // The eight valence blocks come first, in the order buildfcontable fills them.
    m.valenceFconCount = m.autoBondCount + m.manBondCount + m.autoAngleCount + m.manAngleCount +
                         m.autoTauCount + m.manTauCount + m.autoPsiCount + m.manPsiCount;
    m.fconCount = m.valenceFconCount;
    m.kappaCount = 0;
    if (m.ubBondCount > 0) {
        for (int32_t i = 0; i < m.ubPolyhedronCount; ++i) {
            if (ownskappa(ubPolyhedra[i]))
                ubPolyhedra[m.kappaCount++].kappaSlot = i + 1;
        }
        // With 10 valence rows, 3 U-B bonds, 2 kappas and kUbFPrimeGiven, the f rows are 10-12,
        // the f' rows 13-15 (f row plus ubFPrimeOffset), the kappa rows 16-17, and fconCount is
        // 18.
        m.ubFconEnd = m.ubBondCount + m.valenceFconCount;
        m.ubFPrimeOffset = m.ubBondCount;
        m.ubForceCount = m.ubBondCount;
        m.fconCount = m.ubFconEnd + m.kappaCount;
        if (m.ubFPrimeMode == kUbFPrimeGiven)
            m.fconCount += m.ubBondCount;
    }
    m.fconTotal = m.fconCount + m.autoInteractionCount + m.manInteractionCount;
}

bool buildfcontable()
{
    ModelDataBlock& m = ModelData;
    countfcons();
    // fcons is sized by fconCount and fconInfo by fconTotal, since interactions have descriptor
    // rows only.
    if (!ensurerows(fcons, m.fconCapacity, m.fconCount) ||
        !ensurerows(m.fconInfo, m.fconInfoCapacity, m.fconTotal)) {
        errormessage("New allocation for force constants failed");
        return false;
    }
    int32_t row = 0;
    fillblock(row, autoBonds, m.autoBondCount, &AutoBondSpec::pairs, 2, "Bond");
    fillblock(row, manBonds, m.manBondCount, &ManBondSpec::pairs, 2, "BondM");
    fillblock(row, autoAngles, m.autoAngleCount, &AutoAngleSpec::triples, 3, "Angle");
    fillblock(row, manAngles, m.manAngleCount, &ManAngleSpec::triples, 3, "AngleM");
    fillblock(row, autoTaus, m.autoTauCount, &AutoTauSpec::quads, 4, "Tau");
    fillblock(row, manTaus, m.manTauCount, &ManTauSpec::quads, 4, "TauM");
    fillblock(row, autoPsis, m.autoPsiCount, &AutoPsiSpec::quads, 4, "Psi");
    fillblock(row, manPsis, m.manPsiCount, &ManPsiSpec::quads, 4, "PsiM");

    if (m.ubBondCount > 0) {
        for (int32_t i = 0; i < m.ubBondCount; ++i, ++row) {
            const UbBondSpec& b = ubBonds[i];
            fcons[row].value = b.f;
            // value2 of each f row carries f' under every model; separate f' rows exist only under
            // kUbFPrimeGiven.
            fcons[row].value2 = b.fPrime;
            m.fconInfo[row].lsq = b.lsqF;
            setlabel(m.fconInfo[row], "U-B Bond f", b.type1, b.type2, 0, 0);
        }
        if (m.ubFPrimeMode == kUbFPrimeGiven) {
            for (int32_t i = 0; i < m.ubBondCount; ++i, ++row) {
                const UbBondSpec& b = ubBonds[i];
                fcons[row].value = b.fPrime;
                m.fconInfo[row].lsq = b.lsqFp;
                setlabel(m.fconInfo[row], "U-B Bond f'", b.type1, b.type2, 0, 0);
            }
        }
        // The for-increment also runs on continue, so a kappa row without a usable owner stays
        // unfilled instead of shifting the rows after it.
        for (int32_t k = 0; k < m.kappaCount; ++k, ++row) {
            const int owner = kappaowner(k);
            if (owner < 0)
                continue;
            const UbPolyhedronSpec& p = ubPolyhedra[owner];
            fcons[row].value = p.kappa;
            m.fconInfo[row].lsq = p.lsq;
            setlabel(m.fconInfo[row], "U-B kappa", owner + 1, p.coordNumber, p.centralType,
                     p.ligandTypes[0]);
        }
    }

    for (int32_t i = 0; i < m.autoInteractionCount; ++i, ++row) {
        const AutoInteractionSpec& s = autoInteractions[i];
        m.fconInfo[row].lsq = s.lsq;
        if (s.items != nullptr && s.count > 0)
            setlabel(m.fconInfo[row], "Interaction", s.items[0].prim1, s.items[0].prim2,
                     s.items[0].com1, s.items[0].com2);
        else
            setlabel(m.fconInfo[row], "Interaction", 0, 0, 0, 0);
    }
    for (int32_t i = 0; i < m.manInteractionCount; ++i, ++row) {
        const ManInteractionSpec& s = manInteractions[i];
        m.fconInfo[row].lsq = s.lsq;
        if (s.count > 0)
            setlabel(m.fconInfo[row], "Inter- Man.", s.pairs[0][0], s.pairs[0][1], 0, 0);
        else
            setlabel(m.fconInfo[row], "Inter- Man.", 0, 0, 0, 0);
    }
    return true;
}

void copyfconsback(int32_t withFlags)
{
    ModelDataBlock& m = ModelData;
    // A failed build leaves fcons null, and nothing is copied then.
    if (fcons == nullptr)
        return;
    int32_t row = 0;
    copyblock(row, autoBonds, m.autoBondCount, withFlags);
    copyblock(row, manBonds, m.manBondCount, withFlags);
    copyblock(row, autoAngles, m.autoAngleCount, withFlags);
    copyblock(row, manAngles, m.manAngleCount, withFlags);
    copyblock(row, autoTaus, m.autoTauCount, withFlags);
    copyblock(row, manTaus, m.manTauCount, withFlags);
    copyblock(row, autoPsis, m.autoPsiCount, withFlags);
    copyblock(row, manPsis, m.manPsiCount, withFlags);

    // U-B bonds and kappas are copied back only while a polyhedron record exists.
    if (m.ubPolyhedronCount == 0)
        return;
    // Rows laid out by the last build; any row outside the current table is left alone.
    auto valuerow = [&](int32_t r) { return r >= 0 && r < m.fconCount && r < m.fconCapacity; };
    auto flagrow = [&](int32_t r) { return valuerow(r) && r < m.fconInfoCapacity; };
    const bool given = m.ubFPrimeMode == kUbFPrimeGiven;
    for (int32_t i = 0; i < m.ubBondCount; ++i) {
        UbBondSpec& b = ubBonds[i];
        const int32_t fRow = m.valenceFconCount + i;
        const int32_t fpRow = fRow + m.ubFPrimeOffset;
        if (valuerow(fRow)) {
            b.f = fcons[fRow].value;
            b.fPrime = fcons[fRow].value2;
        }
        if (!withFlags)
            continue;
        // The value from an f' row of its own is taken only with withFlags, and it then overrides
        // the f' just taken from value2.
        if (given && valuerow(fpRow))
            b.fPrime = fcons[fpRow].value;
        if (flagrow(fRow))
            b.lsqF = m.fconInfo[fRow].lsq;
        if (given && flagrow(fpRow))
            b.lsqFp = m.fconInfo[fpRow].lsq;
    }
    if (!withFlags)
        return;
    for (int32_t k = 0; k < m.kappaCount; ++k) {
        // Kappa rows are the last kappaCount rows of the value table, as countfcons lays them out;
        // with the numbers above, k = 1 reads row 17.
        const int32_t r = m.fconCount - m.kappaCount + k;
        const int owner = kappaowner(k);
        if (owner < 0 || !flagrow(r))
            continue;
        ubPolyhedra[owner].kappa = fcons[r].value;
        ubPolyhedra[owner].lsq = m.fconInfo[r].lsq;
    }
}
