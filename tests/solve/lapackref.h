// LAPACK drivers used as the independent reference for the eigen solvers (tests only), and the
// random test matrices they are compared on.
#pragma once

#include <cstddef>
#include <random>
#include <vector>

#ifdef KELNARO_HAVE_LAPACK
extern "C" {
// Fortran character arguments carry hidden lengths after the others.
void dgeev_(const char* jobvl, const char* jobvr, const int* n, double* a, const int* lda,
            double* wr, double* wi, double* vl, const int* ldvl, double* vr, const int* ldvr,
            double* work, const int* lwork, int* info, std::size_t, std::size_t);
void dsyevd_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda,
             double* w, double* work, const int* lwork, int* iwork, const int* liwork,
             int* info, std::size_t, std::size_t);
}

// Eigenvalues of the row-major n x n matrix by LAPACK dgeev; false when LAPACK fails.
inline bool lapackeigenvalues(int n, const std::vector<double>& rowMajor, std::vector<double>& wr,
                              std::vector<double>& wi)
{
    // Column-major copy: the transpose of the row-major one.
    std::vector<double> a(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            a[static_cast<std::size_t>(j) * n + i] = rowMajor[static_cast<std::size_t>(i) * n + j];
    wr.assign(n, 0.0);
    wi.assign(n, 0.0);
    int info = 0, lwork = -1, one = 1;
    double query = 0.0, dummy = 0.0;
    dgeev_("N", "N", &n, a.data(), &n, wr.data(), wi.data(), &dummy, &one, &dummy, &one, &query,
           &lwork, &info, 1, 1);
    if (info != 0)
        return false;
    lwork = static_cast<int>(query);
    std::vector<double> work(lwork);
    dgeev_("N", "N", &n, a.data(), &n, wr.data(), wi.data(), &dummy, &one, &dummy, &one,
           work.data(), &lwork, &info, 1, 1);
    return info == 0;
}

// Eigenvalues (ascending) of the symmetric row-major n x n matrix by LAPACK dsyevd.
inline bool lapacksymmetric(int n, std::vector<double> a, std::vector<double>& w)
{
    w.assign(n, 0.0);
    int info = 0, lwork = -1, liwork = -1, iquery = 0;
    double query = 0.0;
    dsyevd_("N", "U", &n, a.data(), &n, w.data(), &query, &lwork, &iquery, &liwork, &info, 1, 1);
    if (info != 0)
        return false;
    lwork = static_cast<int>(query);
    liwork = iquery;
    std::vector<double> work(lwork);
    std::vector<int> iwork(liwork);
    dsyevd_("N", "U", &n, a.data(), &n, w.data(), work.data(), &lwork, iwork.data(), &liwork,
            &info, 1, 1);
    return info == 0;
}
#endif

// ---------------------------------------------------------------------------
// TEST MATRICES (row-major)
// ---------------------------------------------------------------------------

// Entries uniform in [-1, 1].
inline std::vector<double> randommatrix(int n, std::mt19937_64& rng)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> a(static_cast<std::size_t>(n) * n);
    for (double& x : a)
        x = u(rng);
    return a;
}

// A symmetric positive-definite matrix B B' / n + shift I with B random.
inline std::vector<double> randomspd(int n, std::mt19937_64& rng, double shift)
{
    const std::vector<double> b = randommatrix(n, rng);
    std::vector<double> s(static_cast<std::size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            double sum = 0.0;
            for (int k = 0; k < n; ++k)
                sum += b[static_cast<std::size_t>(i) * n + k] * b[static_cast<std::size_t>(j) * n + k];
            sum /= n;
            if (i == j)
                sum += shift;
            s[static_cast<std::size_t>(i) * n + j] = sum;
            s[static_cast<std::size_t>(j) * n + i] = sum;
        }
    return s;
}

inline std::vector<double> matmul(int n, const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> c(static_cast<std::size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k) {
            const double aik = a[static_cast<std::size_t>(i) * n + k];
            for (int j = 0; j < n; ++j)
                c[static_cast<std::size_t>(i) * n + j] += aik * b[static_cast<std::size_t>(k) * n + j];
        }
    return c;
}

// The F G product of a normal-coordinate problem: both factors symmetric positive-definite.
inline std::vector<double> randomfg(int n, std::mt19937_64& rng)
{
    return matmul(n, randomspd(n, rng, 0.5), randomspd(n, rng, 0.1));
}
