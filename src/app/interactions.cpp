// Interaction-constant and Urey-Bradley lines of the force-field section: UBTY, UBBO, UBDG,
// INTC (both layouts) and INTM, read and written.
#include "app/forcefield.h"
#include "app/forcefield_internal.h"
#include "base/modeldata.h"
#include "base/textio.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <string>
#include <utility>

namespace forcefield_detail {

namespace {

// Values a ligand-ligand bond gets when no UBDG line follows its UBBO line.
constexpr int32_t kDefaultUbExponent = 9;
// Angstrom distance paired with kDefaultUbExponent, written into each bond by readubbo before any
// UBDG line can change it.
constexpr double kDefaultUbD0 = 1.5;       // Angstrom
// readintc asks for count + kItemSlack item slots when an interaction's list is too small, leaving
// room beyond the items just read.
constexpr int32_t kItemSlack = 6;          // spare item slots of an interaction's list
constexpr int kPairsPerLine = 10;          // INTM pairs written on one line

// Index of the ligand-ligand bond record of this read that a UBDG line applies to.
int lastUbBondRead = -1;

// Reads the pairs of an INTM record: numbers separated by blanks, commas and semicolons on
// the lines after it, laid out in any way. Pairs the file does not supply before its end keep
// their values; a word that is not a whole number is refused, naming its line and field.
int readpairs(ForceLine& f, ManInteractionSpec& r)
{
    // The field number restarts at 1 on each new line, so a refusal names the field's position on
    // the line where the bad word stands, not its place in the whole record.
    int wordLine = 0; // line of the last word taken
    int field = 0;    // its field on that line
    std::string word;
    for (int32_t i = 0; i < r.count; ++i) {
        for (int32_t& value : r.pairs[i]) {
            // At the end of the file the record is still accepted (0) with its later pairs as the
            // slot held them; only a read error gives -1.
            if (!f.in.nextWord(word))
                return f.in.failed() ? -1 : 0;
            if (f.in.lineNumber() != wordLine) {
                wordLine = f.in.lineNumber();
                field = 0;
            }
            ++field;
            if (!wholenumber(word, value)) {
                f.why.refusefield(field, f.label + " pair", notanumber(word, true));
                return 1;
            }
        }
    }
    return 0;
}

} // namespace

// Until the next UBBO line is read, any UBDG line is refused.
void forgetlastubbond()
{
    lastUbBondRead = -1;
}

int readubty(ForceLine& f)
{
    // The store grows only when the next slot lies past its capacity; a failed growth ends the
    // line through allocationfailed.
    if (ModelData.ubPolyhedronCount >= ModelData.ubPolyhedronCapacity &&
        !growrecords(ubPolyhedra, ModelData.ubPolyhedronCapacity, 10))
        return allocationfailed(f, "New allocation for U-B polyhedra failed");
    // Works on a copy of the next slot; only an accepted line is copied back and counted, so a
    // refused line leaves the store and its count as they were.
    UbPolyhedronSpec r = ubPolyhedra[ModelData.ubPolyhedronCount];
    // dMax starts at 0 rather than at the value left in the reused slot.
    r.dMax = 0;
    int n = 0;
    int32_t* t = r.ligandTypes;
    if (!scanrecord(f, 1, "%s %d %d %d %d %d %lf %d %d %d %d %d %d %d %d %d %d %d %d %lf", &n,
                    &r.centralType, &r.coordNumber, &r.ligandCount, &r.lsq, &r.kappa, &t[0], &t[1],
                    &t[2], &t[3], &t[4], &t[5], &t[6], &t[7], &t[8], &t[9], &t[10], &t[11],
                    &r.dMax) ||
        !countok(f, r.ligandCount, kUbLigandTypes, "ligand count", 5, true))
        return 1;
    ubPolyhedra[ModelData.ubPolyhedronCount++] = r;
    return 0;
}

int readubbo(ForceLine& f)
{
    if (ModelData.ubBondCount >= ModelData.ubBondCapacity &&
        !growrecords(ubBonds, ModelData.ubBondCapacity, 10))
        return allocationfailed(f, "New allocation for U-B bonds failed");
    UbBondSpec r = ubBonds[ModelData.ubBondCount];
    int n = 0;
    if (!scanrecord(f, 1, "%s %d %d %d %d %d %lf %lf %lf %lf", &n, &r.type1, &r.type2, &r.lsqF,
                    &r.lsqFp, &r.dMin, &r.dMax, &r.f, &r.fPrime))
        return 1;
    // A UBBO line resets the three UBDG values, so a bond without its own UBDG line gets the
    // defaults rather than an older record's values.
    r.dFactorMode = 0;
    r.exponent = kDefaultUbExponent;
    r.d0 = kDefaultUbD0;
    ubBonds[ModelData.ubBondCount] = r;
    // Remembers this bond for a following UBDG line: after UBBO, UBBO, UBDG the UBDG values go to
    // the second bond.
    lastUbBondRead = ModelData.ubBondCount++;
    return 0;
}

int readubdg(ForceLine& f)
{
    // Also refuses when the remembered index no longer lies among the stored bonds.
    if (lastUbBondRead < 0 || lastUbBondRead >= ModelData.ubBondCount) {
        f.why.refuse("UBDG line before any U-B bond record");
        return 1;
    }
    UbBondSpec r = ubBonds[lastUbBondRead];
    int n = 0;
    if (!scanrecord(f, 1, "%s %d %d %d %lf", &n, &r.dFactorMode, &r.exponent, &r.d0))
        return 1;
    ubBonds[lastUbBondRead] = r;
    return 0;
}

int readintm(ForceLine& f)
{
    if (ModelData.manInteractionCount >= ModelData.manInteractionCapacity &&
        !growrecords(manInteractions, ModelData.manInteractionCapacity, 0))
        return allocationfailed(f, "New allocation for manual interactions failed");
    ManInteractionSpec r = manInteractions[ModelData.manInteractionCount];
    int n = 0;
    if (!scanrecord(f, kCountedFields, "%s %d %d %d %lf", &n, &r.count, &r.lsq, &r.force) ||
        !countok(f, r.count, kManInteractionPairs, "pair count", 3, true))
        return 1;
    // A refusal (1) or read error (-1) is passed up without storing the record.
    const int result = readpairs(f, r);
    if (result != 0)
        return result;
    manInteractions[ModelData.manInteractionCount++] = r;
    return 0;
}

// Three header layouts: the newer one carries kind and the angle window on the header line; the
// older one has no angles there, and before kVersion903 no kind either.
int readintc(ForceLine& f, bool olderLayout)
{
    if (ModelData.autoInteractionCount >= ModelData.autoInteractionCapacity &&
        !growrecords(autoInteractions, ModelData.autoInteractionCapacity, 10))
        return allocationfailed(f, "New allocation for automatic interactions failed");
    const int32_t at = ModelData.autoInteractionCount;
    AutoInteractionSpec r = autoInteractions[at];
    int n = 0;
    bool scanned;
    if (!olderLayout)
        scanned = scanrecord(f, kCountedFields, "%s %d %d %d %d %lf %lf %lf", &n, &r.count, &r.lsq,
                             &r.kind, &r.force, &r.angMax, &r.angMin);
    else if (fileVersion < kVersion903)
        scanned = scanrecord(f, kCountedFields, "%s %d %d %d %lf", &n, &r.count, &r.lsq, &r.force);
    else
        scanned = scanrecord(f, kCountedFields, "%s %d %d %d %d %lf", &n, &r.count, &r.lsq, &r.kind,
                             &r.force);
    if (!scanned || !countok(f, r.count, kMaxSpecItems, "item count"))
        return 1;
    // Grows even when count equals capacity, so the list always has more slots than items.
    if (r.count >= r.capacity) {
        if (!growrecords(r.items, r.capacity, r.count + kItemSlack))
            return allocationfailed(f, "New allocation for automatic interaction specs failed");
        // A later refusal drops r, so the slot must already hold the grown list and its capacity.
        autoInteractions[at].items = r.items; // the grown list stays owned by the slot
        autoInteractions[at].capacity = r.capacity;
    }
    const std::string label = f.label + " item";
    for (int32_t k = 0; k < r.count; ++k) {
        if (!f.in.next()) {
            if (f.in.failed())
                return -1;
            break; // end of file: the remaining items stay as they were
        }
        const char* item = f.in.line().c_str();
        InteractionItem& it = r.items[k];
        if (!olderLayout) {
            if (scanwholeline(f.why, item, 6, label, "%d %d %d %d %d %d", &n, &it.reserved,
                              &it.prim1, &it.prim2, &it.com1, &it.com2) < 0)
                return 1;
        } else {
            // In the older layout each item line may carry the angle window; it defaults to the
            // header's values, and only the first item's angles are kept.
            double window[2] = {r.angMax, r.angMin};
            if (scanwholeline(f.why, item, 6, label, "%d %d %d %d %d %d %lf %lf", &n, &it.reserved,
                              &it.prim1, &it.prim2, &it.com1, &it.com2, &window[0], &window[1]) < 0)
                return 1;
            if (k == 0) {
                r.angMax = window[0];
                r.angMin = window[1];
            }
        }
    }
    autoInteractions[ModelData.autoInteractionCount++] = r;
    return 0;
}

// Writes UBTY, then UBBO with its UBDG, then INTC with its item lines, then INTM with its pairs,
// numbering each kind from 1.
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
        // Each UBDG line follows its own UBBO line, which is the order readubdg needs to attach it
        // to that bond.
        std::fprintf(f, "UBDG %d %d %d %f\n", i + 1, b.dFactorMode, b.exponent, b.d0);
    }
    for (int32_t i = 0; i < ModelData.autoInteractionCount; ++i) {
        const AutoInteractionSpec& r = autoInteractions[i];
        // A null list or negative count writes zero items, so the header's count always matches
        // the item lines that follow.
        const int32_t items = r.items != nullptr ? std::max(r.count, 0) : 0;
        // INTC is always written with kind and angle window on the header and six numbers per item
        // line.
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
        // Clamped to 0..kManInteractionPairs so the header's count equals the pairs written and
        // stays inside the pair array.
        const int32_t pairs = std::clamp(r.count, 0, kManInteractionPairs);
        std::fprintf(f, "INTM %d %d %d %f", i + 1, pairs, r.lsq, r.force);
        // Pairs begin on the next line, indented; readpairs takes words from any lines.
        std::fputs("\n   ", f);
        for (int32_t k = 0; k < pairs; ++k) {
            std::fprintf(f, "%d %d  ", r.pairs[k][0], r.pairs[k][1]);
            // A new indented line after every tenth pair: 25 pairs give lines of 10, 10 and 5.
            if ((k + 1) % kPairsPerLine == 0)
                std::fputs("\n   ", f);
        }
        std::fputs("\n", f);
    }
}

} // namespace forcefield_detail
