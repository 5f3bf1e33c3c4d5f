// Speed of a whole calculation (generation, location, symmetry coordinates, F and G, the
// secular equation, listing and files) of a 300-atom P1 crystal beside a LAPACK reference that
// does the same linear algebra: the F and G blocks from the same Cartesian force matrix and
// symmetry rows (dgemm), G^1/2 by dsyevd, dsyevd on G^1/2 F G^1/2 and the back-transformation
// of the vectors. Prints the ratio of the two at the end.
// Built on request only: cmake --build build --target bench_calc && build/tests/bench_calc
//
// The crystal: three boron nitride honeycomb layers of 5 x 5 rectangular four-atom cells
// (B-N 1.45 Angstrom, layers 3.3 Angstrom apart), bonds B-N and angles B-N-B: 450 + 450
// coordinates, 897 symmetry coordinates in one species; the second case adds the 1800 torsions
// B-N-B-N.
#include "app/calcdriver.h"
#include "app/coreservices.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/clearing.h"
#include "base/teardown.h"
#include "cryst/sgsetup.h"
#include "model/calcprogress.h"
#include "model/species.h"
#include "platform/msgservice.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" {
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
            const double* alpha, const double* a, const int* lda, const double* b, const int* ldb,
            const double* beta, double* c, const int* ldc, std::size_t, std::size_t);
void dsyevd_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
             double* work, const int* lwork, int* iwork, const int* liwork, int* info, std::size_t,
             std::size_t);
}

namespace {

constexpr double kBond = 1.45; // Angstrom, B-N
constexpr double kLayer = 3.3; // Angstrom between layers
constexpr int kCellsX = 5, kCellsY = 5, kLayers = 3;
constexpr double kPi = 3.14159265358979323846;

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

template <class T>
T& appendrecord(T*& array, int32_t& count, int32_t& capacity)
{
    if (count >= capacity && !growrecords(array, capacity, count + 1))
        std::abort();
    return array[count++];
}

template <class Tuple, size_t N>
void oneitem(Tuple*& list, int32_t& count, int32_t& capacity, const int32_t (&values)[N])
{
    if (!growrecords(list, capacity, 1))
        std::abort();
    std::memcpy(&list[0], values, sizeof values);
    count = 1;
}

// The data set of the crystal; with torsions when asked.
void builddataset(bool torsions)
{
    freecalcarrays();
    cleardataset();
    ModelDataBlock& m = ModelData;
    m = ModelDataBlock{};
    m.degToRad = kPi / 180.0;
    AppState.halfPi = kPi / 2.0;
    AppState.epsilon = 1e-6;
    m.sqrt3 = std::sqrt(3.0);
    m.symMatMax = kSymOpSlots;
    m.isoConfigCount = 1;
    m.latticeIndex = 1;
    std::strcpy(m.centringLetter, "P");
    std::strcpy(m.title, "Boron nitride layers, 300 atoms, P1");
    m.defaultMaxBondLength = 1.6;
    m.dispScale = 1.0;
    m.spectrumFileOn = 1;
    m.motionFileOn = 1;
    m.energyNormalization = 1;
    m.listingFlags[4] = 1; // representations of species
    m.listingFlags[5] = 1; // symmetry coordinates (897 rows of 900)
    const double a = kCellsX * std::sqrt(3.0) * kBond, b = kCellsY * 3.0 * kBond,
                 c = kLayers * kLayer;
    const double cellValues[6] = {a, b, c, kPi / 2, kPi / 2, kPi / 2};
    std::memcpy(m.cell, cellValues, sizeof cellValues);
    m.crystalSystem = 1;
    char symbol[16] = "P 1";
    if (spacegroupfromsymbol(symbol, kSymbolHermannMauguin, 0) != 0)
        std::abort();
    m.symOption = 1;
    setpointgroupnames();
    AppState.versionTitle = "KELNARO V2.3 ";
    AppState.buildDate = "(bench)";
    AppState.startDirectory = benchfolder();
    std::snprintf(AppState.dataFilePath, sizeof AppState.dataFilePath, "%s/bn.knr",
                  benchfolder().c_str());

    for (int32_t t : {5, 7}) {
        AtomType& type = appendrecord(atomTypes, m.atomTypeCount, m.atomTypeCapacity);
        type.type = t;
        type.mass = t == 5 ? 10.81 : 14.007;
    }
    // Rectangular honeycomb cell (x along a zigzag row): B, N, B, N.
    const double s3 = std::sqrt(3.0) * kBond;
    const double cellAtoms[4][2] = {{0, 0},
                                    {0, kBond},
                                    {s3 / 2, 1.5 * kBond},
                                    {s3 / 2, 2.5 * kBond}};
    int serial = 0;
    for (int l = 0; l < kLayers; ++l)
        for (int i = 0; i < kCellsX; ++i)
            for (int j = 0; j < kCellsY; ++j)
                for (int k = 0; k < 4; ++k) {
                    InputAtom& at = appendrecord(inputAtoms, m.inputAtomCount, m.inputAtomCapacity);
                    at.type = k % 2 == 0 ? 5 : 7;
                    std::snprintf(at.label, sizeof at.label, "%c%d", k % 2 == 0 ? 'B' : 'N',
                                  ++serial);
                    at.x = (i * s3 + cellAtoms[k][0]) / a;
                    at.y = (j * 3.0 * kBond + cellAtoms[k][1]) / b;
                    at.z = (l + 0.5) * kLayer / c;
                }
    AutoBondSpec& bond = appendrecord(autoBonds, m.autoBondCount, m.autoBondCapacity);
    oneitem(bond.pairs, bond.count, bond.capacity, {5, 7});
    bond.dMax = 1.6, bond.force = 5.0, bond.d0 = 1.5;
    AutoAngleSpec& angle = appendrecord(autoAngles, m.autoAngleCount, m.autoAngleCapacity);
    oneitem(angle.triples, angle.count, angle.capacity, {7, 5, 5});
    angle.dMax1 = angle.dMax2 = 1.6, angle.force = 0.5;
    if (torsions) {
        AutoTauSpec& tau = appendrecord(autoTaus, m.autoTauCount, m.autoTauCapacity);
        oneitem(tau.quads, tau.count, tau.capacity, {5, 7, 5, 7});
        tau.dMax12 = tau.dMax23 = tau.dMax34 = 1.6, tau.force = 0.05;
    }
}

bool runonce()
{
    std::string listing;
    return runcalculation(listing);
}

void BM_WholeCalculation(benchmark::State& state)
{
    builddataset(state.range(0) != 0);
    for (auto _ : state)
        if (!runonce())
            state.SkipWithError("the calculation failed");
    state.counters["coords"] = ModelData.totcoCount;
    state.counters["modes"] = ModelData.modeCount;
}

// ---------------------------------------------------------------------------
// LAPACK REFERENCE
// ---------------------------------------------------------------------------

// The symmetry rows, the packed Cartesian matrix and the masses left by one calculation.
struct Inputs {
    int n = 0, n3 = 0;
    std::vector<double> u, fx, inverseMass;
};

const Inputs& inputs(bool torsions)
{
    static std::map<bool, Inputs> made;
    auto it = made.find(torsions);
    if (it != made.end())
        return it->second;
    builddataset(torsions);
    if (!runonce())
        std::abort();
    const ModelDataBlock& m = ModelData;
    Inputs in;
    in.n = m.speciesCoordCount;
    in.n3 = m.cartCoordCount;
    in.u.assign(m.symCoordRows, m.symCoordRows + static_cast<size_t>(in.n) * in.n3);
    in.fx.assign(m.cartFMatrix, m.cartFMatrix + static_cast<size_t>(in.n3) * (in.n3 + 1) / 2);
    for (int32_t c = 0; c < in.n3; ++c)
        in.inverseMass.push_back(1.0 / atomTypes[genat[c / 3].typeIndex - 1].mass);
    return made.emplace(torsions, std::move(in)).first->second;
}

// Row-major C (m x n) = A (m x k) B (k x n), or with B transposed (B given n x k).
void gemm(int m, int n, int k, const double* a, const double* b, bool bTransposed, double* c)
{
    const double one = 1.0, zero = 0.0;
    // Column-major view: C' = B' A'.
    const int ldb = bTransposed ? k : n;
    dgemm_(bTransposed ? "T" : "N", "N", &n, &m, &k, &one, b, &ldb, a, &k, &zero, c, &n, 1, 1);
}

void syevd(int n, std::vector<double>& a, std::vector<double>& w)
{
    int info = 0, lwork = -1, liwork = -1, iquery = 0;
    double query = 0.0;
    w.assign(n, 0.0);
    dsyevd_("V", "U", &n, a.data(), &n, w.data(), &query, &lwork, &iquery, &liwork, &info, 1, 1);
    lwork = static_cast<int>(query);
    liwork = iquery;
    std::vector<double> work(lwork);
    std::vector<int> iwork(liwork);
    dsyevd_("V", "U", &n, a.data(), &n, w.data(), work.data(), &lwork, iwork.data(), &liwork, &info,
            1, 1);
    if (info != 0)
        std::abort();
}

// Q diag(d) Q' for the eigenvectors (columns of the column-major q = rows of its row-major
// reading) and the values d.
std::vector<double> recompose(int n, const std::vector<double>& q, const std::vector<double>& d)
{
    std::vector<double> scaled(q), out(q.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            scaled[static_cast<size_t>(i) * n + j] *=
                d[i]; // row i of the row-major reading = vector i
    // Row-major: Qr (rows = vectors); Q = Qr'. Q D Q' = Qr' (D Qr).
    const double one = 1.0, zero = 0.0;
    dgemm_("N", "T", &n, &n, &n, &one, scaled.data(), &n, q.data(), &n, &zero, out.data(), &n, 1,
           1);
    return out;
}

void BM_LapackReference(benchmark::State& state)
{
    const Inputs& in = inputs(state.range(0) != 0);
    const int n = in.n, n3 = in.n3;
    for (auto _ : state) {
        // F and G blocks.
        std::vector<double> fx(static_cast<size_t>(n3) * n3);
        for (int r = 0; r < n3; ++r)
            for (int c = 0; c <= r; ++c)
                fx[static_cast<size_t>(r) * n3 + c] = fx[static_cast<size_t>(c) * n3 + r] =
                    in.fx[static_cast<size_t>(r) * (r + 1) / 2 + c];
        std::vector<double> t(static_cast<size_t>(n) * n3), f(static_cast<size_t>(n) * n),
            g(f.size()), um(in.u);
        gemm(n, n3, n3, in.u.data(), fx.data(), false, t.data());
        gemm(n, n, n3, t.data(), in.u.data(), true, f.data());
        for (int j = 0; j < n; ++j)
            for (int c = 0; c < n3; ++c)
                um[static_cast<size_t>(j) * n3 + c] *= in.inverseMass[c];
        gemm(n, n, n3, um.data(), in.u.data(), true, g.data());
        // G^1/2 and G^-1/2 from the eigenvectors of G.
        std::vector<double> w;
        syevd(n, g, w);
        std::vector<double> root(n), inverseRoot(n);
        for (int i = 0; i < n; ++i) {
            root[i] = std::sqrt(w[i]);
            inverseRoot[i] = 1.0 / root[i];
        }
        const std::vector<double> gHalf = recompose(n, g, root);
        const std::vector<double> gMinusHalf = recompose(n, g, inverseRoot);
        // S = G^1/2 F G^1/2, its eigenproblem, and x = G^-1/2 z.
        std::vector<double> tmp(f.size()), s(f.size()), x(f.size());
        gemm(n, n, n, gHalf.data(), f.data(), false, tmp.data());
        gemm(n, n, n, tmp.data(), gHalf.data(), false, s.data());
        syevd(n, s, w);
        gemm(n, n, n, s.data(), gMinusHalf.data(), false, x.data()); // rows: vectors
        benchmark::DoNotOptimize(x.data());
    }
}

// The console report, then the ratio of the whole calculation to the reference per case.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred)
                seconds_[r.run_name.function_name][r.run_name.args] = r.GetAdjustedRealTime() / 1e3;
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-22s %14s %14s %8s\n", "case", "calculation s", "reference s", "ratio");
        const char* const names[] = {"bonds and angles", "with torsions"};
        for (int k = 0; k < 2; ++k) {
            const std::string arg = std::to_string(k);
            const double whole = seconds_["BM_WholeCalculation"][arg],
                         ref = seconds_["BM_LapackReference"][arg];
            if (whole > 0 && ref > 0)
                std::printf("%-22s %14.3f %14.3f %8.2f\n", names[k], whole, ref, whole / ref);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> seconds_;
};

void cases(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK(BM_WholeCalculation)->Apply(cases);
BENCHMARK(BM_LapackReference)->Apply(cases);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    installcoreservices();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    freecalcarrays();
    return 0;
}
