// The state one feigen call hands from step to step (balancing, reduction, QR iteration,
// back-substitution, back-transformation). Internal to the general eigen solver.
#pragma once

#include <cstdint>

// Machine epsilon of IEEE double (2^-52): the relative size below which a subdiagonal element
// counts as zero and the stand-in for a zero divisor in the back-substitution.
constexpr double kFeigenEps = 2.220446049250313e-16;

// Doubles of work storage per matrix order, beside the balancing scale factors.
constexpr int kSweepFields = 6;    // x, y, z, q, r and the order (0, 2, 3) of each reflection
constexpr int kBackMulRows = 4;    // rows of the back-multiplication handled together
constexpr int kReflectRows = 8;    // rows taking the kept reflections of a sweep together
constexpr int kRowBufferRows = kReflectRows > kBackMulRows ? kReflectRows : kBackMulRows;

struct FeigenWork {
    int n = 0;
    bool wantVectors = false;
    double** a = nullptr;      // the matrix rows: Hessenberg, then Schur form, then back-solved vectors
    double** z = nullptr;      // the vector rows; null when no vectors are wanted
    double* wr = nullptr;      // real parts of the eigenvalues
    double* wi = nullptr;      // imaginary parts
    int32_t* counts = nullptr; // interchange record of the reduction, then iteration counts
    int low = 0, high = -1;    // the part not isolated by balancing (0-based, inclusive)
    double* scale = nullptr;   // n: balancing factors inside low..high, exchange record outside
    double* sweep = nullptr;   // kSweepFields * n: the reflections of one QR sweep
    double* columns = nullptr; // 2n: the vector column(s) being back-substituted
    double* rows = nullptr;    // kRowBufferRows * n: rows of a sweep or of the back-multiplication
    double* elim = nullptr;    // 3n: multipliers, their flags and the running pivot diagonal
};

// Shifted double-step QR iteration on the Hessenberg matrix with back-substitution of the
// vectors. Returns 0, the index at which the iteration gave up, or 99 for a zero Schur form.
int hqriterate(FeigenWork& w);

// (a + ib) / (c + id) by Smith's method; false, leaving e and f alone, when c = d = 0.
bool complexdiv(double a, double b, double c, double d, double& e, double& f);
