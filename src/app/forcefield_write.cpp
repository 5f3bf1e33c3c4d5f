// Writing the force-field section: the FFLG line, the eight primary kinds with their item
// lines, then the Urey-Bradley and interaction lines. Formats are fixed: "%d" and "%f" fields
// separated by one blank, so that files read back byte for byte.
#include "app/forcefield.h"
#include "app/forcefield_internal.h"
#include "base/modeldata.h"

#include <algorithm>

namespace {

// Items actually held by a record (a record without a list has none to write).
template <class Item>
int32_t itemsheld(const Item* list, int32_t count)
{
    // A record without a list writes a count of 0, and a negative count also becomes 0 (count -3
    // gives 0), so the count on the record line always equals the number of item lines written
    // after it.
    return list != nullptr ? std::max(count, 0) : 0;
}

// Item lines of bonds carry the pair's own number; all other kinds carry the record's.
template <class Tuple>
void writepairs(FILE* f, const Tuple* list, int32_t n)
{
    // Bond pairs are numbered from 1 within their record: the third pair of a record is written as
    // "    3 a b ", with four leading blanks and a trailing blank.
    for (int32_t k = 0; k < n; ++k) {
        const int32_t* v = tuplevalues(list[k]);
        std::fprintf(f, "    %d %d %d \n", k + 1, v[0], v[1]);
    }
}

// Each triple line starts with the 1-based number of its record rather than its own position, so
// every item of the second angle record begins "    2".
template <class Tuple>
void writetriples(FILE* f, int32_t record, const Tuple* list, int32_t n)
{
    for (int32_t k = 0; k < n; ++k) {
        const int32_t* v = tuplevalues(list[k]);
        std::fprintf(f, "    %d %d %d %d \n", record, v[0], v[1], v[2]);
    }
}

// Laid out like the triple lines, with the record number followed by four values.
template <class Tuple>
void writequads(FILE* f, int32_t record, const Tuple* list, int32_t n)
{
    for (int32_t k = 0; k < n; ++k) {
        const int32_t* v = tuplevalues(list[k]);
        std::fprintf(f, "    %d %d %d %d %d \n", record, v[0], v[1], v[2], v[3]);
    }
}

// Automatic bond records come first, then manual ones, each numbered from 1 within its kind. The
// BBDG or BBGM line follows that record's pair lines and repeats its number, because the reader
// links those lines to the last bond record it read.
void writebonds(FILE* f)
{
    for (int32_t i = 0; i < ModelData.autoBondCount; ++i) {
        const AutoBondSpec& r = autoBonds[i];
        const int32_t n = itemsheld(r.pairs, r.count);
        // The header writes n, not r.count, so a reader sizing its list from this field finds
        // exactly that many pair lines.
        std::fprintf(f, "BOND %d %d %d %d %f %f %f %f %d\n", i + 1, n, r.lsq, r.fcon, r.force,
                     r.polar, r.dMax, r.dMin, r.hide);
        writepairs(f, r.pairs, n);
        std::fprintf(f, "BBDG %d %d %d %f\n", i + 1, r.badgerMode, r.badgerIndex, r.d0);
    }
    for (int32_t i = 0; i < ModelData.manBondCount; ++i) {
        const ManBondSpec& r = manBonds[i];
        const int32_t n = itemsheld(r.pairs, r.count);
        std::fprintf(f, "BNDM %d %d %d %d %f %f %d\n", i + 1, n, r.lsq, r.fcon, r.force, r.polar,
                     r.hide);
        writepairs(f, r.pairs, n);
        std::fprintf(f, "BBGM %d %d %d %f\n", i + 1, r.badgerMode, r.badgerIndex, r.d0);
    }
}

// Automatic angle records are written before manual ones, and numbering restarts at 1 for each
// kind; the kind field is written exactly as stored.
void writeangles(FILE* f)
{
    for (int32_t i = 0; i < ModelData.autoAngleCount; ++i) {
        const AutoAngleSpec& r = autoAngles[i];
        const int32_t n = itemsheld(r.triples, r.count);
        std::fprintf(f, "ANGL %d %d %d %d %d %f %f %f %f %f\n", i + 1, n, r.lsq, r.fcon, r.kind,
                     r.force, r.dMax1, r.dMax2, r.angMin, r.angMax);
        writetriples(f, i + 1, r.triples, n);
    }
    for (int32_t i = 0; i < ModelData.manAngleCount; ++i) {
        const ManAngleSpec& r = manAngles[i];
        const int32_t n = itemsheld(r.triples, r.count);
        std::fprintf(f, "ANGM %d %d %d %d %d %f\n", i + 1, n, r.lsq, r.fcon, r.kind, r.force);
        writetriples(f, i + 1, r.triples, n);
    }
}

// The four torsion kinds are written in a fixed order: TAUC, TAUM, PSIC, then PSIM.
void writetorsions(FILE* f)
{
    for (int32_t i = 0; i < ModelData.autoTauCount; ++i) {
        const AutoTauSpec& r = autoTaus[i];
        const int32_t n = itemsheld(r.quads, r.count);
        std::fprintf(f, "TAUC %d %d %d %d %f %f %f %f %f %f\n", i + 1, n, r.lsq, r.fcon, r.force,
                     r.dMax12, r.dMax23, r.dMax34, r.tauMin, r.tauMax);
        writequads(f, i + 1, r.quads, n);
    }
    for (int32_t i = 0; i < ModelData.manTauCount; ++i) {
        const ManTauSpec& r = manTaus[i];
        const int32_t n = itemsheld(r.quads, r.count);
        std::fprintf(f, "TAUM %d %d %d %d %f\n", i + 1, n, r.lsq, r.fcon, r.force);
        writequads(f, i + 1, r.quads, n);
    }
    for (int32_t i = 0; i < ModelData.autoPsiCount; ++i) {
        const AutoPsiSpec& r = autoPsis[i];
        const int32_t n = itemsheld(r.quads, r.count);
        std::fprintf(f, "PSIC %d %d %d %d %f %f %f %f %f %f %d\n", i + 1, n, r.lsq, r.fcon,
                     r.force, r.dMax12, r.dMax23, r.dMax34, r.psiMin, r.psiMax, r.oneOnly);
        writequads(f, i + 1, r.quads, n);
    }
    for (int32_t i = 0; i < ModelData.manPsiCount; ++i) {
        const ManPsiSpec& r = manPsis[i];
        const int32_t n = itemsheld(r.quads, r.count);
        std::fprintf(f, "PSIM %d %d %d %d %f %d\n", i + 1, n, r.lsq, r.fcon, r.force, r.oneOnly);
        writequads(f, i + 1, r.quads, n);
    }
}

} // namespace

// The FFLG line comes first and holds four global flags. The records follow in a fixed order:
// bonds, angles, torsions, and finally the Urey-Bradley and interaction lines.
void writeforcesection(FILE* stream)
{
    std::fprintf(stream, "FFLG %d %d %d %d \n", ModelData.ubFPrimeMode, ModelData.ubPrintDerived,
                 ModelData.forceFlag3, ModelData.angleForceUnits);
    writebonds(stream);
    writeangles(stream);
    writetorsions(stream);
    forcefield_detail::writeinteractionlines(stream);
}
