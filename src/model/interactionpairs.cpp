// The automatic and manual interaction pairs of the coordinate location.
#include "model/interactionpairs.h"

#include "base/modeldata.h"
#include "model/calcprogress.h"
#include "model/coordsearch.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// An angle window is in use when its upper limit exceeds this (degrees).
constexpr double kWindowOff = 0.01;
// Interaction numbers of manual specifications start above this.
constexpr int32_t kManualBase = 10000;

// Finds pairs of located internal coordinates to couple with an interaction force constant, and
// appends each pair as {specification, i, j} to kint. matchinteraction collects the atoms two
// coordinates share and reads the types of the first two. It then tests each automatic
// specification in order: oneshared and twoshared decide by coordinate kind and by where each
// angle's atoms[0] lies, and inwindow checks any angle they set up. findautointeractions runs
// matchinteraction for every coordinate against each earlier one, and findmaninteractions adds the
// explicit pairs after them. Both grow kint through growkint and advance ModelData.kintCount.
enum Kind { Bond, Angle, Other };

Kind kindof(int32_t k)
{
    // Bonds are numbered first and angles next, so two upper bounds classify a 1-based number;
    // anything past lastAngleCoord is Other.
    if (k <= ModelData.bondCoordCount)
        return Bond;
    if (k <= ModelData.lastAngleCoord)
        return Angle;
    return Other;
}

int atomcount(Kind kind)
{
    return kind == Bond ? 2 : kind == Angle ? 3 : 4;
}

// Apex and far ends of an angle set up by a match, for the window test.
struct Window {
    bool set = false;
    int32_t apex = 0, end1 = 0, end2 = 0;
};

// Far end of bond k seen from the shared atom c: atom 1 when atom 2 is c, else atom 2 as
// reached.
int32_t farend(const InternalCoord& b, int32_t c)
{
    return b.atoms[1] == c ? b.atoms[0] : b.atoms[2];
}

bool inwindow(const AutoInteractionSpec& spec, const Window& w)
{
    double u[3], v[3], uu = 0, vv = 0, uv = 0;
    for (int x = 0; x < 3; ++x) {
        u[x] = atompos(w.end1)[x] - atompos(w.apex)[x];
        v[x] = atompos(w.end2)[x] - atompos(w.apex)[x];
        uu += u[x] * u[x];
        vv += v[x] * v[x];
        uv += u[x] * v[x];
    }
    // A zero-length leg makes uu*vv zero, so the cosine is taken as 1 and the angle as 0 degrees.
    // The clamp below stops rounding just past ±1 from giving acos a NaN.
    double c = uu * vv > 0 ? uv / std::sqrt(uu * vv) : 1.0;
    c = std::min(1.0, std::max(-1.0, c));
    // Dividing by degToRad turns acos's radians into degrees; both limits of the window are
    // inclusive.
    const double angle = std::acos(c) / ModelData.degToRad;
    return spec.angMin <= angle && angle <= spec.angMax;
}

bool kindaccepts(int kind, int centresOnShared)
{
    // Two angles: kind 0 both centres on c1, kind 1 exactly one, kind 2 neither.
    return (kind == 0 && centresOnShared == 2) || (kind == 1 && centresOnShared == 1) ||
           (kind == 2 && centresOnShared == 0);
}

// Step 3.3: one shared atom (or more than two).
bool oneshared(const AutoInteractionSpec& spec, const InternalCoord& a, Kind ka,
               const InternalCoord& b, Kind kb, int32_t c1, Window& w)
{
    // Two bonds meeting at c1 form an angle with apex c1; their far ends go into the window so the
    // angle limits can be tested.
    if (ka == Bond && kb == Bond) {
        w = {true, c1, farend(a, c1), farend(b, c1)};
        return true;
    }
    // Bond with angle: kind 0 needs the shared atom in the angle's atoms[0], and every other kind
    // needs it elsewhere.
    if (ka != kb) {
        const InternalCoord& angle = ka == Angle ? a : b;
        return spec.kind == 0 ? angle.atoms[0] == c1 : angle.atoms[0] != c1;
    }
    // Two angles: the bool sum counts how many of them hold c1 in atoms[0], from 0 to 2.
    return kindaccepts(spec.kind, (a.atoms[0] == c1) + (b.atoms[0] == c1));
}

// Step 3.4: two shared atoms.
bool twoshared(const AutoInteractionSpec& spec, int32_t i, int32_t j, const InternalCoord& a,
               Kind ka, const InternalCoord& b, Kind kb, int32_t c1, int32_t c2, Window& w)
{
    if (ka == Bond && kb == Bond) {
        // The message is written only when the listing is open; the pair is accepted either way,
        // without a window.
        if (ModelData.listingFile != nullptr)
            std::fprintf(ModelData.listingFile,
                         " **** ERROR - BOND-BOND WITH TWO COMMON ATOMS - %4d%4d\n", i, j);
        return true;
    }
    if (ka != kb) {
        const InternalCoord& angle = ka == Angle ? a : b;
        // Bond with angle: accepted when the angle's atoms[0] is either shared atom.
        return angle.atoms[0] == c1 || angle.atoms[0] == c2;
    }
    // Two angles whose atoms[1] and atoms[2] are the same pair, in either order, are never paired.
    if ((a.atoms[1] == b.atoms[1] && a.atoms[2] == b.atoms[2]) ||
        (a.atoms[1] == b.atoms[2] && a.atoms[2] == b.atoms[1]))
        return false;
    // Other kinds need a's atoms[0] on a shared atom and b's atoms[0] on some other atom; if a's
    // is on neither shared atom, the pair fails whatever b holds.
    if (spec.kind != 0) {
        if (a.atoms[0] == c1)
            return b.atoms[0] != c1;
        if (a.atoms[0] == c2)
            return b.atoms[0] != c2;
        return false;
    }
    // Kind 0 needs both angles to have the same atoms[0], and that atom must be one of the shared
    // ones; the other shared atom is then the common leg.
    const int32_t apex = a.atoms[0];
    if ((apex != c1 && apex != c2) || b.atoms[0] != apex)
        return false;
    // Example: apex c1 = 5 and c2 = 8 give sharedLeg 8; an angle with atoms[1] == 8 then
    // contributes images[0] as its far end.
    const int32_t sharedLeg = apex == c1 ? c2 : c1;
    // The legs that are not shared, each as reached (slot 4 for leg 1, slot 5 for leg 2).
    const int32_t endA = a.atoms[1] == sharedLeg ? a.images[0] : a.atoms[3];
    const int32_t endB = b.atoms[1] == sharedLeg ? b.images[0] : b.atoms[3];
    w = {true, apex, endA, endB};
    return true;
}

bool growkint()
{
    ModelDataBlock& m = ModelData;
    // Room is added 20 records at a time, and only once kintCount has reached the capacity.
    if (m.kintCount < m.kintCapacity)
        return true;
    if (growrecords(kint, m.kintCapacity, m.kintCapacity + 20))
        return true;
    // The callers stop on false, keeping whatever kint already holds.
    errormessage("New allocation for kint failed");
    return false;
}

} // namespace

int32_t matchinteraction(int32_t i, int32_t j)
{
    const ModelDataBlock& m = ModelData;
    const InternalCoord& a = totco[i - 1];
    const InternalCoord& b = totco[j - 1];
    const Kind ka = kindof(i), kb = kindof(j);
    int32_t shared[3] = {0, 0, 0};
    int count = 0;
    // Every slot of a is compared with every slot of b; a repeated atom counts once per matching
    // slot pair, and only the first three matches are stored.
    for (int x = 0; x < atomcount(ka); ++x)
        for (int y = 0; y < atomcount(kb); ++y)
            if (a.atoms[x] == b.atoms[y]) {
                if (count < 3)
                    shared[count] = a.atoms[x];
                ++count;
            }
    // Coordinates with no common atom never interact.
    if (count == 0)
        return 0;
    const int32_t c1 = shared[0], c2 = shared[1];
    // These are the types of the first two shared atoms, or 0 when validatom rejects the atom
    // number.
    const int32_t t1 = validatom(c1) ? genat[c1 - 1].type : 0;
    const int32_t t2 = validatom(c2) ? genat[c2 - 1].type : 0;
    // Specifications are tried in order, and the first item that passes returns its 1-based
    // number, so an earlier specification wins over a later one.
    for (int32_t k = 1; k <= m.autoInteractionCount; ++k) {
        const AutoInteractionSpec& spec = autoInteractions[k - 1];
        // An angMax at or below kWindowOff turns the angle test off; with angMax 0, for example,
        // any accepted item is final.
        const bool window = spec.angMax > kWindowOff;
        for (int32_t n = 0; n < spec.count; ++n) {
            const InteractionItem& item = spec.items[n];
            // The item's two primary force-constant numbers must equal the coordinates' fcon
            // values, in either order.
            if (!((item.prim1 == a.fcon && item.prim2 == b.fcon) ||
                  (item.prim1 == b.fcon && item.prim2 == a.fcon)))
                continue;
            // A coordinate past the angles never takes part in an automatic interaction, even when
            // the fcon numbers match.
            if (ka == Other || kb == Other)
                continue;
            Window w;
            bool accepted;
            // One shared atom, or more than two, uses item.com1 alone and needs com2 to be zero;
            // exactly two shared atoms need both common types, in either order.
            if (count != 2) {
                accepted = item.com2 == 0 && item.com1 == t1 &&
                           oneshared(spec, a, ka, b, kb, c1, w);
            } else {
                accepted = item.com2 != 0 &&
                           ((item.com1 == t1 && item.com2 == t2) ||
                            (item.com1 == t2 && item.com2 == t1)) &&
                           twoshared(spec, i, j, a, ka, b, kb, c1, c2, w);
            }
            if (!accepted)
                continue;
            // The window is tested only when it is on and a bond-bond or kind-0 angle-angle match
            // has set it; a failed window moves on to the next item.
            if (!window || !w.set || inwindow(spec, w))
                return k;
        }
    }
    return 0;
}

bool findautointeractions()
{
    ModelDataBlock& m = ModelData;
    // The found counts are rebuilt from zero on each run.
    for (int32_t k = 0; k < m.autoInteractionCount; ++k)
        autoInteractions[k].found = 0;
    const bool listed = listingon(kListBondsAngles);
    if (listed)
        std::fprintf(m.listingFile,
                     "\n Pairs of Coordinates in Interactions - Located Automatically\n"
                     "\n   No.    Fcon   Primary Coordinates\n\n");
    for (int32_t i = 1; i <= m.totcoCount; ++i) {
        // A true return from calcpoint stops the search with false and leaves the pairs stored so
        // far in kint.
        if (calcpoint(CalcStep::Location, i - 1, m.totcoCount))
            return false;
        // Only coordinate i needs a valence force constant (fcon up to valenceFconCount); the
        // earlier coordinate j is not checked.
        if (totco[i - 1].fcon > m.valenceFconCount)
            continue;
        // Because j < i, each unordered pair is taken once, with the later coordinate stored
        // first.
        for (int32_t j = 1; j < i; ++j) {
            const int32_t k = matchinteraction(i, j);
            if (k <= 0)
                continue;
            if (!growkint())
                return false;
            kint[m.kintCount++] = {k, i, j};
            ++autoInteractions[k - 1].found;
            // The listed Fcon number follows all fconCount force constants; for example, fconCount
            // 40 and k 2 print 42.
            if (listed)
                std::fprintf(m.listingFile, "%5d   %4d   %4d %4d\n", m.kintCount, m.fconCount + k,
                             i, j);
        }
    }
    return true;
}

bool findmaninteractions()
{
    ModelDataBlock& m = ModelData;
    const bool listed = listingon(kListBondsAngles);
    if (listed)
        std::fprintf(m.listingFile, "\n Pairs of Coordinates in Interactions - Manually "
                                    "Specified\n  No.    Fcon   Primary Coordinates\n\n");
    // Interactions couple bond, angle, tau and psi coordinates only: a Urey-Bradley bond or a
    // number past the located coordinates would put a term outside the matrix.
    const int32_t last = std::min(m.lastPsiCoord, m.totcoCount);
    for (int32_t n = 1; n <= m.manInteractionCount; ++n) {
        const ManInteractionSpec& spec = manInteractions[n - 1];
        // A negative count gives no pairs, and a count above kManInteractionPairs is cut to it.
        const int32_t pairs = std::min(std::max(spec.count, 0), kManInteractionPairs);
        for (int32_t p = 0; p < pairs; ++p) {
            const int32_t a = spec.pairs[p][0], b = spec.pairs[p][1];
            // Only numbers from 1 to last pass; with lastPsiCoord 30 and totcoCount 25, for
            // example, 27 is refused.
            if (a < 1 || a > last || b < 1 || b > last) {
                if (m.listingFile != nullptr)
                    std::fprintf(m.listingFile, "***Error - Invalid coordinate number(s): %d %d\n",
                                 a, b);
                continue;
            }
            if (!growkint())
                return false;
            // Manual types are kManualBase plus the 1-based specification number, so the third
            // specification stores 10003.
            kint[m.kintCount++] = {kManualBase + n, a, b};
            // The listed Fcon numbers come after the automatic interaction numbers, matching
            // listinteractions.
            if (listed)
                std::fprintf(m.listingFile, "    %d       %d      %d   %d\n", m.kintCount,
                             m.fconCount + m.autoInteractionCount + n, a, b);
        }
    }
    return true;
}
