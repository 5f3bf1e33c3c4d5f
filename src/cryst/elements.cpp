// The element table of ELEMENTS.DAT and the element of an atom label; the input-atom
// services of the importers that set elements and drop atoms on repeated positions.
#include "cryst/elements.h"

#include "base/modeldata.h"
#include "base/strutil.h"
#include "base/textio.h"
#include "platform/linereader.h"
#include "platform/msgservice.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

int32_t elementCount = 0;
int32_t elementCapacity = 0;
int32_t elementNumber[kElementTableCapacity] = {};
char elementSymbol[kElementTableCapacity][2] = {};

namespace {

// Longest symbol word kept (the first two characters count).
constexpr int kElementLineChars = 127;
// From line 100 on a bad line ends the table quietly; before it, it is an error.
constexpr int kLastCheckedLine = 99;
// Fields of a complete element line.
constexpr int kElementFields = 9;
// Coordinates that differ by less than this (fractional, or Angstrom for a molecule)
// are the same position.
constexpr double kSamePosition = 2e-7;

char upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// The first entry with exactly this symbol, or -1.
int findsymbol(char first, char second)
{
    for (int i = 0; i < elementCount; ++i)
        if (elementSymbol[i][0] == first && elementSymbol[i][1] == second)
            return i;
    return -1;
}

void storesymbol(int entry, const char* word)
{
    if (word[0] != '\0' && word[1] == '\0') {
        elementSymbol[entry][0] = ' ';
        elementSymbol[entry][1] = upper(word[0]);
    } else {
        elementSymbol[entry][0] = upper(word[0]);
        elementSymbol[entry][1] = upper(word[1]);
    }
}

bool samepositions(const InputAtom& a, const InputAtom& b)
{
    return std::fabs(a.x - b.x) < kSamePosition && std::fabs(a.y - b.y) < kSamePosition &&
           std::fabs(a.z - b.z) < kSamePosition;
}

} // namespace

int loadelementtable()
{
    LineReader in(startdirpath("ELEMENTS.DAT"));
    if (!in.isOpen()) {
        errormessage("Failed to open ELEMENTS file: %s", in.openError().c_str());
        return 0;
    }
    elementCapacity = kElementTableCapacity;
    int count = kElementTableCapacity;
    bool endedByZero = false;
    for (int line = 1; line <= kElementTableCapacity; ++line) {
        const int entry = line - 1;
        elementNumber[entry] = 0;
        // A line that could not be read counts as an empty text, so its scan fails.
        const bool got = in.next();
        const std::string text = got ? in.line() : std::string();
        int32_t number = 0, red = 0, green = 0, blue = 0, shade = 0;
        double radius = 0.0, mass = 0.0, charge = 0.0;
        char word[kElementLineChars + 1] = {};
        const int fields =
            sscanwholefields(text.c_str(), "%d %s %f %d %d %d %d %f %f ", &number, word, &radius,
                             &red, &green, &blue, &shade, &mass, &charge);
        const bool inRange = number >= 0 && number <= kElementTableCapacity;
        if (fields < kElementFields || !inRange) {
            elementCount = entry;
            if ((got && text.empty()) || line > kLastCheckedLine)
                return 1;
            const std::string reason =
                in.failed() ? in.readError()
                : !inRange  ? "atomic number " + std::to_string(number) + " outside 1.." +
                                 std::to_string(kElementTableCapacity)
                : !got      ? std::string("the file ends before its closing line")
                            : std::string("fewer than 9 fields, or a field that is not a number");
            errormessage("Error in ELEMENTS, line %d (%s): %s", line, in.fileName().c_str(),
                         reason.c_str());
            return 0;
        }
        elementNumber[entry] = number;
        storesymbol(entry, word);
        if (number == 0) {
            count = entry;
            endedByZero = true;
            break;
        }
        if (in.atEnd()) {
            count = line;
            break;
        }
    }
    elementCount = count;
    if (elementCount == 0 && endedByZero) {
        elementNumber[0] = 1;
        elementSymbol[0][0] = 'X';
        elementSymbol[0][1] = 'X';
        elementCount = 1;
    }
    return 1;
}

int elementfromlabel(const char* label)
{
    const char c1 = (label != nullptr) ? upper(label[0]) : '\0';
    const char c2 = (c1 != '\0') ? upper(label[1]) : '\0';
    int found;
    if (c1 == ' ') {
        found = findsymbol(' ', c2);
    } else {
        found = findsymbol(c1, c2);
        if (found < 0)
            found = findsymbol(' ', c1);
    }
    if (found >= 0)
        return elementNumber[found];
    return elementCount > 0 ? elementNumber[0] : 0;
}

void setatomelement(int n, bool fromLabel)
{
    if (inputAtoms == nullptr || n < 1 || n > ModelData.inputAtomCount)
        return;
    InputAtom& atom = inputAtoms[n - 1];
    atom.type = fromLabel ? elementfromlabel(atom.label) : 1;
}

int removeduplicates()
{
    if (inputAtoms == nullptr)
        return 0;
    int removed = 0;
    int i = 1;
    while (i < ModelData.inputAtomCount) {
        bool repeated = false;
        for (int j = 0; j < i && !repeated; ++j)
            repeated = samepositions(inputAtoms[i], inputAtoms[j]);
        if (!repeated) {
            ++i;
            continue;
        }
        ++removed;
        const int count = ModelData.inputAtomCount;
        for (int k = i; k + 1 < count; ++k)
            inputAtoms[k] = inputAtoms[k + 1];
        inputAtoms[count - 1] = InputAtom{};
        ModelData.inputAtomCount = count - 1;
    }
    if (removed > 0)
        warningmessage("Duplicate atoms (multiple occupancies?) are being removed: %d %s",
                       removed, removed == 1 ? "atom" : "atoms");
    return removed;
}
