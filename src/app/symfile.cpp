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

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// List positions below this are the groups of the program's own SYM folder.
constexpr int32_t kFirstBrowsedListIndex = 57;

// Copies text into a fixed field, cut to the field.
template <size_t N>
void copytext(char (&field)[N], const std::string& text)
{
    // snprintf with "%s" cuts the text to N - 1 characters and always ends it with a terminator,
    // so a long word never overruns the field.
    std::snprintf(field, N, "%s", text.c_str());
}

bool validspeciesrecord(int functions, int terms)
{
    // Both bounds are inclusive. They bound the loops that fill the exponent and coefficient
    // arrays in readspecies, so a count within them cannot index past those arrays.
    return functions >= 0 && functions <= kMaxBasisFunctions && terms >= 0 && terms <= kMaxTerms;
}

// Reads one species record into the slot; false when any of its fields is missing or out of
// range (block.problem says which).
bool readspecies(CartSymInput& block, SpeciesRecord& s)
{
    // The whole record is read into locals, and the slot s is written only once every field has
    // been read, so a broken record leaves the slot unchanged.
    std::string name;
    int32_t degeneracy = 0, functions = 0, terms = 0;
    if (!block.word(name))
        return false;
    // A name is a word of printable characters (a NUL or control character is damage).
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) == 0x7f) {
            block.problem = block.in.error("the species name holds a control character");
            return false;
        }
    if (!block.integer(degeneracy) || !block.integer(functions) || !block.integer(terms))
        return false;
    if (!validspeciesrecord(functions, terms)) {
        block.problem = block.in.error("function or term count out of range");
        return false;
    }
    int32_t transRot[6];
    for (int32_t& v : transRot)
        if (!block.integer(v))
            return false;
    // The exponent array starts at zero, so the terms past termCount are stored as zeros in every
    // one of the kMaxTerms slots.
    int32_t exponents[kMaxTerms][3] = {};
    for (int t = 0; t < terms; ++t)
        for (int32_t& e : exponents[t])
            if (!block.integer(e))
                return false;
    double coefficients[kMaxTerms][kMaxBasisFunctions] = {};
    // Coefficients are read one function at a time, all terms of function 0 first, but they are
    // stored as [term][function]. writecartsymblock writes them in this same order.
    for (int f = 0; f < functions; ++f)
        for (int t = 0; t < terms; ++t)
            if (!block.real(coefficients[t][f]))
                return false;
    copytext(s.name, name);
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
void readspeciessection(CartSymInput& block)
{
    ModelDataBlock& m = ModelData;
    // There are two records per species when the group is centric and one when it is acentric.
    const int perParity = 2 - (m.acentric ? 1 : 0);
    // The bound is a division, so the species count times perParity can never exceed
    // kSpeciesSlots. A count outside it reads no records and marks the section as broken.
    const bool fits = m.cartSymSpeciesCount >= 0 && m.cartSymSpeciesCount <= kSpeciesSlots / perParity;
    int records = fits ? m.cartSymSpeciesCount * perParity : 0;
    bool broken = !fits;
    int completed = 0;
    for (; completed < records; ++completed) {
        if (!readspecies(block, m.species[completed])) {
            broken = true;
            break;
        }
        if (m.species[completed].functionCount > m.cartSymMaxFunctions)
            m.cartSymMaxFunctions = m.species[completed].functionCount;
    }
    if (broken) {
        if (block.problem.empty())
            errormessage("Invalid species data in .sym file");
        else
            errormessage("Invalid species data in .sym file: %s", block.problem.c_str());
        // Dividing by perParity rounds down, so an incomplete centric pair is dropped: a break at
        // record 5 keeps 2 species.
        m.cartSymSpeciesCount = completed / perParity;
    }
    // The species count follows what was read, so that no species without data is used.
    m.speciesCount = m.cartSymSpeciesCount * perParity;
}

void writepair(FILE* stream, const int32_t pair[2])
{
    std::fprintf(stream, " %d %d ", pair[0], pair[1]);
}

// Opens the file, offering to browse while it cannot be opened; false after Cancel. The path
// becomes the file the user chose.
bool openwithbrowse(LineReader& in, std::string& path)
{
    // The loop repeats until the file opens or the user cancels either question. path takes each
    // chosen file, so the caller can tell whether it changed.
    for (;;) {
        if (in.open(path))
            return true;
        if (showmessage("Error opening Cartesian symmetry file - browse to find file?", "",
                        MsgButtons::OkCancel) != MsgAnswer::Ok)
            return false;
        std::string chosen;
        if (!choosefile(ChooseMode::Open, "Read a Cartesian Symmetry File", "sym",
                        "Symmetry Files", chosen))
            return false;
        path = chosen;
    }
}

// Reads an open .sym file into the data set; on failure the data set is put back as it was.
int readopensymfile(LineReader& in)
{
    ModelDataBlock& m = ModelData;
    // The whole data-set block is copied before anything changes, and fail assigns it back, so a
    // failed read leaves the data set as it was.
    auto saved = std::make_unique<ModelDataBlock>(m);
    CartSymInput block(in);
    // A damaged header also marks the output as failed; a damaged block only reports.
    auto fail = [&](bool header) {
        m = *saved;
        errormessage("Error reading Cartesian symmetry file %s", block.problem.c_str());
        if (header)
            AppState.outputFailed = 1;
        return 0;
    };
    std::string name;
    int32_t acentric = 0, count = 0, species = 0;
    if (!block.word(name) || !block.integer(acentric) || !block.integer(count) ||
        !block.integer(species))
        return fail(true);
    // A header outside these bounds cannot describe a group the data set can hold.
    if ((acentric != 0 && acentric != 1) || count < 0 || species < 0 ||
        species > kSpeciesSlots / (2 - acentric)) {
        block.problem = in.error("symmetry flag, matrix or species count out of range");
        return fail(true);
    }
    copytext(m.pointGroupSchoenflies, name);
    m.acentric = acentric;
    m.symMatCount = count;
    m.cartSymSpeciesCount = species;
    m.speciesCount = species * (2 - acentric);
    const int limit = cartsymmatrixlimit(acentric);
    // A matrix count above the limit is reported with both numbers and capped.
    if (m.symMatCount > limit) {
        errormessage("Too many symmetry matrices (%d) - only %d will be read", m.symMatCount,
                     limit);
        m.symMatCount = limit;
    }
    if (readcartsymblock(block) == 0)
        return fail(false);
    return 1;
}

} // namespace

// A centric group gets half the slots because readcartsymblock stores the negative of matrix k at
// slot count + k: 96 matrices use all 192 slots when kSymOpSlots is 192.
int cartsymmatrixlimit(int acentric)
{
    return acentric ? kSymOpSlots : kSymOpSlots / 2;
}

bool CartSymInput::word(std::string& value)
{
    // The message depends on the cause: a read error, a file from which no line was read ("empty
    // file"), or an end of file before the block is complete.
    if (in.nextWord(value))
        return true;
    if (in.failed())
        problem = in.readError();
    else if (in.lineNumber() == 0)
        problem = in.fileName() + ": empty file";
    else
        problem = in.error("the file ends before the block is complete");
    return false;
}

bool CartSymInput::integer(int32_t& value)
{
    std::string text;
    if (!word(text))
        return false;
    if (wholenumber(text, value))
        return true;
    problem = in.error("\"" + shownline(text, 40) + "\" is not a whole number");
    // A word that is not a number is pushed back, so the reader stays at it while problem names
    // it.
    in.ungetWord();
    return false;
}

bool CartSymInput::real(double& value)
{
    std::string text;
    if (!word(text))
        return false;
    // The real value goes through the double overload of the same wholenumber helper.
    if (wholenumber(text, value))
        return true;
    problem = in.error("\"" + shownline(text, 40) + "\" is not a number");
    in.ungetWord();
    return false;
}

int readcartsymblock(CartSymInput& block)
{
    ModelDataBlock& m = ModelData;
    const int count = m.symMatCount;
    // The count is checked here as well as in the header reader, because the function is public
    // and writes up to twice the count into the matrix slots.
    if (count < 0 || count > cartsymmatrixlimit(m.acentric)) {
        block.problem = block.in.error("matrix count out of range");
        return 0;
    }
    for (int k = 0; k < count; ++k) {
        for (int v = 0; v < 9; ++v) {
            double value = 0.0;
            if (!block.real(value))
                return 0;
            // The nine values fill the matrix row by row: v = 5 goes to row 1, column 2. The same
            // matrix is stored in symRotCart and symRot.
            m.symRotCart[k][v / 3][v % 3] = value;
            m.symRot[k][v / 3][v % 3] = value;
        }
        for (int c = 0; c < 3; ++c)
            m.symTrans[c][k] = 0.0;
    }
    m.symElementCount = count;
    // For a centric group, the second half of the slots holds the negative of each matrix, with
    // zero translation, so the element count doubles.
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
    // The space-group and point-group identifiers are cleared and pointGroupNumber is set to 1.
    m.pointGroupNumber = 1;
    m.spaceGroupHM[0] = '\0';
    m.spaceGroupHall[0] = '\0';
    m.pointGroupHM[0] = '\0';
    m.spaceGroupNumber[0] = '\0';
    m.spaceGroupNo = 0;
    m.symOpCount = 0;
    for (auto& pair : m.irComponentTable)
        if (!block.integer(pair[0]) || !block.integer(pair[1]))
            return 0;
    for (auto& pair : m.ramanComponentTable)
        if (!block.integer(pair[0]) || !block.integer(pair[1]))
            return 0;
    // The function count starts at 1 before readspeciessection raises it. Species errors are
    // reported and trimmed there, so this function still returns 1.
    m.cartSymMaxFunctions = 1;
    readspeciessection(block);
    return 1;
}

void writecartsymblock(FILE* stream)
{
    const ModelDataBlock& m = ModelData;
    std::fprintf(stream, "CFTT %s\n", m.cartSymFileName);
    std::fprintf(stream, "%d %d\n", m.symMatCount, m.cartSymSpeciesCount);
    // The matrix count is clamped to the slots, so a damaged count cannot make the writer read
    // past them.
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
    // When the species count exceeds the slots per parity, kSpeciesSlots records are written;
    // otherwise the count times perParity.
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
        // Term and function counts are clamped to the array bounds before they drive the loops
        // below.
        const int terms = s.termCount < 0 ? 0 : (s.termCount > kMaxTerms ? kMaxTerms : s.termCount);
        const int functions = s.functionCount < 0 ? 0
                              : (s.functionCount > kMaxBasisFunctions ? kMaxBasisFunctions
                                                                      : s.functionCount);
        for (int t = 0; t < terms; ++t)
            std::fprintf(stream, " %d %d %d ", s.exponentX[t], s.exponentY[t], s.exponentZ[t]);
        std::fputs("\n ", stream);
        // Coefficients are written one function per line, all terms of that function in turn,
        // matching the order in which readspecies reads them.
        for (int f = 0; f < functions; ++f) {
            for (int t = 0; t < terms; ++t)
                std::fprintf(stream, " %f ", s.coefficients[t][f]);
            std::fputs("\n ", stream);
        }
    }
}

int readsymfileat(const char* path)
{
    LineReader in;
    // A null path is opened as "" and reported as an open error. This reader gives no browse
    // offer.
    if (!in.open(path != nullptr ? path : "")) {
        errormessage("Error opening Cartesian symmetry file: %s", in.openError().c_str());
        return 0;
    }
    return readopensymfile(in);
}

int readsymfile()
{
    ModelDataBlock& m = ModelData;
    const std::string name = m.cartSymFileName;
    // A name from the program's own list that contains no slash or backslash is looked for in the
    // SYM folder of the start directory. Any other name is used as given.
    const bool own = m.pointGroupListIndex < kFirstBrowsedListIndex &&
                     name.find_first_of("/\\") == std::string::npos;
    const std::string named = own ? startdirpath("SYM/" + name) : name;
    std::string path = named;
    LineReader in;
    if (!openwithbrowse(in, path))
        return 0;
    if (readopensymfile(in) == 0)
        return 0;
    // A file the user browsed to replaces the missing one, so that the next reopen finds it.
    if (path != named) {
        // The chosen path is kept only when it fits in the field with its terminator; otherwise
        // the user is warned.
        if (path.size() < sizeof m.cartSymFileName)
            copytext(m.cartSymFileName, path);
        else
            warningmessage("The path of %s is too long to be kept with the data set; the "
                           "next reopen will ask for the file again", path.c_str());
    }
    return 1;
}
