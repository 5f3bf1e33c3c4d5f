// Mean-square amplitudes of the distances around one atom. The thermal factor of a mode of
// wavenumber f at temperature T is theta = sqrt(1/2 + 1/(exp(hcf/kT) - 1)), hc/k = 1.438833
// cm K, written as 0.228997 x 2 pi; a mode's displacements (scaled to the energy hcf) enter
// scaled by theta / sqrt 2. The change of a distance is its linear term, the relative
// displacement along the distance, so that a mode contributes
// (e . (u_k - u_c))^2 (h / 8 pi^2 c f) coth(hcf / 2kT) in mass-weighted units: the
// mean-square amplitude of S. J. Cyvin, Molecular Vibrations and Mean Square Amplitudes
// (Elsevier, 1968), in the harmonic approximation.
#include "solve/meansquares.h"

#include "base/appstate.h"
#include "base/matrix.h"
#include "base/services.h"
#include "base/strutil.h"
#include "model/auxfiles.h"
#include "model/mdsfile.h"
#include "platform/msgservice.h"
#include "platform/safesave.h"

#include <cmath>
#include <cstring>
#include <vector>

// Computes the mean-square amplitudes of the distances from one centre atom to its neighbours
// within a radius and writes them to MNSQ.KND. writemeansquares first checks that the modes exist
// and were made with the expected displacement settings. Inside the save it points
// AppState.auxFile at the file, writes a header and calls findampgroups, then calcmeansquares.
// findampgroups picks the centre and collects lattice translates of the primary atoms within the
// radius into ampAtoms, with the centre at index 0. It groups them in ampGroups by input atom and
// distance, and each group's orderSlot chain gives the groups in distance order. calcmeansquares
// depends on these arrays and on ampCentre, so findampgroups must run first; calcmeansquares frees
// the atoms at the end.
ModeSettings modeSettings;
AmpAtom* ampAtoms = nullptr;
int32_t ampAtomCount = 0, ampAtomCapacity = 0;
AmpGroup* ampGroups = nullptr;
int32_t ampGroupCount = 0, ampGroupCapacity = 0;
double ampCentre[3] = {0, 0, 0};

namespace {

constexpr double kRadiationFactor = 0.228997; // hc/k / 2 pi, cm K
constexpr double kSameDistance = 0.0001;      // Angstrom: atoms of one group
constexpr double kCentreRange2 = 100.0;       // Angstrom^2: a centre within 10 A of the origin
constexpr double kStillMode = 0.1;            // cm-1: translations and rotations never enter
constexpr double kNoDistance = 1e-9;          // Angstrom: an atom on the centre has no direction

void copylabel(char (&to)[kAtomLabelSize], const char* from)
{
    // snprintf truncates to the array size and always terminates the label.
    std::snprintf(to, sizeof to, "%s", from);
}

// Reciprocal axis lengths: square roots of the diagonal of the inverse metric of the cell rows.
void reciprocallengths(double out[3])
{
    const ModelDataBlock& m = ModelData;
    double g[3][3], inv[3][3], unit[3][3];
    // g is the metric: the dot products of the cell rows with each other.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            g[i][j] = m.cellMatrix[i][0] * m.cellMatrix[j][0] +
                      m.cellMatrix[i][1] * m.cellMatrix[j][1] +
                      m.cellMatrix[i][2] * m.cellMatrix[j][2];
    identity3(unit);
    // Solving against the identity yields the inverse metric.
    solve3x3(g, inv, unit, 3);
    for (int i = 0; i < 3; ++i)
        out[i] = inv[i][i] > 0 ? std::sqrt(inv[i][i]) : 0.0;
}

// Appends the atom at p (distance d) of primary atom i; false when the array cannot grow.
bool appendampatom(const double p[3], double d, int32_t i)
{
    // The atom array grows by 20 at a time. A failed growth returns false, and the caller stops
    // generating atoms.
    if (ampAtomCount >= ampAtomCapacity &&
        !growrecords(ampAtoms, ampAtomCapacity, ampAtomCapacity + 20)) {
        warnlimit(ampAtomCount, "generated atoms for amplitudes");
        return false;
    }
    AmpAtom& a = ampAtoms[ampAtomCount];
    a = AmpAtom{};
    std::memcpy(a.position, p, sizeof a.position);
    a.type = genat[i].type;
    a.distance = d;
    a.genatIndex = i;
    copylabel(a.label, genat[i].label);
    for (int32_t g = 0; g < ampGroupCount; ++g) {
        // The atom joins an existing group when it has the same input atom and its distance lies
        // within 0.0001 Å, so 2.10003 joins a group at 2.10000.
        if (ampGroups[g].inputAtom == genat[i].inputAtom &&
            std::fabs(d - ampGroups[g].distance) < kSameDistance) {
            a.group = g;
            ++ampGroups[g].atomCount;
            ++ampAtomCount;
            return true;
        }
    }
    // addampatom writes the group index into ampAtoms[ampAtomCount], so it must run before the
    // count is raised.
    addampatom(d, i);
    ++ampAtomCount;
    return true;
}

void listgroups(FILE* out, int32_t centre)
{
    if (out == nullptr)
        return;
    std::fprintf(out,
                 "\n------------------------------------\n\n Distances by group from generated "
                 "atom %d %s at %8.4f %8.4f %8.4f (Cartesian)\n\n",
                 centre + 1, genat[centre].label, ampCentre[0], ampCentre[1], ampCentre[2]);
    std::fprintf(out, "     Group  No.  Label  Type   Distance    Gen. atom       Coordinates\n\n");
    int line = 0;
    // Rows are walked in distance order through orderSlot, and k starts at 1 so the centre is not
    // listed.
    for (int32_t r = 0; r < ampGroupCount; ++r) {
        const int32_t g = ampGroups[r].orderSlot;
        for (int32_t k = 1; k < ampAtomCount; ++k) {
            const AmpAtom& a = ampAtoms[k];
            if (a.group != g)
                continue;
            std::fprintf(out, " %3d  %3d  %3d  %6s  %3d  %9.4f      %3d       %8.4f %8.4f %8.4f\n",
                         ++line, r + 1, k, a.label, a.type, a.distance, a.genatIndex + 1,
                         a.position[0], a.position[1], a.position[2]);
        }
    }
}

// Position of mode i within its species' run of modes (modes of a species are consecutive).
std::vector<int32_t> positionsinspecies(int32_t modes)
{
    std::vector<int32_t> pos(modes, 0);
    for (int32_t i = 1; i < modes; ++i)
        pos[i] = ModelData.modeSpecies[i] == ModelData.modeSpecies[i - 1] ? pos[i - 1] + 1 : 0;
    return pos;
}

const SpeciesRecord* speciesofmode(int32_t i)
{
    const int32_t s = ModelData.modeSpecies[i];
    // A species outside 1..kSpeciesSlots gives null, and that mode is skipped.
    return s >= 1 && s <= kSpeciesSlots ? &ModelData.species[s - 1] : nullptr;
}

} // namespace

double thermalscale(double f, double t)
{
    double theta2 = 0.5;
    // With T at or below 0 only the zero-point half remains: sqrt(0.5)/sqrt 2 = 0.5.
    if (t > 0)
        theta2 += 1.0 / (std::exp(kRadiationFactor * AppState.twoPi * f / t) - 1.0);
    return std::sqrt(theta2) / 1.4142135623730951;
}

int32_t ampatomrequest(double r)
{
    // For example, r 4 gives (268.096 + 201.12) / 8 = 58.65, truncated to 58, plus 20 = 78.
    return static_cast<int32_t>((4.189 * r * r * r + 12.57 * r * r) / 8.0) + 20;
}

int32_t ampgrouprequest(double r, int32_t inputAtomCount)
{
    const double v = r - 2.5;
    // A radius of 2.5 or less gives one group per input atom. For example, r 4.5 with 3 input
    // atoms gives (1 + 4.189) x 3 = 15.57, so 15.
    const double g = v > 0 ? 4.189 * v * v * v / 8.0 : 0.0;
    return static_cast<int32_t>((1 + g) * inputAtomCount);
}

void addampatom(double distance, int32_t atom)
{
    // The group array grows by 30 at a time. If growth fails the atom stays unassigned and no
    // group is added.
    if (ampGroupCount >= ampGroupCapacity &&
        !growrecords(ampGroups, ampGroupCapacity, ampGroupCapacity + 30)) {
        warnlimit(ampGroupCount, "atom groups for amplitudes");
        return;
    }
    const int32_t g = ampGroupCount;
    AmpGroup& G = ampGroups[g];
    const int32_t slotKeep = G.orderSlot;
    G = AmpGroup{};
    G.orderSlot = slotKeep;
    G.inputAtom = genat[atom].inputAtom;
    G.type = genat[atom].type;
    G.distance = distance;
    copylabel(G.label, genat[atom].label);
    G.atomCount = 1;
    ampAtoms[ampAtomCount].group = g;
    int32_t k = 0;
    // Insertion into the distance order: the new group goes after every group at the same or a
    // smaller distance. For example, with ordered distances 1.0 and 2.0, a new group at 1.5 gets k
    // 1, and the 2.0 entry shifts up.
    while (k < g && ampGroups[ampGroups[k].orderSlot].distance <= distance)
        ++k;
    for (int32_t j = g; j > k; --j)
        ampGroups[j].orderSlot = ampGroups[j - 1].orderSlot;
    ampGroups[k].orderSlot = g;
    ++ampGroupCount;
}

bool findampgroups()
{
    const ModelDataBlock& m = ModelData;
    const MeanSquareParams& q = meanSquareParams;
    const double r = q.maxDistance;
    int32_t centre = -1;
    for (int32_t i = 0; i < m.primaryAtomCount; ++i) {
        const double* p = genat[i].pos;
        // When several generated atoms qualify, the last one wins.
        if (genat[i].inputAtom == q.atom && p[0] * p[0] + p[1] * p[1] + p[2] * p[2] < kCentreRange2)
            centre = i;
    }
    if (centre < 0) {
        errormessage("Mean-square amplitudes: input atom %d has no generated atom within 10 "
                     "Angstrom of the origin to serve as the centre",
                     q.atom);
        return false;
    }
    std::memcpy(ampCentre, genat[centre].pos, sizeof ampCentre);
    // The atoms are rebuilt from scratch. The group array keeps its capacity, and only its count
    // is reset.
    freerecords(ampAtoms);
    ampAtomCapacity = 0;
    ampAtomCount = ampGroupCount = 0;
    if (!growrecords(ampAtoms, ampAtomCapacity, ampatomrequest(r)) ||
        !growrecords(ampGroups, ampGroupCapacity, ampgrouprequest(r, m.inputAtomCount))) {
        errormessage("New allocation for amplitude atoms failed");
        return false;
    }
    AmpAtom& c = ampAtoms[0];
    c = AmpAtom{};
    c.type = genat[centre].type;
    c.genatIndex = centre;
    std::memcpy(c.position, ampCentre, sizeof c.position);
    copylabel(c.label, genat[centre].label);
    ampAtomCount = 1;
    double rec[3];
    reciprocallengths(rec);
    int n[3];
    for (int i = 0; i < 3; ++i)
        n[i] = m.useLattice[i] == 0 ? static_cast<int>(1.99999 + r * rec[i]) : 0;
    bool full = false;
    for (int ta = -n[0]; ta <= n[0] && !full; ++ta)
        for (int tb = -n[1]; tb <= n[1] && !full; ++tb)
            for (int tc = -n[2]; tc <= n[2] && !full; ++tc)
                for (int32_t i = 0; i < m.primaryAtomCount && !full; ++i) {
                    // The centre itself is skipped only in the untranslated cell; its lattice
                    // images are included.
                    if (i == centre && ta == 0 && tb == 0 && tc == 0)
                        continue;
                    double p[3], d2 = 0;
                    for (int x = 0; x < 3; ++x) {
                        p[x] = genat[i].pos[x] + ta * m.cellMatrix[0][x] + tb * m.cellMatrix[1][x] +
                               tc * m.cellMatrix[2][x];
                        d2 += (p[x] - ampCentre[x]) * (p[x] - ampCentre[x]);
                    }
                    const double d = std::sqrt(d2);
                    if (d > r)
                        continue;
                    // A full array stops all four loops, but the atoms found so far are kept and
                    // the result is still true.
                    full = !appendampatom(p, d, i);
                }
    listgroups(AppState.auxFile, centre);
    return true;
}

void calcmeansquares()
{
    ModelDataBlock& m = ModelData;
    MeanSquareParams& q = meanSquareParams;
    FILE* out = AppState.auxFile;
    const int c = m.currentIsoConfig;
    const int32_t modes = m.configModeCount[c];
    if (m.selectedMode == 0 || m.modeSpecies == nullptr || m.modeFreq[c] == nullptr) {
        showmessage("No modes file - you must calculate", kCaptionError);
        return;
    }
    q.workTemperature = q.temperature;
    // Skipped modes leave their table rows at zero, and the listing still prints those zeros.
    std::vector<double> table(static_cast<size_t>(ampGroupCount) * modes + 20, 0.0);
    for (int32_t g = 0; g < ampGroupCount; ++g)
        ampGroups[g].totalMeanSquare = 0.0;
    const std::vector<int32_t> position = positionsinspecies(modes);
    const int32_t centre = ampAtoms[0].genatIndex;
    for (int32_t i = 0; i < modes; ++i) {
        const SpeciesRecord* sp = speciesofmode(i);
        const double f = m.modeFreq[c][i];
        if (sp == nullptr || sp->excluded || f < q.minFrequency || f <= kStillMode)
            continue;
        // When degeneracy differs from representationDim, only every second mode of the species'
        // run is counted (positions 0, 2, ...). Its contribution is weighted by representationDim.
        const int stride = sp->degeneracy != sp->representationDim ? 2 : 1;
        if (position[i] % stride != 0)
            continue;
        const double s = thermalscale(f, q.workTemperature);
        const double w = sp->representationDim;
        // This fills atomVectors for the 1-based mode number.
        loadmodevectors(i + 1);
        for (int32_t g = 0; g < ampGroupCount; ++g)
            ampGroups[g].modeMeanSquare = 0.0;
        const double* uc = atomVectors[centre].d;
        for (int32_t k = 1; k < ampAtomCount; ++k) {
            const AmpAtom& a = ampAtoms[k];
            const double* u = atomVectors[a.genatIndex].d;
            // The linear term of the change: equivalent distances get equal values, and the
            // curvature of a finite displacement (a bend swinging a bond) adds nothing.
            double along = 0;
            for (int x = 0; x < 3; ++x)
                along += (a.position[x] - ampAtoms[0].position[x]) * (u[x] - uc[x]);
            // The relative displacement is projected onto the unit vector from the centre, then
            // scaled by the thermal factor.
            const double change = a.distance > kNoDistance ? s * along / a.distance : 0.0;
            if (a.group >= 0 && a.group < ampGroupCount)
                ampGroups[a.group].modeMeanSquare += change * change * w;
        }
        for (int32_t g = 0; g < ampGroupCount; ++g) {
            AmpGroup& G = ampGroups[g];
            G.totalMeanSquare += G.modeMeanSquare;
            // The table stores each group's per-atom value for this mode, row by mode and column
            // by group index.
            table[static_cast<size_t>(i) * ampGroupCount + g] = G.modeMeanSquare / G.atomCount;
        }
    }
    if (out != nullptr) {
        std::fprintf(out,
                     "\n------------------------------------\n\n Mean-square distance changes per "
                     "atom by group at %7.1f K\n\n",
                     q.temperature);
        for (int32_t r = 0; r < ampGroupCount; ++r) {
            const AmpGroup& G = ampGroups[ampGroups[r].orderSlot];
            // Fractions are taken against the per-atom total over all counted modes, so the
            // fractions of counted modes add up to about 1.
            const double total = G.totalMeanSquare / G.atomCount;
            double sumSquare = 0, sumFraction = 0;
            std::fprintf(out,
                         " Group %3d  Label: %s  Type: %3d  Input: %3d   Distance: %8.5f  No. "
                         "Atoms: %3d\n\n               Frequency      Mean-Square       Fraction",
                         r + 1, G.label, G.type, G.inputAtom, G.distance, G.atomCount);
            for (int32_t i = 0; i < modes; ++i) {
                const double f = m.modeFreq[c][i];
                // Modes below the minimum frequency are listed with a note but left out of both
                // sums.
                if (f < q.minFrequency) {
                    std::fprintf(out, "\n    Mode %3d    %6.1f    ** Less than minimum frequency",
                                 i + 1, f);
                    continue;
                }
                const double v =
                    table[static_cast<size_t>(i) * ampGroupCount + ampGroups[r].orderSlot];
                const double fraction = total > 0 ? v / total : 0.0;
                std::fprintf(out, "\n    Mode %3d    %6.1f       %12.8f      %8.3f", i + 1, f, v,
                             fraction);
                sumSquare += v;
                sumFraction += fraction;
            }
            std::fprintf(out, "\n\n    Totals:                  %12.8f      %8.3f\n\n", sumSquare,
                         sumFraction);
        }
    }
    // Only the atoms are freed here; the groups stay allocated for the next run.
    freerecords(ampAtoms);
    ampAtomCapacity = 0;
    ampAtomCount = 0;
}

bool writemeansquares(std::string& path)
{
    ModelDataBlock& m = ModelData;
    // Clearing the path means any failure leaves it empty, and it is set only on success.
    path.clear();
    if (!m.modesLoaded || m.modePositions == nullptr || m.selectedMode == 0 ||
        AppState.scratchFile == nullptr) {
        showmessage("No modes file - you must calculate", kCaptionError);
        return false;
    }
    // The amplitudes assume displacement kind 0, a scale of 1 and energy normalization 1, so modes
    // made otherwise are refused.
    if (modeSettings.displacementKind != 0 || modeSettings.dispScale != 1.0 ||
        modeSettings.energyNormalization != 1) {
        showmessage("The modes of the last calculation were made with other displacement "
                    "settings - run Calculate again before the mean-square amplitudes",
                    kCaptionError);
        return false;
    }
    const std::string target = auxfilepath("MNSQ.KND");
    bool found = true;
    const SaveResult saved = safesave(target, [&](FILE* f) {
        AppState.auxFile = f;
        char timeText[16] = {}, dateText[16] = {};
        timeanddate(timeText, dateText);
        std::fprintf(f, "%s %s  Date: %9s  Time: %9s", AppState.versionTitle.c_str(),
                     AppState.buildDate.c_str(), dateText, timeText);
        std::fprintf(f, "\nFile: %s\n", AppState.dataFilePath.c_str());
        found = findampgroups();
        if (found)
            calcmeansquares();
        // The stream is detached so that no later output goes to it after the callback.
        AppState.auxFile = nullptr;
        return found;
    });
    // A missing centre is reported by findampgroups itself, so it is checked before the save
    // result.
    if (!found)
        return false;
    if (!saved.ok()) {
        reportsavefailure(saved, "MNSQ.KND could not be created", "MNSQ.KND could not be written");
        return false;
    }
    path = target;
    return true;
}
