// The GAUSSIAN formatted-checkpoint reader: the title line, then the sections "Number of
// atoms", "Atomic numbers", "Current cartesian coordinates" (Bohr) and "Cartesian Force
// Constants" (Hartree/Bohr^2), each label starting in the first column, the values following
// across lines. Every other section is passed over.
#include "import/gaussian.h"

#include "base/strutil.h"
#include "base/textio.h"
#include "import/gaussianshared.h"
#include "platform/msgservice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kFchkCode = 23;
constexpr double kBohrToAngstrom = 0.529177; // the factor the program has always used
constexpr size_t kTitleChars = 75;
constexpr int kCarValuesPerLine = 10;
// Most atoms a file may state: keeps 3n(3n + 1)/2 well inside 64-bit arithmetic. Nothing is
// allocated from the count; values are stored as they are read.
constexpr int32_t kMostAtoms = 1000000;

const char* const kEndOfFile = "End of file or read error";

enum Section { kAtomCount, kAtomicNumbers, kCoordinates, kForces, kSections };

// The section labels and how many of their first characters are compared (without regard to
// case): the coordinates label without its last letter.
const struct {
    const char* label;
    int chars;
} kLabels[kSections] = {{"Number of atoms", 15},
                        {"Atomic numbers", 14},
                        {"Current cartesian coordinates", 28},
                        {"Cartesian Force Constants", 25}};

int sectionof(const std::string& line)
{
    for (int s = 0; s < kSections; ++s)
        if (line.size() >= static_cast<size_t>(kLabels[s].chars) &&
            nocasencmp(line.c_str(), kLabels[s].label, kLabels[s].chars) == 0)
            return s;
    return -1;
}

class FchkReader {
public:
    explicit FchkReader(LineReader& in) : in_(in) {}
    // False after a message: the file does not give a whole molecule.
    bool Read(GaussianMolecule& m);

private:
    LineReader& in_;
    int64_t atoms_ = 0;

    bool AtomCount();
    // Reads count values across line ends, each stored by store; false after a message.
    template <typename T, typename Store>
    bool Values(int64_t count, const char* unreadable, Store store);
};

bool FchkReader::AtomCount()
{
    char word[4][32];
    int32_t n = 0;
    if (sscanwholefields(in_.line().c_str(), "%s %s %s %s %d", word[0], word[1], word[2], word[3],
                         &n) != 5 ||
        n < 1 || n > kMostAtoms) {
        gaussianerror(in_, "Error reading Number of atoms");
        return false;
    }
    atoms_ = n;
    return true;
}

template <typename T, typename Store>
bool FchkReader::Values(int64_t count, const char* unreadable, Store store)
{
    std::string word;
    for (int64_t i = 0; i < count; ++i) {
        if (!in_.nextWord(word)) {
            gaussianerror(in_, kEndOfFile);
            return false;
        }
        T value;
        if (!wholenumber(word, value)) {
            gaussianerror(in_, unreadable);
            return false;
        }
        store(value);
    }
    return true;
}

bool FchkReader::Read(GaussianMolecule& m)
{
    bool titled = false, numbersRead = false, coordinatesRead = false;
    while (in_.next()) {
        const std::string& line = in_.line();
        if (line.empty() || line[0] == '\0')
            continue;
        if (!titled) {
            m.title = line.substr(0, kTitleChars);
            titled = true;
            continue;
        }
        bool ok = true;
        switch (sectionof(line)) {
        case kAtomCount:
            ok = AtomCount();
            break;
        case kAtomicNumbers:
            m.atomicNumbers.clear();
            m.numberLines.clear();
            ok = Values<int32_t>(atoms_, "Error reading Atomic numbers", [&](int32_t z) {
                m.atomicNumbers.push_back(z);
                m.numberLines.push_back(in_.lineNumber());
            });
            numbersRead = true;
            break;
        case kCoordinates:
            m.coordinates.clear();
            ok = Values<double>(3 * atoms_, "Error reading Cartesian coordinates",
                                [&](double v) { m.coordinates.push_back(v * kBohrToAngstrom); });
            coordinatesRead = true;
            break;
        case kForces:
            m.forces.clear();
            ok = Values<double>(3 * atoms_ * (3 * atoms_ + 1) / 2, "Error reading force constants",
                                [&](double v) { m.forces.push_back(v * kHartreeBohr2ToMdynA); });
            m.hasForces = true;
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    if (in_.failed()) {
        errormessage("%s", in_.readError().c_str());
        return false;
    }
    // Every atom needs its atomic number and its coordinates, and the forces (when the file
    // has them) must be the whole matrix of the atoms. A record the file lacks, or gives only
    // before the atom count (when it reads no values), is named.
    const size_t n = static_cast<size_t>(atoms_);
    const char* missing = nullptr;
    if (n == 0)
        missing = "no \"Number of atoms\" record";
    else if (!numbersRead || m.atomicNumbers.size() != n)
        missing = "no \"Atomic numbers\" record after \"Number of atoms\"";
    else if (!coordinatesRead || m.coordinates.size() != 3 * n)
        missing = "no \"Current cartesian coordinates\" record after \"Number of atoms\"";
    else if (m.hasForces && m.forces.size() != 3 * n * (3 * n + 1) / 2)
        missing = "no \"Cartesian Force Constants\" record after \"Number of atoms\"";
    if (missing != nullptr) {
        errormessage("%s: %s", in_.fileName().c_str(), missing);
        return false;
    }
    return true;
}

} // namespace

bool readgaussianfchk(bool fileOpen)
{
    LineReader in;
    if (!opengaussianfile(kFchkCode, fileOpen, in))
        return false;
    GaussianMolecule molecule;
    molecule.forcesPerLine = kCarValuesPerLine;
    FchkReader reader(in);
    if (!reader.Read(molecule))
        return false;
    return importgaussianmolecule(in, molecule);
}
