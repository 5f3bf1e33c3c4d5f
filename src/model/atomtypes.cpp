// The atom-type list reset from the built-in element data and ELEMENTS.DAT, at start-up and
// when the atom-type editor reverts to the standard types.
#include "model/atomtypes.h"

#include "base/modeldata.h"
#include "base/strutil.h"
#include "base/textio.h"
#include "cryst/elements.h"
#include "platform/msgservice.h"

#include <cstdio>
#include <memory>

namespace {

// Longest line taken from ELEMENTS.DAT; the element lines are far shorter.
constexpr int kLineChars = 255;
// Fields of a complete element line: number, symbol, radius, red, green, blue, shade, mass,
// charge.
constexpr int kElementFields = 9;
// Colour of a type that ELEMENTS.DAT does not reach: white; also the largest colour value.
constexpr int kWhite = 255;
// Darkest grey shade (black); the shade indexes the 16-level grey table of the plots.
constexpr int kBlackShade = 15;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

bool inrange(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool blankline(const char* text)
{
    for (; *text != '\0'; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
            return false;
    return true;
}

// Room for the 102 element types; false after the allocation message.
bool ensurecapacity()
{
    if (atomTypes == nullptr)
        ModelData.atomTypeCapacity = 0;
    if (ModelData.atomTypeCapacity >= kStandardElementCount)
        return true;
    if (growrecords(atomTypes, ModelData.atomTypeCapacity, kStandardElementCount))
        return true;
    errormessage("New allocation for atom types failed");
    return false;
}

void fillbuiltin()
{
    for (int i = 0; i < ModelData.atomTypeCapacity; ++i)
        atomTypes[i] = AtomType{};
    for (int i = 0; i < kStandardElementCount; ++i) {
        AtomType& t = atomTypes[i];
        t.mass = standardMasses[i];
        t.charge = standardCharges[i];
        t.useCharge = 1;
        t.inUse = 0;
        t.radius = 0.0;
        t.red = t.green = t.blue = kWhite;
        t.shade = 0;
        t.type = i + 1;
    }
    ModelData.atomTypeCount = kStandardElementCount;
}

} // namespace

void resetatomtypes()
{
    if (!ensurecapacity())
        return;
    fillbuiltin();
    std::unique_ptr<FILE, FileCloser> file(std::fopen(startdirpath("ELEMENTS.DAT").c_str(), "r"));
    if (!file) {
        errormessage("Failed to open ELEMENTS file");
        return;
    }
    // Read line by line, so that a short line is reported as itself and never borrows the
    // fields of the next one; blank lines are passed over.
    int records = 0;
    int line = 0;
    char text[kLineChars + 1];
    while (records < kStandardElementCount && readtextline(text, kLineChars, file.get())) {
        ++line;
        if (blankline(text))
            continue;
        ++records;
        int32_t number = 0, red = 0, green = 0, blue = 0, shade = 0;
        double radius = 0.0, mass = 0.0, charge = 0.0;
        char symbol[kLineChars + 1];
        const int fields = sscanfields(text, "%d %s %f %d %d %d %d %f %f", &number, symbol,
                                       &radius, &red, &green, &blue, &shade, &mass, &charge);
        // The number selects a record of the list just built; colour and shade index tables.
        if (fields < kElementFields || !inrange(number, 1, kStandardElementCount) ||
            !inrange(red, 0, kWhite) || !inrange(green, 0, kWhite) || !inrange(blue, 0, kWhite) ||
            !inrange(shade, 0, kBlackShade)) {
            errormessage("Error reading ELEMENTS, line %d", line);
            return;
        }
        AtomType& t = atomTypes[number - 1];
        t.radius = radius;
        t.red = red;
        t.green = green;
        t.blue = blue;
        t.shade = shade;
        t.mass = mass;
        t.charge = charge;
    }
}
