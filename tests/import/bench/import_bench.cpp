// Speed of large CIF imports through the dispatcher (import code 3), for tools/bench_import.py,
// which writes the files and times gemmi on them in the same run.
// Built on request only: cmake --build build --target bench_import, then
//   build/tests/bench_import [folder]   (or KELNARO_BENCH_DIR=folder build/tests/bench_import)
// with large.cif (a 20,000-atom mmCIF) and small.cif (a 2,000-atom small-molecule CIF) in the
// folder.
#include "base/appstate.h"
#include "import/importservices.h"
#include "platform/platformservices.h"
#include "base/clearing.h"
#include "base/modeldata.h"
#include "import/importfile.h"
#include "platform/filechooserhook.h"
#include "platform/msgservice.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// Answers every question with No (Cancel where there is no No) and keeps the last error.
class QuietService : public MessageService {
public:
    std::string lastError;
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgButtons buttons) override
    {
        if (caption == kCaptionError)
            lastError = text;
        switch (buttons) {
        case MsgButtons::Ok:
            return MsgAnswer::Ok;
        case MsgButtons::OkCancel:
            return MsgAnswer::Cancel;
        default:
            return MsgAnswer::No;
        }
    }
};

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

void BM_import(benchmark::State& state, const std::string& path, int atoms)
{
    for (auto _ : state) {
        state.PauseTiming();
        freedataset();
        quiet.lastError.clear();
        chosenPath = path;
        state.ResumeTiming();
        const bool imported = importfile(3);
        state.PauseTiming();
        if (importStream != nullptr)
            std::fclose(importStream);
        importStream = nullptr;
        if (!imported || ModelData.inputAtomCount != atoms) {
            std::string why = path + ": " + std::to_string(ModelData.inputAtomCount) +
                              " atoms read of " + std::to_string(atoms);
            if (!quiet.lastError.empty())
                why += " (" + quiet.lastError + ")";
            state.SkipWithError(why.c_str()); // stops the timing for good
            break;
        }
        state.ResumeTiming();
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

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const char* env = std::getenv("KELNARO_BENCH_DIR");
    const std::string folder = argc > 1 ? argv[1] : env != nullptr ? env : "";
    if (folder.empty() || argc > 2) {
        std::fprintf(stderr,
                     "usage: %s [benchmark options] folder (or KELNARO_BENCH_DIR=folder)\n"
                     "the folder holds large.cif and small.cif from tools/bench_import.py\n",
                     argv[0]);
        return 2;
    }
    const struct {
        const char* file;
        int atoms;
    } files[] = {{"large.cif", 20000}, {"small.cif", 2000}};
    for (const auto& f : files) {
        const std::string path = folder + "/" + f.file;
        struct stat info;
        if (stat(path.c_str(), &info) != 0) {
            std::fprintf(stderr, "%s: no such file\n", path.c_str());
            return 2;
        }
        benchmark::RegisterBenchmark((std::string("BM_import/") + f.file).c_str(), BM_import, path,
                                     f.atoms)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    setup();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
