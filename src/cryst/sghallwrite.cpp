// The Hall-symbol writer: the generators of a completed group written with implied axes and
// codes left out, searching the smallest origin shift for which every translation can be spelt
// with screw digits and translation letters (International Tables Vol. B, sect. A1.4.2).
#include "cryst/sginfo.h"
#include "cryst/sgrotations.h"

#include <cstdlib>
#include <string>

namespace {

// Trial origin-shift components in twelfths, in the order they are tried.
const int kShiftTrialValues[] = {0, 1, -1, 2, -2, 3};

// A generator as it is written: its rotation description and its translation in the shifted
// origin.
struct WrittenGenerator {
    RotMxInfo info;
    // Translation in the shifted origin, in 0..STBF-1.
    int T[3];
};

bool IsZero(const int t[3]) { return t[0] == 0 && t[1] == 0 && t[2] == 0; }

// Axis component (0, 1, 2) of an eigenvector along a cell edge, -1 otherwise.
int EdgeAxis(const int ev[3])
{
    // Only unit vectors along a, b or c take a screw digit; other axes are spelt with letters
    // alone.
    if (ev[0] == 1 && ev[1] == 0 && ev[2] == 0)
        return 0;
    if (ev[0] == 0 && ev[1] == 1 && ev[2] == 0)
        return 1;
    if (ev[0] == 0 && ev[1] == 0 && ev[2] == 1)
        return 2;
    return -1;
}

// Spells translation t of a rotation of order n: screw digit along its axis and translation
// letters, trying every centring translation; false when no centring allows it.
bool SpellTranslation(const LatticeType& lt, const RotMxInfo& info, const int t[3],
                      std::string& out)
{
    // A translation some centring translation cancels is written as nothing.
    for (int k = 0; k < lt.nTrVector; k++) {
        int u[3];
        for (int a = 0; a < 3; a++)
            u[a] = PositiveModulo(t[a] + lt.trVector[k][a], STBF);
        if (IsZero(u))
            return true;
    }
    const int n = std::abs(info.order);
    // For each centring translation: the screw part along the axis, then letters subtracted
    // greedily in table order, each at most once; the first centring that leaves nothing is
    // written.
    for (int k = 0; k < lt.nTrVector; k++) {
        int u[3];
        for (int a = 0; a < 3; a++)
            u[a] = PositiveModulo(t[a] + lt.trVector[k][a], STBF);
        std::string text;
        int axis = EdgeAxis(info.eigenVector);
        if (axis >= 0) {
            int step = STBF / n; // one screw unit, twelfths
            // Whole screw steps only; any remainder is left for the letters.
            int m = u[axis] / step;
            // Screws of 1/4, 1/2 and 3/4 are spelt with letters (c, w, cw), the others (31,
            // 32, 61, 62, 64, 65) with the digit.
            if ((m * step) % 3 != 0) {
                // The digit follows the rotation part with no blank.
                text += static_cast<char>('0' + m);
                u[axis] -= m * step;
            }
        }
        for (const HallTranslation& ht : HallTranslationTable) {
            if (u[0] >= ht.t[0] && u[1] >= ht.t[1] && u[2] >= ht.t[2]) {
                for (int a = 0; a < 3; a++)
                    u[a] -= ht.t[a];
                text += ht.letter;
            }
        }
        if (IsZero(u)) {
            out += text;
            return true;
        }
    }
    return false;
}

} // namespace

int BuildHSym(SgInfo& sg)
{
    // MakeHallSymbol builds the generator list first when it is empty.
    if (sg.generatorCount <= 0) {
        ReportSgError(&sg.error, "Internal Error: BuildHSym(): Empty generator list");
        return -1;
    }
    const int* s = sg.originShift;

    // One slot more than the generators, for an explicit inversion.
    WrittenGenerator gens[SgMaxGenerators + 1];
    int nGen = 0;
    bool leadingMinus = false;
    for (int g = 0; g < sg.generatorCount; g++) {
        int idx = sg.generatorIndex[g];
        RotMxInfo buffer;
        const RotMxInfo* info = RotMxInfoAt(sg, idx, buffer);
        if (!info)
            return -1;
        const SeitzMx& m = sg.listSeitzMx[idx];
        int rs[3];
        // The translation becomes T + R·s - s in the shifted origin.
        RotateVector(rs, m.R, s, 0);
        WrittenGenerator w;
        w.info = *info;
        for (int a = 0; a < 3; a++)
            w.T[a] = PositiveModulo(m.T[a] + rs[a] - s[a], STBF);
        // An inversion with no translation there becomes the leading '-' rather than a generator.
        if (info->order == -1 && IsZero(w.T)) {
            leadingMinus = true;
            continue;
        }
        gens[nGen++] = w;
    }
    // Implied inversion: at zero shift it is the leading '-'; otherwise it is written as generator
    // -1 with translation -2s.
    if (sg.centric != 0) {
        if (IsZero(s)) {
            leadingMinus = true;
        } else {
            static const int kNegUnit[9] = {-1, 0, 0, 0, -1, 0, 0, 0, -1};
            WrittenGenerator w;
            // GetRotMxInfo must return -1 for the inversion matrix.
            if (GetRotMxInfo(kNegUnit, &w.info, &sg.error) != -1) {
                ReportSgError(&sg.error, "Internal Error: BuildHSym(): Corrupt GetRotMxInfo()");
                return -1;
            }
            for (int a = 0; a < 3; a++)
                w.T[a] = PositiveModulo(-2 * s[a], STBF);
            gens[nGen++] = w;
        }
    }

    std::string hs;
    // A blank or '-' comes first, then the lattice letter.
    hs += leadingMinus ? '-' : ' ';
    hs += sg.lattice->code;
    int prevOrder = 0, prevAxis = 0, prevCode = 0;
    for (int g = 0; g < nGen; g++) {
        const RotMxInfo& info = gens[g].info;
        const int n = std::abs(info.order);
        // Axis 'o' and codes '=' and '.' are written as nothing, the reader's defaults.
        int axis = info.refAxis == 'o' ? 0 : info.refAxis;
        int code = (info.dirCode == '=' || info.dirCode == '.') ? 0 : info.dirCode;

        // Left out is what the reader implies: z on the first generator; x on a 2-fold after a 2-
        // or 4-fold; after a 3- or 6-fold, the axis when the previous code was '*' or the axis
        // repeats, and the code '\''; '*' on a 3-fold.
        bool writeAxis = axis != 0;
        bool writeCode = code != 0;
        if (g == 0) {
            if (axis == 'z')
                writeAxis = false;
        } else if (n == 2) {
            if (prevOrder == 2 || prevOrder == 4) {
                if (axis == 'x')
                    writeAxis = false;
            } else if (prevOrder == 3 || prevOrder == 6) {
                if (prevCode == '*' || axis == prevAxis)
                    writeAxis = false;
                if (code == '\'')
                    writeCode = false;
            }
        } else if (n == 3) {
            if (code == '*')
                writeCode = false;
        }

        hs += ' ';
        if (info.order < 0)
            hs += '-';
        hs += static_cast<char>('0' + n);
        if (writeAxis)
            hs += static_cast<char>(axis);
        if (writeCode)
            hs += static_cast<char>(code);
        // 0 tells MakeHallSymbol to try the next shift.
        if (!SpellTranslation(*sg.lattice, info, gens[g].T, hs))
            return 0;

        prevOrder = n;
        prevAxis = axis;
        prevCode = code;
    }
    // With no written generator " 1" is added, as in "-P 1".
    if (nGen == 0)
        hs += " 1";
    if (!IsZero(s)) {
        hs += " (";
        for (int a = 0; a < 3; a++) {
            // Components above 6 are written as '-' with STBF - v.
            int v = PositiveModulo(s[a], STBF);
            if (a > 0)
                hs += ' ';
            if (v > 6) {
                hs += '-';
                v = STBF - v;
            }
            hs += static_cast<char>('0' + v);
        }
        hs += ')';
    }
    if (static_cast<int>(hs.size()) > MaxLenHallSymbol) {
        ReportSgError(&sg.error, "Internal Error: BuildHSym(): MaxLenHallSymbol too small");
        return -1;
    }
    // The symbol is stored only on success.
    sg.hallSymbol = hs;
    return 1;
}

int MakeHallSymbol(SgInfo& sg, bool keepShift)
{
    // An earlier error stops it at once.
    if (sg.error.pending())
        return -1;
    if (sg.generatorCount == 0 && BuildGeneratorList(sg) < 0) {
        ReportSgError(&sg.error, "Error: Can't build generator list");
        return -1;
    }
    // With keepShift the current originShift is the only one tried.
    if (keepShift) {
        if (BuildHSym(sg) == 1)
            return 0;
        ReportSgError(&sg.error, "Error: Can't build Hall Symbol");
        return -1;
    }
    // 216 shifts with the third component varying fastest and (0,0,0) first; the first that can be
    // spelt wins and stays in sg.originShift.
    for (int a : kShiftTrialValues)
        for (int b : kShiftTrialValues)
            for (int c : kShiftTrialValues) {
                sg.originShift[0] = a;
                sg.originShift[1] = b;
                sg.originShift[2] = c;
                int r = BuildHSym(sg);
                // -1 is an error and ends the search; 0 only moves on to the next shift.
                if (r < 0)
                    return -1;
                if (r == 1)
                    return 0;
            }
    ReportSgError(&sg.error, "Error: Can't build Hall Symbol");
    return -1;
}
