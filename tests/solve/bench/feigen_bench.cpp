// Speed of the general eigen solver on F G products beside LAPACK dgeev on the same matrices and
// dsyevd on the equivalent symmetric problem, under the reference LAPACK and BLAS (netlib) and
// under OpenBLAS, each on one processor (tests/solve/bench/libraryruns.h); then OpenBLAS's
// dsygvd, the secular equation's LAPACK driver, on 1, 2, 4 and 8 threads without a processor
// pinned, which is the measurement behind the program's default of one thread
// (platform/blasthreads.h). Prints the medians of the repetitions side by side.
// Built on request only: cmake --build build --target bench_feigen && build/tests/bench_feigen
// (KELNARO_BENCH_LIBRARY=current runs once with the library the system gives.)
#include "solve/feigen.h"

#include "lapackref.h"
#include "solve/bench/libraryruns.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

extern "C" {
// The two trailing size_t parameters take the lengths of the character arguments jobz and uplo;
// each call here passes 1, 1 for the one-letter "V" and "L".
void dsygvd_(const int* itype, const char* jobz, const char* uplo, const int* n, double* a,
             const int* lda, double* b, const int* ldb, double* w, double* work, const int* lwork,
             int* iwork, const int* liwork, int* info, std::size_t, std::size_t);
}

namespace {

// Orders of the F G problems timed by feigen, dgeev and dsyevd; problem() builds each order's
// matrices once and then reuses them.
const int kOrders[] = {100, 300, 600, 900};
const int kSweepOrders[] = {900, 1800};
// The last table divides each row by its order's one-thread row, so 1 has to stay in this list or
// that column prints "-".
const int kSweepThreads[] = {1, 2, 4, 8};

// The matrices of one order, made once: F G (row-major) and, with F = L L', the symmetric
// L' G L of the same eigenvalues.
struct Problem {
    // Row-major F G: BM_feigen copies its rows as they are, and BM_dgeev transposes it into the
    // column order LAPACK reads.
    std::vector<double> fg;
    // L' G L has the eigenvalues of F G, because L^-1 (L L' G) L = L' G L. Being symmetric, it
    // reads the same in row or column order.
    std::vector<double> symmetric;
};

// Lower Cholesky factor of a symmetric positive-definite row-major matrix.
std::vector<double> cholesky(int n, const std::vector<double>& a)
{
    // Column j first takes the diagonal, a[j][j] minus the squares of row j's earlier entries,
    // then every entry below it. Example: for a = [[4,2],[2,5]], l00 = 2, l10 = 2/2 = 1 and l11 =
    // sqrt(5 - 1) = 2.
    std::vector<double> l(static_cast<std::size_t>(n) * n, 0.0);
    for (int j = 0; j < n; ++j) {
        double d = a[j * n + j];
        for (int k = 0; k < j; ++k)
            d -= l[j * n + k] * l[j * n + k];
        l[j * n + j] = std::sqrt(d);
        for (int i = j + 1; i < n; ++i) {
            double s = a[i * n + j];
            for (int k = 0; k < j; ++k)
                s -= l[i * n + k] * l[j * n + k];
            l[i * n + j] = s / l[j * n + j];
        }
    }
    return l;
}

std::vector<double> transpose(int n, const std::vector<double>& a)
{
    // Also turns a row-major matrix into column-major, since the same array read in the other
    // order is the transpose.
    std::vector<double> t(a.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            t[j * n + i] = a[i * n + j];
    return t;
}

const Problem& problem(int n)
{
    // std::map nodes do not move on insertion, so references returned for earlier orders stay
    // valid as new orders are added.
    static std::map<int, Problem> made;
    auto it = made.find(n);
    if (it != made.end())
        return it->second;
    // Seeding with the order gives the same F and G for a given n in every run of the program.
    std::mt19937_64 rng(n);
    const std::vector<double> f = randomspd(n, rng, 0.5);
    const std::vector<double> g = randomspd(n, rng, 0.1);
    const std::vector<double> l = cholesky(n, f);
    Problem p;
    p.fg = matmul(n, f, g);
    // L' (G L), the symmetric matrix whose eigenvalues are those of F G.
    p.symmetric = matmul(n, transpose(n, l), matmul(n, g, l));
    return made.emplace(n, std::move(p)).first->second;
}

void BM_feigen(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Problem& p = problem(n);
    // feigen works on arrays of row pointers, so a and v are n separate rows, and ap and vp point
    // at them.
    std::vector<std::vector<double>> a(n, std::vector<double>(n)), v(n, std::vector<double>(n));
    std::vector<double*> ap(n), vp(n);
    std::vector<double> wr(n), wi(n);
    std::vector<int32_t> counts(n);
    for (auto _ : state) {
        // Rows are refilled from p.fg with timing paused, so only the feigen call counts in the
        // measured time.
        state.PauseTiming();
        for (int i = 0; i < n; ++i) {
            std::copy(p.fg.begin() + i * n, p.fg.begin() + (i + 1) * n, a[i].begin());
            ap[i] = a[i].data();
            vp[i] = v[i].data();
        }
        state.ResumeTiming();
        if (feigen(1, 0, 0, n, ap.data(), vp.data(), wr.data(), wi.data(), counts.data()) != 0)
            state.SkipWithError("feigen failed");
    }
}

void BM_dgeev(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    const Problem& p = problem(n);
    // dgeev reads column-major, so without this transpose it would solve (F G)' rather than F G.
    const std::vector<double> colMajor = transpose(n, p.fg);
    std::vector<double> a(colMajor.size()), vr(colMajor.size()), wr(n), wi(n);
    int info = 0, one = 1, lwork = -1;
    double query = 0.0, dummy = 0.0;
    // Workspace query: with lwork = -1, dgeev only writes the optimal work size into query. Left
    // vectors are not asked for ("N"), so a one-element dummy with leading dimension 1 stands in
    // for them.
    dgeev_("N", "V", &n, a.data(), &n, wr.data(), wi.data(), &dummy, &one, vr.data(), &n, &query,
           &lwork, &info, 1, 1);
    lwork = static_cast<int>(query);
    std::vector<double> work(lwork);
    for (auto _ : state) {
        state.PauseTiming();
        // dgeev overwrites a, so every iteration restores it outside the timing.
        a = colMajor;
        state.ResumeTiming();
        dgeev_("N", "V", &n, a.data(), &n, wr.data(), wi.data(), &dummy, &one, vr.data(), &n,
               work.data(), &lwork, &info, 1, 1);
        if (info != 0)
            state.SkipWithError("dgeev failed");
    }
}

void BM_dsyevd(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    const Problem& p = problem(n);
    std::vector<double> a(p.symmetric.size()), w(n);
    int info = 0, lwork = -1, liwork = -1, iquery = 0;
    double query = 0.0;
    // Same query scheme as above; iquery receives the integer workspace size. The matrix is
    // symmetric, so no transpose is needed and "U" can be read directly.
    dsyevd_("V", "U", &n, a.data(), &n, w.data(), &query, &lwork, &iquery, &liwork, &info, 1, 1);
    lwork = static_cast<int>(query);
    liwork = iquery;
    std::vector<double> work(lwork);
    std::vector<int> iwork(liwork);
    for (auto _ : state) {
        state.PauseTiming();
        a = p.symmetric;
        state.ResumeTiming();
        dsyevd_("V", "U", &n, a.data(), &n, w.data(), work.data(), &lwork, iwork.data(), &liwork,
                &info, 1, 1);
        if (info != 0)
            state.SkipWithError("dsyevd failed");
    }
}

// A symmetric, diagonally dominant (so positive-definite) matrix made in O(n^2).
std::vector<double> dominantsymmetric(int n, std::mt19937_64& rng)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> a(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i) {
        // One draw fills both (i, j) and (j, i), so the matrix is exactly symmetric. Off-diagonal
        // entries lie in (-1/n, 1/n) and diagonal entries in (0.5, 2.5).
        for (int j = 0; j < i; ++j)
            a[static_cast<std::size_t>(i) * n + j] = a[static_cast<std::size_t>(j) * n + i] =
                u(rng) / n;
        a[static_cast<std::size_t>(i) * n + i] = 1.5 + u(rng);
    }
    return a;
}

// dsygvd (vectors, problem type 2) on OpenBLAS with state.range(1) threads.
void BM_dsygvdThreads(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    if (!setblasthreads(static_cast<int>(state.range(1)))) {
        state.SkipWithError("the BLAS is not OpenBLAS");
        return;
    }
    // Seeding with n makes every thread count of one order solve the same pair of matrices.
    std::mt19937_64 rng(n);
    const std::vector<double> f = dominantsymmetric(n, rng), g = dominantsymmetric(n, rng);
    std::vector<double> a(f), b(g), w(n);
    int itype = 2, info = 0, lwork = -1, liwork = -1, iquery = 0;
    double query = 0.0;
    dsygvd_(&itype, "V", "L", &n, a.data(), &n, b.data(), &n, w.data(), &query, &lwork, &iquery,
            &liwork, &info, 1, 1);
    // The workspace size comes back as a double; adding 1 keeps the cast to int from falling short
    // of it.
    lwork = static_cast<int>(query) + 1;
    liwork = iquery;
    std::vector<double> work(lwork);
    std::vector<int> iwork(liwork);
    for (auto _ : state) {
        state.PauseTiming();
        // dsygvd overwrites A with the eigenvectors and B with its Cholesky factor, so both are
        // restored before each timed call.
        a = f;
        b = g;
        state.ResumeTiming();
        dsygvd_(&itype, "V", "L", &n, a.data(), &n, b.data(), &n, w.data(), work.data(), &lwork,
                iwork.data(), &liwork, &info, 1, 1);
        if (info != 0)
            state.SkipWithError("dsygvd failed");
    }
}

void registerbenchmarks(bool sweep)
{
    if (sweep) {
        // In sweep mode only this benchmark is registered. Args {n, t} produce names such as
        // "BM_dsygvdThreads/900/4", which printtable rebuilds, and with one iteration each
        // repetition is a single solve.
        auto* b = benchmark::RegisterBenchmark("BM_dsygvdThreads", BM_dsygvdThreads);
        for (int n : kSweepOrders)
            for (int t : kSweepThreads)
                b->Args({n, t});
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
        return;
    }
    // All three functions share one signature, so the name and pointer pairs fit one initializer
    // list.
    for (auto [name, fn] : {std::pair{"BM_feigen", &BM_feigen}, std::pair{"BM_dgeev", &BM_dgeev},
                            std::pair{"BM_dsyevd", &BM_dsyevd}}) {
        auto* b = benchmark::RegisterBenchmark(name, fn);
        for (int n : kOrders)
            b->Arg(n);
        b->Unit(benchmark::kMillisecond)->UseRealTime();
    }
}

std::string key(const char* function, int n)
{
    // Rebuilds the name benchkey reports, for example key("BM_dgeev", 300) gives "BM_dgeev/300".
    return std::string(function) + "/" + std::to_string(n);
}

void printtable(const std::map<std::string, SideResults>& all,
                const std::map<std::string, SideResults>& sweep, double loadBefore)
{
    std::printf("\nMedians of the repetitions, seconds (wall); load average %.1f before, %.1f "
                "after\n",
                loadBefore, loadaverage());
    for (const auto& [side, r] : all)
        if (r.ran)
            std::printf("  %-9s %s\n", side.c_str(), r.library.c_str());
    std::printf("\n%6s %-9s %10s %10s %10s %13s %14s\n", "n", "library", "feigen", "dgeev",
                "dsyevd", "feigen/dgeev", "feigen/dsyevd");
    for (int n : kOrders)
        for (const LibrarySide& side : librarysides()) {
            const double f = sideseconds(all, side.name, key("BM_feigen", n)),
                         g = sideseconds(all, side.name, key("BM_dgeev", n)),
                         s = sideseconds(all, side.name, key("BM_dsyevd", n));
            // Above 1 in a ratio column means feigen took longer. For example, 0.30 s against 0.10
            // s prints "3.00".
            std::printf("%6d %-9s %10.4f %10.4f %10.4f %13s %14s\n", n, side.name.c_str(), f, g, s,
                        ratiotext(f, g).c_str(), ratiotext(f, s).c_str());
        }
    std::printf("\n%6s %22s %22s\n", "n", "dgeev netlib/OpenBLAS", "dsyevd netlib/OpenBLAS");
    // A quotient above 1 means OpenBLAS was faster on that order.
    for (int n : kOrders)
        std::printf("%6d %22s %22s\n", n,
                    ratiotext(sideseconds(all, "netlib", key("BM_dgeev", n)),
                              sideseconds(all, "OpenBLAS", key("BM_dgeev", n)))
                        .c_str(),
                    ratiotext(sideseconds(all, "netlib", key("BM_dsyevd", n)),
                              sideseconds(all, "OpenBLAS", key("BM_dsyevd", n)))
                        .c_str());
    std::printf("\nOpenBLAS dsygvd by threads, no processor pinned (wall s, CPU s of all threads)\n");
    std::printf("%6s %8s %10s %10s %16s\n", "n", "threads", "wall", "CPU", "wall / 1 thread");
    for (int n : kSweepOrders) {
        // The denominator of the last column: the same order run on one thread.
        const std::string one = "BM_dsygvdThreads/" + std::to_string(n) + "/1";
        for (int t : kSweepThreads) {
            const std::string k = "BM_dsygvdThreads/" + std::to_string(n) + "/" + std::to_string(t);
            const double w = sideseconds(sweep, "OpenBLAS", k),
                         c = sideseconds(sweep, "OpenBLAS", k, true);
            std::printf("%6d %8d %10.3f %10.3f %16s\n", n, t, w, c,
                        ratiotext(w, sideseconds(sweep, "OpenBLAS", one)).c_str());
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (libraryside().empty()) {
        // The load is read before both the library runs and the sweep, so the closing line shows
        // it before and after the whole measurement.
        const double load = loadaverage();
        const auto all = runlibraries(argc, argv);
        // Second round, OpenBLAS only, with KELNARO_BENCH_SWEEP set, so its child registers only
        // the thread sweep.
        const auto sweep = runlibraries(argc, argv, {"KELNARO_BENCH_SWEEP=1"}, false, "OpenBLAS");
        printtable(all, sweep, load);
        return 0;
    }
    // Here the program is a child running one library side. Benchmark flags are parsed first, and
    // the program exits with 1 when the loaded BLAS is not the side requested.
    benchmark::Initialize(&argc, argv);
    if (!rightlibrary())
        return 1;
    // Set by the parent's sweep round, read before registration decides which benchmarks exist.
    const bool sweep = std::getenv("KELNARO_BENCH_SWEEP") != nullptr;
    useblasthreads();
    // Registration has to come after Initialize and before RunSpecifiedBenchmarks, which runs only
    // what is registered by then.
    registerbenchmarks(sweep);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Hands the reporter's per-repetition times to writeresults once every benchmark has run.
    writeresults(reporter);
    return 0;
}
