// Speed of saving and opening data files of 10,000, 30,000 and 100,000 input atoms beside two
// references in the same run: for opening, a plain scan of the same file that reads it line by
// line and converts every field with strtod; for saving, the same ATOM lines formatted with
// snprintf and written as the program's safe save writes a file (a temporary file beside the
// target, flushed to the disk with fsync, renamed over it). Prints the medians of the
// repetitions and their ratios.
// Built on request only: cmake --build build --target bench_datafile && build/tests/bench_datafile
#include "app/datafile.h"
#include "base/appstate.h"
#include "base/clearing.h"
#include "base/modeldata.h"
#include "cryst/sgsetup.h"
#include "model/atomtypes.h"
#include "model/species.h"
#include "solve/bench/benchmedians.h"
#include "solve/bench/quietservice.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const int kSizes[] = {10000, 30000, 100000};
const char* const kElements[4] = {"C", "N", "O", "H"};
const int32_t kTypes[4] = {6, 7, 8, 1};
const double kMasses[4] = {12.011, 14.007, 15.999, 1.008};

QuietService quiet;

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

std::string filefor(int atoms)
{
    return benchfolder() + "/atoms" + std::to_string(atoms) + ".knr";
}

// A P1 crystal of n atoms of four types at random fractional positions.
void builddataset(int n)
{
    cleardataset();
    ModelDataBlock& m = ModelData;
    std::snprintf(m.title, sizeof m.title, "Benchmark, %d atoms", n);
    const double cell[6] = {50.0, 60.0, 70.0, m.degToRad * 90, m.degToRad * 90, m.degToRad * 90};
    std::memcpy(m.cell, cell, sizeof cell);
    char symbol[16] = "P 1";
    if (spacegroupfromsymbol(symbol, kSymbolHermannMauguin, 0) != 0)
        std::abort();
    m.symOption = 1;
    setpointgroupnames();
    if (!growrecords(atomTypes, m.atomTypeCapacity, 4))
        std::abort();
    for (int t = 0; t < 4; ++t) {
        AtomType& a = atomTypes[t];
        a.type = kTypes[t];
        a.mass = kMasses[t];
        a.radius = 0.7;
        a.inUse = 1;
    }
    m.atomTypeCount = 4;
    if (!growrecords(inputAtoms, m.inputAtomCapacity, n))
        std::abort();
    std::mt19937_64 rng(n);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int i = 0; i < n; ++i) {
        InputAtom& a = inputAtoms[i];
        a.type = kTypes[i % 4];
        std::snprintf(a.label, sizeof a.label, "%s%d", kElements[i % 4], (i / 4) % 99999 + 1);
        a.x = u(rng);
        a.y = u(rng);
        a.z = u(rng);
    }
    m.inputAtomCount = n;
}

void BM_Save(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    builddataset(n);
    const std::string path = filefor(n);
    for (auto _ : state)
        if (writedatafile(path.c_str()) != 1)
            state.SkipWithError(("the save failed: " + quiet.lastError).c_str());
    state.SetItemsProcessed(state.iterations() * n);
}

// The ATOM lines of the same data set, formatted with snprintf into a buffer that is written
// whenever it fills, to a temporary file that is flushed, synced and renamed.
void BM_SaveReference(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    builddataset(n);
    const std::string path = filefor(n) + ".reference", temporary = path + ".tmp";
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        FILE* f = std::fopen(temporary.c_str(), "w");
        if (f == nullptr) {
            state.SkipWithError("cannot write the reference file");
            break;
        }
        std::size_t used = 0;
        for (int i = 0; i < n; ++i) {
            const InputAtom& a = inputAtoms[i];
            if (buffer.size() - used < 256) {
                std::fwrite(buffer.data(), 1, used, f);
                used = 0;
            }
            used += static_cast<std::size_t>(std::snprintf(
                buffer.data() + used, buffer.size() - used, "ATOM %d %-6.*s %d %f %f %f\n", i + 1,
                kAtomLabelSize - 1, a.label, a.type, a.x, a.y, a.z));
        }
        std::fwrite(buffer.data(), 1, used, f);
        std::fflush(f);
        fsync(fileno(f));
        std::fclose(f);
        std::rename(temporary.c_str(), path.c_str());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Open(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    builddataset(n);
    const std::string path = filefor(n);
    if (writedatafile(path.c_str()) != 1) {
        state.SkipWithError("the file could not be written");
        return;
    }
    cleardataset();
    for (auto _ : state) {
        if (readdatafile(path.c_str()) != 1 || ModelData.inputAtomCount != n) {
            state.SkipWithError(("the open failed: " + quiet.lastError).c_str());
            break;
        }
        state.PauseTiming();
        cleardataset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The same file read line by line, every blank-separated field after the tag converted with
// strtod (the labels convert to nothing).
void BM_OpenReference(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string path = filefor(n);
    if (access(path.c_str(), R_OK) != 0) {
        builddataset(n);
        if (writedatafile(path.c_str()) != 1) {
            state.SkipWithError("the file could not be written");
            return;
        }
    }
    char line[256];
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "r");
        if (f == nullptr) {
            state.SkipWithError("cannot read the file");
            break;
        }
        double sum = 0.0;
        long fields = 0;
        while (std::fgets(line, sizeof line, f) != nullptr) {
            char* p = line + std::strcspn(line, " \n");
            for (;;) {
                p += std::strspn(p, " \n");
                if (*p == '\0')
                    break;
                char* end = nullptr;
                const double v = std::strtod(p, &end);
                if (end != p) {
                    sum += v;
                    ++fields;
                }
                p += std::strcspn(p, " \n");
            }
        }
        std::fclose(f);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(fields);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int n : kSizes)
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Save)->Apply(sizes);
BENCHMARK(BM_SaveReference)->Apply(sizes);
BENCHMARK(BM_Open)->Apply(sizes);
BENCHMARK(BM_OpenReference)->Apply(sizes);

// The program's start-up constants that the data file's reader and writer read.
void setup()
{
    appdefaults();
    ModelData.degToRad = 3.1415926536 / 180.0;
    AppState.degToRad = ModelData.degToRad;
    ModelData.cmPerEv = 8064.544;
    ModelData.symMatMax = kSymOpSlots;
    AppState.epsilon = 2e-7;
    InstallMessageService(&quiet);
}

class TableReporter : public MedianReporter {
public:
    void Finalize() override
    {
        MedianReporter::Finalize();
        std::printf("\nMedians of the repetitions (wall time, CPU time in brackets); load average "
                    "%.1f\n",
                    loadaverage());
        std::printf("%8s %12s %12s %7s %12s %12s %7s\n", "atoms", "open s", "strtod s", "ratio",
                    "save s", "snprintf s", "ratio");
        for (int n : kSizes) {
            const std::string a = "/" + std::to_string(n);
            const BenchMedian o = median("BM_Open" + a), or_ = median("BM_OpenReference" + a),
                              s = median("BM_Save" + a), sr = median("BM_SaveReference" + a);
            std::printf("%8d %12.4f %12.4f %7s %12.4f %12.4f %7s\n", n, o.time.real,
                        or_.time.real, ratiotext(o.time.real, or_.time.real).c_str(), s.time.real,
                        sr.time.real, ratiotext(s.time.real, sr.time.real).c_str());
            std::printf("%8s %12.4f %12.4f %7s %12.4f %12.4f %7s\n", "(CPU)", o.time.cpu,
                        or_.time.cpu, ratiotext(o.time.cpu, or_.time.cpu).c_str(), s.time.cpu,
                        sr.time.cpu, ratiotext(s.time.cpu, sr.time.cpu).c_str());
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    setup();
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    cleardataset();
    std::error_code ignored;
    std::filesystem::remove_all(benchfolder(), ignored);
    return 0;
}
