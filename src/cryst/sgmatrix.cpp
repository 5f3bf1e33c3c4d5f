// Integer Seitz-matrix arithmetic and the identification of crystallographic rotations against
// the rotation types of the Hall notation (International Tables Vol. B, Table A1.4.2.4).
#include "cryst/sginfo.h"
#include "cryst/sgrotations.h"

#include <cstring>

// Keeps only the first error text, so a later report never overwrites the cause; returns the kept
// text, or nullptr when there is no record.
const char* ReportSgError(SgError* err, const std::string& text)
{
    if (!err)
        return nullptr;
    if (err->text.empty())
        err->text = text;
    return err->text.c_str();
}

// ---------------------------------------------------------------------------------------------
// MATRIX ARITHMETIC
// ---------------------------------------------------------------------------------------------

int PositiveModulo(int t, int m)
{
    // A non-positive modulus returns t unchanged. Otherwise the remainder, which takes the sign of
    // t, is lifted into 0..m-1: t = -5, m = 12 gives r = -5 and then 7.
    if (m <= 0)
        return t;
    int r = t % m;
    return r < 0 ? r + m : r;
}

void RotMxProduct(int out[9], const int a[9], const int b[9])
{
    // Built in p first so that out may be the same array as a or b.
    int p[9];
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            p[3 * r + c] = a[3 * r] * b[c] + a[3 * r + 1] * b[3 + c] + a[3 * r + 2] * b[6 + c];
    std::memcpy(out, p, sizeof p);
}

void RotateVector(int out[3], const int r[9], const int v[3], int base)
{
    // Built in p first because GetRotMxInfo rotates an eigenvector in place, passing the same
    // array as out and v.
    int p[3];
    for (int i = 0; i < 3; i++) {
        p[i] = r[3 * i] * v[0] + r[3 * i + 1] * v[1] + r[3 * i + 2] * v[2];
        // Base 0 keeps the raw components. A positive base reduces each component into 0..base-1.
        if (base > 0)
            p[i] = PositiveModulo(p[i], base);
    }
    std::memcpy(out, p, sizeof p);
}

void SeitzMxProduct(SeitzMx& out, const SeitzMx& a, const SeitzMx& b)
{
    SeitzMx p;
    RotMxProduct(p.R, a.R, b.R);
    // The translation of a·b is Ra·Tb + Ta. Each component is reduced modulo STBF so it stays
    // within one cell.
    RotateVector(p.T, a.R, b.T, 0);
    for (int i = 0; i < 3; i++)
        p.T[i] = PositiveModulo(p.T[i] + a.T[i], STBF);
    out = p;
}

void ConjugateRotMx(int r[9], const int m[9], const int mInv[9])
{
    int t[9];
    // Leaves m·r·mInv in r, the same rotation written in the basis reached by the step
    // permutation.
    RotMxProduct(t, r, mInv);
    RotMxProduct(r, m, t);
}

void AdjointRotMx(const int r[9], int out[9])
{
    // Transposed cofactors, so a·r = det(r)·I. For the determinant-1 matrices compared in
    // GetRotMxInfo this is the inverse rotation.
    int a[9];
    a[0] = r[4] * r[8] - r[5] * r[7];
    a[1] = r[2] * r[7] - r[1] * r[8];
    a[2] = r[1] * r[5] - r[2] * r[4];
    a[3] = r[5] * r[6] - r[3] * r[8];
    a[4] = r[0] * r[8] - r[2] * r[6];
    a[5] = r[2] * r[3] - r[0] * r[5];
    a[6] = r[3] * r[7] - r[4] * r[6];
    a[7] = r[1] * r[6] - r[0] * r[7];
    a[8] = r[0] * r[4] - r[1] * r[3];
    std::memcpy(out, a, sizeof a);
}

int RotMxDeterminant(const int r[9])
{
    return r[0] * (r[4] * r[8] - r[5] * r[7]) - r[1] * (r[3] * r[8] - r[5] * r[6]) +
           r[2] * (r[3] * r[7] - r[4] * r[6]);
}

int RotMxTrace(const int r[9]) { return r[0] + r[4] + r[8]; }

// ---------------------------------------------------------------------------------------------
// ROTATION IDENTIFICATION
// ---------------------------------------------------------------------------------------------

int RotationType(const int r[9])
{
    // Only determinant ±1 can be a rotation. The trace picks the order and the sign marks a
    // rotoinversion. The fourfold table row has trace 1 and determinant 1, giving 4; its negation
    // has trace -1 and determinant -1, giving -4.
    int d = RotMxDeterminant(r);
    if (d != 1 && d != -1)
        return 0;
    switch (RotMxTrace(r)) {
    case -3: return d == -1 ? -1 : 0;
    case -2: return d == -1 ? -6 : 0;
    case -1: return d == 1 ? 2 : -4;
    case 0: return d == 1 ? 3 : -3;
    case 1: return d == 1 ? 4 : -2;
    case 2: return d == 1 ? 6 : 0;
    case 3: return d == 1 ? 1 : 0;
    default: return 0;
    }
}

int BasisChangesForDirCode(int dirCode, const int** step, const int** stepInv, SgError* err)
{
    // '.' stands for one setting with no step. The twofold codes and '=' stand for three settings
    // cycled by P3, and '*' for four settings stepped by P4.
    switch (dirCode) {
    case '.':
        *step = *stepInv = nullptr;
        return 1;
    case '=':
    case '"':
    case '\'':
    case '|':
    case '\\':
        *step = AxisPermutationP3;
        *stepInv = AxisPermutationP3Inv;
        return 3;
    case '*':
        *step = AxisPermutationP4;
        *stepInv = AxisPermutationP4Inv;
        return 4;
    default:
        ReportSgError(err, "Internal Error: Corrupt DirCode");
        return -1;
    }
}

int FirstRotationRow(int order)
{
    // Rows of one order are adjacent, so the first hit starts the whole block.
    for (int i = 0; i < RotationTableSize; i++)
        if (RotationTable[i].order == order)
            return i;
    return -1;
}

int GetRotMxInfo(const int r[9], RotMxInfo* info, SgError* err)
{
    int type = RotationType(r);
    // The order is written before any check so that a failure leaves 0 there.
    if (info)
        info->order = type;
    if (type == 0)
        return 0;

    int proper[9];
    // A rotoinversion is negated to its proper part, because the table holds only proper matrices.
    for (int i = 0; i < 9; i++)
        proper[i] = type > 0 ? r[i] : -r[i];
    int order = type > 0 ? type : -type;

    int first = FirstRotationRow(order);
    if (first < 0)
        return 0;
    for (int row = first; row < RotationTableSize && RotationTable[row].order == order; row++) {
        const RotationTableRow& entry = RotationTable[row];
        const int* step = nullptr;
        const int* stepInv = nullptr;
        int nSettings = BasisChangesForDirCode(entry.dirCode, &step, &stepInv, err);
        if (nSettings < 0)
            return 0;
        // Orders above 2 also try the inverse rotation (info->inverse = 1). A twofold is its own
        // inverse.
        int tries = order > 2 ? 2 : 1;
        int m[9];
        std::memcpy(m, entry.matrix, sizeof m);
        // Setting k is the row matrix conjugated k times by step. With three settings the
        // reference axis is z, x, y in turn; other counts give 'o'.
        for (int k = 0; k < nSettings; k++) {
            if (k > 0)
                ConjugateRotMx(m, step, stepInv);
            for (int j = 0; j < tries; j++) {
                int cand[9];
                if (j == 0)
                    std::memcpy(cand, m, sizeof cand);
                else
                    AdjointRotMx(m, cand);
                if (std::memcmp(cand, proper, sizeof cand) != 0)
                    continue;
                if (info) {
                    info->inverse = j;
                    info->refAxis = nSettings == 3 ? "zxy"[k] : 'o';
                    info->dirCode = entry.dirCode;
                    int ev[3] = {entry.eigenVector[0], entry.eigenVector[1], entry.eigenVector[2]};
                    // The eigenvector is stepped k times so it follows the matrix into setting k.
                    for (int s = 0; s < k; s++)
                        RotateVector(ev, step, ev, 0);
                    std::memcpy(info->eigenVector, ev, sizeof ev);
                }
                return type;
            }
        }
    }
    // No row matched, so the order set from the type is cleared.
    if (info)
        info->order = 0;
    return 0;
}
