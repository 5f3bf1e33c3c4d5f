// The frequency listing: output headers before the solution, the lists of frequencies and
// NRVS factors after it, with the spectrum-file records of every listed mode.
#include "solve/listfreq.h"

#include "base/modeldata.h"
#include "base/numbertext.h"
#include "base/services.h"
#include "model/calcprogress.h"
#include "model/nrvsobs.h"
#include "solve/solvemodes.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The rule that listfrequencies writes on both sides of the deviation summaries; the lists and the
// NRVS list open with their own rule, passed to put as a literal.
const char* const kRule = "\n------------------------------------\n";

// printf's text of format into the writer. The listing after the solution leaves through one
// writer alone, so that its pieces keep their order whatever their size.
[[gnu::format(printf, 2, 3)]] void put(TextWriter& w, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the length the whole text needs, not what it stored. A text of 600
    // characters returns 600, which is 512 or more, so the second branch formats it again into a
    // string of 601.
    const int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // A negative length is an encoding failure, and then nothing is written.
    if (length < 0)
        return;
    if (static_cast<std::size_t>(length) < sizeof text) {
        w.text(text, static_cast<std::size_t>(length));
        return;
    }
    std::string longer(static_cast<std::size_t>(length) + 1, '\0');
    // The first vsnprintf used up args, so the list has to be started again before the second
    // formatting.
    va_start(args, format);
    std::vsnprintf(longer.data(), longer.size(), format, args);
    va_end(args);
    w.text(longer.data(), static_cast<std::size_t>(length));
}

// Zero stands for "not given". Only an exact 0.0 takes the fallback, so a negative value is kept
// as it stands.
void defaultsifzero(double& value, double fallback)
{
    if (value == 0.0)
        value = fallback;
}

// "%4d" count, then count values "%3d": 23 on the first line, 24 on every further one.
void writecountedrow(FILE* f, int32_t count, int value)
{
    std::fprintf(f, "%4d", count);
    // The count takes the first of 24 slots, so column starts at 1. With count 30, values 1 to 23
    // end the first line, column drops to 0, and the remaining 7 end with the break on the last
    // value.
    int column = 1;
    for (int32_t i = 0; i < count; ++i) {
        std::fprintf(f, "%3d", value);
        if (++column == 24 || i == count - 1) {
            std::fprintf(f, "\n");
            column = 0;
        }
    }
}

// count values of the given width, perLine to a line and a line break after the last.
void writerows(FILE* f, int32_t count, int width, const int32_t* values, int value, int perLine)
{
    for (int32_t i = 0; i < count; ++i) {
        // When values is null, every field prints the single value instead. modesheader uses this
        // to write dof copies of 1.
        std::fprintf(f, "%*d", width, values != nullptr ? values[i] : value);
        // A count of 0 writes nothing, not even a line break. With dof 9 and perLine 24, nine "
        // 1" fields are followed by one break.
        if ((i + 1) % perLine == 0 || i == count - 1)
            std::fprintf(f, "\n");
    }
}

void spectrumheader(FILE* f)
{
    const ModelDataBlock& m = ModelData;
    // The third field is 3 * primaryAtomCount - 3, the same count that modesheader calls dof. With
    // 4 primary atoms it is 9. The remaining five fields are zeros.
    std::fprintf(f, "%5d%5d%5d%5d%5d%5d%5d%5d\n", m.secondaryAtomCount, m.bondCoordCount,
                 3 * m.primaryAtomCount - 3, 0, 0, 0, 0, 0);
    // There are two records of two zero fields, each followed by an empty line.
    for (int k = 0; k < 2; ++k)
        std::fprintf(f, "%5d%5d\n\n", 0, 0);
    std::fprintf(f, "%12.3e%12.3e%12.3e%12.3e%12.3e%12.3e\n", m.specLineWidthIr,
                 m.specLineWidthRaman, m.specMinTransIr, m.specHScale, 0.0, 0.0);
    std::fprintf(f, "%12.3e%12.3e%12.3e%12.3e%12.3e%12.3e\n", m.specLowLimit, m.specHighLimit,
                 m.specMaxIntIr, m.specMaxIntRaman, 0.0, 0.0);
}

void modesheader(FILE* f)
{
    const ModelDataBlock& m = ModelData;
    // With 5 primary atoms, dof is 12. The row written next is then twelve "  1" fields on a
    // single line.
    const int32_t dof = 3 * m.primaryAtomCount - 3;
    std::fprintf(f, "%5d%5d%5d%5d%5d%5d%5d%5d%5d\n", m.primaryAtomCount, m.secondaryAtomCount,
                 m.bondCoordCount, dof, 0, 0, 0, 0, 0);
    std::fprintf(f, "%8.3f%8.3f\n", 0.5, 100.0);
    writerows(f, dof, 3, nullptr, 1, 24);
    writecountedrow(f, m.atomTypeCount, 4);
    writecountedrow(f, m.autoBondCount, 1);
    std::fprintf(f, "0\n");
    std::fprintf(f, "0    0.00 0    0.00 0    0.00 0    0.00 0    0.00 0    0.00\n");
    std::fprintf(f, "%5d %5d %5d\n", m.useLattice[0], m.useLattice[1], m.useLattice[2]);
    // Line r holds entry r of each of the three columns of cellMatrix. The matrix is written
    // transposed to how it is indexed.
    for (int r = 0; r < 3; ++r)
        std::fprintf(f, "%13.5e %13.5e %13.5e\n", m.cellMatrix[0][r], m.cellMatrix[1][r],
                     m.cellMatrix[2][r]);
    // One iprim entry for each secondary atom, 12 to a line and 5 wide.
    writerows(f, m.secondaryAtomCount, 5, m.iprim, 0, 12);
    const int32_t atoms = m.primaryAtomCount + m.secondaryAtomCount;
    // The atoms are numbered from 1 over primary plus secondary atoms, so genat must hold that
    // many entries.
    for (int32_t n = 1; n <= atoms; ++n) {
        const GeneratedAtom& a = genat[n - 1];
        double frac[3];
        for (int k = 0; k < 3; ++k) {
            frac[k] = 0.0;
            // Each fractional coordinate is the row vector (pos + centreOfMass) multiplied by
            // column k of reciprocalMatrix.
            for (int j = 0; j < 3; ++j)
                frac[k] += (a.pos[j] + m.centreOfMass[j]) * m.reciprocalMatrix[j][k];
        }
        std::fprintf(f, "%5d%5d%14.5f%14.5f%14.5f  %-6s\n", n, a.type, frac[0], frac[1], frac[2],
                     a.label);
    }
    // One record for each bond coordinate, numbered from 1, taken from totco[t - 1].
    for (int32_t t = 1; t <= m.bondCoordCount; ++t) {
        const InternalCoord& b = totco[t - 1];
        std::fprintf(f, "%5d%5d%5d%5d%5d\n", t, b.fcon, b.atoms[0], b.atoms[1], b.atoms[2]);
    }
}

// The four-character species label of mode K (1-based).
void modelabel(int32_t K, char* label)
{
    // Exactly four bytes are copied and then terminated, so label needs room for 5. A NUL inside
    // the four bytes shortens the label that labelright sees.
    std::memcpy(label, ModelData.modeSpeciesLabel[K - 1], 4);
    label[4] = '\0';
}

int32_t representationdim(int32_t K)
{
    const int32_t s = ModelData.modeSpecies[K - 1];
    // Species numbers run from 1 to kSpeciesSlots. Anything else, such as 0 for a mode without a
    // species, yields 0 in the one-digit degeneracy column.
    return s >= 1 && s <= kSpeciesSlots ? ModelData.species[s - 1].representationDim : 0;
}

// The label as "%4s" writes it.
void labelright(TextWriter& w, const char* label)
{
    const std::size_t length = std::strlen(label);
    // The label is padded on the left to four columns, as "%4s" does. Labels from modelabel never
    // exceed four characters, so none is cut.
    if (length < 4)
        w.text("    ", 4 - length);
    w.text(label, length);
}

void spectrumrecords(TextWriter& w, int c, int32_t K)
{
    const ModelDataBlock& m = ModelData;
    // The mode arrays of configuration c are indexed from 0. The tensors are stored 6 values per
    // mode and the dipoles 3 per mode, both at k.
    const std::size_t k = static_cast<std::size_t>(K - 1);
    char label[5];
    modelabel(K, label);
    // "%4d%4s%4d%13.5e%13.5e%13.5e%13.5e", then the tensor and the dipole in "%12.3e".
    w.integer(K, 4);
    labelright(w, label);
    w.integer(m.modeSpecies[k], 4);
    for (const double v : {m.modeFreq[c][k], m.modeIrIntensity[c][k], m.modeRamanIntensity[c][k],
                           m.modeDepolRatio[c][k]})
        w.scientific(v, 13, 5, 'e');
    w.text('\n');
    // A missing tensor or dipole array still writes its line, filled with zeros, so every mode
    // record keeps three lines.
    const double* p = m.modePolTensor[c] != nullptr ? m.modePolTensor[c] + 6 * k : nullptr;
    const double* d = m.modeDipoleComps[c] != nullptr ? m.modeDipoleComps[c] + 3 * k : nullptr;
    for (int i = 0; i < 6; ++i)
        w.scientific(p != nullptr ? p[i] : 0.0, 12, 3, 'e');
    w.text('\n');
    for (int i = 0; i < 3; ++i)
        w.scientific(d != nullptr ? d[i] : 0.0, 12, 3, 'e');
    w.text('\n');
}

// The listed isotope configurations.
int listedconfigs()
{
    const ModelDataBlock& m = ModelData;
    // Refine mode 1, and refine mode 3 with refined orientations, list only the first
    // configuration.
    if ((m.refineMode == 3 && m.nrvsRefineOrientations) || m.refineMode == 1)
        return 1;
    // Otherwise the count is clamped to 1..kIsoConfigs, so a count of 0 still lists configuration
    // 1.
    return m.isoConfigCount < 1             ? 1
           : m.isoConfigCount > kIsoConfigs ? kIsoConfigs
                                            : m.isoConfigCount;
}

double delta(double calculated, double observed)
{
    // An observed value at or below kListedObservedMinimum counts as unobserved and gives a delta
    // of 0. calc 1012.3 with obs 1000.0 gives 12.3, while with obs 0.05 it gives 0.0.
    return observed > kListedObservedMinimum ? calculated - observed : 0.0;
}

// The mode at list position n (1-based) of configuration c, or 0 when the order has none.
int32_t modeatposition(int c, int32_t n)
{
    const ModelDataBlock& m = ModelData;
    if (m.modeOrder[c] == nullptr)
        return 0;
    // modeOrder[c] maps a list position to a mode number. A number outside 1..modeCount is treated
    // as no mode.
    const int32_t K = m.modeOrder[c][n - 1];
    return K >= 1 && K <= m.modeCount ? K : 0;
}

void frequencylist(TextWriter& w, TextWriter& spectrum, int c)
{
    ModelDataBlock& m = ModelData;
    put(w, "\n------------------------------------\n\n");
    if (c == 0) {
        put(w, "     List of Frequencies\n\n Freq:  Calc.    Obs.   Delta   Spc. Deg.  "
               "IR-Int.   R-Int.    Depol\n\n");
    } else {
        // Isotope data are indexed c - 1 because configuration 0 is the reference. The listing
        // numbers configurations from 1, so it shows c + 1.
        for (int t = 0; t < m.isoPairCount[c - 1] && t < kIsoPairs; ++t)
            put(w, "     Isotope Configuration %d: substitute weight %7.2f for atom type %d\n",
                c + 1, m.isoMass[c - 1][t], m.isoAtomType[c - 1][t]);
        put(w,
            "     List of Frequencies for Isotope Configuration %d\n\n Freq:  Calc.    "
            "Obs.    Delta    Main   dIsoC    dIsoO  Spc. Deg.  IR-Int.   R-Int.    "
            "Depol\n\n",
            c + 1);
    }
    for (int32_t n = 1; n <= m.modeCount; ++n) {
        // When calcpoint returns true the list ends where it stands. listfrequencies then checks
        // calchalted.
        if (calcpoint(CalcStep::Listing, n - 1, m.modeCount))
            return;
        const int32_t K = modeatposition(c, n);
        if (K == 0)
            continue;
        const std::size_t k = static_cast<std::size_t>(K - 1);
        // The spectrum record is written before the frequencies-only clearing below, so the
        // spectrum file keeps the calculated intensities while the list shows zeros.
        if (m.spectrumFileOn && m.specPlotFile != nullptr)
            spectrumrecords(spectrum, c, K);
        if (m.frequenciesOnly) {
            // These writes change ModelData itself, not just the listed text, so anything that
            // reads the intensities later sees the cleared values.
            m.modeIrIntensity[c][k] = 0.0;
            m.modeRamanIntensity[c][k] = 0.0;
            m.modeDepolRatio[c][k] = kNotAnalysedDepolarisation;
        }
        const double calc = m.modeFreq[c][k], obs = m.modeObsFreq[c][k];
        char label[5];
        modelabel(K, label);
        // " %4d %7.1f %7.1f  %7.1f  "
        w.text(' ');
        w.integer(n, 4);
        w.text(' ');
        w.fixed(calc, 7, 1);
        w.text(' ');
        w.fixed(obs, 7, 1);
        w.text("  ", 2);
        w.fixed(delta(calc, obs), 7, 1);
        w.text("  ", 2);
        if (c > 0) {
            // ref is the 0-based mode index of the matching mode in configuration 0, and -1 when
            // none is matched. It is printed plus 1, so a missing match shows as 0.
            const int32_t ref = m.matchedRefMode != nullptr ? m.matchedRefMode[k] : -1;
            double dIsoC = 0.0, dIsoO = 0.0;
            if (ref >= 0 && ref < m.nzxyz && m.modeFreq[0] != nullptr) {
                // dIsoC is the shift from the reference configuration: calc 980.0 against a
                // reference of 1000.0 gives -20.0.
                dIsoC = calc - m.modeFreq[0][ref];
                const double refObs = m.modeObsFreq[0][ref];
                // dIsoO needs both observations above the listing minimum; otherwise it stays 0.0.
                if (obs > kListedObservedMinimum && refObs > kListedObservedMinimum)
                    dIsoO = obs - refObs;
            }
            // " %4d  %7.1f  %7.1f  "
            w.text(' ');
            w.integer(ref + 1, 4);
            w.text("  ", 2);
            w.fixed(dIsoC, 7, 1);
            w.text("  ", 2);
            w.fixed(dIsoO, 7, 1);
            w.text("  ", 2);
        }
        // "%4s %1d  %10.1e%10.1e%10.1e"
        labelright(w, label);
        w.text(' ');
        // The field width is 1, so a dimension of 10 or more widens the column and shifts the rest
        // of the line.
        w.integer(representationdim(K), 1);
        w.text("  ", 2);
        for (const double v :
             {m.modeIrIntensity[c][k], m.modeRamanIntensity[c][k], m.modeDepolRatio[c][k]})
            w.scientific(v, 10, 1, 'e');
        w.text('\n');
    }
}

void nrvslist(TextWriter& w)
{
    const ModelDataBlock& m = ModelData;
    // These sums run over every listed mode. The summary below divides them by the number of
    // active atoms.
    double sums[kSpecComponents] = {};
    put(w, "\n------------------------------------\n\n");
    put(w, "     List of Frequencies and NRVS Factors\n\n Freq:  Calc.    Obs.   Delta   "
           "Spc. Deg.  NRVS Av.   x      y      z \n\n");
    for (int32_t n = 1; n <= m.modeCount; ++n) {
        const int32_t K = modeatposition(0, n);
        if (K == 0)
            continue;
        const std::size_t k = static_cast<std::size_t>(K - 1);
        double factor[kSpecComponents] = {};
        for (int j = 0; j < kSpecComponents; ++j) {
            // The factors are stored kSpecComponents per mode. When the array is missing, the mode
            // lists zeros and adds nothing to the sums.
            if (m.modeNrvsFactor[0] != nullptr)
                factor[j] = m.modeNrvsFactor[0][k * kSpecComponents + j];
            sums[j] += factor[j];
        }
        const double calc = m.modeFreq[0][k], obs = m.modeObsFreq[0][k];
        char label[5];
        modelabel(K, label);
        put(w, " %4d %7.1f %7.1f  %7.1f  %4s %1d      %6.3f %6.3f %6.3f %6.3f\n", n, calc, obs,
            delta(calc, obs), label, representationdim(K), factor[0], factor[1], factor[2],
            factor[3]);
    }
    // nrvsobsarea runs before the summary below reads nrvsParams.obsArea[0][0].
    nrvsobsarea();
    // Without active atoms there is no summary line, which avoids dividing by zero. Sums of 6.0
    // over 3 atoms show as 2.000.
    if (m.nrvsActiveAtomCount > 0) {
        const double a = m.nrvsActiveAtomCount;
        put(w,
            "\n Sum of NRVS factors per active atom - Average: %6.3f  x: %6.3f  y: %6.3f  "
            "z: %6.3f\n Observed area:  %6.3f\n",
            sums[0] / a, sums[1] / a, sums[2] / a, sums[3] / a, nrvsParams.obsArea[0][0]);
    }
}

void deviationsummaries(TextWriter& w)
{
    const ModelDataBlock& m = ModelData;
    // With no counted deviations the frequency line is skipped. Percent is 100 * devRelSum /
    // devCount.
    if (m.devCount != 0)
        put(w,
            "\n Frequencies - Av Sq Dev:%8.2f  N-obs.: %3d  Av Dev: %7.2f  Percent: "
            "%6.2f  \n",
            m.devSqSum / m.devCount, m.devCount, m.devSum / m.devCount,
            100.0 * m.devRelSum / m.devCount);
    if (m.refineMode == 3) {
        // When NRVS refinement also uses frequencies, the line adds lsqAvSqDev as the total
        // deviation.
        if (nrvsParams.useFrequencies)
            put(w,
                "\n NRVS - Average squared intensity deviation: %g  Total deviation: %g   "
                "N-obs.:  %d\n",
                nrvsParams.avgSqDev, lsqAvSqDev, nrvsParams.obsCount);
        else
            put(w, "\n NRVS - Average squared intensity deviation: %g   N-obs.:  %d\n",
                nrvsParams.avgSqDev, nrvsParams.obsCount);
    }
    // The per-spectrum table appears only with several isotope configurations that have
    // deviations, or in refine mode 3 with refined orientations.
    if (!((m.isoConfigCount > 1 && m.devCount != 0) ||
          (m.refineMode == 3 && m.nrvsRefineOrientations)))
        return;
    put(w, "\n Contributions from individual spectra - average squared deviations and "
           "number of observations\n\n");
    if (m.nrvsEnabled)
        put(w, "      Frequencies\t\t\t\t\tNRVS components\n Iso    Freq    N  *     "
               "Avg       N  *       x       N  *       y       N  *       z      N\n\n");
    else
        put(w, "      Frequencies\n Iso    Freq    N\n\n");
    const int configs = m.isoConfigCount > kIsoConfigs ? kIsoConfigs : m.isoConfigCount;
    for (int c = 0; c < configs; ++c) {
        char line[256];
        int used;
        // A configuration without observations shows dashes in place of its average and count.
        if (m.devCountByConfig[c] > 0)
            used = std::snprintf(line, sizeof line, "%2d %10.6f %4d ", c + 1,
                                 m.devSqSumByConfig[c] / m.devCountByConfig[c],
                                 m.devCountByConfig[c]);
        else
            used = std::snprintf(line, sizeof line, "%2d    -         -  ", c + 1);
        // Each NRVS column is appended at offset used, and room shrinks by what has already been
        // written into the 256-byte line.
        for (int j = 0; m.nrvsEnabled && j < kSpecComponents; ++j) {
            const std::size_t room = sizeof line - static_cast<std::size_t>(used);
            if (nrvsParams.obsCountBySpectrum[c][j] > 0)
                used += std::snprintf(line + used, room, "* %10.6f %5d ",
                                      nrvsParams.avgSqDevBySpectrum[c][j],
                                      nrvsParams.obsCountBySpectrum[c][j]);
            else
                used += std::snprintf(line + used, room, "    -          -  ");
        }
        // The finished line leaves through put like everything else, so it stays in order with the
        // rest of the listing.
        put(w, "%s\n", line);
    }
}

} // namespace

void writeoutputheaders()
{
    ModelDataBlock& m = ModelData;
    // The defaults apply only when both Raman factors are zero. If just one is set, both are kept
    // as given.
    if (m.ramanFactorA == 0.0 && m.ramanFactorB == 0.0) {
        m.ramanFactorA = kDefaultRamanFactorA;
        m.ramanFactorB = kDefaultRamanFactorB;
    }
    const int configs = m.isoConfigCount > kIsoConfigs ? kIsoConfigs : m.isoConfigCount;
    // The observed-frequency matches of each configuration, nzxyz values each, are cleared before
    // the passes so that no match survives from an earlier solution.
    for (int c = 0; c < configs; ++c)
        if (m.modeObsFreq[c] != nullptr)
            std::memset(m.modeObsFreq[c], 0, sizeof(double) * static_cast<std::size_t>(m.nzxyz));
    defaultsifzero(m.specLineWidthRaman, kDefaultLineWidthRaman);
    defaultsifzero(m.specLineWidthIr, kDefaultLineWidthIr);
    defaultsifzero(m.specMinTransIr, kDefaultMinTransIr);
    defaultsifzero(m.dispScale, kDefaultDispScale);
    FILE* out = m.listingFile;
    // In derivative mode, or without a listing file, the displacement-parameter section is
    // skipped. The defaults above are still set.
    if (!m.derivativeMode && out != nullptr) {
        std::fprintf(out, "\n------------------------------------ \n\n  Atomic Displacement "
                          "Parameters\n\n");
        std::fprintf(out, m.energyNormalization ? "  Normalize energy to molecule or unit cell \n"
                                                : "  Normalize energy to 100 atoms \n");
        std::fprintf(out, "  Atomic displacement factor: %7.2f \n", m.dispScale);
        static const char* const kKinds[] = {
            "  Displacements are actual atomic motions\n",
            "  Displacements are mass-weighted normal coordinates\n",
            "  Displacements are raw eigenvectors\n"};
        // Only kinds 0 to 2 have a line; any other value prints none.
        if (m.displacementKind >= 0 && m.displacementKind <= 2)
            std::fprintf(out, "%s", kKinds[m.displacementKind]);
    }
    // The file headers need both their switch and an open file, the same test frequencylist
    // applies before writing mode records.
    if (m.spectrumFileOn && m.specPlotFile != nullptr)
        spectrumheader(m.specPlotFile);
    if (m.motionFileOn && m.modesFile != nullptr)
        modesheader(m.modesFile);
}

void listfrequencies()
{
    ModelDataBlock& m = ModelData;
    // Without a listing file nothing is written, and that includes the spectrum file's mode
    // records.
    if (m.listingFile == nullptr)
        return;
    // The whole listing and the spectrum file's mode records each leave through one writer in
    // large pieces, the rest on return; nothing else writes to either file meanwhile.
    TextWriter w(m.listingFile);
    // When the spectrum file is switched off the writer gets null. frequencylist does not call
    // spectrumrecords in that case anyway.
    TextWriter spectrum(m.spectrumFileOn ? m.specPlotFile : nullptr);
    const int configs = listedconfigs();
    for (int c = 0; c < configs; ++c) {
        // currentIsoConfig tells code called during the listing which configuration is being
        // listed. Every way out of this function sets it back to 0.
        m.currentIsoConfig = c;
        // A configuration without frequencies or without a mode order is skipped with no heading
        // at all.
        if (m.modeFreq[c] == nullptr || m.modeOrder[c] == nullptr)
            continue;
        frequencylist(w, spectrum, c);
        // A halted listing returns here, without the NRVS list, the summaries or the closing rule.
        if (calchalted()) {
            m.currentIsoConfig = 0;
            return;
        }
        // The NRVS list follows only the first configuration's list, because nrvslist reads only
        // configuration 0.
        if (m.nrvsEnabled && c == 0)
            nrvslist(w);
    }
    m.currentIsoConfig = 0;
    put(w, "%s", kRule);
    deviationsummaries(w);
    put(w, "%s", kRule);
    m.currentIsoConfig = 0;
}
