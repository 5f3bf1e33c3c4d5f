// Writing the data file: the 46 kinds of line in their fixed order, through a temporary file
// beside the target that replaces it only when everything was written.
#include "app/datafile.h"
#include "app/datafile_internal.h"

#include "base/appstate.h"
#include "base/clearing.h"
#include "app/forcefield.h"
#include "base/modeldata.h"
#include "app/symfile.h"
#include "platform/msgservice.h"
#include "platform/safesave.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The title is printed with %.*s, so printing also stops at the first NUL: a shorter title is
// written as it is and is not padded to 80 characters.
constexpr int kTitleChars = 80;           // the title line holds at most this many
constexpr int kNrvsKind = 2;              // spectrum kind index of NRVS

// A count that is never larger than the slots behind it.
int32_t within(int32_t count, int32_t slots)
{
    // Clamps a count into 0..slots, so a loop bounded by it never reads past an array: within(5,
    // 3) is 3, within(-2, 3) is 0, within(2, 3) is 2. A negative slot count also gives 0.
    return std::max(0, std::min(count, slots));
}

// Writes the fixed opening lines from ModelData and nrvsParams: the title, VERS, FLG1 to FLG4,
// PFLG, CON1 to CON3 and ORIE. VERS prints the global fileVersion, which writedatafile sets just
// before it calls this.
void writeheader(FILE* f)
{
    const ModelDataBlock& m = ModelData;
    std::fprintf(f, "%.*s\n", kTitleChars, m.title);
    std::fprintf(f, "VERS %f \n", fileVersion);
    std::fprintf(f, "FLG1 %d %d %d %d %d %d %d %d %d %d %d \n", m.symmetryOnly,
                 m.listingDestination, m.spectrumFileOn, m.motionFileOn, m.spectraPlotOn,
                 m.refineMode, m.cartForceMode, m.energyNormalization, m.displacementKind,
                 m.showUnitCell, nrvsParams.carriedFlag);
    // %.1s prints at most one character of the centring letter, so the line stays one word wide
    // there.
    std::fprintf(f, "FLG2 %d %d %d %d %d %d %d %.1s \n", m.atomTypeCount, m.carriedFlag2,
                 m.ubFPrimeMode, m.speciesCount, m.obsFreqCount, m.pointGroupNumber,
                 m.latticeIndex, m.centringLetter);
    std::fprintf(f, "FLG3 %d %d %d %d %d %d %d %d %d %d \n", m.atomPlotTitle, m.atomLabelMode,
                 m.specPrintTitle, m.specPrintSpecies, m.secondaryAtomMode,
                 m.backgroundColour[0], m.backgroundColour[1], m.backgroundColour[2],
                 m.ubPrintDerived, m.forceFlag3);
    std::fprintf(f, "FLG4 %d %d %d %d %d %d %d %d %d %d \n", m.angleForceUnits,
                 m.unitCellShade, m.unitCellColour[0], m.unitCellColour[1], m.unitCellColour[2],
                 m.atomsPlotOn, m.frequenciesOnly, m.vectorColour[0], m.vectorColour[1],
                 m.vectorColour[2]);
    // PFLG has one value for each element of listingFlags, so its length follows the size of that
    // array.
    std::fputs("PFLG", f);
    for (int32_t flag : m.listingFlags)
        std::fprintf(f, " %d", flag);
    std::fputs("\n", f);
    std::fprintf(f, "CON1 %f %f %f %f %f %f %f %f \n", m.specLineWidthIr, m.specLineWidthRaman,
                 m.specMinTransIr, m.dispScale, m.ramanFactorA, m.ramanFactorB, m.specMaxIntIr,
                 m.specMaxIntRaman);
    std::fprintf(f, "CON2 %f %f %f %f %f %f \n", m.specHScale, m.specLowLimit, m.specHighLimit,
                 m.lsqStepFactor, m.lsqEndCriterion, m.carriedValue2);
    std::fprintf(f, "CON3 %f %f %f %f %f %f %f \n", m.specDrawLineWidth, m.lineRim, m.lineBond,
                 m.lineVector, m.atomPlotScale, m.atomRadius, m.lineUnitCell);
    std::fprintf(f, "ORIE %f %f\n", nrvsParams.orieValues[0], nrvsParams.orieValues[1]);
}

void writesymmetry(FILE* f)
{
    const ModelDataBlock& m = ModelData;
    // The second SYM1 field is always written as 0, whatever the model holds.
    std::fprintf(f, "SYM1 %d %d %d %d %d %d %d %d %d %d %d %d\n", m.symOption, 0,
                 m.rhombohedralAxes, m.spaceGroupNo, m.crystalSystem, m.uniqueAxis,
                 m.carriedSymFlag, m.pointGroupListIndex, m.symbolKind, m.itVolumeFlag,
                 m.acentric, m.inversionFlag);
    // Blank symbol texts become "*" so that the space-separated SSTR line always carries three
    // words; an empty text would leave a word out and shift the ones after it.
    char schoenflies[sizeof m.pointGroupSchoenflies];
    char hm[sizeof m.pointGroupHM];
    char number[sizeof m.spaceGroupNumber];
    starifblank(schoenflies, sizeof schoenflies, m.pointGroupSchoenflies);
    starifblank(hm, sizeof hm, m.pointGroupHM);
    starifblank(number, sizeof number, m.spaceGroupNumber);
    std::fprintf(f, "SSTR %s %s %s\n", schoenflies, hm, number);
    // The precision of sizeof - 1 keeps the output inside the field even if its last byte is not a
    // NUL.
    std::fprintf(f, "INTN %.*s\n", static_cast<int>(sizeof m.spaceGroupHM - 1), m.spaceGroupHM);
    std::fprintf(f, "HALL %.*s\n", static_cast<int>(sizeof m.spaceGroupHall - 1),
                 m.spaceGroupHall);
    // At most kSymOpSlots OPER lines are written, one per operation in use, each text cut to
    // kSymOpTextSize - 1 characters.
    for (int32_t k = 0; k < within(m.symOpCount, kSymOpSlots); ++k)
        std::fprintf(f, "OPER %.*s\n", kSymOpTextSize - 1, m.symOpText[k]);
    std::fputs("CELL ", f);
    for (double v : m.cell)
        std::fprintf(f, "%f ", v);
    std::fputs("\n", f);
    std::fprintf(f, "LATT %d %d %d\n", m.useLattice[0], m.useLattice[1], m.useLattice[2]);
    std::fprintf(f, "ROTA %f %f %f\n", m.preRotation[0], m.preRotation[1], m.preRotation[2]);
}

void writestructure(FILE* f)
{
    const ModelDataBlock& m = ModelData;
    // The Cartesian force file name and factor are written only while Cartesian force mode is on.
    if (m.cartForceMode != 0) {
        std::fprintf(f, "FCAR %s\n", AppState.cartesianForceFile.c_str());
        std::fprintf(f, "FFAC %f\n", m.cartForceFactor);
    }
    // A null atom list gives no ATOM lines. Atoms are numbered from 1, and labels are
    // left-justified in six columns and cut to kAtomLabelSize - 1 characters.
    const int32_t atoms = inputAtoms != nullptr ? within(m.inputAtomCount, m.inputAtomCapacity) : 0;
    for (int32_t i = 0; i < atoms; ++i) {
        const InputAtom& a = inputAtoms[i];
        std::fprintf(f, "ATOM %d %-6.*s %d %f %f %f\n", i + 1, kAtomLabelSize - 1, a.label,
                     a.type, a.x, a.y, a.z);
    }
    // The force-field lines go between the ATOM and the ATTY lines; this fixes their place in the
    // file's order.
    writeforcesection(f);
    const int32_t types = atomTypes != nullptr ? within(m.atomTypeCount, m.atomTypeCapacity) : 0;
    for (int32_t i = 0; i < types; ++i) {
        const AtomType& t = atomTypes[i];
        // When useCharge is zero, the charge column is written as 0.0 instead of the stored
        // charge.
        std::fprintf(f, "ATTY %d %d %d %d %d %d %d %f %f %f %d\n", i + 1, t.useCharge, t.inUse,
                     t.shade, t.red, t.green, t.blue, t.mass, t.useCharge ? t.charge : 0.0,
                     t.radius, t.type);
    }
    // There is one SPFL line per species in use, clamped to kSpeciesSlots; writeobserved, in
    // contrast, covers every slot.
    for (int32_t s = 0; s < within(m.speciesCount, kSpeciesSlots); ++s) {
        const SpeciesRecord& r = m.species[s];
        std::fprintf(f, "SPFL %d %d %d \n", r.excluded, r.firstObserved, r.modeCount);
    }
}

// The values of the drawn fields that go into the file: the file's own where it has them.
datafile_detail::DrawnFields fileddrawnfields()
{
    // Works on a copy of the stored drawn fields; the stored ones change only in writedatafile
    // after a successful save.
    const ModelDataBlock& m = ModelData;
    datafile_detail::DrawnFields d = datafile_detail::drawnfields();
    // No drawing is known yet, so the label half-heights come from the model's fonts.
    if (!d.known) {
        d.atomLabelHalfHeight = m.atomFont.labelHalfHeight;
        d.specLabelHalfHeight = m.specFont.labelHalfHeight;
    }
    // The orientation and selection come from specChoices[7] and [8] when nothing was drawn, or
    // when the selection has changed since the drawing. Example: drawn selection 2 with
    // specChoices[8] = 3 gives orientation specChoices[7] and selection 3. With equal selections,
    // the drawn orientation is kept.
    if (!d.known || m.specChoices[8] != d.nrvsSelection) {
        d.nrvsOrientation = m.specChoices[7];
        d.nrvsSelection = m.specChoices[8];
    }
    d.known = true;
    return d;
}

// The label half-height is the last drawing's: the file keeps the one it held.
void writefont(FILE* f, const char* tag, const FontRecord& font, int32_t halfHeight)
{
    // The second number is the halfHeight argument, not font.labelHalfHeight. The face name
    // follows on a line of its own, cut to fit its field.
    std::fprintf(f, "%s %d %d %d %d %d %d \n", tag, font.size, halfHeight, font.weight, font.italic,
                 font.extra1, font.extra2);
    std::fprintf(f, "%.*s\n", static_cast<int>(sizeof font.faceName - 1), font.faceName);
}

// Every species slot that holds observed frequencies, also one beyond the species in use
// (left there by a change of group), so that a save loses none of them.
void writeobserved(FILE* f)
{
    const ModelDataBlock& m = ModelData;
    // The loop runs over configurations first, then over all kSpeciesSlots slots, not just
    // speciesCount. OBS carries the configuration from 0, the species from 1, and slots with no
    // list are skipped.
    for (int c = 0; c < kIsoConfigs; ++c)
        for (int32_t s = 0; s < kSpeciesSlots; ++s) {
            const SpeciesRecord& r = m.species[s];
            if (r.fobs[c] == nullptr)
                continue;
            for (int32_t i = 0; i < within(r.obsCount[c], r.obsCapacity[c]); ++i)
                std::fprintf(f, "OBS%d %d %f %d \n", c, s + 1, r.fobs[c][i].observed,
                             r.fobs[c][i].lsq);
        }
}

void writeparameters(FILE* f)
{
    const ModelDataBlock& m = ModelData;
    const NrvsParams& p = nrvsParams;
    std::fprintf(f, "LSQC %d %f %f \n", m.lsqOrder, m.fconIncrement, m.carriedValue4);
    std::fprintf(f, "NRPR %d %d %f %f %f %d %d\n", p.lineShape, p.inputUnits, p.lineWidth,
                 p.carriedValues.nrprValue, p.voigtFraction, p.activeType, m.nrvsNewFormat);
    std::fprintf(f, "NRP2 %d %d %d %f %f %f %f %f %f\n", p.normalization,
                 p.carriedValues.nrp2Int, p.useFrequencies, p.carriedValues.nrp2Value, p.lsqStep,
                 p.freqDeviationFactor, p.lowFreqLimit, p.highFreqLimit, p.averageScale);
    std::fprintf(f, "NRP3 %d %f %d %f %f %f\n", m.lsqDoErrors, m.corrStepFactor,
                 m.lsqDoCorrelations, m.errRelChange, m.fconChangeLimit, p.nrvsDeviationFactor);
    // SPCV interleaves the choices as 0, 2, 4, 1, 3, 5, 6. The eighth value comes from
    // fileddrawnfields, not c[7], and c[8] and the NRVS switch follow it.
    const int32_t* c = m.specChoices;
    // The orientation index follows the NRVS choice when the spectra are drawn; while the
    // choice is the file's, so is the index.
    std::fprintf(f, "SPCV %d %d %d %d %d %d %d %d %d %d\n", c[0], c[2], c[4], c[1], c[3], c[5],
                 c[6], fileddrawnfields().nrvsOrientation, c[8], m.nrvsEnabled);
}

// The infrared (kind 0) or Raman (kind 1) spectrum of the main configuration.
void writespectrum(FILE* f, int kind, const char* count, const char* name, const char* point)
{
    const ModelDataBlock& m = ModelData;
    // Only configuration 0 and component 0 of the kind are written.
    const double* x = m.obsSpecX[0][kind];
    const double* y = m.obsSpecY[0][kind][0];
    // The point count is clamped by the Y count, the Y capacity and the X capacity. Example: count
    // 500, Y capacity 400 and X capacity 450 give 400 points.
    const int32_t n = within(within(m.obsSpecYCount[0][kind][0], m.obsSpecYCapacity[0][kind][0]),
                             m.obsSpecXCapacity[0][kind]);
    // With no points or a missing array, not even the count and name lines are written.
    if (n <= 0 || x == nullptr || y == nullptr)
        return;
    std::fprintf(f, "%s %d\n", count, n);
    std::fprintf(f, "%s %s\n", name, m.obsSpecSource[0][kind][0].c_str());
    for (int32_t i = 0; i < n; ++i)
        std::fprintf(f, "%s %f %f \n", point, x[i], y[i]);
}

void writepedcurves(FILE* f)
{
    const ModelDataBlock& m = ModelData;
    // One FCUR line follows for each curve with at least one force constant. Curves are numbered
    // from 1, and empty ones are skipped, so the numbers can have gaps.
    std::fprintf(f, "FCPM %d %d %d\n", m.pedCurvesOn, m.pedLineWidth, m.specKind);
    for (int curve = 0; curve < kPedCurves; ++curve) {
        const int32_t n = within(m.pedCurveCount[curve], kPedCurveFcons);
        if (n < 1)
            continue;
        std::fprintf(f, "FCUR %d", curve + 1);
        for (int32_t i = 0; i < n; ++i)
            std::fprintf(f, " %d", m.pedCurveFcons[curve][i]);
        std::fputs("\n", f);
    }
}

void writeisotopes(FILE* f)
{
    const ModelDataBlock& m = ModelData;
    // Writes ISO1 and ISO2, each with its calculation flag, pair count and four type/mass pairs,
    // the masses as %g.
    for (int n = 0; n < 2; ++n)
        std::fprintf(f, "ISO%d %d %d %d %g %d %g %d %g %d %g\n", n + 1, m.isoCalc[n],
                     m.isoPairCount[n], m.isoAtomType[n][0], m.isoMass[n][0],
                     m.isoAtomType[n][1], m.isoMass[n][1], m.isoAtomType[n][2], m.isoMass[n][2],
                     m.isoAtomType[n][3], m.isoMass[n][3]);
}

// The observed NRVS spectra: per configuration with points, four NRVD lines and the points.
// Blanks in the source names become "_" in the names kept as well.
void writenrvs(FILE* f)
{
    // The reference is not const because the blank replacement below changes the stored source
    // names themselves, not just the copies written.
    ModelDataBlock& m = ModelData;
    for (int c = 0; c < kIsoConfigs; ++c) {
        const double* x = m.obsSpecX[c][kNrvsKind];
        const int32_t points = within(m.obsSpecXCount[c][kNrvsKind], m.obsSpecXCapacity[c][kNrvsKind]);
        if (points <= 0 || x == nullptr)
            continue;
        // held[j] is how many Y values component j really has: 0 when its list is null, else its
        // count clamped to its capacity.
        int32_t held[kSpecComponents];
        for (int j = 0; j < kSpecComponents; ++j) {
            const NrvsOrientation& o = nrvsOrientations[c][j];
            std::string& name = m.obsSpecSource[c][kNrvsKind][j];
            // Spaces become "_" because the name is the last word of the NRVD line, and a blank
            // would split it into several words.
            std::replace(name.begin(), name.end(), ' ', '_');
            held[j] = m.obsSpecY[c][kNrvsKind][j] == nullptr
                          ? 0
                          : within(m.obsSpecYCount[c][kNrvsKind][j],
                                   m.obsSpecYCapacity[c][kNrvsKind][j]);
            std::fprintf(f, "NRVD %d %d %g %g %g %d %d %d %s\n", c + 1, j + 1, o.scale, o.theta,
                         o.phi, o.lsq, held[j], points, name.c_str());
        }
        for (int32_t i = 0; i < points; ++i) {
            double v[kSpecComponents];
            for (int j = 0; j < kSpecComponents; ++j)
                v[j] = i < held[j] ? m.obsSpecY[c][kNrvsKind][j][i] : 0.0;
            std::fprintf(f, "NRVO %d %-9g %-13g %-13g %-13g %-13g\n", c + 1, x[i], v[0], v[1],
                         v[2], v[3]);
        }
    }
}

// The call order here is the order of the sections in the file. Changing it changes the written
// layout.
void writedataset(FILE* f)
{
    const ModelDataBlock& m = ModelData;
    writeheader(f);
    writesymmetry(f);
    writestructure(f);
    const datafile_detail::DrawnFields drawn = fileddrawnfields();
    writefont(f, "ATFT", m.atomFont, drawn.atomLabelHalfHeight);
    writefont(f, "SPFT", m.specFont, drawn.specLabelHalfHeight);
    writeobserved(f);
    writeparameters(f);
    writespectrum(f, 0, "IRNO", "IRNM", "IROB");
    writespectrum(f, 1, "RANO", "RANM", "RAOB");
    // The Cartesian symmetry block is written only when the symmetry option is 3.
    if (m.symOption == 3)
        writecartsymblock(f);
    writepedcurves(f);
    writeisotopes(f);
    writenrvs(f);
    const MeanSquareParams& q = meanSquareParams;
    std::fprintf(f, "THRM %d %g %g %g \n", q.atom, q.temperature, q.minFrequency, q.maxDistance);
}

} // namespace

// Does nothing for a null destination or a size of 0. A null source, or one made only of spaces
// and newlines, gives "*". The copy is cut to size - 1 characters and always ends with a NUL: with
// size 4, "P21/c" becomes "P21".
void starifblank(char* destination, size_t size, const char* source)
{
    if (destination == nullptr || size == 0)
        return;
    const bool blank = source == nullptr || source[std::strspn(source, " \n")] == '\0';
    const char* text = blank ? "*" : source;
    size_t i = 0;
    for (; i + 1 < size && text[i] != '\0'; ++i)
        destination[i] = text[i];
    destination[i] = '\0';
}

int writedatafile(const char* path)
{
    // A null or empty path is refused with the same message as a failed open, and 0 is returned.
    if (path == nullptr || *path == '\0') {
        errormessage("File open failed");
        return 0;
    }
    const bool saved = savefile(
        path,
        [](FILE* f) {
            // These steps change the model itself: the pruned atom types, fileVersion and
            // nrvsNewFormat keep their new values once the callback has run, whatever the result
            // of the save.
            pruneatomtypes();
            fileVersion = kForceFileVersion;
            ModelData.nrvsNewFormat = 1;
            writedataset(f);
            // The callback itself never reports a failure.
            return true;
        },
        "File open failed", "Writing the data file failed");
    if (!saved)
        return 0;
    // Only after a successful save do the stored drawn fields take the values just written, so
    // later saves compare against what the file now holds.
    datafile_detail::drawnfields() = fileddrawnfields(); // what the file holds now
    return 1;
}
