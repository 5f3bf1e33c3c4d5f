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
#include <vector>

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

namespace {

// The grid of removeduplicates: the kept atoms by the cell of their position, in a flat
// hash table (open addressing) whose slots hold the last kept atom of a cell and a check
// word of the cell's hash; the other kept atoms of the cell follow through next. Nothing is
// allocated per atom, and the table's memory is kept from one call to the next (fresh memory
// costs a trap into the system per page), so that imports of 100,000 atoms stay linear.
class PositionGrid {
public:
    static constexpr double kCell = 1e-4; // much larger than the tolerance: mostly one cell
    static constexpr double kLimit = 1e12 * kCell;

    explicit PositionGrid(int atoms)
    {
        size_t size = 16;
        while (size < 4 * static_cast<size_t>(atoms))
            size *= 2;
        slots().assign(size, Slot{});
        next().assign(static_cast<size_t>(atoms), -1);
    }
    // Positions too large or not finite for the grid are compared with every kept atom.
    static bool gridded(const InputAtom& a)
    {
        return std::fabs(a.x) < kLimit && std::fabs(a.y) < kLimit && std::fabs(a.z) < kLimit;
    }
    static long long cellof(double v) { return static_cast<long long>(std::floor(v / kCell)); }

    // True when a kept atom of the cell lies at a's position.
    bool holds(long long x, long long y, long long z, const InputAtom& a) const
    {
        const std::vector<int>& after = next();
        for (int j = slots()[find(x, y, z)].last; j >= 0; j = after[static_cast<size_t>(j)])
            if (samepositions(a, inputAtoms[j]))
                return true;
        return false;
    }
    void add(int i, const InputAtom& a)
    {
        const long long x = cellof(a.x), y = cellof(a.y), z = cellof(a.z);
        Slot& slot = slots()[find(x, y, z)];
        slot.check = checkword(hash(x, y, z));
        next()[static_cast<size_t>(i)] = slot.last;
        slot.last = i;
    }

private:
    struct Slot {
        int last = -1; // -1: the slot is free
        uint32_t check = 0;
    };
    static std::vector<Slot>& slots()
    {
        static thread_local std::vector<Slot> kept;
        return kept;
    }
    static std::vector<int>& next()
    {
        static thread_local std::vector<int> kept;
        return kept;
    }
    static unsigned long long hash(long long x, long long y, long long z)
    {
        const auto u = [](long long v) { return static_cast<unsigned long long>(v); };
        unsigned long long h = u(x) * 0x9E3779B97F4A7C15ULL ^ u(y) * 0xC2B2AE3D27D4EB4FULL ^
                               u(z) * 0x165667B19E3779F9ULL;
        return h ^ (h >> 31);
    }
    static uint32_t checkword(unsigned long long h) { return static_cast<uint32_t>(h >> 32); }
    // The slot of the cell, or the free slot where it would go. A slot whose check word
    // matches is confirmed on the cell of its atom.
    static size_t find(long long x, long long y, long long z)
    {
        const std::vector<Slot>& table = slots();
        const unsigned long long h = hash(x, y, z);
        const uint32_t check = checkword(h);
        const size_t mask = table.size() - 1;
        for (size_t k = static_cast<size_t>(h) & mask;; k = (k + 1) & mask) {
            const Slot& s = table[k];
            if (s.last < 0)
                return k;
            if (s.check != check)
                continue;
            const InputAtom& b = inputAtoms[s.last];
            if (cellof(b.x) == x && cellof(b.y) == y && cellof(b.z) == z)
                return k;
        }
    }
};

} // namespace

int removeduplicates()
{
    if (inputAtoms == nullptr)
        return 0;
    // Each atom is compared with the atoms kept before it in the grid cells that the box of the
    // comparison distance around it touches (mostly one), which finds the same pairs as
    // comparing it with every earlier kept atom.
    const int count = ModelData.inputAtomCount;
    PositionGrid grid(count);
    std::vector<int> ungridded; // kept atoms outside the grid
    std::vector<char> keep(static_cast<size_t>(count), 0);
    int removed = 0;
    for (int i = 0; i < count; ++i) {
        const InputAtom& a = inputAtoms[i];
        bool repeated = false;
        for (int j : ungridded)
            repeated = repeated || samepositions(a, inputAtoms[j]);
        const bool inGrid = PositionGrid::gridded(a);
        if (inGrid) {
            const double p[3] = {a.x, a.y, a.z};
            long long lo[3], hi[3];
            for (int d = 0; d < 3; ++d) {
                lo[d] = PositionGrid::cellof(p[d] - kSamePosition);
                hi[d] = PositionGrid::cellof(p[d] + kSamePosition);
            }
            for (long long x = lo[0]; x <= hi[0] && !repeated; ++x)
                for (long long y = lo[1]; y <= hi[1] && !repeated; ++y)
                    for (long long z = lo[2]; z <= hi[2] && !repeated; ++z)
                        repeated = grid.holds(x, y, z, a);
        } else {
            for (int j = 0; j < i && !repeated; ++j)
                repeated = keep[static_cast<size_t>(j)] && samepositions(a, inputAtoms[j]);
        }
        if (repeated) {
            ++removed;
            continue;
        }
        keep[static_cast<size_t>(i)] = 1;
        if (inGrid)
            grid.add(i, a);
        else
            ungridded.push_back(i);
    }
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (keep[static_cast<size_t>(i)]) {
            if (kept != i)
                inputAtoms[kept] = inputAtoms[i];
            ++kept;
        }
    for (int i = kept; i < count; ++i)
        inputAtoms[i] = InputAtom{};
    ModelData.inputAtomCount = kept;
    if (removed > 0)
        warningmessage("Duplicate atoms (multiple occupancies?) are being removed: %d %s", removed,
                       removed == 1 ? "atom" : "atoms");
    return removed;
}
