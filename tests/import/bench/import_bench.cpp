// Speed of large CIF imports through the dispatcher (import code 3), for tools/bench_import.py,
// which writes the files, times gemmi reading the same atoms in the same run and prints the
// ratios. Each file is imported repeatedly in one process after one untimed import (the steady
// state, medians of the repetitions); the first import in a fresh process (the cold import:
// element table, allocator) is timed apart, once per file, by starting this program again.
// Built on request only: cmake --build build --target bench_import, then
//   build/tests/bench_import [benchmark options] folder   (or KELNARO_BENCH_DIR=folder)
// with the files of tools/bench_import.py (mmcif10000.cif, mmcif30000.cif, mmcif100000.cif:
// mmCIF with Cartesian coordinates; small.cif: 2,000 atoms and eight operators) in the folder.
// KELNARO_BENCH_RESULTS names a file that receives the medians and the cold times.
#include "base/appstate.h"
#include "import/importservices.h"
#include "platform/platformservices.h"
#include "base/clearing.h"
#include "base/modeldata.h"
#include "import/importfile.h"
#include "platform/filechooserhook.h"
#include "solve/bench/benchmedians.h"
#include "solve/bench/quietservice.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct BenchFile {
    const char* name;
    int atoms;
};

const BenchFile kFiles[] = {{"mmcif10000.cif", 10000},
                            {"mmcif30000.cif", 30000},
                            {"mmcif100000.cif", 100000},
                            {"small.cif", 2000}};

QuietService quiet;
std::string chosenPath; // what the file chooser answers

bool choosebenchfile(ChooseMode, const char*, const char*, const char*, std::string& path)
{
    path = chosenPath;
    return true;
}

// Empties the data set, atom types included, as before the first import of a session.
void freedataset()
{
    cleardataset();
    std::free(atomTypes);
    atomTypes = nullptr;
    ModelData.atomTypeCount = 0;
    ModelData.atomTypeCapacity = 0;
}

// One import of path; the reason when it failed or read another number of atoms than expected.
std::string importonce(const std::string& path, int atoms)
{
    quiet.lastError.clear();
    chosenPath = path;
    const bool imported = importfile(3);
    if (importStream != nullptr)
        std::fclose(importStream);
    importStream = nullptr;
    if (imported && ModelData.inputAtomCount == atoms)
        return std::string();
    std::string why = path + ": " + std::to_string(ModelData.inputAtomCount) +
                      " atoms read of " + std::to_string(atoms);
    if (!quiet.lastError.empty())
        why += " (" + quiet.lastError + ")";
    return why;
}

void BM_import(benchmark::State& state, const std::string& path, int atoms)
{
    freedataset();
    const std::string warm = importonce(path, atoms); // not timed: the steady state follows
    if (!warm.empty()) {
        state.SkipWithError(warm.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        freedataset();
        state.ResumeTiming();
        const std::string why = importonce(path, atoms);
        if (!why.empty()) {
            state.SkipWithError(why.c_str()); // stops the timing for good
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * atoms);
}

// The program's start-up constants, the element table from the data folder, the hooks.
void setup()
{
    appdefaults();
    ModelData.degToRad = 3.1415926536 / 180.0;
    AppState.degToRad = ModelData.degToRad;
    AppState.epsilon = 2e-7;
    ModelData.symMatMax = kSymOpSlots;
    AppState.startDirectory = KELNARO_DATA_DIR;
    InstallMessageService(&quiet);
    importServices.askOptions = [] { return true; };
    importServices.chooseDataSet = nullptr;
    platformServices.chooseFile = choosebenchfile;
}

double seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// In a process of its own (KELNARO_BENCH_COLD=<file>): one import, its wall and CPU seconds on
// standard output.
int coldimport(const std::string& folder, const std::string& name)
{
    for (const BenchFile& f : kFiles)
        if (name == f.name) {
            setup();
            const double wall = seconds(CLOCK_MONOTONIC), cpu = seconds(CLOCK_PROCESS_CPUTIME_ID);
            const std::string why = importonce(folder + "/" + f.name, f.atoms);
            const double w = seconds(CLOCK_MONOTONIC) - wall,
                         c = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
            if (!why.empty()) {
                std::fprintf(stderr, "%s\n", why.c_str());
                return 1;
            }
            std::printf("%.9g %.9g\n", w, c);
            return 0;
        }
    return 2;
}

// Starts this program again for one cold import of the file; false when it failed.
bool timecold(const std::string& folder, const std::string& name, BenchTime& time)
{
    int pipefd[2];
    if (pipe(pipefd) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        close(pipefd[0]);
        dup2(pipefd[1], STDOUT_FILENO);
        setenv("KELNARO_BENCH_COLD", name.c_str(), 1);
        execl("/proc/self/exe", "bench_import", folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipefd[1]);
    std::string out;
    char buffer[256];
    ssize_t got;
    while ((got = read(pipefd[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(got));
    close(pipefd[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return false;
    return std::sscanf(out.c_str(), "%lf %lf", &time.real, &time.cpu) == 2;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const char* env = std::getenv("KELNARO_BENCH_DIR");
    const std::string folder = argc > 1 ? argv[1] : env != nullptr ? env : "";
    if (folder.empty() || argc > 2) {
        std::fprintf(stderr,
                     "usage: %s [benchmark options] folder (or KELNARO_BENCH_DIR=folder)\n"
                     "the folder holds the files of tools/bench_import.py\n",
                     argv[0]);
        return 2;
    }
    if (const char* cold = std::getenv("KELNARO_BENCH_COLD"))
        return coldimport(folder, cold);
    for (const BenchFile& f : kFiles) {
        const std::string path = folder + "/" + f.name;
        struct stat info;
        if (stat(path.c_str(), &info) != 0) {
            std::fprintf(stderr, "%s: no such file\n", path.c_str());
            return 2;
        }
        benchmark::RegisterBenchmark((std::string("BM_import/") + f.name).c_str(), BM_import, path,
                                     f.atoms)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    // The cold imports first, each in a fresh process.
    std::vector<std::pair<std::string, BenchTime>> cold;
    for (const BenchFile& f : kFiles) {
        BenchTime t;
        if (!timecold(folder, f.name, t)) {
            std::fprintf(stderr, "the cold import of %s failed\n", f.name);
            return 1;
        }
        cold.emplace_back(f.name, t);
    }
    setup();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!reporter.failures().empty())
        return 1;
    std::printf("\n%-16s %8s %12s %12s %14s %12s\n", "file", "atoms", "cold s", "steady s",
                "steady us/atom", "cold CPU s");
    for (const BenchFile& f : kFiles) {
        const BenchMedian m = reporter.median(std::string("BM_import/") + f.name);
        BenchTime c;
        for (const auto& [name, t] : cold)
            if (name == f.name)
                c = t;
        std::printf("%-16s %8d %12.4f %12.4f %14.3f %12.4f\n", f.name, f.atoms, c.real,
                    m.time.real, 1e6 * m.time.real / f.atoms, c.cpu);
    }
    if (const char* path = std::getenv("KELNARO_BENCH_RESULTS")) {
        std::ofstream out(path);
        for (const BenchFile& f : kFiles) {
            const BenchMedian m = reporter.median(std::string("BM_import/") + f.name);
            out << "steady\t" << f.name << "\t" << m.time.real << "\t" << m.time.cpu << "\t"
                << m.samples << "\n";
        }
        for (const auto& [name, t] : cold)
            out << "cold\t" << name << "\t" << t.real << "\t" << t.cpu << "\t1\n";
    }
    return 0;
}
