// The RIETAN reader. The file is read strictly in order; its sections are found by the
// marker lines "ENDCON1" and "ENDSYM" and by counts in the file. The symmetry always comes
// from the listed operators, with the identity already stored. Lines are counted from 1 for
// the messages of a read that fails.
#include "import/rietan.h"

#include "base/strutil.h"
#include "base/textio.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "platform/msgservice.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int kRietanCode = 11;
constexpr int kLineSize = 255;   // characters of a line looked at
constexpr int kLabelColumns = 9; // the label's columns on an atom line
constexpr int kRowColumns = 15;  // one operator row: translation and two axis codes
constexpr int kTranslationColumns = 11;
constexpr int kCodeColumns = 2;
constexpr double kDegree = 0.0174533; // radians per degree, as the files are written
constexpr double kSnap = 0.0001;      // degrees: angles this near 90 or 120 become exact

class RietanReader {
public:
    bool Read(ImportHeader& h);

private:
    char line_[kLineSize + 1] = {};
    int lineNumber_ = 0;

    // The next line; false (with the line that was missing in the message) at end of file.
    bool Next()
    {
        if (importStream != nullptr && readtextline(line_, importStream) != nullptr) {
            ++lineNumber_;
            line_[std::strcspn(line_, "\r\n")] = '\0';
            return true;
        }
        readfailure(lineNumber_ + 1);
        return false;
    }
    bool Count(int& n);
    bool Atoms(int count);
    void Cell(ImportHeader& h);
    bool Operator();
    std::string Field(int column, int width) const
    {
        const int length = static_cast<int>(std::strlen(line_));
        if (column >= length)
            return std::string();
        return std::string(line_ + column, static_cast<size_t>(std::min(width, length - column)));
    }
};

// A count line: one number, not negative.
bool RietanReader::Count(int& n)
{
    if (!Next())
        return false;
    n = 0;
    if (sscanfields(line_, " %d ", &n) != 1 || n < 0) {
        readfailure(lineNumber_);
        return false;
    }
    return true;
}

bool RietanReader::Atoms(int count)
{
    for (int i = 0; i < count; ++i) {
        if (!Next())
            return false;
        ImportAtom atom{};
        char label[kLabelColumns + 1] = {};
        const size_t n = std::min<size_t>(std::strlen(line_), kLabelColumns);
        std::memcpy(label, line_, n);
        std::memset(line_, ' ', n);
        trimblanks(label, 0, 0, 1, kLabelColumns + 1);
        copyimporttext(atom.label, label);
        double v[10] = {};
        // Occupancy, position and up to six temperature factors (not kept).
        if (sscanfields(line_, " %f %f %f %f %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4],
                        &v[5], &v[6], &v[7], &v[8], &v[9]) < 4) {
            readfailure(lineNumber_);
            return false;
        }
        atom.occupancy = v[0];
        atom.x = v[1];
        atom.y = v[2];
        atom.z = v[3];
        atom.presentFlag = 1;
        atom.displacementKind = -1;
        if (!addimportatom(atom, atom.label, ""))
            return false;
    }
    return true;
}

void RietanReader::Cell(ImportHeader& h)
{
    double c[6] = {};
    bool ok = sscanfields(line_, " %f %f %f %f %f %f", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5]) ==
              6;
    for (int i = 0; ok && i < 3; ++i) {
        ok = c[i] > 0.0 && std::fabs(c[3 + i]) < 1.0;
        if (!ok)
            break;
        double& angle = c[3 + i];
        angle = std::acos(angle) / kDegree;
        if (std::fabs(angle - 90.0) < kSnap)
            angle = 90.0;
        else if (std::fabs(angle - 120.0) < kSnap)
            angle = 120.0;
    }
    if (!ok) {
        errormessage("Error reading cell line");
        return;
    }
    std::memcpy(h.cell, c, sizeof c);
    h.cellFound = 1;
}

// One operator line: three rows of a translation and two signed axis codes.
bool RietanReader::Operator()
{
    double rows[3][4] = {};
    for (int r = 0; r < 3; ++r) {
        const int column = r * kRowColumns;
        double t = 0;
        sscanfields(Field(column, kTranslationColumns), " %f", &t);
        if (t < 0)
            t += 1.0;
        else if (t > 1)
            t -= 1.0;
        rows[r][3] = t;
        for (int k = 0; k < 2; ++k) {
            int code = 0;
            sscanfields(Field(column + kTranslationColumns + k * kCodeColumns, kCodeColumns), " %d",
                        &code);
            if (code >= 1 && code <= 3)
                rows[r][code - 1] = 1.0;
            else if (code <= -1 && code >= -3)
                rows[r][-code - 1] = -1.0;
        }
    }
    return addsymmatrix(rows);
}

bool RietanReader::Read(ImportHeader& h)
{
    if (!Next())
        return false;
    line_[80] = '\0';
    copyimporttext(h.title, line_ + std::strspn(line_, " \t"));
    do {
        if (!Next())
            return false;
    } while (nocasencmp(line_, "ENDCON1", 7) != 0);
    int parameters = 0;
    if (!Count(parameters))
        return false;
    growinputatoms(parameters / 10 + 10);
    if (!Atoms(parameters / 10))
        return false;
    int skipped = 0;
    if (!Next() || !Count(skipped))
        return false;
    for (int i = 0; i < skipped; ++i)
        if (!Next())
            return false;
    if (!Next())
        return false;
    Cell(h);
    if (!Next() || !Next())
        return false;
    for (;;) {
        if (!Next())
            return false;
        if (nocasencmp(line_, "ENDSYM", 6) == 0)
            return true;
        Operator();
        h.hasSymOps = 1;
        if (!Next())
            return false;
    }
}

} // namespace

bool readrietan(bool fileOpen)
{
    ImportHeader h{};
    h.acentric = 1;
    if (!fileOpen) {
        setimportformat(kRietanCode);
        if (!askimportoptions() || (importStream = openimportfile(true)) == nullptr)
            return false;
    }
    resetstructure(2);
    RietanReader reader;
    const bool ok = reader.Read(h);
    if (importStream != nullptr)
        std::fclose(importStream);
    importStream = nullptr;
    if (!ok)
        return false;
    finishimport(true, h);
    return true;
}
