// Reading and writing the Cartesian symmetry block, and the .sym file reader with its browse
// offer. Every count of the block is checked against the slots it fills; a reader that fails
// leaves the data set as it found it.
#include "app/symfile.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/strutil.h"
#include "base/textio.h"
#include "platform/filechooserhook.h"
#include "platform/msgservice.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// List positions below this are the groups of the program's own SYM folder.
constexpr int32_t kFirstBrowsedListIndex = 57;
constexpr int kInfraredPairs = 3;
constexpr int kRamanPairs = 6;

// The header of a .sym file: name, acentric flag, matrix count, species count.
constexpr const char* kHeaderFormat = "%s %d %d %d ";

bool validspeciesrecord(int functions, int terms)
{
    return functions >= 0 && functions <= kMaxBasisFunctions && terms >= 0 && terms <= kMaxTerms;
}

// Reads one species record into the slot; false when any of its fields is missing or out of
// range.
bool readspecies(FILE* stream, SpeciesRecord& s)
{
    char name[sizeof s.name] = {};
    int degeneracy = 0, functions = 0, terms = 0;
    if (fscanfields(stream, " %s %d %d %d ", name, &degeneracy, &functions, &terms) != 4)
        return false;
    // A name is a word of printable characters (a NUL or control character is damage).
    if (name[0] == '\0')
        return false;
    for (const char* c = name; *c != '\0'; ++c)
        if (static_cast<unsigned char>(*c) < 0x21 || static_cast<unsigned char>(*c) == 0x7f)
            return false;
    if (!validspeciesrecord(functions, terms))
        return false;
    int transRot[6];
    for (int& v : transRot)
        if (fscanfields(stream, " %d ", &v) != 1)
            return false;
    int exponents[kMaxTerms][3] = {};
    for (int t = 0; t < terms; ++t)
        if (fscanfields(stream, " %d %d %d ", &exponents[t][0], &exponents[t][1],
                        &exponents[t][2]) != 3)
            return false;
    double coefficients[kMaxTerms][kMaxBasisFunctions] = {};
    for (int f = 0; f < functions; ++f)
        for (int t = 0; t < terms; ++t)
            if (fscanfields(stream, " %lf ", &coefficients[t][f]) != 1)
                return false;
    std::memcpy(s.name, name, sizeof s.name);
    s.degeneracy = degeneracy;
    s.functionCount = functions;
    s.termCount = terms;
    for (int i = 0; i < 6; ++i)
        s.transRot[i] = transRot[i];
    for (int t = 0; t < kMaxTerms; ++t) {
        s.exponentX[t] = exponents[t][0];
        s.exponentY[t] = exponents[t][1];
        s.exponentZ[t] = exponents[t][2];
    }
    std::memcpy(s.coefficients, coefficients, sizeof s.coefficients);
    return true;
}

// Reads the species records; a broken record ends the section with the ones completed.
void readspeciessection(FILE* stream)
{
    ModelDataBlock& m = ModelData;
    const int perParity = 2 - (m.acentric ? 1 : 0);
    const bool fits = m.cartSymSpeciesCount >= 0 && m.cartSymSpeciesCount <= kSpeciesSlots / perParity;
    int records = fits ? m.cartSymSpeciesCount * perParity : 0;
    bool broken = !fits;
    int completed = 0;
    for (; completed < records; ++completed) {
        if (!readspecies(stream, m.species[completed])) {
            broken = true;
            break;
        }
        if (m.species[completed].functionCount > m.cartSymMaxFunctions)
            m.cartSymMaxFunctions = m.species[completed].functionCount;
    }
    if (broken) {
        errormessage("Invalid species data in .sym file");
        m.cartSymSpeciesCount = completed / perParity;
    }
    // The species count follows what was read, so that no species without data is used.
    m.speciesCount = m.cartSymSpeciesCount * perParity;
}

void writepair(FILE* stream, const int32_t pair[2])
{
    std::fprintf(stream, " %d %d ", pair[0], pair[1]);
}

// Opens the file, offering to browse while it cannot be opened; null after Cancel.
FILE* openwithbrowse(std::string& path)
{
    for (;;) {
        FILE* stream = std::fopen(path.c_str(), "r");
        if (stream != nullptr)
            return stream;
        if (showmessage("Error opening Cartesian symmetry file - browse to find file?", "",
                        MsgButtons::OkCancel) != MsgAnswer::Ok)
            return nullptr;
        std::string chosen;
        if (!choosefile(ChooseMode::Open, "Read a Cartesian Symmetry File", "sym",
                        "Symmetry Files", chosen))
            return nullptr;
        path = chosen;
    }
}

// Reads an open .sym file into the data set; on failure the data set is put back as it was.
int readopensymfile(FILE* stream)
{
    ModelDataBlock& m = ModelData;
    auto saved = std::make_unique<ModelDataBlock>(m);
    // A damaged header also marks the output as failed; a damaged block only reports.
    auto fail = [&](bool header) {
        std::fclose(stream);
        m = *saved;
        errormessage("Error reading Cartesian symmetry file");
        if (header)
            AppState.outputFailed = 1;
        return 0;
    };
    int acentric = 0, count = 0, species = 0;
    if (fscanfields(stream, kHeaderFormat, m.pointGroupSchoenflies, &acentric, &count,
                    &species) != 4)
        return fail(true);
    // A header outside these bounds cannot describe a group the data set can hold.
    if ((acentric != 0 && acentric != 1) || count < 0 || species < 0 ||
        species > kSpeciesSlots / (2 - acentric))
        return fail(true);
    m.acentric = acentric;
    m.symMatCount = count;
    m.cartSymSpeciesCount = species;
    m.speciesCount = species * (2 - acentric);
    const int limit = cartsymmatrixlimit(acentric);
    if (m.symMatCount > limit) {
        errormessage("Too many symmetry matrices (%d) - only %d will be read", m.symMatCount,
                     limit);
        m.symMatCount = limit;
    }
    if (readcartsymblock(stream) == 0)
        return fail(false);
    std::fclose(stream);
    return 1;
}

} // namespace

int cartsymmatrixlimit(int acentric)
{
    return acentric ? kSymOpSlots : kSymOpSlots / 2;
}

int readcartsymblock(FILE* stream)
{
    ModelDataBlock& m = ModelData;
    const int count = m.symMatCount;
    if (stream == nullptr || count < 0 || count > cartsymmatrixlimit(m.acentric))
        return 0;
    for (int k = 0; k < count; ++k) {
        for (int v = 0; v < 9; ++v) {
            double value = 0.0;
            if (fscanfields(stream, "%lf ", &value) != 1)
                return 0;
            m.symRotCart[k][v / 3][v % 3] = value;
            m.symRot[k][v / 3][v % 3] = value;
        }
        for (int c = 0; c < 3; ++c)
            m.symTrans[c][k] = 0.0;
    }
    m.symElementCount = count;
    if (!m.acentric) {
        for (int k = 0; k < count; ++k) {
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    m.symRotCart[count + k][i][j] = -m.symRotCart[k][i][j];
                    m.symRot[count + k][i][j] = -m.symRot[k][i][j];
                }
            for (int c = 0; c < 3; ++c)
                m.symTrans[c][count + k] = 0.0;
        }
        m.symElementCount = 2 * count;
    }
    m.pointGroupNumber = 1;
    m.spaceGroupHM[0] = '\0';
    m.spaceGroupHall[0] = '\0';
    m.pointGroupHM[0] = '\0';
    m.spaceGroupNumber[0] = '\0';
    m.spaceGroupNo = 0;
    m.symOpCount = 0;
    for (auto& pair : m.irComponentTable)
        if (fscanfields(stream, " %d %d ", &pair[0], &pair[1]) != 2)
            return 0;
    for (auto& pair : m.ramanComponentTable)
        if (fscanfields(stream, " %d %d ", &pair[0], &pair[1]) != 2)
            return 0;
    m.cartSymMaxFunctions = 1;
    readspeciessection(stream);
    return 1;
}

void writecartsymblock(FILE* stream)
{
    const ModelDataBlock& m = ModelData;
    std::fprintf(stream, "CFTT %s\n", m.cartSymFileName);
    std::fprintf(stream, "%d %d\n", m.symMatCount, m.cartSymSpeciesCount);
    int count = m.symMatCount;
    if (count < 0)
        count = 0;
    if (count > kSymOpSlots)
        count = kSymOpSlots;
    for (int k = 0; k < count; ++k) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                std::fprintf(stream, "%f ", m.symRotCart[k][i][j]);
            std::fputs("\n ", stream);
        }
        std::fputs("\n ", stream);
    }
    for (const auto& pair : m.irComponentTable)
        writepair(stream, pair);
    std::fputs("\n ", stream);
    for (const auto& pair : m.ramanComponentTable)
        writepair(stream, pair);
    std::fputs("\n ", stream);
    const int perParity = 2 - (m.acentric ? 1 : 0);
    int records = 0;
    if (m.cartSymSpeciesCount > 0)
        records = m.cartSymSpeciesCount > kSpeciesSlots / perParity
                      ? kSpeciesSlots
                      : m.cartSymSpeciesCount * perParity;
    for (int r = 0; r < records; ++r) {
        const SpeciesRecord& s = m.species[r];
        std::fprintf(stream, " %s %d %d %d\n ", s.name, s.degeneracy, s.functionCount,
                     s.termCount);
        for (int v : s.transRot)
            std::fprintf(stream, " %d ", v);
        std::fputs("\n ", stream);
        const int terms = s.termCount < 0 ? 0 : (s.termCount > kMaxTerms ? kMaxTerms : s.termCount);
        const int functions = s.functionCount < 0 ? 0
                              : (s.functionCount > kMaxBasisFunctions ? kMaxBasisFunctions
                                                                      : s.functionCount);
        for (int t = 0; t < terms; ++t)
            std::fprintf(stream, " %d %d %d ", s.exponentX[t], s.exponentY[t], s.exponentZ[t]);
        std::fputs("\n ", stream);
        for (int f = 0; f < functions; ++f) {
            for (int t = 0; t < terms; ++t)
                std::fprintf(stream, " %f ", s.coefficients[t][f]);
            std::fputs("\n ", stream);
        }
    }
}

int readsymfileat(const char* path)
{
    FILE* stream = path != nullptr ? std::fopen(path, "r") : nullptr;
    if (stream == nullptr) {
        errormessage("Error opening Cartesian symmetry file");
        return 0;
    }
    return readopensymfile(stream);
}

int readsymfile()
{
    const ModelDataBlock& m = ModelData;
    std::string path = m.pointGroupListIndex < kFirstBrowsedListIndex
                           ? startdirpath(std::string("SYM/") + m.cartSymFileName)
                           : std::string(m.cartSymFileName);
    FILE* stream = openwithbrowse(path);
    if (stream == nullptr)
        return 0;
    return readopensymfile(stream);
}
