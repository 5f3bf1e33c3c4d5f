// Reading the force-field section: line recognition, the version rules, and the record lines
// of the eight primary kinds (bonds, angles, tau, psi; automatic and manual) with their items.
#include "app/forcefield.h"

#include "app/forcefield_internal.h"
#include "base/modeldata.h"
#include "base/textio.h"
#include "platform/linereader.h"
#include "platform/msgservice.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

double fileVersion = kStartupFileVersion;
int badgerWarned = 0;

namespace forcefield_detail {

bool itemcountok(int count, int limit)
{
    return count >= 0 && count <= limit;
}

bool countok(ForceLine& f, int32_t count, int limit, const char* what, int field, bool range)
{
    if (itemcountok(count, limit))
        return true;
    std::string reason = std::string(what) + " " + std::to_string(count) + " out of range";
    if (range)
        reason += " (0 to " + std::to_string(limit) + ")";
    return f.why.refusefield(field, f.label, reason);
}

int allocationfailed(ForceLine& f, const char* text)
{
    errormessage("%s", text);
    f.why.refuse("");
    return 1;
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

// Reads an item line whole: the leading number (dropped) and the width values; a line with
// fewer fields or a field that is not a whole number is refused. False then.
bool scanitem(ForceLine& f, const char* item, int32_t* v, int width)
{
    const std::string label = f.label + " item";
    int dropped = 0;
    int got = -1;
    if (width == 2)
        got = scanwholeline(f.why, item, 3, label, "%d %d %d", &dropped, &v[0], &v[1]);
    else if (width == 3)
        got = scanwholeline(f.why, item, 4, label, "%d %d %d %d", &dropped, &v[0], &v[1], &v[2]);
    else
        got = scanwholeline(f.why, item, 5, label, "%d %d %d %d %d", &dropped, &v[0], &v[1], &v[2],
                            &v[3]);
    return got >= 0;
}

struct GrowthTexts {
    int32_t request;     // growth request of the array when it is full
    const char* array;   // message when the array cannot grow
    const char* list;    // message when the record's item list cannot grow
};

// Reads one record line of a primary kind and its item lines into the next free record.
// scanline fills the record from the line (presets included); window reads the windows of an
// older layout from an item line (may do nothing; only the first line's are kept); both return
// false when they refuse. finish runs after the items. The end of the file inside the items leaves
// the remaining items as they were.
template <class Spec, class ScanLine, class Window, class Finish>
int readprimary(ForceLine& f, Spec*& array, int32_t& count, int32_t& capacity,
                const GrowthTexts& texts, int width, ScanLine scanline, Window window,
                Finish finish)
{
    if (count >= capacity && !growrecords(array, capacity, texts.request))
        return allocationfailed(f, texts.array);
    Spec rec = array[count];
    if (!scanline(rec) || !countok(f, rec.count, kMaxSpecItems, "item count"))
        return 1;
    if (rec.count >= rec.capacity) {
        if (!growrecords(itemlist(rec), rec.capacity, rec.count + kItemSlack))
            return allocationfailed(f, texts.list);
        itemlist(array[count]) = itemlist(rec); // the grown list stays owned by the slot
        array[count].capacity = rec.capacity;
    }
    for (int32_t k = 0; k < rec.count; ++k) {
        if (!f.in.next()) {
            if (f.in.failed())
                return -1;
            break; // end of file: the remaining items stay as they were
        }
        const char* item = f.in.line().c_str();
        if (!scanitem(f, item, tuplevalues(itemlist(rec)[k]), width))
            return 1;
        // The first item line carries the record's windows; those of the others are checked
        // alike and dropped.
        Spec dropped = rec;
        if (!window(k == 0 ? rec : dropped, item))
            return 1;
    }
    finish(rec);
    array[count] = rec;
    ++count;
    return 0;
}

// A step that does nothing (records without windows on their item lines, or no finish).
struct NoStep {
    template <class... A>
    bool operator()(A&&...) const
    {
        return true;
    }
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
int readbadger(ForceLine& f, Bond* array, int32_t count, int last, const char* kindWord)
{
    if (last < 0 || last >= count) {
        f.why.refuse(std::string(f.line, 4) + " line before any " + kindWord + " record");
        return 1;
    }
    Bond b = array[last];
    int n = 0;
    if (!scanrecord(f, 1, "%s %d %d %d %lf", &n, &b.badgerMode, &b.badgerIndex, &b.d0))
        return 1;
    if (b.badgerMode == 1 || b.badgerMode == 2) {
        if (!badgerWarned)
            warningmessage("Badger's rule for bonds has changed - results may be different");
        b.badgerMode = kBadgerOn;
        badgerWarned = 1;
    }
    array[last] = b;
    return 0;
}

bool tagis(const char* line, const char* tag)
{
    return std::strncmp(line, tag, 4) == 0;
}

// ---------------------------------------------------------------------------
// CURRENT LAYOUTS (version 0.904 and later)
// ---------------------------------------------------------------------------

int readbond(ForceLine& f)
{
    const GrowthTexts texts{ModelData.autoBondCount + 10, "New allocation for input bonds failed",
                            "New allocation for bond specs failed"};
    const int at = ModelData.autoBondCount;
    const int result = readprimary(
        f, autoBonds, ModelData.autoBondCount, ModelData.autoBondCapacity, texts, 2,
        [&](AutoBondSpec& r) {
            int n = 0;
            r.hide = 0;
            return scanrecord(f, kCountedFields, "%s %d %d %d %d %lf %lf %lf %lf %d", &n, &r.count,
                              &r.lsq, &r.fcon, &r.force, &r.polar, &r.dMax, &r.dMin, &r.hide);
        },
        nowindow, badgerdefaults<AutoBondSpec>);
    if (result == 0)
        lastAutoBondRead = at;
    return result;
}

int readbndm(ForceLine& f)
{
    const GrowthTexts texts{ModelData.manBondCount + 10, "New allocation for input bonds failed",
                            "New allocation for bond specs failed"};
    const int at = ModelData.manBondCount;
    const int result = readprimary(
        f, manBonds, ModelData.manBondCount, ModelData.manBondCapacity, texts, 2,
        [&](ManBondSpec& r) {
            int n = 0;
            r.hide = 0;
            return scanrecord(f, kCountedFields, "%s %d %d %d %d %lf %lf %d", &n, &r.count, &r.lsq,
                              &r.fcon, &r.force, &r.polar, &r.hide);
        },
        nowindow, badgerdefaults<ManBondSpec>);
    if (result == 0)
        lastManBondRead = at;
    return result;
}

int readangl(ForceLine& f)
{
    const GrowthTexts texts{0, "New allocation for input angles failed",
                            "New allocation for angle specs failed"};
    return readprimary(
        f, autoAngles, ModelData.autoAngleCount, ModelData.autoAngleCapacity, texts, 3,
        [&](AutoAngleSpec& r) {
            int n = 0;
            const bool ok = scanrecord(f, kCountedFields, "%s %d %d %d %d %d %lf %lf %lf %lf %lf",
                                       &n, &r.count, &r.lsq, &r.fcon, &r.kind, &r.force, &r.dMax1,
                                       &r.dMax2, &r.angMin, &r.angMax);
            convertanglekind(r.kind);
            return ok;
        },
        nowindow, nowindow);
}

int readangm(ForceLine& f)
{
    const GrowthTexts texts{0, "New allocation for input angles failed",
                            "New allocation for angle specs failed"};
    return readprimary(
        f, manAngles, ModelData.manAngleCount, ModelData.manAngleCapacity, texts, 3,
        [&](ManAngleSpec& r) {
            int n = 0;
            const bool ok = scanrecord(f, kCountedFields, "%s %d %d %d %d %d %lf", &n, &r.count,
                                       &r.lsq, &r.fcon, &r.kind, &r.force);
            convertanglekind(r.kind);
            return ok;
        },
        nowindow, nowindow);
}

int readtauc(ForceLine& f)
{
    const GrowthTexts texts{20, "New allocation for tau forces failed",
                            "New allocation for tau specs failed"};
    return readprimary(
        f, autoTaus, ModelData.autoTauCount, ModelData.autoTauCapacity, texts, 4,
        [&](AutoTauSpec& r) {
            int n = 0;
            return scanrecord(f, kCountedFields, "%s %d %d %d %d %lf %lf %lf %lf %lf %lf", &n,
                              &r.count, &r.lsq, &r.fcon, &r.force, &r.dMax12, &r.dMax23, &r.dMax34,
                              &r.tauMin, &r.tauMax);
        },
        nowindow, nowindow);
}

int readtaum(ForceLine& f)
{
    const GrowthTexts texts{20, "New allocation for manual tau forces failed",
                            "New allocation for manual tau specs failed"};
    return readprimary(
        f, manTaus, ModelData.manTauCount, ModelData.manTauCapacity, texts, 4,
        [&](ManTauSpec& r) {
            int n = 0;
            return scanrecord(f, kCountedFields, "%s %d %d %d %d %lf", &n, &r.count, &r.lsq,
                              &r.fcon, &r.force);
        },
        nowindow, nowindow);
}

int readpsic(ForceLine& f)
{
    const GrowthTexts texts{20, "New allocation for input psi angles failed",
                            "New allocation for psi specs failed"};
    return readprimary(
        f, autoPsis, ModelData.autoPsiCount, ModelData.autoPsiCapacity, texts, 4,
        [&](AutoPsiSpec& r) {
            int n = 0;
            r.oneOnly = 0;
            return scanrecord(f, kCountedFields, "%s %d %d %d %d %lf %lf %lf %lf %lf %lf %d", &n,
                              &r.count, &r.lsq, &r.fcon, &r.force, &r.dMax12, &r.dMax23, &r.dMax34,
                              &r.psiMin, &r.psiMax, &r.oneOnly);
        },
        nowindow, nowindow);
}

int readpsim(ForceLine& f)
{
    const GrowthTexts texts{20, "New allocation for input manual psi angles failed",
                            "New allocation for manual psi specs failed"};
    return readprimary(
        f, manPsis, ModelData.manPsiCount, ModelData.manPsiCapacity, texts, 4,
        [&](ManPsiSpec& r) {
            int n = 0;
            r.oneOnly = 0;
            return scanrecord(f, kCountedFields, "%s %d %d %d %d %lf %d", &n, &r.count, &r.lsq,
                              &r.fcon, &r.force, &r.oneOnly);
        },
        nowindow, nowindow);
}

// ---------------------------------------------------------------------------
// OLDER LAYOUTS (below version 0.904): windows on the first item line
// ---------------------------------------------------------------------------

int readbondold(ForceLine& f)
{
    const GrowthTexts texts{ModelData.autoBondCount + 10, "New allocation for input bonds failed",
                            "New allocation for bond specs failed"};
    const int at = ModelData.autoBondCount;
    const int result = readprimary(
        f, autoBonds, ModelData.autoBondCount, ModelData.autoBondCapacity, texts, 2,
        [&](AutoBondSpec& r) {
            int n = 0;
            return scanrecord(f, kCountedFields, "%s %d %d %d %d %lf %lf", &n, &r.count, &r.lsq,
                              &r.fcon, &r.force, &r.polar);
        },
        [&](AutoBondSpec& r, const char* item) {
            int skip[3];
            return scanwholeline(f.why, item, 0, f.label + " item", "%d %d %d %lf %lf", &skip[0],
                                 &skip[1], &skip[2], &r.dMax, &r.dMin) >= 0;
        },
        badgerdefaults<AutoBondSpec>);
    if (result == 0)
        lastAutoBondRead = at;
    return result;
}

int readanglold(ForceLine& f)
{
    const GrowthTexts texts{0, "New allocation for input angles failed",
                            "New allocation for angle specs failed"};
    return readprimary(
        f, autoAngles, ModelData.autoAngleCount, ModelData.autoAngleCapacity, texts, 3,
        [&](AutoAngleSpec& r) {
            int n = 0;
            return scanrecord(f, kCountedFields, "%s %d %d %d %d %d %lf", &n, &r.count, &r.lsq,
                              &r.fcon, &r.kind, &r.force);
        },
        [&](AutoAngleSpec& r, const char* item) {
            int skip[4];
            return scanwholeline(f.why, item, 0, f.label + " item", "%d %d %d %d %lf %lf %lf %lf",
                                 &skip[0], &skip[1], &skip[2], &skip[3], &r.dMax1, &r.dMax2,
                                 &r.angMin, &r.angMax) >= 0;
        },
        nowindow);
}

// TAUC and PSIC share the older layout: five windows after the four types.
template <class Spec>
int readtorsionold(ForceLine& f, Spec*& array, int32_t& count, int32_t& cap,
                   const GrowthTexts& texts, double Spec::*low, double Spec::*high)
{
    return readprimary(
        f, array, count, cap, texts, 4,
        [&](Spec& r) {
            int n = 0;
            if constexpr (std::is_same<Spec, AutoPsiSpec>::value)
                r.oneOnly = 0;
            return scanrecord(f, kCountedFields, "%s %d %d %d %d %lf", &n, &r.count, &r.lsq,
                              &r.fcon, &r.force);
        },
        [&](Spec& r, const char* item) {
            int skip[5];
            return scanwholeline(f.why, item, 0, f.label + " item",
                                 "%d %d %d %d %d %lf %lf %lf %lf %lf", &skip[0], &skip[1], &skip[2],
                                 &skip[3], &skip[4], &r.dMax12, &r.dMax23, &r.dMax34, &(r.*low),
                                 &(r.*high)) >= 0;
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

namespace {

// The reader of the line's kind under the file's version; 0 for a line of no kind.
int readforceline(ForceLine& f)
{
    const char* line = f.line;
    if (tagis(line, "FFLG")) {
        ModelDataBlock& m = ModelData;
        int32_t v[4] = {m.ubFPrimeMode, m.ubPrintDerived, m.forceFlag3, m.angleForceUnits};
        if (!scanrecord(f, 1, "%s %d %d %d %d", &v[0], &v[1], &v[2], &v[3]))
            return 1;
        m.ubFPrimeMode = v[0];
        m.ubPrintDerived = v[1];
        m.forceFlag3 = v[2];
        m.angleForceUnits = v[3];
        return 0;
    }
    if (tagis(line, "UBTY"))
        return readubty(f);
    if (tagis(line, "UBBO"))
        return readubbo(f);
    if (tagis(line, "UBDG"))
        return readubdg(f);
    if (tagis(line, "INTM"))
        return readintm(f);

    if (fileVersion < kVersion904) {
        if (tagis(line, "BOND"))
            return readbondold(f);
        if (tagis(line, "ANGL"))
            return readanglold(f);
        if (tagis(line, "TAUC")) {
            const GrowthTexts t{20, "New allocation for tau forces failed",
                                "New allocation for tau specs failed"};
            return readtorsionold(f, autoTaus, ModelData.autoTauCount, ModelData.autoTauCapacity, t,
                                  &AutoTauSpec::tauMin, &AutoTauSpec::tauMax);
        }
        if (tagis(line, "PSIC")) {
            const GrowthTexts t{20, "New allocation for input psi angles failed",
                                "New allocation for psi specs failed"};
            return readtorsionold(f, autoPsis, ModelData.autoPsiCount, ModelData.autoPsiCapacity, t,
                                  &AutoPsiSpec::psiMin, &AutoPsiSpec::psiMax);
        }
        if (tagis(line, "INTC"))
            return readintc(f, true);
        return 0;
    }

    if (tagis(line, "BOND"))
        return readbond(f);
    if (tagis(line, "BBDG"))
        return readbadger(f, autoBonds, ModelData.autoBondCount, lastAutoBondRead,
                          "automatic bond");
    if (tagis(line, "BNDM"))
        return readbndm(f);
    if (tagis(line, "BBGM"))
        return readbadger(f, manBonds, ModelData.manBondCount, lastManBondRead, "manual bond");
    if (tagis(line, "ANGL"))
        return readangl(f);
    if (tagis(line, "ANGM"))
        return readangm(f);
    if (tagis(line, "TAUC"))
        return readtauc(f);
    if (tagis(line, "TAUM"))
        return readtaum(f);
    if (tagis(line, "PSIC"))
        return readpsic(f);
    if (tagis(line, "PSIM"))
        return readpsim(f);
    if (tagis(line, "INTC"))
        return readintc(f, false);
    return 0;
}

} // namespace

int readforcesection(LineReader& in, const char* line, LineRefusal& why)
{
    // The record line is kept here: its item lines are read through `in`, which may move the
    // text of in.line() that `line` points into.
    const std::string record(line);
    const std::vector<std::string> words = linewords(record.c_str());
    ForceLine f{in, record.c_str(), why,
                words.empty() ? std::string() : words[0].substr(0, kTagLabelChars)};
    return readforceline(f);
}
