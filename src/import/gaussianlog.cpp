// The GAUSSIAN log reader. It looks through the printed output for the coordinate tables
// ("Input orientation:", "Standard orientation:"), the "Stoichiometry" line, the force block
// "Force constants in Cartesian coordinates:" (values with D exponents, five columns a block)
// and the "Harmonic frequencies" section (groups of up to three modes with their species,
// frequencies and normal coordinates). The log prints forces and modes in its standard
// orientation, so with them the atoms come from the last standard table; without them from the
// table printed last, in either orientation. The last complete force block and frequency
// section count.
#include "import/gaussian.h"

#include "base/textio.h"
#include "import/gaussianshared.h"
#include "import/importrecords.h"
#include "model/mdsfile.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kLogCode = 24;
constexpr int kCarValuesPerLine = 6;
constexpr int kForceColumns = 5;         // columns of one force block
constexpr int kGroupModes = 3;           // modes of one group of the frequency section
constexpr int kFrequencyHeaderLines = 5; // "and normal coordinates:" comes within these
constexpr int kEigenHeaderLines = 10;    // "Atom AN" comes within these
constexpr int kSpeciesChars = 4;         // of a species label in the .mds file

const char* const kEndOfFile = "End of file or read error";
const char* const kTableRule = "-----------";

// A coordinate table as read.
struct Table {
    bool present = false;
    std::vector<int32_t> numbers;
    std::vector<int> lines;
    std::vector<double> xyz;
    int skippedLine = 0; // first row passed over (atomic number below 1), 0 when none
    int skipped = 0;
    int headLine = 0; // the line of the table's title ("Input orientation:")
};

// The words of a line (blank-separated).
std::vector<std::string> wordsof(const std::string& line)
{
    std::vector<std::string> words;
    size_t p = 0;
    while ((p = line.find_first_not_of(" \t", p)) != std::string::npos) {
        const size_t end = std::min(line.find_first_of(" \t", p), line.size());
        words.push_back(line.substr(p, end - p));
        p = end;
    }
    return words;
}

// The line holds the first word followed, after one or more blanks, by the second.
bool holdspair(const std::string& line, const char* first, const char* second)
{
    const size_t n = std::strlen(first);
    for (size_t p = line.find(first); p != std::string::npos; p = line.find(first, p + 1)) {
        size_t q = p + n;
        if (q >= line.size() || line[q] != ' ')
            continue;
        while (q < line.size() && line[q] == ' ')
            ++q;
        if (line.compare(q, std::strlen(second), second) == 0)
            return true;
    }
    return false;
}

bool contains(const std::string& line, const char* text)
{
    return line.find(text) != std::string::npos;
}

class LogReader {
public:
    explicit LogReader(LineReader& in) : in_(in) {}
    // False after a message: the log does not give a whole molecule.
    bool Read(GaussianMolecule& m);

private:
    LineReader& in_;
    std::string line_;
    bool pending_ = false; // line_ goes back to the main loop
    int atoms_ = 0;        // atoms of the last table read
    Table input_, standard_;
    const Table* last_ = nullptr; // the table printed last
    std::string title_;
    bool hasForces_ = false;
    int forceAtoms_ = 0;
    std::vector<double> forces_;
    int modeAtoms_ = 0;
    int32_t modeCount_ = 0;
    std::string modeRecords_;

    bool NextLine();
    bool Fail(const char* text)
    {
        gaussianerror(in_, text);
        return false;
    }
    bool CoordinateTable(Table& table);
    void Stoichiometry();
    bool ForceBlock();
    bool Frequencies();
    // One group of modes; false after a failure message. done is set where the section ends.
    bool Group(std::string& records, int32_t& count, bool& done);
    bool Finish(GaussianMolecule& m);
};

// The next line that is not blank; false at the end of the file.
bool LogReader::NextLine()
{
    if (pending_) {
        pending_ = false;
        return true;
    }
    while (in_.next()) {
        line_ = in_.line();
        if (line_.find_first_not_of(" \t\r") != std::string::npos && line_[0] != '\0')
            return true;
    }
    return false;
}

bool LogReader::CoordinateTable(Table& table)
{
    const int headLine = in_.lineNumber();
    static const char* const kHeader[4][2] = {{kTableRule, nullptr},
                                              {"Center", "Atomic"},
                                              {"Number", "Number"},
                                              {kTableRule, nullptr}};
    for (const auto& h : kHeader) {
        if (!NextLine())
            return Fail(kEndOfFile);
        if (h[1] != nullptr ? !holdspair(line_, h[0], h[1]) : !contains(line_, h[0]))
            return Fail("Error reading coordinate table header");
    }
    Table t;
    t.present = true;
    t.headLine = headLine;
    // The rows end at the closing rule; a table that the log cut off ends at the end of the
    // file or at a line that is no row (its first word not a centre number: the next section).
    for (int rows = 0;; ++rows) {
        if (!NextLine()) {
            if (rows == 0 || in_.failed())
                return Fail(kEndOfFile);
            break;
        }
        if (contains(line_, kTableRule))
            break;
        int32_t centre, z, kind;
        double x, y, w;
        if (sscanwholefields(line_.c_str(), "%d %d %d %lf %lf %lf", &centre, &z, &kind, &x, &y,
                             &w) != 6) {
            if (rows > 0 && sscanwholefields(line_.c_str(), "%d", &centre) != 1) {
                pending_ = true;
                break;
            }
            return Fail("Error reading Cartesian coordinates");
        }
        if (z < 1) {
            if (t.skipped++ == 0)
                t.skippedLine = in_.lineNumber();
            continue;
        }
        t.numbers.push_back(z);
        t.lines.push_back(in_.lineNumber());
        t.xyz.insert(t.xyz.end(), {x, y, w});
    }
    table = std::move(t);
    last_ = &table;
    atoms_ = static_cast<int>(table.numbers.size());
    return true;
}

void LogReader::Stoichiometry()
{
    const char* const word = "Stoichiometry";
    std::string text = line_.substr(line_.find(word) + std::strlen(word));
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        title_.clear();
        return;
    }
    title_ = text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Rows r of a block from its first column on, each with the values of its columns first to
// min(r, first + 4); the rows collect the lower triangle as the blocks come.
bool LogReader::ForceBlock()
{
    if (atoms_ == 0)
        return true; // no atoms to hold the forces: the block is passed over
    const int size = 3 * atoms_;
    std::vector<std::vector<double>> rows(static_cast<size_t>(size));
    for (int first = 0; first < size; first += kForceColumns) {
        const int columns = std::min(kForceColumns, size - first);
        if (!NextLine())
            return Fail(kEndOfFile);
        int32_t c[kForceColumns + 1] = {};
        const int found = sscanwholefields(line_.c_str(), "%d %d %d %d %d %d", &c[0], &c[1], &c[2],
                                           &c[3], &c[4], &c[5]);
        bool numbered = found == columns;
        for (int k = 0; k < columns && numbered; ++k)
            numbered = c[k] == first + k + 1;
        if (!numbered)
            return Fail("Error reading force constants");
        for (int r = first; r < size; ++r) {
            if (!NextLine())
                return Fail(kEndOfFile);
            std::replace(line_.begin(), line_.end(), 'D', 'e');
            std::replace(line_.begin(), line_.end(), 'd', 'e');
            const int values = std::min(columns, r - first + 1);
            int32_t row = 0;
            double v[kForceColumns + 1] = {};
            const int got = sscanwholefields(line_.c_str(), "%d %lf %lf %lf %lf %lf %lf", &row,
                                             &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
            if (got != values + 1 || row != r + 1)
                return Fail("Error reading force constants");
            for (int k = 0; k < values; ++k)
                rows[r].push_back(v[k] * kHartreeBohr2ToMdynA);
        }
    }
    forces_.clear();
    for (const std::vector<double>& row : rows)
        forces_.insert(forces_.end(), row.begin(), row.end());
    forceAtoms_ = atoms_;
    hasForces_ = true;
    return true;
}

bool LogReader::Group(std::string& records, int32_t& count, bool& done)
{
    // The mode numbers: one to three whole numbers. Any other line ends the section and goes
    // back to the main loop; so does the end of the file.
    if (!NextLine()) {
        done = true;
        return true;
    }
    const std::vector<std::string> numbers = wordsof(line_);
    bool numbered = !numbers.empty() && numbers.size() <= kGroupModes;
    for (const std::string& w : numbers) {
        int32_t k;
        numbered = numbered && wholenumber(w, k);
    }
    if (!numbered) {
        pending_ = true;
        done = true;
        return true;
    }
    const int modes = static_cast<int>(numbers.size());
    if (!NextLine()) {
        done = true;
        return true;
    }
    const std::vector<std::string> species = wordsof(line_);
    if (static_cast<int>(species.size()) != modes) {
        gaussianerror(in_, "Error reading species labels");
        done = true;
        return true;
    }
    if (!NextLine()) {
        done = true;
        return true;
    }
    char word[2][32];
    double frequency[kGroupModes] = {};
    if (!contains(line_, "Frequencies") ||
        sscanwholefields(line_.c_str(), "%s %s %lf %lf %lf", word[0], word[1], &frequency[0],
                         &frequency[1], &frequency[2]) != modes + 2) {
        gaussianerror(in_, "Error reading frequencies");
        done = true;
        return true;
    }
    bool header = false;
    for (int i = 0; i < kEigenHeaderLines && !header; ++i) {
        if (!NextLine())
            break;
        header = holdspair(line_, "Atom", "AN");
    }
    if (!header)
        return Fail("Error reading eigenvectors header (Atom AN)");
    // The normal coordinates, mode by mode: x, y, z of every atom.
    std::vector<double> vectors(static_cast<size_t>(modes) * 3 * atoms_);
    for (int a = 0; a < atoms_; ++a) {
        if (!NextLine())
            return Fail(kEndOfFile);
        int32_t atom, z;
        double d[3 * kGroupModes] = {};
        const int got = sscanwholefields(line_.c_str(), "%d %d %lf %lf %lf %lf %lf %lf %lf %lf %lf",
                                         &atom, &z, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6],
                                         &d[7], &d[8]);
        if (got != 2 + 3 * modes)
            return Fail("Error reading eigenvectors");
        for (int j = 0; j < modes; ++j)
            std::copy(d + 3 * j, d + 3 * j + 3, vectors.begin() + (j * atoms_ + a) * 3);
    }
    const int64_t slots = 3 * static_cast<int64_t>(atoms_);
    for (int j = 0; j < modes; ++j) {
        if (count == slots) {
            done = true; // room for 3n modes, as many as the atoms can have
            return true;
        }
        MdsModeHead head;
        std::strncpy(head.label, species[j].c_str(), kSpeciesChars);
        head.frequency = frequency[j];
        head.position = mdsheaderbytes(0, slots) + count * mdsrecordbytes(atoms_);
        appendmdsmode(records, head, vectors.data() + static_cast<size_t>(j) * 3 * atoms_, atoms_);
        ++count;
    }
    return true;
}

bool LogReader::Frequencies()
{
    if (atoms_ == 0)
        return true; // no atoms to move: the section is passed over
    bool header = false;
    for (int i = 0; i < kFrequencyHeaderLines && !header; ++i) {
        if (!NextLine())
            break;
        header = contains(line_, "and normal coordinates:");
    }
    if (!header)
        return Fail("Error reading frequencies header");
    std::string records;
    int32_t count = 0;
    for (bool done = false; !done;)
        if (!Group(records, count, done))
            return false;
    if (count > 0) {
        modeRecords_ = std::move(records);
        modeCount_ = count;
        modeAtoms_ = atoms_;
    }
    return true;
}

bool LogReader::Read(GaussianMolecule& m)
{
    while (NextLine()) {
        bool ok = true;
        if (contains(line_, "Input orientation:"))
            ok = CoordinateTable(input_);
        else if (contains(line_, "Standard orientation:"))
            ok = CoordinateTable(standard_);
        else if (contains(line_, "Stoichiometry"))
            Stoichiometry();
        else if (contains(line_, "Force constants in Cartesian coordinates:"))
            ok = ForceBlock();
        else if (contains(line_, "Harmonic frequencies"))
            ok = Frequencies();
        if (!ok)
            return false;
    }
    if (in_.failed()) {
        errormessage("%s", in_.readError().c_str());
        return false;
    }
    return Finish(m);
}

bool LogReader::Finish(GaussianMolecule& m)
{
    // The molecule as last printed (a dynamics run prints its later steps in the input
    // orientation only); force constants and normal coordinates go with the standard
    // orientation, and where they were read its last table is taken, said when later
    // geometries follow it.
    const bool standardNeeded = (hasForces_ || modeCount_ > 0) && standard_.present;
    const Table& t = standardNeeded ? standard_ : last_ != nullptr ? *last_ : input_;
    if (!t.present || t.numbers.empty())
        return Fail("End of file or read error: no coordinate table with atoms");
    if (last_ != nullptr && &t != last_ && last_->headLine > t.headLine)
        warningmessage("%s: the atoms are those of the standard orientation table of line %d, "
                       "which the force constants and normal coordinates go with; the geometry "
                       "printed later (line %d) is not imported",
                       in_.fileName().c_str(), t.headLine, last_->headLine);
    const int atoms = static_cast<int>(t.numbers.size());
    if ((hasForces_ && forceAtoms_ != atoms) || (modeCount_ > 0 && modeAtoms_ != atoms))
        return Fail("The force constants or normal coordinates do not fit the last coordinate "
                    "table");
    m.title = title_;
    m.atomicNumbers = t.numbers;
    m.numberLines = t.lines;
    m.coordinates = t.xyz;
    m.hasForces = hasForces_;
    m.forces = forces_;
    m.forcesPerLine = kCarValuesPerLine;
    m.modeCount = modeCount_;
    m.modeRecords = std::move(modeRecords_);
    for (int i = 0; i < t.skipped; ++i)
        skipimportatom("atomic number below 1", t.skippedLine);
    if (!hasForces_)
        warningmessage("Cartesian forces not found");
    return true;
}

} // namespace

bool readgaussianlog(bool fileOpen)
{
    LineReader in;
    if (!opengaussianfile(kLogCode, fileOpen, in))
        return false;
    GaussianMolecule molecule;
    LogReader reader(in);
    if (!reader.Read(molecule))
        return false;
    return importgaussianmolecule(in, molecule);
}
