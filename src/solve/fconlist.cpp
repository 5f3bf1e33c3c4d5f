// Force-constant listings of the calculation: least-squares selections and cycle values, the
// return to the previous values, and the ranked contributions of each constant to the modes.
#include "solve/fconlist.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/roundtoint.h"
#include "model/fcontable.h"
#include "solve/rankedcontrib.h"

#include <cstdio>

std::vector<double> lastFconValues;

namespace {

constexpr int kContributions = 9;  // listing-flag entry of the ranked table
constexpr int kFconsPerLine = 6;   // least-squares listing
constexpr int kEntriesPerLine = 4; // ranked table

double& saved(int32_t r)
{
    if (lastFconValues.size() < static_cast<size_t>(r))
        lastFconValues.resize(static_cast<size_t>(r), 0.0);
    return lastFconValues[static_cast<size_t>(r - 1)];
}

// Polyhedron record owning kappa row r (1..kappaCount), or null.
UbPolyhedronSpec* kappaowner(int32_t r)
{
    const ModelDataBlock& m = ModelData;
    if (r < 1 || r > m.ubPolyhedronCount)
        return nullptr;
    const int32_t p = ubPolyhedra[r - 1].kappaSlot;
    return p >= 1 && p <= m.ubPolyhedronCount ? &ubPolyhedra[p - 1] : nullptr;
}

// Where row r keeps its value: the place the calculation reads (value) and a second place
// that shows the same constant (copy), or null.
struct RowPlace {
    double* value = nullptr;
    double* copy = nullptr;
};

RowPlace rowplace(int32_t r)
{
    const ModelDataBlock& m = ModelData;
    RowPlace place;
    if (r < 1 || r > m.fconTotal)
        return place;
    if (r > m.fconCount) {
        const int32_t a = r - m.fconCount;
        if (a <= m.autoInteractionCount)
            place.value = &autoInteractions[a - 1].force;
        else if (a - m.autoInteractionCount <= m.manInteractionCount)
            place.value = &manInteractions[a - m.autoInteractionCount - 1].force;
        return place;
    }
    FconEntry& row = fcons[r - 1];
    place.value = &row.value;
    // Between the valence and the kappa rows lie the f rows and, when f' is given, as many f'
    // rows after them: the table tells, whatever the U-B counters kept from an earlier one.
    const int32_t V = m.valenceFconCount, kappaStart = m.fconCount - m.kappaCount;
    if (r > kappaStart) {
        if (UbPolyhedronSpec* p = kappaowner(r - kappaStart)) {
            place.value = &p->kappa;
            place.copy = &row.value;
        }
        return place;
    }
    const int32_t ubRows = kappaStart - V;
    const int32_t fRows = m.ubFPrimeMode == kUbFPrimeGiven ? ubRows / 2 : ubRows;
    if (fRows > 0 && r > V + fRows) {
        place.value = &fcons[r - fRows - 1].value2;
        place.copy = &row.value;
    }
    return place;
}

// Copies between the force constants and lastFconValues, in either direction.
void mirrorvalues(bool restore)
{
    const ModelDataBlock& m = ModelData;
    for (int32_t r = 1; r <= m.fconTotal; ++r) {
        if (!restore)
            saved(r) = fconrowvalue(r);
        else if (static_cast<size_t>(r) <= lastFconValues.size())
            setlsqrow(r, saved(r)); // a row never saved keeps its value
    }
}

// The rows of one kind under their heading, each with the value the final pass solved with
// (a refinement's values reach the specifications only after the listing).
void section(const char* heading, int32_t& row, int32_t count)
{
    if (count <= 0)
        return;
    std::fprintf(ModelData.listingFile, "%s", heading);
    for (int32_t i = 0; i < count; ++i, ++row)
        writecontribution(row, fconrowvalue(row + 1));
}

void ureybradleysections()
{
    const ModelDataBlock& m = ModelData;
    FILE* out = m.listingFile;
    const int32_t V = m.valenceFconCount;
    // Counters kept from an earlier force field may name rows this table does not have.
    const auto value = [](int32_t r) { return r <= ModelData.fconCount ? fconrowvalue(r) : 0.0; };
    if (m.ubFPrimeMode != kUbFPrimeGiven) {
        std::fprintf(out, " UB f\n");
        for (int32_t r = V + 1; r <= m.ubFconEnd; ++r)
            writecontribution(r - 1, value(r));
    } else {
        // The f rows show their f, the f' rows their f'.
        std::fprintf(out, " UB f'\n");
        for (int32_t r = V + 1; r <= m.ubFconEnd + m.ubFPrimeOffset; ++r)
            writecontribution(r - 1, value(r));
    }
    if (m.kappaCount > 0) {
        std::fprintf(out, " UB Kappa\n");
        for (int32_t r = m.fconCount - m.kappaCount + 1; r <= m.fconCount; ++r)
            writecontribution(r - 1, fconrowvalue(r));
    }
}

} // namespace

double fconrowvalue(int32_t r)
{
    const RowPlace place = rowplace(r);
    return place.value != nullptr ? *place.value : 0.0;
}

void setlsqrow(int32_t r, double value)
{
    const RowPlace place = rowplace(r);
    if (place.value != nullptr)
        *place.value = value;
    if (place.copy != nullptr)
        *place.copy = value;
}

void savefconvalues()
{
    lastFconValues.assign(static_cast<size_t>(ModelData.fconTotal > 0 ? ModelData.fconTotal : 0),
                          0.0);
    mirrorvalues(false);
}

void listfcons(int32_t kind, int32_t cycle)
{
    const ModelDataBlock& m = ModelData;
    FILE* out = m.listingFile;
    if (out == nullptr)
        return;
    if (kind == 0)
        std::fprintf(out, " Force constants selected and starting values:\n\n ");
    else
        std::fprintf(out, " --- Cycle %3d - New values of force constants:\n\n ", cycle);
    int onLine = 0;
    for (int32_t r = 1; r <= m.fconTotal; ++r) {
        if (m.fconInfo == nullptr || m.fconInfo[r - 1].lsq == 0)
            continue;
        std::fprintf(out, "%3d:%9.4f ", r, fconrowvalue(r));
        if (++onLine == kFconsPerLine || r == m.fconTotal) {
            std::fprintf(out, "\n ");
            onLine = 0;
        }
    }
    std::fprintf(out, "\n---------------------------------------------\n\n");
}

void revertfcons()
{
    if (AppState.finalPass && ModelData.listingFile != nullptr)
        std::fprintf(ModelData.listingFile, "\n Revert to Values from Last Cycle\n");
    mirrorvalues(true);
}

void writecontribution(int32_t row, double value)
{
    FILE* out = ModelData.listingFile;
    std::fprintf(out, "%3d %6.3f", row + 1, value);
    const RankedContributionList* list = rankedContributions != nullptr && row >= 0 &&
                                                 row < rankedContributionRows
                                             ? &rankedContributions[row]
                                             : nullptr;
    const int32_t count = list != nullptr ? list->count : 0;
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0 && i % kEntriesPerLine == 0)
            std::fprintf(out, "          ");
        const RankedContribution& e = list->entries[i];
        std::fprintf(out, " / %6.1f %4s %3d", e.frequency, e.label,
                     roundtoint(e.contribution * 100.0));
        if (i % kEntriesPerLine == kEntriesPerLine - 1 || i == count - 1)
            std::fprintf(out, "\n");
    }
    if (count == 0)
        std::fprintf(out, "\n");
}

void listcontributions()
{
    const ModelDataBlock& m = ModelData;
    FILE* out = m.listingFile;
    if (m.listingFlags[kContributions] != 0 || m.cartForceMode != 0 || out == nullptr)
        return;
    std::fprintf(out, "\n------------------------------------\n\n");
    std::fprintf(out, " Ranked contribution of force constants to modes (up to 12 modes)\n");
    std::fprintf(out, " Fcon number, force constant and for each mode, frequency, species, "
                      "contribution (%%) \n\n");
    int32_t row = 0;
    section(" Bonds\n", row, m.autoBondCount);
    section(" Bonds - Manual\n", row, m.manBondCount);
    section(" Angles \n", row, m.autoAngleCount);
    section(" Angles - Manual \n", row, m.manAngleCount);
    section(" Tau angles\n", row, m.autoTauCount);
    section(" Tau angles - Manual\n", row, m.manTauCount);
    section(" Psi angles\n", row, m.autoPsiCount);
    section(" Psi angles - Manual\n", row, m.manPsiCount);
    if (m.ubPolyhedronCount > 0)
        ureybradleysections();
    row = m.fconCount;
    section(" Automatic interactions\n", row, m.autoInteractionCount);
    section(" Manual interactions\n", row, m.manInteractionCount);
    freerankedcontributions();
}
