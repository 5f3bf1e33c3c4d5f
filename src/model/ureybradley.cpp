// Urey-Bradley force field outside its dialogs: numbering, list lines, clamps, selections,
// removal, the copy for Cancel and the derivation of ligand-ligand bonds from the angles.
#include "model/ureybradley.h"

#include "model/fcontable.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Both selections start at row 0 and keep their values between openings of the data dialog.
int32_t ubPolyhedronSelection = 0;
int32_t ubBondSelection = 0;

namespace {

// The U-B force-constant numbers come after every bond, angle, tau and psi constant, both
// automatic and manual, so this sum is the offset for all of them.
int32_t valencecount()
{
    const ModelDataBlock& m = ModelData;
    return m.autoBondCount + m.manBondCount + m.autoAngleCount + m.manAngleCount +
           m.autoTauCount + m.manTauCount + m.autoPsiCount + m.manPsiCount;
}

template <class T>
std::vector<T> copyrecords(const T* array, int32_t count)
{
    // A null array or a count of 0 or less gives an empty vector.
    return array != nullptr && count > 0 ? std::vector<T>(array, array + count) : std::vector<T>();
}

// Puts records back; the array never shrank below the copied count (records are only added
// by growth), but a missing block is grown again.
template <class T>
void putback(T*& array, int32_t& count, int32_t capacity, const std::vector<T>& saved)
{
    const int32_t n = static_cast<int32_t>(saved.size());
    // If the saved records no longer fit and growth fails, nothing is put back and the count is
    // left as it is.
    if (n > capacity && !growrecords(array, capacity, n))
        return;
    if (n > 0)
        std::memcpy(static_cast<void*>(array), saved.data(), sizeof(T) * n);
    // Slots past the restored count are zeroed, so records added after the snapshot do not linger.
    if (array != nullptr && capacity > n)
        std::memset(static_cast<void*>(array + n), 0, sizeof(T) * (capacity - n));
    count = n;
}

} // namespace

int32_t ubkappanumber(int32_t polyhedron)
{
    const ModelDataBlock& m = ModelData;
    if (m.ubBondCount < 1 || polyhedron < 0 || polyhedron >= m.ubPolyhedronCount)
        return 0;
    auto owns = [&](const UbPolyhedronSpec& p) {
        // Under kUbFPrimeFromKappa every polyhedron owns a kappa row; otherwise only those with
        // coordination 4 or 6 do.
        return m.ubFPrimeMode == kUbFPrimeFromKappa || p.coordNumber == 4 || p.coordNumber == 6;
    };
    if (!owns(ubPolyhedra[polyhedron]))
        return 0;
    // Kappa rows follow all f rows, and all f' rows too when f' is given. Example: with 10 valence
    // constants, 3 bonds and given f', the count starts at 16; if polyhedra 0 and 2 own a row and
    // 1 does not, polyhedron 2 gets 18.
    int32_t k = valencecount() + m.ubBondCount * (m.ubFPrimeMode == kUbFPrimeGiven ? 2 : 1);
    for (int32_t i = 0; i <= polyhedron; ++i)
        if (owns(ubPolyhedra[i]))
            ++k;
    return k;
}

int32_t ubfnumber(int32_t bond)
{
    if (bond < 0 || bond >= ModelData.ubBondCount)
        return 0;
    // Example: with 10 valence constants, bond 0 is number 11.
    return valencecount() + bond + 1;
}

int32_t ubfprimenumber(int32_t bond)
{
    if (ModelData.ubFPrimeMode != kUbFPrimeGiven || bond < 0 || bond >= ModelData.ubBondCount)
        return 0;
    // f' rows follow every f row. Example: with 10 valence constants and 3 bonds, bond 0 is number
    // 14.
    return valencecount() + ModelData.ubBondCount + bond + 1;
}

double ubshownfprime(const UbBondSpec& b)
{
    switch (ModelData.ubFPrimeMode) {
    case kUbFPrimeGiven:
        return b.fPrime;
    case kUbFPrimeTenth:
        return -0.1 * b.f + 0.0; // + 0.0: no "-0.00" for f = 0
    default:
        return 0.0;
    }
}

std::string ubpolyhedronline(int32_t polyhedron)
{
    if (polyhedron < 0 || polyhedron >= ModelData.ubPolyhedronCount)
        return std::string();
    const UbPolyhedronSpec& p = ubPolyhedra[polyhedron];
    char buf[160];
    int n = std::snprintf(buf, sizeof buf, " %3d  %3d   %3d   %3d    ", polyhedron + 1,
                          ubkappanumber(polyhedron), p.centralType, p.coordNumber);
    // snprintf returns the length it would have written, so n is capped at what the buffer holds.
    std::string line(buf, std::min<size_t>(n, sizeof buf - 1));
    for (int j = 0; j < kUbEditedLigands; ++j) {
        n = std::snprintf(buf, sizeof buf, j == 0 ? "%3d" : " %3d", p.ligandTypes[j]);
        line.append(buf, std::min<size_t>(n, sizeof buf - 1));
    }
    return line;
}

std::string ubbondline(int32_t bond)
{
    if (bond < 0 || bond >= ModelData.ubBondCount)
        return std::string();
    const UbBondSpec& b = ubBonds[bond];
    char buf[200];
    const int n = std::snprintf(buf, sizeof buf, " %3d  %3d %3d    %3d %3d    %6.3f %6.3f   %5.2f %5.2f",
                                bond + 1, ubfnumber(bond), ubfprimenumber(bond), b.type1, b.type2,
                                b.dMin, b.dMax, b.f, ubshownfprime(b));
    return std::string(buf, std::min<size_t>(n, sizeof buf - 1));
}

std::vector<std::string> ubpolyhedronlines()
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < ModelData.ubPolyhedronCount; ++i)
        lines.push_back(ubpolyhedronline(i));
    return lines;
}

std::vector<std::string> ubbondlines()
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < ModelData.ubBondCount; ++i)
        lines.push_back(ubbondline(i));
    return lines;
}

int32_t ubligandcount(const int32_t* ligandTypes)
{
    int32_t n = 0;
    // Counting stops at the first 0 or after eight types, whichever comes first.
    while (n < kUbEditedLigands && ligandTypes[n] != 0)
        ++n;
    return n;
}

int32_t clampubexponent(int32_t n)
{
    // Example: 0 becomes 1, and 20 becomes 12.
    return std::clamp<int32_t>(n, 1, 12);
}

double clampubd0(double d0)
{
    if (!(d0 >= 0.5)) // NaN too
        return 0.5;
    // Example: 0.3 becomes 0.5, and 7.0 becomes 5.0.
    return d0 > 5.0 ? 5.0 : d0;
}

int32_t clampubselection(int32_t selection, int32_t lines)
{
    // Example: with 4 rows, selection 4 becomes 0; with 0 rows, selection 0 becomes -1; selection
    // -5 becomes -1.
    if (selection >= lines)
        return lines > 0 ? 0 : -1;
    return selection < -1 ? -1 : selection;
}

void removeubpolyhedron(int32_t index)
{
    removerecords(ubPolyhedra, ModelData.ubPolyhedronCount, index);
}

void removeubbond(int32_t index)
{
    removerecords(ubBonds, ModelData.ubBondCount, index);
}

UbSnapshot::UbSnapshot()
    : polyhedra_(copyrecords(ubPolyhedra, ModelData.ubPolyhedronCount)),
      bonds_(copyrecords(ubBonds, ModelData.ubBondCount)),
      polyhedronSelection_(ubPolyhedronSelection), bondSelection_(ubBondSelection)
{
}

void UbSnapshot::restore() const
{
    ModelDataBlock& m = ModelData;
    putback(ubPolyhedra, m.ubPolyhedronCount, m.ubPolyhedronCapacity, polyhedra_);
    putback(ubBonds, m.ubBondCount, m.ubBondCapacity, bonds_);
    ubPolyhedronSelection = polyhedronSelection_;
    ubBondSelection = bondSelection_;
}

bool deriveubbonds()
{
    ModelDataBlock& m = ModelData;
    // The old bonds are zeroed and the count is reset before deriving, so the list is replaced,
    // not extended.
    if (ubBonds != nullptr && m.ubBondCount > 0)
        std::memset(static_cast<void*>(ubBonds), 0, sizeof(UbBondSpec) * m.ubBondCount);
    m.ubBondCount = 0;
    for (int32_t p = 0; p < m.ubPolyhedronCount; ++p) {
        const int32_t centre = ubPolyhedra[p].centralType;
        for (int32_t a = 0; a < m.autoAngleCount; ++a) {
            const AutoAngleSpec& spec = autoAngles[a];
            if (spec.triples == nullptr)
                continue;
            const double d1 = spec.dMax1 > 0 ? spec.dMax1 : m.defaultMaxBondLength;
            const double d2 = spec.dMax2 > 0 ? spec.dMax2 : m.defaultMaxBondLength;
            const double angle = spec.angMax > 0 ? spec.angMax : 180.0;
            // The third side of the triangle formed by the two legs at the limiting angle.
            // Example: legs 2 and 2 at 90 degrees give sqrt(8), about 2.83. The max with 0 keeps
            // rounding from passing a negative value to sqrt.
            const double d = std::sqrt(std::max(
                0.0, d1 * d1 + d2 * d2 - 2 * d1 * d2 * std::cos(angle * m.degToRad)));
            for (int32_t t = 0; t < spec.count; ++t) {
                const TypeTuple3& triple = spec.triples[t];
                // Only triples whose first type is this polyhedron's central type give a bond,
                // between its two other types.
                if (triple.t[0] != centre)
                    continue;
                // The array grows only when the next bond would not fit.
                if (m.ubBondCount + 1 > m.ubBondCapacity &&
                    !growrecords(ubBonds, m.ubBondCapacity, 0)) {
                    errormessage("New allocation for U-B bonds failed");
                    return false;
                }
                UbBondSpec& b = ubBonds[m.ubBondCount];
                std::memset(static_cast<void*>(&b), 0, sizeof b);
                b.type1 = triple.t[1];
                b.type2 = triple.t[2];
                b.dMin = 0;
                b.dMax = d;
                b.f = 0.1;
                b.fPrime = -0.1;
                b.lsqF = 1;
                b.lsqFp = 1;
                b.dFactorMode = 0;
                b.exponent = 6;
                b.d0 = 1.0;
                ++m.ubBondCount;
            }
        }
    }
    return true;
}
