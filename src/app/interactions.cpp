// Interaction-constant and Urey-Bradley lines of the force-field section: UBTY, UBBO, UBDG,
// INTC (both layouts) and INTM, read and written.
#include "app/forcefield.h"
#include "app/forcefield_internal.h"
#include "base/modeldata.h"
#include "base/textio.h"
#include "platform/msgservice.h"

#include <algorithm>

namespace forcefield_detail {

namespace {

// Values a ligand-ligand bond gets when no UBDG line follows its UBBO line.
constexpr int32_t kDefaultUbExponent = 9;
constexpr double kDefaultUbD0 = 1.5;       // Angstrom
constexpr int32_t kItemSlack = 6;          // spare item slots of an interaction's list
constexpr int kPairsPerLine = 10;          // INTM pairs written on one line

// Index of the ligand-ligand bond record of this read that a UBDG line applies to.
int lastUbBondRead = -1;

// Reads one number of an INTM pair from the stream: commas, semicolons and white space
// (line ends counted) before it are skipped; what follows the number stays in the stream.
bool readpairnumber(FILE* stream, int32_t* value, int* lineNumber)
{
    for (;;) {
        const int c = std::fgetc(stream);
        if (c == EOF)
            return false;
        if (c == '\n' || c == '\r') {
            if (c == '\r') {
                const int d = std::fgetc(stream);
                if (d != '\n' && d != EOF)
                    std::ungetc(d, stream);
            }
            if (lineNumber != nullptr)
                ++*lineNumber;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == ',' || c == ';')
            continue;
        std::ungetc(c, stream);
        break;
    }
    int v = 0;
    if (fscanfields(stream, "%d", &v) != 1)
        return false;
    *value = v;
    return true;
}

} // namespace

void forgetlastubbond()
{
    lastUbBondRead = -1;
}

int readubty(const char* line, const int* lineNumber)
{
    if (ModelData.ubPolyhedronCount >= ModelData.ubPolyhedronCapacity &&
        !growrecords(ubPolyhedra, ModelData.ubPolyhedronCapacity, 10)) {
        errormessage("New allocation for U-B polyhedra failed");
        return 1;
    }
    UbPolyhedronSpec r = ubPolyhedra[ModelData.ubPolyhedronCount];
    r.dMax = 0;
    char word[kWordSize];
    int n = 0;
    int32_t* t = r.ligandTypes;
    sscanfields(line, "%s %d %d %d %d %d %lf %d %d %d %d %d %d %d %d %d %d %d %d %lf", word, &n,
                &r.centralType, &r.coordNumber, &r.ligandCount, &r.lsq, &r.kappa, &t[0], &t[1],
                &t[2], &t[3], &t[4], &t[5], &t[6], &t[7], &t[8], &t[9], &t[10], &t[11], &r.dMax);
    if (!itemcountok(r.ligandCount, kUbLigandTypes)) {
        badline(lineNumber, "ligand count %d out of range (0 to %d)", r.ligandCount,
                kUbLigandTypes);
        return 1;
    }
    ubPolyhedra[ModelData.ubPolyhedronCount++] = r;
    return 0;
}

int readubbo(const char* line)
{
    if (ModelData.ubBondCount >= ModelData.ubBondCapacity &&
        !growrecords(ubBonds, ModelData.ubBondCapacity, 10)) {
        errormessage("New allocation for U-B bonds failed");
        return 1;
    }
    UbBondSpec& r = ubBonds[ModelData.ubBondCount];
    char word[kWordSize];
    int n = 0;
    sscanfields(line, "%s %d %d %d %d %d %lf %lf %lf %lf\n", word, &n, &r.type1, &r.type2,
                &r.lsqF, &r.lsqFp, &r.dMin, &r.dMax, &r.f, &r.fPrime);
    r.dFactorMode = 0;
    r.exponent = kDefaultUbExponent;
    r.d0 = kDefaultUbD0;
    lastUbBondRead = ModelData.ubBondCount++;
    return 0;
}

int readubdg(const char* line, const int* lineNumber)
{
    if (lastUbBondRead < 0 || lastUbBondRead >= ModelData.ubBondCount) {
        badline(lineNumber, "UBDG line before any U-B bond record");
        return 1;
    }
    UbBondSpec& r = ubBonds[lastUbBondRead];
    char word[kWordSize];
    int n = 0;
    sscanfields(line, "%s %d %d %d %lf\n", word, &n, &r.dFactorMode, &r.exponent, &r.d0);
    return 0;
}

int readintm(FILE* stream, const char* line, int* lineNumber)
{
    if (ModelData.manInteractionCount >= ModelData.manInteractionCapacity &&
        !growrecords(manInteractions, ModelData.manInteractionCapacity, 0)) {
        errormessage("New allocation for manual interactions failed");
        return 1;
    }
    ManInteractionSpec r = manInteractions[ModelData.manInteractionCount];
    char word[kWordSize];
    int n = 0;
    sscanfields(line, "%s %d %d %d %lf", word, &n, &r.count, &r.lsq, &r.force);
    if (!itemcountok(r.count, kManInteractionPairs)) {
        badline(lineNumber, "pair count %d out of range (0 to %d)", r.count,
                kManInteractionPairs);
        return 1;
    }
    for (int32_t i = 0; i < r.count; ++i) {
        if (!readpairnumber(stream, &r.pairs[i][0], lineNumber) ||
            !readpairnumber(stream, &r.pairs[i][1], lineNumber))
            break; // pairs the stream does not supply keep their values
    }
    manInteractions[ModelData.manInteractionCount++] = r;
    return 0;
}

int readintc(FILE* stream, char* line, int* lineNumber, bool olderLayout)
{
    if (ModelData.autoInteractionCount >= ModelData.autoInteractionCapacity &&
        !growrecords(autoInteractions, ModelData.autoInteractionCapacity, 10)) {
        errormessage("New allocation for automatic interactions failed");
        return 1;
    }
    const int32_t at = ModelData.autoInteractionCount;
    AutoInteractionSpec r = autoInteractions[at];
    char word[kWordSize];
    int n = 0;
    if (!olderLayout)
        sscanfields(line, "%s %d %d %d %d %lf %lf %lf", word, &n, &r.count, &r.lsq, &r.kind,
                    &r.force, &r.angMax, &r.angMin);
    else if (fileVersion < kVersion903)
        sscanfields(line, "%s %d %d %d %lf", word, &n, &r.count, &r.lsq, &r.force);
    else
        sscanfields(line, "%s %d %d %d %d %lf", word, &n, &r.count, &r.lsq, &r.kind, &r.force);
    if (!itemcountok(r.count, kMaxSpecItems)) {
        badline(lineNumber, "item count %d out of range", r.count);
        return 1;
    }
    if (r.count >= r.capacity) {
        if (!growrecords(r.items, r.capacity, r.count + kItemSlack)) {
            errormessage("New allocation for automatic interaction specs failed");
            return 1;
        }
        autoInteractions[at].items = r.items; // the grown list stays owned by the slot
        autoInteractions[at].capacity = r.capacity;
    }
    for (int32_t k = 0; k < r.count; ++k) {
        const int got = readcontinuation(stream, line, lineNumber);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        InteractionItem& it = r.items[k];
        if (!olderLayout) {
            sscanfields(line, "%d %d %d %d %d %d", &n, &it.reserved, &it.prim1, &it.prim2,
                        &it.com1, &it.com2);
        } else {
            double window[2] = {r.angMax, r.angMin};
            sscanfields(line, "%d %d %d %d %d %d %lf %lf", &n, &it.reserved, &it.prim1, &it.prim2,
                        &it.com1, &it.com2, &window[0], &window[1]);
            if (k == 0) {
                r.angMax = window[0];
                r.angMin = window[1];
            }
        }
    }
    autoInteractions[ModelData.autoInteractionCount++] = r;
    return 0;
}

void writeinteractionlines(FILE* f)
{
    for (int32_t i = 0; i < ModelData.ubPolyhedronCount; ++i) {
        const UbPolyhedronSpec& p = ubPolyhedra[i];
        std::fprintf(f, "UBTY %d %d %d %d %d %f ", i + 1, p.centralType, p.coordNumber,
                     p.ligandCount, p.lsq, p.kappa);
        for (int32_t t : p.ligandTypes)
            std::fprintf(f, "%d ", t);
        std::fprintf(f, "%f \n", p.dMax);
    }
    // Ligand-ligand bonds are saved whether or not polyhedra exist, so that none is lost.
    for (int32_t i = 0; i < ModelData.ubBondCount; ++i) {
        const UbBondSpec& b = ubBonds[i];
        std::fprintf(f, "UBBO %d %d %d %d %d %f %f %f %f\n", i + 1, b.type1, b.type2, b.lsqF,
                     b.lsqFp, b.dMin, b.dMax, b.f, b.fPrime);
        std::fprintf(f, "UBDG %d %d %d %f\n", i + 1, b.dFactorMode, b.exponent, b.d0);
    }
    for (int32_t i = 0; i < ModelData.autoInteractionCount; ++i) {
        const AutoInteractionSpec& r = autoInteractions[i];
        const int32_t items = r.items != nullptr ? std::max(r.count, 0) : 0;
        std::fprintf(f, "INTC %d %d %d %d %f %f %f\n", i + 1, items, r.lsq, r.kind, r.force,
                     r.angMax, r.angMin);
        for (int32_t k = 0; k < items; ++k) {
            const InteractionItem& it = r.items[k];
            std::fprintf(f, "    %d %d %d %d %d %d \n", i + 1, it.reserved, it.prim1, it.prim2,
                         it.com1, it.com2);
        }
    }
    for (int32_t i = 0; i < ModelData.manInteractionCount; ++i) {
        const ManInteractionSpec& r = manInteractions[i];
        const int32_t pairs = std::clamp(r.count, 0, kManInteractionPairs);
        std::fprintf(f, "INTM %d %d %d %f", i + 1, pairs, r.lsq, r.force);
        std::fputs("\n   ", f);
        for (int32_t k = 0; k < pairs; ++k) {
            std::fprintf(f, "%d %d  ", r.pairs[k][0], r.pairs[k][1]);
            if ((k + 1) % kPairsPerLine == 0)
                std::fputs("\n   ", f);
        }
        std::fputs("\n", f);
    }
}

} // namespace forcefield_detail
