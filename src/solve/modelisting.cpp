// The per-mode listing block, the species' average energy contributions and the PED curves.
#include "solve/modelisting.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/numbertext.h"
#include "model/fcontable.h"
#include "solve/intensities.h"
#include "solve/modeanalysis.h"
#include "solve/rankedcontrib.h"
#include "solve/solvespecies.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Listing-flag entries (0 = section written).
constexpr int kDetailedModes = 6;
// Ranked contributions are fed from fractions only while this entry is listed and the Cartesian
// force mode is 0.
constexpr int kContributions = 9;
constexpr int kBasicModes = 10;

// A group row puts six values on its first line, then continues under the label; with 8 values,
// values 0 to 5 share the first line and 6 and 7 the second.
constexpr int kGroupPerLine = 6;
// Individual rows open an indented line before values 0, 8, 16 and so on, so the first value never
// sits on the label's line.
constexpr int kIndividualPerLine = 8;
// Two atoms a line, three components each, every atom closed by "/ ".
constexpr int kAtomsPerLine = 2;
// The species summary breaks its line after every eighth average.
constexpr int kSummaryPerLine = 8;
const char* const kGroupContinuation = "\n              "; // 14 blanks under the label
const char* const kRowIndent = "\n    ";

// A flag of 0 means the section is written; any other value suppresses it.
bool listed(int entry)
{
    return ModelData.listingFlags[entry] == 0;
}

// The counts of the row ranges, named as the listing sections use them.
struct RowCounts {
    int32_t Ba, Bm, Aa, Am, Ta, Tm, Pa, Pm, V, E, O, C, Kc, Ia, Im;
};

// RowCounts is filled by position, so this order must follow its field order exactly; reordering
// either silently swaps counts.
RowCounts rowcounts()
{
    const ModelDataBlock& m = ModelData;
    return {m.autoBondCount, m.manBondCount,         m.autoAngleCount,
            m.manAngleCount, m.autoTauCount,         m.manTauCount,
            m.autoPsiCount,  m.manPsiCount,          m.valenceFconCount,
            m.ubFconEnd,     m.ubFPrimeOffset,       m.fconCount,
            m.kappaCount,    m.autoInteractionCount, m.manInteractionCount};
}

// Work value w of rows first..first+count-1.
std::vector<double> workvalues(int32_t first, int32_t count, int w)
{
    std::vector<double> v;
    // Rows outside 1..fconCount yield 0, so the vector always holds count values.
    for (int32_t r = first; r < first + count; ++r)
        v.push_back(r >= 1 && r <= ModelData.fconCount ? fcons[r - 1].work[w] : 0.0);
    return v;
}

// Fractions of rows first..first+count-1, each entered into the sums and the ranking.
std::vector<double> fractions(int32_t first, int32_t count, double E2, int32_t K, double f)
{
    ModelDataBlock& m = ModelData;
    std::vector<double> v;
    for (int32_t r = first; r < first + count; ++r) {
        // Each fraction is also added into fconEnergySum, which writespeciessummary averages; this
        // happens only when writemodeblock's gate lets the block be written.
        const double x = energyfraction(r, E2);
        v.push_back(x);
        if (m.fconEnergySum != nullptr && r >= 1 && r <= m.fconTotal)
            m.fconEnergySum[r - 1] += x;
        if (listed(kContributions) && m.cartForceMode == 0)
            rankcontribution(r - 1, x, m.modeSpeciesLabel[K - 1], f);
    }
    return v;
}

// Fractions are printed fixed to 4 decimals, work values in scientific form with 2, both 11 wide.
void grouprow(TextWriter& out, const char* label, const double* values, int32_t count,
              GroupValues kind)
{
    out.text(label);
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0 && i % kGroupPerLine == 0)
            out.text(kGroupContinuation);
        if (kind == GroupValues::kFractions)
            out.fixed(values[i], 11, 4);
        else
            out.scientific(values[i], 11, 2);
    }
    out.text('\n');
}

// An individual row of values value(0) .. value(count - 1).
template <class Value>
void individualrow(TextWriter& out, const char* label, int32_t count, Value value)
{
    out.text(label);
    for (int32_t i = 0; i < count; ++i) {
        // With count 0 only the label and a newline are written.
        if (i % kIndividualPerLine == 0)
            out.text(kRowIndent);
        out.scientific(value(i), 11, 2);
    }
    out.text('\n');
}

void groupwork(TextWriter& out, const char* label, int32_t first, int32_t count, int w)
{
    const std::vector<double> v = workvalues(first, count, w);
    grouprow(out, label, v.data(), count, GroupValues::kChanges);
}

void groupenergy(TextWriter& out, const char* label, int32_t first, int32_t count, double E2,
                 int32_t K, double f)
{
    const std::vector<double> v = fractions(first, count, E2, K, f);
    grouprow(out, label, v.data(), count, GroupValues::kFractions);
}

void individualcoords(TextWriter& out, const char* label, int32_t first, int32_t last)
{
    // The range is clipped to the coordinates present. With first 5, last 10 and 8 coordinates,
    // end is 8 and totco[4..7] are listed; first below 1 or an empty range lists nothing.
    const int32_t end = std::min(last, ModelData.totcoCount);
    const int32_t count = first >= 1 && end >= first ? end - first + 1 : 0;
    individualrow(out, label, count, [first](int32_t i) { return totco[first - 1 + i].modeValue; });
}

void changerows(TextWriter& out, const RowCounts& n)
{
    const ModelDataBlock& m = ModelData;
    const int32_t B = n.Ba + n.Bm;
    // Bond rows appear for Cartesian force modes 0 and 1; every later row needs mode 0.
    if (m.cartForceMode < 2) {
        if (n.Ba > 0)
            groupwork(out, " Net Bds/Gp:  ", 1, n.Ba, 2);
        if (n.Bm > 0)
            groupwork(out, " Net MBds/Gp: ", n.Ba + 1, n.Bm, 2);
        if (n.Ba > 0)
            groupwork(out, " Av Bds/Gp:   ", 1, n.Ba, 1);
        if (n.Bm > 0)
            groupwork(out, " Av MBds/Gp:  ", n.Ba + 1, n.Bm, 1);
    }
    if (m.cartForceMode != 0)
        return;
    // The UB rows run from n.V+1 to n.E.
    if (m.ubPolyhedronCount > 0)
        groupwork(out, " Av UB Bd/Gp: ", n.V + 1, n.E - n.V, 1);
    // Rows lie bonds first, then angles, taus and psis, automatic before manual. r advances past
    // kinds of count 0 so the later kinds keep their rows; with 3+2 bonds and 4 automatic angles,
    // the manual angles start at row 10.
    int32_t r = B + 1;
    const struct {
        const char* label;
        int32_t count;
    } kinds[] = {{" Abs Ang/Gp:  ", n.Aa}, {" Abs MAng/Gp: ", n.Am}, {" Abs Tau/Gp:  ", n.Ta},
                 {" Abs MTau/Gp: ", n.Tm}, {" Abs Psi/Gp:  ", n.Pa}, {" Abs MPsi/Gp: ", n.Pm}};
    for (const auto& k : kinds) {
        if (k.count > 0)
            groupwork(out, k.label, r, k.count, 2);
        r += k.count;
    }
}

void energyrows(TextWriter& out, const RowCounts& n, double E2, int32_t K, double f)
{
    const ModelDataBlock& m = ModelData;
    const int32_t B = n.Ba + n.Bm;
    if (m.cartForceMode < 2) {
        if (n.Ba > 0)
            groupenergy(out, " Bnd En/Gp:   ", 1, n.Ba, E2, K, f);
        if (n.Bm > 0)
            groupenergy(out, " MBnd En/Gp:  ", n.Ba + 1, n.Bm, E2, K, f);
    }
    if (m.cartForceMode != 0)
        return;
    if (m.ubPolyhedronCount > 0) {
        // With f' given, the range extends by n.O rows past n.E.
        if (m.ubFPrimeMode != kUbFPrimeGiven)
            groupenergy(out, " UB f En/Gp:  ", n.V + 1, n.E - n.V, E2, K, f);
        else
            groupenergy(out, " UB f' En/Gp: ", n.V + 1, n.E + n.O - n.V, E2, K, f);
        // The kappa rows are the last n.Kc rows up to n.C.
        if (n.Kc > 0)
            groupenergy(out, " UB Kappa En: ", n.C - n.Kc + 1, n.Kc, E2, K, f);
    }
    // These are the same starts changerows reaches by stepping r.
    const int32_t angles = B + 1, taus = B + n.Aa + n.Am + 1, psis = taus + n.Ta + n.Tm;
    if (n.Aa > 0)
        groupenergy(out, " Ang En/Gp:   ", angles, n.Aa, E2, K, f);
    if (n.Am > 0)
        groupenergy(out, " MAng En/Gp:  ", angles + n.Aa, n.Am, E2, K, f);
    if (m.tauCoordCount > 0)
        groupenergy(out, " Tau En/Gp:   ", taus, n.Ta, E2, K, f);
    if (n.Tm > 0)
        groupenergy(out, " MTau En/Gp:  ", taus + n.Ta, n.Tm, E2, K, f);
    if (n.Pa > 0)
        groupenergy(out, " Psi En/Gp:   ", psis, n.Pa, E2, K, f);
    if (n.Pm > 0)
        groupenergy(out, " MPsi En/Gp:  ", psis + n.Pa, n.Pm, E2, K, f);
    // Interaction rows follow the n.C force-constant rows, in the numbering rowenergy reads them
    // by.
    if (n.Ia > 0)
        groupenergy(out, " A Int En/Gp: ", n.C + 1, n.Ia, E2, K, f);
    if (n.Im > 0)
        groupenergy(out, " M Int En/Gp: ", n.C + n.Ia + 1, n.Im, E2, K, f);
}

void detailrows(TextWriter& out, const RowCounts& n)
{
    const ModelDataBlock& m = ModelData;
    if (m.cartForceMode < 2)
        individualcoords(out, " Individual Bonds: ", 1, m.bondCoordCount);
    if (m.cartForceMode == 0) {
        if (m.ubPolyhedronCount > 0)
            individualcoords(out, " Individual Urey-Bradley X-X Bonds: ", m.firstUbBondCoord,
                             m.lastUbBondCoord);
        if (n.Aa > 0)
            individualcoords(out, " Individual Angles: ", m.firstAngleCoord, m.lastAngleCoord);
        if (n.Ta > 0)
            individualcoords(out, " Individual Tau Angles: ", m.firstTauCoord, m.lastTauCoord);
        if (n.Pa > 0)
            individualcoords(out, " Individual Psi Angles: ", m.firstPsiCoord, m.lastPsiCoord);
    }
    out.text(" Atomic Displacements: ");
    for (int32_t a = 0; a < m.primaryAtomCount; ++a) {
        if (a % kAtomsPerLine == 0)
            out.text(kRowIndent);
        const double* d = m.modeDisplacement + 3 * static_cast<int64_t>(a);
        for (int k = 0; k < 3; ++k)
            out.scientific(d[k], 11, 2);
        out.text("/ ");
    }
    out.text('\n');
}

} // namespace

// Rows 1..fconCount read work value 0 of the force constant, the next autoInteractionCount rows
// the automatic interactions, then the manual ones. With fconCount 10 and 3 automatic
// interactions, row 12 reads autoInteractions[1] and row 14 manInteractions[0]; anything beyond
// gives 0.
double rowenergy(int32_t r)
{
    const ModelDataBlock& m = ModelData;
    if (r >= 1 && r <= m.fconCount)
        return fcons[r - 1].work[0];
    const int32_t a = r - m.fconCount;
    if (a >= 1 && a <= m.autoInteractionCount)
        return autoInteractions[a - 1].modeValue;
    const int32_t b = a - m.autoInteractionCount;
    if (b >= 1 && b <= m.manInteractionCount)
        return manInteractions[b - 1].modeValue;
    return 0.0;
}

// A total of 0 or less, as for a still mode, makes every fraction 0 rather than dividing.
double energyfraction(int32_t r, double E2)
{
    return E2 > 0.0 ? rowenergy(r) / E2 : 0.0;
}

// Entry points for other files; they share the layout of the mode block's rows.
void writegrouprow(FILE* f, const char* label, const double* values, int32_t count,
                   GroupValues kind)
{
    TextWriter out(f);
    grouprow(out, label, values, count, kind);
}

void writeindividualrow(FILE* f, const char* label, const double* values, int32_t count)
{
    TextWriter out(f);
    individualrow(out, label, count, [values](int32_t i) { return values[i]; });
}

void writemodeblock(int32_t K, int32_t m, double E2)
{
    const ModelDataBlock& md = ModelData;
    FILE* out = md.listingFile;
    // Nothing is written outside the final pass or with basic mode listing off, so neither the
    // listing block nor the modes-file lines appear then.
    if (!AppState.finalPass || !listed(kBasicModes) || out == nullptr)
        return;
    const int c = md.currentIsoConfig;
    // Per-mode arrays of configuration c are indexed by i = K-1 with a stride per mode: 4 for NRVS
    // factors, 6 for the polarisability tensor, 3 for dipole components.
    const int64_t i = K - 1;
    const double f = md.speciesEigenValues[m - 1];
    const RowCounts n = rowcounts();
    {
        // The whole block leaves in large pieces.
        TextWriter w(out);
        w.text("\n#### ");
        w.integer(K, 3);
        w.fixed(f, 8, 1);
        w.text(" (");
        w.fixed(md.modeObsFreq[c][i], 6, 1);
        w.text(")  IR-INT:");
        w.scientific(md.modeIrIntensity[c][i], 10, 2);
        w.text("  R-INT:");
        w.scientific(md.modeRamanIntensity[c][i], 10, 2);
        w.text("  DP:");
        w.scientific(md.modeDepolRatio[c][i], 10, 2);
        w.text('\n');
        if (md.nrvsEnabled) {
            const ModeSpectroscopy& sp = modeSpectroscopy;
            const double T = sp.nrvsTotal;
            w.text("                          NRVS - average:");
            w.fixed(md.modeNrvsFactor[c] != nullptr ? md.modeNrvsFactor[c][4 * i] : 0.0, 6, 3);
            const char* const axes[] = {"   x:", " y:", "  z:"};
            for (int k = 0; k < 3; ++k) {
                w.text(axes[k]);
                // Each axis value is that axis's share of the NRVS total, 0 when the total is not
                // positive.
                w.fixed(T > 0.0 ? sp.nrvsAxis[k] / T : 0.0, 6, 3);
            }
            w.text("\n\n");
        }
        if (md.refineMode != 0) {
            const double s2 = md.dispScale * md.dispScale;
            const double u = modequantum(1.0);
            w.text(" *** Freq Recalculated from Atomic Motions: ");
            // The mode energy with the square of the displacement factor removed, as a ratio to
            // modequantum(1.0); 0 when either is not positive.
            w.fixed(s2 > 0.0 && u > 0.0 ? (md.modeEnergy / s2) / u : 0.0, 8, 1);
            w.text("\n\n");
        }
        changerows(w, n);
        energyrows(w, n, E2, K, f);
        if (md.cartForceMode < 2) {
            w.text(" Pol. Tensor: ");
            for (int k = 0; k < 6; ++k)
                w.scientific(md.modePolTensor[c][6 * i + k], 11, 2);
            w.text('\n');
        }
        w.text(" Dipole Comps:");
        for (int k = 0; k < 3; ++k)
            w.scientific(md.modeDipoleComps[c][3 * i + k], 11, 2);
        w.text('\n');
        // Detailed rows come only when their own listing flag is also 0.
        if (listed(kDetailedModes))
            detailrows(w, n);
    }
    // This runs after the writer's scope has ended, and only on the gated path above.
    if (md.motionFileOn)
        writemodesfilelines(K);
}

void writespeciessummary()
{
    const ModelDataBlock& m = ModelData;
    FILE* out = m.listingFile;
    if (!AppState.finalPass || !listed(kBasicModes) || m.cartForceMode != 0 || m.frequenciesOnly ||
        out == nullptr)
        return;
    TextWriter w(out);
    w.text("\n Average Energy Contributions for Species from Each Force Constant\n    ");
    for (int32_t r = 1; r <= m.fconTotal; ++r) {
        const double sum = m.fconEnergySum != nullptr ? m.fconEnergySum[r - 1] : 0.0;
        // Each force constant's summed fraction is averaged over the species' coordinates: a sum
        // of 2.4 over 6 coordinates prints 0.400; with no coordinates it prints 0.
        w.fixed(m.speciesCoordCount > 0 ? sum / m.speciesCoordCount : 0.0, 8, 3);
        if (r % kSummaryPerLine == 0)
            w.text("\n    ");
    }
    w.text('\n');
}

void storepedfractions(int32_t K, double E2)
{
    ModelDataBlock& m = ModelData;
    const int c = m.currentIsoConfig;
    // Without PED curves or their store for this configuration, earlier values stay untouched and
    // the stale mark is not cleared.
    if (!m.pedCurvesOn || m.modePedFraction[c] == nullptr)
        return;
    for (int k = 0; k < kPedCurves; ++k) {
        // A curve with no rows keeps its previous slot value.
        if (m.pedCurveCount[k] <= 0)
            continue;
        double sum = 0.0;
        // At most kPedCurveFcons rows count per curve; row numbers outside 1..fconTotal are
        // skipped.
        for (int j = 0; j < m.pedCurveCount[k] && j < kPedCurveFcons; ++j) {
            const int32_t r = m.pedCurveFcons[k][j];
            if (r >= 1 && r <= m.fconTotal)
                sum += energyfraction(r, E2);
        }
        // Four slots per mode, curve k at slot k of mode K.
        m.modePedFraction[c][4 * static_cast<int64_t>(K - 1) + k] = sum;
    }
    // The curves are marked current only after a mode has been stored.
    m.pedCurvesStale = 0;
}
