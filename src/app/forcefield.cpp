// Reading the force-field section: line recognition, the version rules, and the record lines
// of the eight primary kinds (bonds, angles, tau, psi; automatic and manual) with their items.
#include "app/forcefield.h"

#include "app/forcefield_internal.h"
#include "base/modeldata.h"
#include "base/textio.h"
#include "platform/msgservice.h"

#include <cstdarg>
#include <cstring>
#include <type_traits>

double fileVersion = kStartupFileVersion;
int badgerWarned = 0;

namespace forcefield_detail {

int readcontinuation(FILE* stream, char* line, int* lineNumber)
{
    char* got = readtextline(line, kLineChars, stream);
    if (std::ferror(stream))
        return -1;
    if (got == nullptr)
        return 0;
    if (lineNumber != nullptr)
        ++*lineNumber;
    return 1;
}

void badline(const int* lineNumber, const char* format, ...)
{
    char detail[200];
    va_list args;
    va_start(args, format);
    std::vsnprintf(detail, sizeof detail, format, args);
    va_end(args);
    if (lineNumber != nullptr)
        errormessage("Error reading force field, line %d: %s", *lineNumber, detail);
    else
        errormessage("Error reading force field: %s", detail);
}

bool itemcountok(int count, int limit)
{
    return count >= 0 && count <= limit;
}

} // namespace forcefield_detail

using namespace forcefield_detail;

namespace {

// Values a bond record gets when no BBDG or BBGM line follows it.
constexpr int32_t kDefaultBadgerIndex = 9;
constexpr double kDefaultBadgerD0 = 1.5; // Angstrom
constexpr int32_t kBadgerOn = 3;         // the only "on" value the dialogs store
constexpr int32_t kItemSlack = 6;        // spare item slots given to a record's list

// Index of the bond record of this read that a BBDG or BBGM line applies to; -1 none yet.
int lastAutoBondRead = -1;
int lastManBondRead = -1;

// Item access for the generic record reader.
inline TypeTuple2*& itemlist(AutoBondSpec& s) { return s.pairs; }
inline AtomTuple2*& itemlist(ManBondSpec& s) { return s.pairs; }
inline TypeTuple3*& itemlist(AutoAngleSpec& s) { return s.triples; }
inline AtomTuple3*& itemlist(ManAngleSpec& s) { return s.triples; }
inline TypeTuple4*& itemlist(AutoTauSpec& s) { return s.quads; }
inline AtomTuple4*& itemlist(ManTauSpec& s) { return s.quads; }
inline TypeTuple4*& itemlist(AutoPsiSpec& s) { return s.quads; }
inline AtomTuple4*& itemlist(ManPsiSpec& s) { return s.quads; }

// Scans the leading number (dropped) and the width values of an item line.
void scanitem(const char* line, int32_t* v, int width)
{
    int dropped = 0;
    switch (width) {
    case 2: sscanfields(line, "%d %d %d", &dropped, &v[0], &v[1]); break;
    case 3: sscanfields(line, "%d %d %d %d", &dropped, &v[0], &v[1], &v[2]); break;
    default: sscanfields(line, "%d %d %d %d %d", &dropped, &v[0], &v[1], &v[2], &v[3]); break;
    }
}

struct GrowthTexts {
    int32_t request;     // growth request of the array when it is full
    const char* array;   // message when the array cannot grow
    const char* list;    // message when the record's item list cannot grow
};

// Reads one record line of a primary kind and its item lines into the next free record.
// scanline fills the record from the line (presets included); window is called with the
// first item line of an older layout (may do nothing); finish runs after the items.
template <class Spec, class ScanLine, class Window, class Finish>
int readprimary(FILE* stream, char* line, int* lineNumber, Spec*& array, int32_t& count,
                int32_t& capacity, const GrowthTexts& texts, int width, ScanLine scanline,
                Window window, Finish finish)
{
    if (count >= capacity && !growrecords(array, capacity, texts.request)) {
        errormessage("%s", texts.array);
        return 1;
    }
    Spec rec = array[count];
    scanline(rec);
    if (!itemcountok(rec.count, kMaxSpecItems)) {
        badline(lineNumber, "item count %d out of range", rec.count);
        return 1;
    }
    if (rec.count >= rec.capacity) {
        if (!growrecords(itemlist(rec), rec.capacity, rec.count + kItemSlack)) {
            errormessage("%s", texts.list);
            return 1;
        }
        itemlist(array[count]) = itemlist(rec); // the grown list stays owned by the slot
        array[count].capacity = rec.capacity;
    }
    for (int32_t k = 0; k < rec.count; ++k) {
        const int got = readcontinuation(stream, line, lineNumber);
        if (got < 0)
            return -1;
        if (got == 0)
            break; // end of file: the remaining items stay as they were
        scanitem(line, tuplevalues(itemlist(rec)[k]), width);
        if (k == 0)
            window(rec, line);
    }
    finish(rec);
    array[count] = rec;
    ++count;
    return 0;
}

// A step that does nothing (records without windows on their item lines, or no finish).
struct NoStep {
    template <class... A>
    void operator()(A&&...) const {}
};
constexpr NoStep nowindow{};

template <class Bond>
void badgerdefaults(Bond& b)
{
    b.badgerMode = 0;
    b.badgerIndex = kDefaultBadgerIndex;
    b.d0 = kDefaultBadgerD0;
}

// Older files numbered the bending kinds from 1: 1 "In plane", 2 "Perpen.".
void convertanglekind(int32_t& kind)
{
    if (fileVersion < kVersion905) {
        if (kind == 1)
            kind = 0;
        if (kind == 2)
            kind = 1;
    }
}

// BBDG / BBGM: the Badger settings of the last bond record of its kind read in this file.
template <class Bond>
int readbadger(const char* line, int* lineNumber, Bond* array, int32_t count, int last,
               const char* kindWord)
{
    if (last < 0 || last >= count) {
        badline(lineNumber, "%.4s line before any %s record", line, kindWord);
        return 1;
    }
    Bond& b = array[last];
    char word[kWordSize];
    int n = 0;
    sscanfields(line, "%s %d %d %d %lf", word, &n, &b.badgerMode, &b.badgerIndex, &b.d0);
    if (b.badgerMode == 1 || b.badgerMode == 2) {
        if (!badgerWarned)
            warningmessage("Badger's rule for bonds has changed - results may be different");
        b.badgerMode = kBadgerOn;
        badgerWarned = 1;
    }
    return 0;
}

bool tagis(const char* line, const char* tag)
{
    return std::strncmp(line, tag, 4) == 0;
}

// ---------------------------------------------------------------------------
// CURRENT LAYOUTS (version 0.904 and later)
// ---------------------------------------------------------------------------

int readbond(FILE* f, char* line, int* ln)
{
    const GrowthTexts texts{ModelData.autoBondCount + 10, "New allocation for input bonds failed",
                            "New allocation for bond specs failed"};
    const int at = ModelData.autoBondCount;
    const int result = readprimary(
        f, line, ln, autoBonds, ModelData.autoBondCount, ModelData.autoBondCapacity, texts, 2,
        [&](AutoBondSpec& r) {
            char word[kWordSize];
            int n = 0;
            r.hide = 0;
            sscanfields(line, "%s %d %d %d %d %lf %lf %lf %lf %d", word, &n, &r.count, &r.lsq,
                        &r.fcon, &r.force, &r.polar, &r.dMax, &r.dMin, &r.hide);
        },
        nowindow, badgerdefaults<AutoBondSpec>);
    if (result == 0)
        lastAutoBondRead = at;
    return result;
}

int readbndm(FILE* f, char* line, int* ln)
{
    const GrowthTexts texts{ModelData.manBondCount + 10, "New allocation for input bonds failed",
                            "New allocation for bond specs failed"};
    const int at = ModelData.manBondCount;
    const int result = readprimary(
        f, line, ln, manBonds, ModelData.manBondCount, ModelData.manBondCapacity, texts, 2,
        [&](ManBondSpec& r) {
            char word[kWordSize];
            int n = 0;
            r.hide = 0;
            sscanfields(line, "%s %d %d %d %d %lf %lf %d", word, &n, &r.count, &r.lsq, &r.fcon,
                        &r.force, &r.polar, &r.hide);
        },
        nowindow, badgerdefaults<ManBondSpec>);
    if (result == 0)
        lastManBondRead = at;
    return result;
}

int readangl(FILE* f, char* line, int* ln)
{
    const GrowthTexts texts{0, "New allocation for input angles failed",
                            "New allocation for angle specs failed"};
    return readprimary(
        f, line, ln, autoAngles, ModelData.autoAngleCount, ModelData.autoAngleCapacity, texts, 3,
        [&](AutoAngleSpec& r) {
            char word[kWordSize];
            int n = 0;
            sscanfields(line, "%s %d %d %d %d %d %lf %lf %lf %lf %lf", word, &n, &r.count, &r.lsq,
                        &r.fcon, &r.kind, &r.force, &r.dMax1, &r.dMax2, &r.angMin, &r.angMax);
            convertanglekind(r.kind);
        },
        nowindow, nowindow);
}

int readangm(FILE* f, char* line, int* ln)
{
    const GrowthTexts texts{0, "New allocation for input angles failed",
                            "New allocation for angle specs failed"};
    return readprimary(
        f, line, ln, manAngles, ModelData.manAngleCount, ModelData.manAngleCapacity, texts, 3,
        [&](ManAngleSpec& r) {
            char word[kWordSize];
            int n = 0;
            sscanfields(line, "%s %d %d %d %d %d %lf", word, &n, &r.count, &r.lsq, &r.fcon,
                        &r.kind, &r.force);
            convertanglekind(r.kind);
        },
        nowindow, nowindow);
}

int readtauc(FILE* f, char* line, int* ln)
{
    const GrowthTexts texts{20, "New allocation for tau forces failed",
                            "New allocation for tau specs failed"};
    return readprimary(
        f, line, ln, autoTaus, ModelData.autoTauCount, ModelData.autoTauCapacity, texts, 4,
        [&](AutoTauSpec& r) {
            char word[kWordSize];
            int n = 0;
            sscanfields(line, "%s %d %d %d %d %lf %lf %lf %lf %lf %lf", word, &n, &r.count,
                        &r.lsq, &r.fcon, &r.force, &r.dMax12, &r.dMax23, &r.dMax34, &r.tauMin,
                        &r.tauMax);
        },
        nowindow, nowindow);
}

int readtaum(FILE* f, char* line, int* ln)
{
    const GrowthTexts texts{20, "New allocation for manual tau forces failed",
                            "New allocation for manual tau specs failed"};
    return readprimary(
        f, line, ln, manTaus, ModelData.manTauCount, ModelData.manTauCapacity, texts, 4,
        [&](ManTauSpec& r) {
            char word[kWordSize];
            int n = 0;
            sscanfields(line, "%s %d %d %d %d %lf", word, &n, &r.count, &r.lsq, &r.fcon,
                        &r.force);
        },
        nowindow, nowindow);
}

int readpsic(FILE* f, char* line, int* ln)
{
    const GrowthTexts texts{20, "New allocation for input psi angles failed",
                            "New allocation for psi specs failed"};
    return readprimary(
        f, line, ln, autoPsis, ModelData.autoPsiCount, ModelData.autoPsiCapacity, texts, 4,
        [&](AutoPsiSpec& r) {
            char word[kWordSize];
            int n = 0;
            r.oneOnly = 0;
            sscanfields(line, "%s %d %d %d %d %lf %lf %lf %lf %lf %lf %d", word, &n, &r.count,
                        &r.lsq, &r.fcon, &r.force, &r.dMax12, &r.dMax23, &r.dMax34, &r.psiMin,
                        &r.psiMax, &r.oneOnly);
        },
        nowindow, nowindow);
}

int readpsim(FILE* f, char* line, int* ln)
{
    const GrowthTexts texts{20, "New allocation for input manual psi angles failed",
                            "New allocation for manual psi specs failed"};
    return readprimary(
        f, line, ln, manPsis, ModelData.manPsiCount, ModelData.manPsiCapacity, texts, 4,
        [&](ManPsiSpec& r) {
            char word[kWordSize];
            int n = 0;
            r.oneOnly = 0;
            sscanfields(line, "%s %d %d %d %d %lf %d", word, &n, &r.count, &r.lsq, &r.fcon,
                        &r.force, &r.oneOnly);
        },
        nowindow, nowindow);
}

// ---------------------------------------------------------------------------
// OLDER LAYOUTS (below version 0.904): windows on the first item line
// ---------------------------------------------------------------------------

int readbondold(FILE* f, char* line, int* ln)
{
    const GrowthTexts texts{ModelData.autoBondCount + 10, "New allocation for input bonds failed",
                            "New allocation for bond specs failed"};
    const int at = ModelData.autoBondCount;
    const int result = readprimary(
        f, line, ln, autoBonds, ModelData.autoBondCount, ModelData.autoBondCapacity, texts, 2,
        [&](AutoBondSpec& r) {
            char word[kWordSize];
            int n = 0;
            sscanfields(line, "%s %d %d %d %d %lf %lf", word, &n, &r.count, &r.lsq, &r.fcon,
                        &r.force, &r.polar);
        },
        [](AutoBondSpec& r, const char* item) {
            int skip[3];
            sscanfields(item, "%d %d %d %lf %lf", &skip[0], &skip[1], &skip[2], &r.dMax, &r.dMin);
        },
        badgerdefaults<AutoBondSpec>);
    if (result == 0)
        lastAutoBondRead = at;
    return result;
}

int readanglold(FILE* f, char* line, int* ln)
{
    const GrowthTexts texts{0, "New allocation for input angles failed",
                            "New allocation for angle specs failed"};
    return readprimary(
        f, line, ln, autoAngles, ModelData.autoAngleCount, ModelData.autoAngleCapacity, texts, 3,
        [&](AutoAngleSpec& r) {
            char word[kWordSize];
            int n = 0;
            sscanfields(line, "%s %d %d %d %d %d %lf", word, &n, &r.count, &r.lsq, &r.fcon,
                        &r.kind, &r.force);
        },
        [](AutoAngleSpec& r, const char* item) {
            int skip[4];
            sscanfields(item, "%d %d %d %d %lf %lf %lf %lf", &skip[0], &skip[1], &skip[2],
                        &skip[3], &r.dMax1, &r.dMax2, &r.angMin, &r.angMax);
        },
        nowindow);
}

// TAUC and PSIC share the older layout: five windows after the four types.
template <class Spec>
int readtorsionold(FILE* f, char* line, int* ln, Spec*& array, int32_t& count, int32_t& cap,
                   const GrowthTexts& texts, double Spec::*low, double Spec::*high)
{
    return readprimary(
        f, line, ln, array, count, cap, texts, 4,
        [&](Spec& r) {
            char word[kWordSize];
            int n = 0;
            if constexpr (std::is_same<Spec, AutoPsiSpec>::value)
                r.oneOnly = 0;
            sscanfields(line, "%s %d %d %d %d %lf\n", word, &n, &r.count, &r.lsq, &r.fcon,
                        &r.force);
        },
        [&](Spec& r, const char* item) {
            int skip[5];
            sscanfields(item, "%d %d %d %d %d %lf %lf %lf %lf %lf \n", &skip[0], &skip[1],
                        &skip[2], &skip[3], &skip[4], &r.dMax12, &r.dMax23, &r.dMax34, &(r.*low),
                        &(r.*high));
        },
        nowindow);
}

} // namespace

void beginforcesectionread()
{
    badgerWarned = 0;
    lastAutoBondRead = -1;
    lastManBondRead = -1;
    forgetlastubbond();
}

int readforcesection(FILE* stream, char* line, int* lineNumber)
{
    if (tagis(line, "FFLG")) {
        char word[kWordSize];
        sscanfields(line, "%s %d %d %d %d", word, &ModelData.ubFPrimeMode,
                    &ModelData.ubPrintDerived, &ModelData.forceFlag3, &ModelData.angleForceUnits);
        return 0;
    }
    if (tagis(line, "UBTY"))
        return readubty(line, lineNumber);
    if (tagis(line, "UBBO"))
        return readubbo(line);
    if (tagis(line, "UBDG"))
        return readubdg(line, lineNumber);
    if (tagis(line, "INTM"))
        return readintm(stream, line, lineNumber);

    if (fileVersion < kVersion904) {
        if (tagis(line, "BOND"))
            return readbondold(stream, line, lineNumber);
        if (tagis(line, "ANGL"))
            return readanglold(stream, line, lineNumber);
        if (tagis(line, "TAUC")) {
            const GrowthTexts t{20, "New allocation for tau forces failed",
                                "New allocation for tau specs failed"};
            return readtorsionold(stream, line, lineNumber, autoTaus, ModelData.autoTauCount,
                                  ModelData.autoTauCapacity, t, &AutoTauSpec::tauMin,
                                  &AutoTauSpec::tauMax);
        }
        if (tagis(line, "PSIC")) {
            const GrowthTexts t{20, "New allocation for input psi angles failed",
                                "New allocation for psi specs failed"};
            return readtorsionold(stream, line, lineNumber, autoPsis, ModelData.autoPsiCount,
                                  ModelData.autoPsiCapacity, t, &AutoPsiSpec::psiMin,
                                  &AutoPsiSpec::psiMax);
        }
        if (tagis(line, "INTC"))
            return readintc(stream, line, lineNumber, true);
        return 0;
    }

    if (tagis(line, "BOND"))
        return readbond(stream, line, lineNumber);
    if (tagis(line, "BBDG"))
        return readbadger(line, lineNumber, autoBonds, ModelData.autoBondCount, lastAutoBondRead,
                          "automatic bond");
    if (tagis(line, "BNDM"))
        return readbndm(stream, line, lineNumber);
    if (tagis(line, "BBGM"))
        return readbadger(line, lineNumber, manBonds, ModelData.manBondCount, lastManBondRead,
                          "manual bond");
    if (tagis(line, "ANGL"))
        return readangl(stream, line, lineNumber);
    if (tagis(line, "ANGM"))
        return readangm(stream, line, lineNumber);
    if (tagis(line, "TAUC"))
        return readtauc(stream, line, lineNumber);
    if (tagis(line, "TAUM"))
        return readtaum(stream, line, lineNumber);
    if (tagis(line, "PSIC"))
        return readpsic(stream, line, lineNumber);
    if (tagis(line, "PSIM"))
        return readpsim(stream, line, lineNumber);
    if (tagis(line, "INTC"))
        return readintc(stream, line, lineNumber, false);
    return 0;
}
