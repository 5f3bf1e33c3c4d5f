// Speed of a whole calculation (generation, location, symmetry coordinates, F and G, the
// secular equation, displacements, intensities, energy distribution, listing and files) of
// boron nitride crystals of 300 and 800 atoms beside a reference that does only the LAPACK work
// of the secular equation on the same F and G blocks: dsygvd (problem type A B x = lambda x:
// Cholesky factor of G, reduction, symmetric divide-and-conquer eigen solve and
// back-transformation). Both run under the reference LAPACK and BLAS (netlib) and under
// OpenBLAS, each on one processor (tests/solve/bench/libraryruns.h); the program prints the
// medians of the repetitions side by side with their ratios.
// Built on request only: cmake --build build --target bench_calc && build/tests/bench_calc
// (KELNARO_BENCH_LIBRARY=current runs once with the library the system gives, for profiling.)
//
// The crystals: boron nitride honeycomb layers of rectangular four-atom cells (B-N 1.45
// Angstrom, layers 3.3 Angstrom apart) in P1, bonds B-N and angles B-N-B and, but for the first
// case, the torsions B-N-B-N. 300 atoms: 5 x 5 cells in 3 layers (450 bonds, 450 angles, 1800
// torsions, 897 symmetry coordinates in one species); 800 atoms: 10 x 5 cells in 4 layers
// (1200 bonds, 1200 angles, 4800 torsions, 2397 symmetry coordinates), with the detailed data of
// every mode in the listing and the modes file as for 300 atoms (together 446 MB of output a
// calculation) and once more without them.
#include "app/calcdriver.h"
#include "app/coreservices.h"

#include "base/appstate.h"
#include "base/clearing.h"
#include "base/modeldata.h"
#include "base/teardown.h"
#include "cryst/sgsetup.h"
#include "model/species.h"
#include "platform/blockroom.h"
#include "solve/bench/bncrystal.h"
#include "solve/bench/libraryruns.h"
#include "solve/blas.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" {
void dsygvd_(const int* itype, const char* jobz, const char* uplo, const int* n, double* a,
             const int* lda, double* b, const int* ldb, double* w, double* work, const int* lwork,
             int* iwork, const int* liwork, int* info, std::size_t, std::size_t);
}

namespace {

struct Crystal {
    const char* name;
    BnCrystal crystal;
    int reference; // the case whose F and G blocks these are (its reference serves)
};

const Crystal kCases[] = {
    {"300 atoms, bonds and angles", {5, 5, 3, false, true}, 0},
    {"300 atoms, with torsions", {5, 5, 3, true, true}, 1},
    {"800 atoms, with torsions", {10, 5, 4, true, true}, 2},
    {"800 atoms, shorter output", {10, 5, 4, true, false}, 2},
};
constexpr int kCaseCount = static_cast<int>(sizeof kCases / sizeof kCases[0]);

std::string benchfolder()
{
    static std::string folder;
    if (folder.empty()) {
        char name[] = "/tmp/kelnaro-bench-XXXXXX";
        if (mkdtemp(name) != nullptr)
            folder = name;
    }
    return folder;
}

void builddataset(const Crystal& x)
{
    buildbncrystal(x.crystal, benchfolder());
}

bool runonce()
{
    std::string listing;
    return runcalculation(listing);
}

// The F and G blocks of the one species of a case, as the last calculation of it formed them:
// F as it was left, G from its lower triangle (the solve leaves part of its Cholesky factor in
// the upper one; the blocks are exactly symmetric).
struct Blocks {
    int n = 0;
    std::vector<double> f, g;
};

std::map<int, Blocks>& blocks()
{
    static std::map<int, Blocks> made;
    return made;
}

void keepblocks(int k)
{
    if (blocks().count(k) != 0)
        return;
    const ModelDataBlock& m = ModelData;
    Blocks b;
    b.n = m.speciesCoordCount;
    const std::size_t size = static_cast<std::size_t>(b.n) * b.n;
    b.f.assign(m.speciesFMatrix, m.speciesFMatrix + size);
    b.g.assign(m.speciesGMatrix, m.speciesGMatrix + size);
    mirrorlower(static_cast<std::size_t>(b.n), b.g.data());
    blocks()[k] = std::move(b);
}

void BM_WholeCalculation(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    builddataset(kCases[k]);
    for (auto _ : state)
        if (!runonce())
            state.SkipWithError("the calculation failed");
    state.counters["coords"] = ModelData.totcoCount;
    state.counters["modes"] = ModelData.modeCount;
    keepblocks(k);
}

// A work array as the program's are: large-page advice before the first touch (with the
// reference BLAS, the translation look-aside buffer misses of small pages alone can change the
// eigen solve's time by a third).
class WorkArray {
public:
    explicit WorkArray(std::size_t count)
        : data_(static_cast<double*>(std::malloc(sizeof(double) * (count > 0 ? count : 1))))
    {
        if (data_ == nullptr)
            std::abort();
        adviselargepages(data_, sizeof(double) * count);
    }
    ~WorkArray() { std::free(data_); }
    WorkArray(const WorkArray&) = delete;
    WorkArray& operator=(const WorkArray&) = delete;
    double* data() { return data_; }

private:
    double* data_;
};

// dsygvd with vectors on copies of F and G (LAPACK overwrites both); the copies and the
// workspace query are not timed.
void BM_LapackReference(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    if (blocks().count(k) == 0) {
        builddataset(kCases[k]);
        if (!runonce())
            std::abort();
        keepblocks(k);
    }
    const Blocks& in = blocks()[k];
    int n = in.n, itype = 2, info = 0, lwork = -1, liwork = -1, iquery = 0;
    double query = 0.0;
    const std::size_t size = in.f.size();
    WorkArray a(size), b(size);
    std::vector<double> w(static_cast<std::size_t>(n));
    dsygvd_(&itype, "V", "L", &n, a.data(), &n, b.data(), &n, w.data(), &query, &lwork, &iquery,
            &liwork, &info, 1, 1);
    lwork = static_cast<int>(query) + 1;
    liwork = iquery;
    WorkArray work(static_cast<std::size_t>(lwork));
    std::fill(work.data(), work.data() + lwork, 0.0);
    std::vector<int> iwork(static_cast<std::size_t>(liwork));
    useblasthreads();
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(in.f.begin(), in.f.end(), a.data());
        std::copy(in.g.begin(), in.g.end(), b.data());
        state.ResumeTiming();
        dsygvd_(&itype, "V", "L", &n, a.data(), &n, b.data(), &n, w.data(), work.data(), &lwork,
                iwork.data(), &liwork, &info, 1, 1);
        if (info != 0)
            state.SkipWithError("dsygvd failed");
    }
    state.counters["order"] = n;
}

void cases(benchmark::internal::Benchmark* b)
{
    for (int k = 0; k < kCaseCount; ++k)
        b->Arg(k);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

// One reference per distinct pair of blocks.
void references(benchmark::internal::Benchmark* b)
{
    for (int k = 0; k < kCaseCount; ++k)
        if (kCases[k].reference == k)
            b->Arg(k);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

BENCHMARK(BM_WholeCalculation)->Apply(cases);
BENCHMARK(BM_LapackReference)->Apply(references);

std::string key(const char* function, int k)
{
    return std::string(function) + "/" + std::to_string(k);
}

// The closing table of the driver: per case and library the medians of the whole calculation
// and of the reference (wall time, then CPU time) with their ratios, then the whole
// calculation's netlib time over its OpenBLAS time.
void printtable(const std::map<std::string, SideResults>& all, double loadBefore)
{
    std::printf("\nMedians of the repetitions, seconds; load average %.1f before, %.1f after\n",
                loadBefore, loadaverage());
    for (const auto& [side, r] : all)
        if (r.ran)
            std::printf("  %-9s %s\n", side.c_str(), r.library.c_str());
    std::printf("\n%-30s %-9s %10s %10s %7s %10s %10s %7s\n", "case", "library", "calc wall",
                "ref wall", "ratio", "calc CPU", "ref CPU", "ratio");
    for (int k = 0; k < kCaseCount; ++k)
        for (const LibrarySide& side : librarysides()) {
            const int r = kCases[k].reference;
            const double cw = sideseconds(all, side.name, key("BM_WholeCalculation", k)),
                         rw = sideseconds(all, side.name, key("BM_LapackReference", r)),
                         cc = sideseconds(all, side.name, key("BM_WholeCalculation", k), true),
                         rc = sideseconds(all, side.name, key("BM_LapackReference", r), true);
            std::printf("%-30s %-9s %10.3f %10.3f %7s %10.3f %10.3f %7s\n", kCases[k].name,
                        side.name.c_str(), cw, rw, ratiotext(cw, rw).c_str(), cc, rc,
                        ratiotext(cc, rc).c_str());
        }
    std::printf("\n%-30s %22s %22s\n", "case", "calc netlib / OpenBLAS", "ref netlib / OpenBLAS");
    for (int k = 0; k < kCaseCount; ++k) {
        const std::string whole = key("BM_WholeCalculation", k),
                          ref = key("BM_LapackReference", kCases[k].reference);
        std::printf(
            "%-30s %22s %22s\n", kCases[k].name,
            ratiotext(sideseconds(all, "netlib", whole), sideseconds(all, "OpenBLAS", whole))
                .c_str(),
            ratiotext(sideseconds(all, "netlib", ref), sideseconds(all, "OpenBLAS", ref)).c_str());
    }
}

// The table of a run with one library (KELNARO_BENCH_LIBRARY=current).
void printsingle(const MedianReporter& reporter)
{
    std::printf("\n%s\n%-30s %10s %10s %7s\n", blaslibrary().c_str(), "case", "calc wall",
                "ref wall", "ratio");
    for (int k = 0; k < kCaseCount; ++k) {
        const double c = reporter.median(key("BM_WholeCalculation", k)).time.real,
                     r = reporter.median(key("BM_LapackReference", kCases[k].reference)).time.real;
        std::printf("%-30s %10.3f %10.3f %7s\n", kCases[k].name, c, r, ratiotext(c, r).c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (libraryside().empty()) {
        const double load = loadaverage();
        const auto all = runlibraries(argc, argv);
        printtable(all, load);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (!rightlibrary())
        return 1;
    useblasthreads();
    installcoreservices();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    freecalcarrays();
    // KELNARO_BENCH_KEEP keeps the folder of the calculation's files (named on stderr), so that
    // the files of one case can be compared between two builds.
    if (std::getenv("KELNARO_BENCH_KEEP") != nullptr) {
        std::fprintf(stderr, "files kept in %s\n", benchfolder().c_str());
    } else {
        std::error_code ignored;
        std::filesystem::remove_all(benchfolder(), ignored);
    }
    if (libraryside() == "current")
        printsingle(reporter);
    writeresults(reporter);
    return 0;
}
