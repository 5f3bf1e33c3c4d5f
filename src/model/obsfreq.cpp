// Observed wavenumbers: the .frq file, the work rows of one species and the copy of every
// observed list that Cancel puts back.
#include "model/obsfreq.h"

#include "base/appstate.h"
#include "platform/linereader.h"
#include "platform/msgservice.h"
#include "platform/safesave.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

std::string frqFilePath;

namespace {

const char* const kGrowFailed = "New allocation for fobs(pmode) failed";
// Rows kept beyond max(rowCount, obsCount) in a loaded ObsRows. insertobsrow shifts only up to
// rows.size() - 2, so these rows leave room for a row pushed past the last counted one.
constexpr int32_t kSpareRows = 4;

// Records of a list that may be read: the count, but never past the capacity or a null block.
int32_t readable(const SpeciesRecord& r, int c)
{
    if (r.fobs[c] == nullptr)
        return 0;
    return std::max(0, std::min(r.obsCount[c], r.obsCapacity[c]));
}

// The whole word must be a base-10 integer within 32 bits. For example, "12" gives 12, while
// "12a", "3.5" and "99999999999" give false and leave value unchanged.
bool wholeint(const std::string& word, int32_t& value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

// Trailing text and non-finite results are rejected: "1500.5" and "1e3" pass, "1500,5" fails, and
// an overflowing "1e999" fails through isfinite.
bool wholedouble(const std::string& word, double& value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace

// Counts all kIsoConfigs slots, not only the isoConfigCount configurations in use, and clamps each
// list to its capacity through readable.
void recountobserved()
{
    int32_t n = 0;
    for (const SpeciesRecord& r : ModelData.species)
        for (int c = 0; c < kIsoConfigs; ++c)
            n += readable(r, c);
    ModelData.obsFreqCount = n;
}

bool writefrqfile(const std::string& path)
{
    const ModelDataBlock& m = ModelData;
    const int c = m.currentIsoConfig;
    // Clamped to 0..kSpeciesSlots so the loop never indexes past the species array.
    const int32_t species = std::max(0, std::min<int32_t>(m.speciesCount, kSpeciesSlots));
    return savefile(
        path,
        [&](std::FILE* f) {
            for (int32_t s = 0; s < species; ++s) {
                const SpeciesRecord& r = m.species[s];
                // One record per counted entry: the 1-based species number, the wavenumber rounded
                // to one decimal (1234.56 is written 1234.6) and the stored flag. readfrqfile
                // turns a written 0.0 back into flag 0 whatever flag was stored.
                for (int32_t i = 0; i < readable(r, c); ++i)
                    std::fprintf(f, " %4d %8.1f %d\n", s + 1, r.fobs[c][i].observed,
                                 r.fobs[c][i].lsq);
            }
            return true;
        },
        "File open failed", "File write failed");
}

bool readfrqfile(const std::string& path, int onlySpecies)
{
    if (path.empty())
        return false;
    LineReader in(path);
    if (!in.isOpen()) {
        errormessage("File open failed\n%s", in.openError().c_str());
        return false;
    }
    const int c = ModelData.currentIsoConfig;
    std::vector<ObservedFreq> lists[kSpeciesSlots];
    std::string word;
    for (int record = 1;; ++record) {
        int32_t k = 0;
        // A first word that is missing or not a whole integer ends the records; a message follows
        // only when the reader itself failed.
        if (!in.nextWord(word) || !wholeint(word, k))
            break; // the end of the records
        double v = 0.0;
        if (!in.nextWord(word) || !wholedouble(word, v)) {
            errormessage("File read failed\n%s",
                         in.error("a wavenumber must follow the species number").c_str());
            return false;
        }
        // The species range is checked for every record, even those that onlySpecies will skip, so
        // one bad record anywhere fails the whole read.
        if (k < 1 || k > kSpeciesSlots) {
            errormessage("File read failed - species number %d in record %d\n%s", k, record,
                         in.error("species numbers run from 1 to 16").c_str());
            return false;
        }
        int32_t flag = 1;
        if (in.nextWord(word) && !wholeint(word, flag)) {
            in.ungetWord(); // no flag: the record ends here
            flag = 1;
        }
        if (in.failed())
            break;
        // Records of other species are dropped only after full validation, so their lists stay
        // empty and get no block below.
        if (onlySpecies >= 0 && k != onlySpecies + 1)
            continue;
        ObservedFreq f{};
        f.observed = v;
        // A value within 0.01 of zero is never fitted: "3 0.004 1" stores flag 0, and so does "3
        // 1500.0 0".
        f.lsq = (std::fabs(v) > 0.01 && flag != 0) ? 1 : 0;
        lists[k - 1].push_back(f);
    }
    if (in.failed()) {
        errormessage("File read failed\n%s", in.readError().c_str());
        return false;
    }
    // Every block is had before any list changes.
    ObservedFreq* blocks[kSpeciesSlots] = {};
    int32_t capacities[kSpeciesSlots] = {};
    // Every list gets its block of n + 6 records before any model list is touched. On the first
    // failure every block taken so far is released, so a failed allocation leaves the model as it
    // was.
    for (int s = 0; s < kSpeciesSlots; ++s) {
        const int32_t n = static_cast<int32_t>(lists[s].size());
        if (n > 0 && !growrecords(blocks[s], capacities[s], n + 6)) {
            for (ObservedFreq*& b : blocks)
                freerecords(b);
            errormessage("%s", kGrowFailed);
            return false;
        }
    }
    // Each slot in scope is replaced, including slots the file had no records for. Those end with
    // no block, capacity 0 and count 0, so reading every species clears the species absent from
    // the file.
    for (int s = 0; s < kSpeciesSlots; ++s) {
        if (onlySpecies >= 0 && s != onlySpecies)
            continue;
        SpeciesRecord& r = ModelData.species[s];
        freerecords(r.fobs[c]);
        r.fobs[c] = blocks[s];
        r.obsCapacity[c] = capacities[s];
        r.obsCount[c] = static_cast<int32_t>(lists[s].size());
        std::copy(lists[s].begin(), lists[s].end(), blocks[s]);
    }
    // The replaced lists change the total, so it is recounted over all configurations.
    recountobserved();
    return true;
}

ObsRows loadobsrows(int s, int c)
{
    SpeciesRecord& r = ModelData.species[s];
    ObsRows w;
    w.rowCount = std::max<int32_t>(0, r.modeCount);
    w.obsCount = std::max<int32_t>(0, r.obsCount[c]);
    // Sized to cover both the mode rows and the counted entries, plus kSpareRows. For example, 5
    // modes and 7 entries give 11 rows, each the empty row with flag 1.
    w.rows.assign(static_cast<size_t>(std::max(w.rowCount, w.obsCount) + kSpareRows),
                  ObservedFreq{0.0, 0.0, 1, 0});
    // With no observed values, the model block is made to hold more than rowCount records (grown
    // to rowCount + 6 when too small). Every mode's flag is then set to 1 in the model itself, not
    // only in w. A failed growth shows a message and leaves the flags as they were.
    if (w.obsCount == 0) {
        if (w.rowCount >= r.obsCapacity[c] &&
            !growrecords(r.fobs[c], r.obsCapacity[c], w.rowCount + 6))
            errormessage("%s", kGrowFailed);
        else
            for (int32_t i = 0; i < w.rowCount; ++i)
                r.fobs[c][i].lsq = 1;
    }
    // Still no block, for example after a failed growth: every row keeps its empty default.
    if (r.fobs[c] == nullptr)
        return w;
    const int32_t held = r.obsCapacity[c];
    const bool results = AppState.resultsPresent != 0;
    // Mode rows are read up to the block's capacity, not the count, so flags stored past the last
    // observed value still come through. Calculated values show only when AppState reports
    // results.
    for (int32_t i = 0; i < std::min(w.rowCount, held); ++i) {
        w.rows[i].calculated = results ? r.fobs[c][i].calculated : 0.0;
        w.rows[i].lsq = r.fobs[c][i].lsq;
    }
    for (int32_t i = 0; i < std::min(w.obsCount, held); ++i)
        w.rows[i].observed = r.fobs[c][i].observed;
    // Counted rows past the last mode keep their stored flag; their calculated value stays 0.0.
    for (int32_t i = w.rowCount; i < std::min(w.obsCount, held); ++i)
        w.rows[i].lsq = r.fobs[c][i].lsq;
    return w;
}

bool storeobsrows(ObsRows& w, int s, int c)
{
    SpeciesRecord& r = ModelData.species[s];
    // Trailing rows whose value is not above AppState.epsilon leave the count, but only down to
    // rowCount. With 5 modes and 8 counted, a last value at index 6 gives 7, while a last value at
    // index 2 leaves 8. With no value above epsilon the count is unchanged.
    for (int32_t i = w.obsCount - 1; i >= 0; --i)
        if (w.rows[i].observed > AppState.epsilon) {
            if (i + 1 >= w.rowCount)
                w.obsCount = i + 1;
            break;
        }
    // Only the first modeCount rows are compared, by value within 0.001 and by flag, so calculated
    // values and rows past the modes never raise the question. Stored records past the capacity
    // compare as empty rows. With no block or no modes, nothing is asked.
    if (r.fobs[c] != nullptr && r.modeCount >= 1) {
        bool differs = false;
        for (int32_t i = 0; i < r.modeCount && i < static_cast<int32_t>(w.rows.size()); ++i) {
            const ObservedFreq stored =
                i < r.obsCapacity[c] ? r.fobs[c][i] : ObservedFreq{0.0, 0.0, 1, 0};
            if (std::fabs(stored.observed - w.rows[i].observed) > 0.001 ||
                stored.lsq != w.rows[i].lsq)
                differs = true;
        }
        // Any answer but Yes stores nothing, though w keeps the count trimmed above.
        if (differs && showmessage("Save new values", "", MsgButtons::YesNo) != MsgAnswer::Yes)
            return false;
    }
    // n covers the counted rows and both the old and the new mode count, so a smaller mode count
    // still writes over the old mode rows. Missing rows are padded with empty defaults.
    const int32_t n = std::max({w.obsCount, r.modeCount, w.rowCount});
    if (static_cast<int32_t>(w.rows.size()) < n)
        w.rows.resize(static_cast<size_t>(n), ObservedFreq{0.0, 0.0, 1, 0});
    // A block of exactly n records is grown too, to n + 4.
    if (r.obsCapacity[c] <= n && !growrecords(r.fobs[c], r.obsCapacity[c], n + 4)) {
        errormessage("%s", kGrowFailed);
        return false;
    }
    // Copies whole records, calculated values included, then makes the editor's counts the
    // model's.
    std::copy(w.rows.begin(), w.rows.begin() + n, r.fobs[c]);
    r.obsCount[c] = w.obsCount;
    r.modeCount = w.rowCount;
    recountobserved();
    return true;
}

int insertobsrow(ObsRows& w, int r, bool after)
{
    // b is the row the new one follows, -1 for the top. Row 2 before gives b = 1 and new row 2;
    // row 2 after gives b = 2 and new row 3.
    const int b = std::max(-1, after ? r : r - 1);
    // The shift stops at rows.size() - 2 so that rows[i + 1] stays inside the vector. It starts at
    // index obsCount, one past the counted rows, so that row moves down too.
    const int32_t last = std::min<int32_t>(w.obsCount, static_cast<int32_t>(w.rows.size()) - 2);
    for (int32_t i = last; i >= b + 1 && w.obsCount > 0; --i) {
        w.rows[i + 1].observed = w.rows[i].observed;
        w.rows[i + 1].lsq = w.rows[i].lsq;
    }
    w.rows[b + 1].observed = 0.0;
    w.rows[b + 1].lsq = 1;
    // With obsCount at or above rowCount the count does not grow, so the last counted value ends
    // just outside it.
    if (w.obsCount < w.rowCount)
        ++w.obsCount;
    return b + 1;
}

void deleteobsrow(ObsRows& w, int r)
{
    // Only mode rows move up. Counted rows past the last mode stay in place, and obsCount is not
    // lowered.
    for (int32_t i = r; i < w.rowCount - 1; ++i) {
        w.rows[i].observed = w.rows[i + 1].observed;
        w.rows[i].lsq = w.rows[i + 1].lsq;
    }
    if (w.rowCount > 0) {
        w.rows[w.rowCount - 1].observed = 0.0;
        w.rows[w.rowCount - 1].lsq = 1;
    }
}

void swapobsrows(ObsRows& w, int a, int b)
{
    std::swap(w.rows[a].observed, w.rows[b].observed);
    std::swap(w.rows[a].lsq, w.rows[b].lsq);
}

ObsListsCopy copyobslists()
{
    ObsListsCopy copy;
    // Each block is copied to its full capacity, not only its count, so flags held past the last
    // observed value come back too. present tells a missing block from one that held nothing.
    for (int s = 0; s < kSpeciesSlots; ++s)
        for (int c = 0; c < kIsoConfigs; ++c) {
            const SpeciesRecord& r = ModelData.species[s];
            copy.present[s][c] = r.fobs[c] != nullptr;
            copy.counts[s][c] = r.obsCount[c];
            copy.capacities[s][c] = r.obsCapacity[c];
            if (r.fobs[c] != nullptr)
                copy.lists[s][c].assign(r.fobs[c], r.fobs[c] + std::max(0, r.obsCapacity[c]));
        }
    copy.obsFreqCount = ModelData.obsFreqCount;
    copy.currentIsoConfig = ModelData.currentIsoConfig;
    return copy;
}

bool restoreobslists(const ObsListsCopy& copy)
{
    bool ok = true;
    for (int s = 0; s < kSpeciesSlots; ++s)
        for (int c = 0; c < kIsoConfigs; ++c) {
            SpeciesRecord& r = ModelData.species[s];
            const std::vector<ObservedFreq>& saved = copy.lists[s][c];
            // A list that had no block loses its current one, and the copied capacity is put back
            // as it was.
            if (!copy.present[s][c]) {
                freerecords(r.fobs[c]);
                r.obsCapacity[c] = copy.capacities[s][c];
            } else {
                // The new block is filled before the old one is freed. A failed allocation
                // therefore leaves that list and its count untouched, since continue skips the
                // count below.
                ObservedFreq* block = nullptr;
                int32_t capacity = 0;
                if (!saved.empty() &&
                    !growrecords(block, capacity, static_cast<int32_t>(saved.size()))) {
                    ok = false;
                    continue;
                }
                std::copy(saved.begin(), saved.end(), block);
                freerecords(r.fobs[c]);
                r.fobs[c] = block;
                r.obsCapacity[c] = capacity;
            }
            r.obsCount[c] = copy.counts[s][c];
        }
    // Taken from the copy, not recounted, even when some list could not be restored.
    ModelData.obsFreqCount = copy.obsFreqCount;
    ModelData.currentIsoConfig = copy.currentIsoConfig;
    if (!ok)
        errormessage("%s", kGrowFailed);
    return ok;
}
