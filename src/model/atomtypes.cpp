// The atom-type list reset from the built-in element data and ELEMENTS.DAT, at start-up and
// when the atom-type editor reverts to the standard types.
#include "model/atomtypes.h"

#include "base/modeldata.h"
#include "base/strutil.h"
#include "base/textio.h"
#include "cryst/elements.h"
#include "platform/linereader.h"
#include "platform/msgservice.h"

#include <string>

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
// Characters of a refused field shown in its message.
constexpr size_t kShownChars = 40;

bool inrange(int value, int low, int high)
{
    return value >= low && value <= high;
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

// "field F (<name>): <reason>".
std::string fieldproblem(int field, const char* name, const std::string& reason)
{
    return "field " + std::to_string(field) + " (" + name + "): " + reason;
}

// What elementproblem gives for a blank line.
const char* const kBlank = "blank";

// Reads the element line in hand into the record its number selects. Empty when it was read,
// kBlank for a blank line, otherwise why it cannot be read, naming the field when one is at
// fault (nothing is stored then).
std::string elementproblem(const LineReader& in)
{
    char word[kLineChars + 1];
    if (sscanfields(in.line(), "%s", word) != 1)
        return kBlank;
    int32_t number = 0, red = 0, green = 0, blue = 0, shade = 0;
    double radius = 0.0, mass = 0.0, charge = 0.0;
    char symbol[kLineChars + 1];
    const char* const format = "%d %s %f %d %d %d %d %f %f";
    const int fields = sscanwholefields(in.line().c_str(), format, &number, symbol, &radius, &red,
                                        &green, &blue, &shade, &mass, &charge);
    static const char* const names[kElementFields] = {"number", "symbol", "radius",
                                                      "red",    "green",  "blue",
                                                      "shade",  "mass",   "charge"};
    if (fields < kElementFields) {
        // The word where the scan stopped, if the line holds one there.
        std::string skip;
        for (int k = 0; k < fields; ++k)
            skip += "%*s ";
        if (sscanfields(in.line(), (skip + "%s").c_str(), word) != 1)
            return "too few fields (" + std::to_string(kElementFields) + " expected)";
        return fieldproblem(fields + 1, names[fields],
                            "\"" + shownline(word, kShownChars) + "\" is not " +
                                (conversionletter(format, fields) == 'd' ? "a whole number"
                                                                         : "a number"));
    }
    // The number selects a record of the list just built; colour and shade index tables.
    const struct {
        int field;
        int32_t value;
        int low, high;
    } ranges[] = {{1, number, 1, kStandardElementCount},
                  {4, red, 0, kWhite},
                  {5, green, 0, kWhite},
                  {6, blue, 0, kWhite},
                  {7, shade, 0, kBlackShade}};
    for (const auto& r : ranges)
        if (!inrange(r.value, r.low, r.high))
            return fieldproblem(r.field, names[r.field - 1],
                                std::to_string(r.value) + " out of range (" +
                                    std::to_string(r.low) + " to " + std::to_string(r.high) + ")");
    AtomType& t = atomTypes[number - 1];
    t.radius = radius;
    t.red = red;
    t.green = green;
    t.blue = blue;
    t.shade = shade;
    t.mass = mass;
    t.charge = charge;
    return std::string();
}

} // namespace

void resetatomtypes()
{
    if (!ensurecapacity())
        return;
    fillbuiltin();
    LineReader in;
    if (!in.open(startdirpath("ELEMENTS.DAT"))) {
        errormessage("Failed to open ELEMENTS file: %s", in.openError().c_str());
        return;
    }
    // Read line by line, so that a short line is reported as itself and never borrows the
    // fields of the next one; blank lines are passed over.
    int records = 0;
    while (records < kStandardElementCount && in.next()) {
        const std::string problem = elementproblem(in);
        if (problem == kBlank)
            continue;
        ++records;
        if (!problem.empty()) {
            errormessage("Error reading ELEMENTS, line %d (%s): %s\n%s", in.lineNumber(),
                         in.fileName().c_str(), problem.c_str(), shownline(in.line()).c_str());
            return;
        }
    }
    if (in.failed())
        errormessage("Error reading ELEMENTS: %s", in.readError().c_str());
}
