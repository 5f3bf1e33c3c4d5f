// Operator texts to numbers: the x,y,z-form reader, one operator slot, and the operator list
// of the data set with the centrosymmetric partners of a centric group.
#include "cryst/symops.h"

#include "base/modeldata.h"
#include "base/services.h"
#include "platform/msgservice.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Operator slots of ModelData (symOpText, symRot, symTrans).
constexpr int kSymSlots = 192;
// Translations are written and kept in twelfths of a cell edge.
constexpr int kTranslationBase = 12;
// A translation must lie within this fraction of a cell edge of a multiple of 1/base.
constexpr double kTranslationTolerance = 0.01;

// What may come next while an operator text is read.
enum Allowed : unsigned {
    kBlank = 1u << 0,
    kSign = 1u << 1,
    kNumerator = 1u << 2,
    kAxis = 1u << 3,
    kSlash = 1u << 4,
    kDenominator = 1u << 5,
    kRowEnd = 1u << 6,
};
constexpr unsigned kRowStart = kBlank | kSign | kNumerator | kAxis;

// One row (output coordinate) of the text being read.
struct RowState {
    unsigned allowed = kRowStart;
    int sign = 1;            // sign of the next term, or of the denominator after '/'
    bool pending = false;    // a numerator waits to be added
    bool overSlash = false;  // ... and a '/' followed it
    double numerator = 0.0;
    double sum = 0.0;        // translation of the row, fractions of a cell edge
    bool hasAxis = false;
};

// Reads a decimal number at text; the number of characters taken, 0 when none.
int readnumber(const char* text, double& value)
{
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    return static_cast<int>(result.ptr - text);
}

// Closes a row: its translation in 1/base into out; false when the row is incomplete or
// its translation is not close to a multiple of 1/base.
bool endrow(RowState& row, int base, int& out)
{
    if (!(row.allowed & kRowEnd) || !row.hasAxis)
        return false;
    if (row.pending && !row.overSlash)
        row.sum += row.numerator;
    const double scaled = row.sum * base;
    if (!(std::fabs(scaled) < 1e9))
        return false;
    const double nearest = std::round(scaled); // halves away from zero
    if (std::fabs(scaled - nearest) > base * kTranslationTolerance)
        return false;
    int t = static_cast<int>(nearest) % base;
    if (t < 0)
        t += base;
    out = t;
    return true;
}

} // namespace

int ParseSymXYZ(const char* text, SeitzMx& out, int base)
{
    int rot[3][3] = {};
    int trans[3] = {};
    if (text == nullptr || base <= 0)
        return -1;
    int rowsDone = 0;
    RowState row;
    for (const char* p = text;; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\0' || c == ',' || c == ';') {
            if (c != '\0' && rowsDone == 2)
                return -1; // a fourth row is never started
            if (rowsDone >= 3 || !endrow(row, base, trans[rowsDone]))
                return -1;
            ++rowsDone;
            row = RowState();
            if (c == '\0')
                break;
        } else if (c == ' ' || c == '\t' || c == '_') {
            if (!(row.allowed & kBlank))
                return -1;
        } else if (c == '+' || c == '-') {
            if (!(row.allowed & kSign))
                return -1;
            const int sign = (c == '-') ? -1 : 1;
            if (row.allowed & kDenominator) {
                row.sign = sign; // the denominator's own sign: the number must follow
                row.allowed = kDenominator;
            } else {
                if (row.pending && !row.overSlash)
                    row.sum += row.numerator;
                row.pending = false;
                row.sign = sign;
                row.allowed = kBlank | kNumerator | kAxis;
            }
        } else if (std::isdigit(c) || c == '.') {
            double value = 0.0;
            if (row.allowed & kNumerator) {
                const int used = readnumber(p, value);
                if (used == 0)
                    return -1;
                p += used - 1;
                row.numerator = row.sign * value;
                row.pending = true;
                row.overSlash = false;
                row.allowed = kBlank | kRowEnd | kSign | kSlash;
            } else if (row.allowed & kDenominator) {
                const int used = readnumber(p, value);
                if (used == 0)
                    return -1;
                p += used - 1;
                const double denominator = row.sign * value;
                if (row.numerator != 0.0) {
                    if (denominator == 0.0)
                        return -1;
                    row.sum += row.numerator / denominator;
                }
                row.pending = false;
                row.overSlash = false;
                row.allowed = kBlank | kRowEnd | kSign;
            } else {
                return -1;
            }
        } else if (c == '/' || c == ':') {
            if (!(row.allowed & kSlash))
                return -1;
            row.sign = 1;
            row.overSlash = true;
            row.allowed = kBlank | kSign | kDenominator;
        } else if (c == 'x' || c == 'y' || c == 'z' || c == 'X' || c == 'Y' || c == 'Z') {
            if (!(row.allowed & kAxis) || rowsDone >= 3)
                return -1;
            const int axis = std::tolower(c) - 'x';
            if (rot[rowsDone][axis] != 0)
                return -1; // an axis appears once in a row
            rot[rowsDone][axis] = row.sign;
            row.hasAxis = true;
            row.allowed = kBlank | kRowEnd | kSign;
        }
        // Any other character (brackets, quotes, other letters) is passed over.
    }
    if (rowsDone != 3)
        return -1;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            out.R[3 * r + c] = rot[r][c];
        out.T[r] = trans[r];
    }
    return 0;
}

int symoptomatrix(int n)
{
    const int slot = ModelData.symMatCount - 1;
    if (n < 0 || n >= kSymSlots || slot < 0 || slot >= kSymSlots)
        return 0;
    char text[sizeof ModelData.symOpText[0] + 1] = {};
    std::memcpy(text, ModelData.symOpText[n], sizeof ModelData.symOpText[0]);
    SeitzMx op{};
    if (ParseSymXYZ(text, op, kTranslationBase) != 0)
        return 0;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            ModelData.symRot[slot][c][r] = op.R[3 * r + c];
        ModelData.symTrans[r][slot] = op.T[r] / static_cast<double>(kTranslationBase);
    }
    return 1;
}

int storesymoptext(int n, const char* text)
{
    if (n < 0 || n >= kSymSlots)
        return 0;
    const size_t length = std::strlen(text);
    if (length > static_cast<size_t>(kSymOpTextMax)) {
        errormessage("Symmetry operator %d is longer than %d characters: %s", n + 1,
                     kSymOpTextMax, text);
        return 0;
    }
    std::memcpy(ModelData.symOpText[n], text, length + 1);
    return 1;
}

void parsesymops()
{
    const int slots = ModelData.symMatMax < kSymSlots ? ModelData.symMatMax : kSymSlots;
    int count = 0;
    ModelData.symMatCount = 0;
    for (int n = 0; n < ModelData.symOpCount; ++n) {
        if (n >= slots || count + 1 > slots) {
            warnlimit(count, "symmetry matrices");
            return;
        }
        ModelData.symMatCount = count + 1;
        char* text = ModelData.symOpText[n];
        for (size_t k = 0; k < sizeof ModelData.symOpText[n] && text[k] != '\0'; ++k)
            if (text[k] == ';')
                text[k] = ' ';
        if (symoptomatrix(n)) {
            ++count;
        } else {
            // Left out of the count, so no slot holds a matrix of another operator.
            ModelData.symMatCount = count;
            errormessage("Failed to parse symmetry operator number %d", n + 1);
        }
    }
    ModelData.symMatCount = count;
    ModelData.symElementCount = count;
    if (ModelData.acentric == 0 && ModelData.inversionFlag == 0) {
        if (2 * count > slots) {
            warnlimit(slots, "symmetry matrices"); // the partners would not fit
        } else {
            for (int k = 0; k < count; ++k) {
                for (int a = 0; a < 3; ++a)
                    for (int r = 0; r < 3; ++r)
                        ModelData.symRot[count + k][a][r] = -ModelData.symRot[k][a][r];
                for (int c = 0; c < 3; ++c) {
                    const double t = ModelData.symTrans[c][k];
                    ModelData.symTrans[c][count + k] = (t > 0.0) ? 1.0 - t : 0.0;
                }
            }
            ModelData.symElementCount = 2 * count;
        }
    }
    for (int k = ModelData.symElementCount; k < kSymSlots; ++k) {
        for (int a = 0; a < 3; ++a)
            for (int r = 0; r < 3; ++r)
                ModelData.symRot[k][a][r] = 0.0;
        for (int c = 0; c < 3; ++c)
            ModelData.symTrans[c][k] = 0.0;
    }
    ModelData.symMatricesSet = 1;
}
