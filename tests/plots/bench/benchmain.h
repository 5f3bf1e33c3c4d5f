// What the drawing benchmarks share: a repeatable random sequence for the pictures they draw,
// and the body of main() that starts the toolkit (a memory bitmap needs a display) around the
// benchmarks.
#pragma once

#include <benchmark/benchmark.h>
#include <wx/wx.h>

#include <cstdint>
#include <cstdio>

// A small linear congruential generator, so that every run draws the same picture.
struct BenchLcg {
    uint64_t state;
    double next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
};

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Starts the toolkit, lays out the data with setup, runs the benchmarks the command line asks
// for and closes the toolkit; main's exit status (1 when there is no display).
inline int runplotbenchmarks(int argc, char** argv, void (*setup)())
{
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (no display? run under xvfb-run)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    setup();
    benchmark::RunSpecifiedBenchmarks();
    wxEntryCleanup();
    return 0;
}
