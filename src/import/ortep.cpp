// The ORTEP reader. The cards are read as FORMAT records; the symmetry always comes from the
// symmetry cards. A cell length of 0 or less is refused, so no coordinate is divided by it.
#include "import/ortep.h"

#include "base/strutil.h"
#include "import/fortformat.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "platform/msgservice.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kUnit = 7;
constexpr int kOrtepCode = 9;
constexpr int kMaxSymmetryCards = 192;
constexpr double kDegree = 0.01745329252; // radians per degree

bool fail(const char* text)
{
    errormessage("%s", text);
    fortclose();
    return false;
}

// The cell card: lengths, then angles in degrees or, below 1 in size, their cosines.
bool readcell(ImportHeader& h)
{
    double c[6] = {};
    fortread(kUnit, "(6f9.6)", "%f %f %f %f %f %f ", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
    if (fortstatus() != kFortOk)
        return false;
    const bool cosines = std::fabs(c[3]) < 1.0;
    for (int i = 0; i < 3; ++i) {
        if (!(c[i] > 0.0))
            return false;
        double& angle = c[3 + i];
        if (cosines) {
            if (!(std::fabs(angle) <= 1.0))
                return false;
            angle = std::acos(angle) / kDegree;
        }
        if (!(angle > 0.0 && angle < 180.0))
            return false;
    }
    std::memcpy(h.cell, c, sizeof c);
    h.cellFound = 1;
    return true;
}

// The symmetry cards up to the one marked last in column 1.
bool readsymmetry(ImportHeader& h)
{
    for (int card = 0; card < kMaxSymmetryCards; ++card) {
        int32_t last = 0;
        double t[3] = {}, r[3][3] = {};
        fortread(kUnit, "(i1,f14.9,3f3.0,2(f15.9,3f3.0))",
                 "%ld %f %f %f %f %f %f %f %f %f %f %f %f ", &last, &t[0], &r[0][0], &r[0][1],
                 &r[0][2], &t[1], &r[1][0], &r[1][1], &r[1][2], &t[2], &r[2][0], &r[2][1],
                 &r[2][2]);
        if (fortstatus() != kFortOk)
            return false;
        double rows[3][4];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                rows[i][j] = r[i][j];
            rows[i][3] = t[i];
        }
        addsymmatrix(rows);
        h.hasSymOps = 1;
        if (last != 0)
            return true;
    }
    errormessage("Too many symmetry lines");
    return true;
}

// Reads the atoms up to the one flagged last; false after an allocation failure.
bool readatoms(const ImportHeader& h)
{
    for (;;) {
        ImportAtom atom{};
        char label[8] = {};
        double unused[2] = {}, p[3] = {}, code = 0;
        fortread(kUnit, "(a6,3x,5f9.6,f9.0)", "%S %f %f %f %f %f %f ", label, &unused[0],
                 &unused[1], &p[0], &p[1], &p[2], &code);
        int32_t last = 0;
        double type = 0;
        if (fortstatus() == kFortOk)
            fortread(kUnit, "(i1,f8.6,5f9.6,f9.0)", "%ld %f %f %f %f %f %f %f ", &last,
                     &atom.anisoDisplacement[0], &atom.anisoDisplacement[1],
                     &atom.anisoDisplacement[2], &atom.anisoDisplacement[3],
                     &atom.anisoDisplacement[4], &atom.anisoDisplacement[5], &type);
        if (fortstatus() != kFortOk) {
            errormessage("EOF or other error reading coordinates");
            return true;
        }
        // Coordinate codes 0 and 4 give fractions; the others lengths along the axes.
        const double k = std::floor(code + 1.0);
        for (int i = 0; i < 3; ++i)
            if (k != 1.0 && k != 5.0)
                p[i] /= h.cell[i];
        trimblanks(label, 0, 0, 1, 7);
        copyimporttext(atom.label, label);
        atom.x = p[0];
        atom.y = p[1];
        atom.z = p[2];
        atom.presentFlag = 1;
        atom.occupancy = 1.0;
        atom.displacementKind = std::fabs(type) < 1e6 ? static_cast<int32_t>(std::trunc(type)) : -1;
        if (atom.displacementKind == 6 || atom.displacementKind == 7)
            atom.isoDisplacement = atom.anisoDisplacement[0];
        if (!addimportatom(atom, atom.label, ""))
            return false;
        if (last != 0)
            return true;
    }
}

} // namespace

bool readortep(bool fileOpen)
{
    ImportHeader h{};
    h.acentric = 1;
    setimportformat(kOrtepCode);
    if (!fileOpen && (!askimportoptions() || openimportfile(false) == nullptr))
        return false;
    if (!fortopenimport(kUnit))
        return false;
    resetstructure(0);
    char title[81] = {};
    fortread(kUnit, "(A80)", "%S ", title);
    if (fortstatus() > 0)
        return fail("Error reading ORTEP file");
    title[std::strcspn(title, "\r\n")] = '\0';
    copyimporttext(h.title, title);
    if (!readcell(h) || !readsymmetry(h))
        return fail("Error reading ORTEP file");
    growinputatoms(20);
    const bool ok = readatoms(h);
    fortclose();
    if (!ok)
        return false;
    finishimport(true, h);
    return true;
}
