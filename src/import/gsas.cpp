// The GSAS reader. The phases are listed by their PNAM records in a first pass; the second
// pass reads the chosen phase's records (all records when the file holds one phase). An atom
// is its A record, completed by the B record that follows it.
#include "import/gsas.h"

#include "base/appstate.h"
#include "base/strutil.h"
#include "base/textio.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Import code handed to setimportformat, the number the header gives for this reader.
constexpr int kGsasCode = 12;
constexpr int kRecordChars = 79;
constexpr int kValueColumn = 12;  // values follow column 12
constexpr int kPhaseColumn = 3;   // column 4: the phase number
constexpr int kNameColumn = 14;   // column 15: the phase name of the chooser
constexpr int kKindColumn = 74;   // column 75 of a B record: "I" or "A"
constexpr int kSymbolColumn = 12; // columns 13-26: the space-group symbol
constexpr int kSymbolChars = 14;
constexpr int kTitleChars = 66;
constexpr int kNameChars = 31;
constexpr int kLabelChars = 6;
constexpr int kDefaultAtoms = 100; // NATOM without a number
constexpr int kAtomMargin = 10;

// The text of columns from..from+n-1 (0-based from) without the line end.
std::string columns(const char* line, int from, int n)
{
    std::string out;
    for (int i = 0; i < from + n && line[i] != '\0' && line[i] != '\n' && line[i] != '\r'; ++i)
        if (i >= from)
            out += line[i];
    return out;
}

// Case-insensitive match of exactly strlen(word) columns, so trailing blanks in word count: "ABC
// " at column 7 matches "ABC" followed by three blanks but not "ABCDEF".
bool at(const char* line, int column, const char* word)
{
    return nocasecmp(columns(line, column, static_cast<int>(std::strlen(word))).c_str(), word) == 0;
}

char upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Strips spaces only, not tabs: "  Phase 1  " becomes "Phase 1", and all blanks give "".
std::string trimmed(std::string text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

class GsasReader {
public:
    explicit GsasReader(ImportHeader& header) : h_(header) {}
    // The phases of the file (first pass); the chosen one's prefix, or false on Cancel.
    bool ChoosePhase();
    // The second pass; false when the atoms could not be stored.
    bool Read();

private:
    ImportHeader& h_;
    // One record plus two extra characters.
    char line_[kRecordChars + 2] = {};
    int lineNumber_ = 0;
    std::string prefix_; // "CRSn" of the chosen phase; empty: every record
    // The atom of the latest A record, kept back so that the B record after it can add its
    // displacement; it is stored at the next A record or at the end of the file.
    ImportAtom pending_{};
    bool hasPending_ = false;
    // Tracked apart because the two records arrive separately and the cell counts only once both
    // are in.
    bool lengthsRead_ = false, anglesRead_ = false;

    bool Next();
    bool Flush();
    void CellRecord(bool lengths);
    bool AtomRecord();
    void DisplacementRecord();
};

bool GsasReader::Next()
{
    if (readtextline(line_, importStream) == nullptr)
        return false;
    ++lineNumber_;
    return true;
}

bool GsasReader::ChoosePhase()
{
    std::vector<char> numbers;
    int count = 0;
    // Counts only names adddatasetname accepts, so count, numbers and the chooser's 1-based index
    // stay aligned.
    while (Next()) {
        if (!at(line_, 8, "PNAM"))
            continue;
        const std::string name = trimmed(columns(line_, kNameColumn, kNameChars));
        ++count;
        if (!adddatasetname(name.c_str(), count)) {
            --count;
            continue;
        }
        // The phase-number character from column 4, which later forms the "CRSn" prefix.
        numbers.push_back(columns(line_, kPhaseColumn, 1).c_str()[0]);
    }
    std::rewind(importStream);
    lineNumber_ = 0;
    // With no phase name or just one, prefix_ stays empty and Read takes every record.
    if (count <= 1)
        return true;
    const int chosen = choosedataset();
    if (chosen < 1)
        return false;
    // chosen is 1-based: choosing the second listed phase, whose column 4 holds '2', gives "CRS2".
    prefix_ = std::string("CRS") + numbers[static_cast<size_t>(chosen - 1)];
    return true;
}

bool GsasReader::Flush()
{
    if (!hasPending_)
        return true;
    // Cleared before the add, so an atom whose storing failed is not offered again.
    hasPending_ = false;
    return addimportatom(pending_, pending_.label, pending_.typeText);
}

void GsasReader::CellRecord(bool lengths)
{
    double v[3] = {};
    // All three values are needed; a record with fewer is dropped without a warning.
    if (sscanwholefields(columns(line_, kValueColumn, kRecordChars).c_str(), "%f %f %f", &v[0],
                         &v[1], &v[2]) != 3)
        return;
    // !(x > 0) also rejects NaN; angles must lie below 180, so 90 90 180 draws the warning and
    // leaves the cell as it was.
    for (double x : v)
        if (!(x > 0) || (!lengths && x >= 180)) {
            warningmessage("The cell %s in line %d cannot be used - the record is ignored",
                           lengths ? "lengths" : "angles", lineNumber_);
            return;
        }
    std::copy(v, v + 3, h_.cell + (lengths ? 0 : 3));
    (lengths ? lengthsRead_ : anglesRead_) = true;
    // Lengths without angles (or the reverse) are no cell.
    h_.cellFound = lengthsRead_ && anglesRead_ ? 1 : 0;
}

bool GsasReader::AtomRecord()
{
    // Stores the previous atom first, so an A record without a B record still yields an atom.
    if (!Flush())
        return false;
    char element[sizeof pending_.typeText] = {};
    char label[kLabelChars + 1] = {};
    double x = 0, y = 0, z = 0, occupancy = 0;
    if (sscanwholefields(columns(line_, kValueColumn, kRecordChars).c_str(), "%s %f %f %f %f %s",
                         element, &x, &y, &z, &occupancy, label) != 6) {
        // pending_ was already flushed, so hasPending_ is false and a B record after this line is
        // ignored.
        skipimportatom("an atom record short of its six fields", lineNumber_);
        return true;
    }
    pending_ = ImportAtom{};
    pending_.presentFlag = 1;
    pending_.displacementKind = -1;
    copyimporttext(pending_.typeText, element);
    pending_.x = x;
    pending_.y = y;
    pending_.z = z;
    pending_.occupancy = occupancy;
    trimblanks(label, 1, 1, 1, kLabelChars + 1);
    copyimporttext(pending_.label, label);
    copyimporttext(pending_.labelCopy, label);
    hasPending_ = true;
    return true;
}

void GsasReader::DisplacementRecord()
{
    clearscanvalues();
    double* v = AppState.scanValues;
    // Stops before column 75, so the kind letter is not scanned as a value.
    const int n = sscanwholefields(columns(line_, kValueColumn, kKindColumn - kValueColumn).c_str(),
                                   "%f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    if (n < 1 || !hasPending_)
        return;
    const char kind = upper(columns(line_, kKindColumn, 1).c_str()[0]);
    if (kind == 'I') {
        pending_.displacementKind = 10;
        pending_.isoDisplacement = v[0];
        pending_.anisoDisplacement[0] = v[0];
        pending_.hasDisplacement = 1;
    } else if (kind == 'A' && n == 6) {
        pending_.displacementKind = 8;
        std::copy(v, v + 6, pending_.anisoDisplacement);
        pending_.hasDisplacement = 1;
    }
}

bool GsasReader::Read()
{
    while (Next()) {
        // Only the first four characters are compared, case-insensitively.
        if (!prefix_.empty() && nocasencmp(line_, prefix_.c_str(), 4) != 0)
            continue;
        if (at(line_, 8, "PNAM")) {
            copyimporttext(h_.title, columns(line_, kValueColumn, kTitleChars).c_str());
        } else if (at(line_, 7, "NATOM")) {
            int32_t count = 0;
            if (sscanwholefields(columns(line_, kValueColumn, kRecordChars).c_str(), "%d",
                                 &count) != 1)
                count = kDefaultAtoms;
            // Ten slots of margin; the clamp keeps count + 10 from overflowing: 50 atoms ask for
            // 60, a missing number for 110.
            if (!growinputatoms(count > INT_MAX - kAtomMargin ? INT_MAX : count + kAtomMargin))
                return false;
        } else if (at(line_, 6, "ABC   ")) {
            CellRecord(true);
        } else if (at(line_, 6, "ANGLES")) {
            CellRecord(false);
        } else if (at(line_, 6, "AT") &&
                   upper(columns(line_, kValueColumn - 1, 1).c_str()[0]) == 'A') {
            if (!AtomRecord())
                return false;
        } else if (at(line_, 6, "AT") &&
                   upper(columns(line_, kValueColumn - 1, 1).c_str()[0]) == 'B') {
            DisplacementRecord();
        } else if (at(line_, 6, "SG")) {
            copyimporttext(h_.spaceGroupHM,
                           trimmed(columns(line_, kSymbolColumn, kSymbolChars)).c_str());
        }
    }
    // The last atom is still pending when the file ends.
    return Flush();
}

void closeimport()
{
    if (importStream != nullptr)
        std::fclose(importStream);
    // Cleared so that a later call does not close the stream again.
    importStream = nullptr;
}

} // namespace

bool readgsas(bool fileOpen)
{
    ImportHeader h{};
    // The cell is never checked for a centre, so the structure is marked acentric before anything
    // is read.
    h.acentric = 1;
    setimportformat(kGsasCode);
    // When fileOpen is true the caller has already opened importStream.
    if (!fileOpen) {
        if (!askimportoptions())
            return false;
        importStream = openimportfile(true);
        if (importStream == nullptr)
            return false;
    }
    resetstructure(0);
    GsasReader reader(h);
    // The stream is closed on the failure path and on success alike, and finishimport runs only
    // after the close.
    if (!reader.ChoosePhase() || !reader.Read()) {
        closeimport();
        return false;
    }
    closeimport();
    finishimport(false, h);
    return true;
}
