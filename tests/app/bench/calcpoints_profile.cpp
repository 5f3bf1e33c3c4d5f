// Where a whole calculation goes without a progress point: the clock of every refresh of the
// progress lines (where the progress window sees Cancel) and of every poll for Escape, during
// calculations of the boron nitride crystals of 800 and 1600 atoms with every mode's data in
// full (solve/bench/bncrystal.h). It prints the longest stretches between refreshes and
// between any two points, each with the points at its ends, and then halts runs at a few
// moments as a Cancel would: the time until the halt question, and from the answer "abort"
// to the end of the run.
// Built on request only: cmake --build build --target profile_calcpoints &&
//   build/tests/profile_calcpoints [800|1600]...
#include "app/calcdriver.h"
#include "app/coreservices.h"

#include "base/modeldata.h"
#include "base/services.h"
#include "base/teardown.h"
#include "model/calcprogress.h"
#include "platform/blasthreads.h"
#include "platform/msgservice.h"
#include "solve/bench/bncrystal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The progress window refreshes its lines this often inside a long step (manual/ccalcprog).
constexpr std::chrono::milliseconds kRefreshInterval(100);
// Stretches listed of each kind.
constexpr size_t kListed = 8;

struct Point {
    double at;         // seconds since the run began
    bool refresh;      // a refresh of the lines (else a poll for Escape)
    std::string where; // the third progress line at the time
};

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The progress window as the calculation sees it, with a clock; a Cancel pressed at cancelAt.
class ClockedProgress : public CalcProgress {
public:
    Clock::time_point start = Clock::now();
    std::vector<Point>* points = nullptr;
    double cancelAt = -1; // seconds; negative: never
    double cancelSeen = -1;

    bool UpdateProgress() override
    {
        const double t = since(start);
        shown_ = Clock::now();
        points->push_back({t, true, ModelData.progressLine3});
        if (cancelAt >= 0 && cancelSeen < 0 && t >= cancelAt) {
            cancelSeen = t;
            return false;
        }
        return true;
    }
    void Yield() override {}
    bool Passed(CalcStep, int64_t, int64_t) override
    {
        return Clock::now() - shown_ >= kRefreshInterval;
    }

private:
    Clock::time_point shown_ = Clock::now();
};

// Answers the halt question "abort" and keeps its time; clocks every poll for Escape.
class ClockedService : public MessageService {
public:
    ClockedProgress* progress = nullptr;
    double questionAt = -1;
    MsgAnswer Show(const std::string& text, const std::string&, MsgButtons buttons) override
    {
        if (text.rfind("Calculation halted", 0) == 0) {
            questionAt = since(progress->start);
            return MsgAnswer::Cancel;
        }
        std::fprintf(stderr, "message: %s\n", text.c_str());
        return buttons == MsgButtons::OkCancel ? MsgAnswer::Cancel : MsgAnswer::Ok;
    }
    bool PollEscape() override
    {
        progress->points->push_back({since(progress->start), false, ModelData.progressLine3});
        return false;
    }
};

struct Run {
    double seconds = 0;
    std::vector<Point> points;
    double cancelSeen = -1, question = -1;
};

Run calculate(const BnCrystal& crystal, const std::string& folder, double cancelAt)
{
    buildbncrystal(crystal, folder);
    Run run;
    ClockedProgress progress;
    progress.points = &run.points;
    progress.cancelAt = cancelAt;
    ClockedService service;
    service.progress = &progress;
    MessageService* kept = InstallMessageService(&service);
    calcProgress = &progress;
    progress.start = Clock::now();
    std::string listing;
    runcalculation(listing);
    run.seconds = since(progress.start);
    run.points.push_back({run.seconds, true, "(the run has ended)"});
    calcProgress = nullptr;
    InstallMessageService(kept);
    run.cancelSeen = progress.cancelSeen;
    run.question = service.questionAt;
    return run;
}

void printgaps(const Run& run, bool refreshesOnly)
{
    std::vector<const Point*> kept;
    for (const Point& p : run.points)
        if (p.refresh || !refreshesOnly)
            kept.push_back(&p);
    struct Gap {
        double length;
        const Point *from, *to;
    };
    std::vector<Gap> gaps;
    for (size_t i = 1; i < kept.size(); ++i)
        gaps.push_back({kept[i]->at - kept[i - 1]->at, kept[i - 1], kept[i]});
    std::sort(gaps.begin(), gaps.end(),
              [](const Gap& a, const Gap& b) { return a.length > b.length; });
    std::printf("  longest stretches between %s (of %zu points):\n",
                refreshesOnly ? "refreshes (Cancel)" : "any two points (Escape)", kept.size());
    for (size_t i = 0; i < gaps.size() && i < kListed; ++i)
        std::printf("    %7.2f s at %7.2f s: [%s] -> [%s]\n", gaps[i].length, gaps[i].from->at,
                    gaps[i].from->where.c_str(), gaps[i].to->where.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    installcoreservices();
    useblasthreads();
    char name[] = "/tmp/kelnaro-points-XXXXXX";
    if (mkdtemp(name) == nullptr)
        return 1;
    const std::string folder = name;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {800, 1600};
    for (int atoms : sizes) {
        // 10 x 5 cells in 4 layers are 800 atoms; 10 x 10 in 4 layers 1600.
        const BnCrystal crystal{10, atoms / 160, 4, true, true};
        std::printf("%d atoms\n", 4 * crystal.cellsX * crystal.cellsY * crystal.layers);
        const Run whole = calculate(crystal, folder, -1);
        std::printf("  whole run %.1f s, %zu points\n", whole.seconds, whole.points.size());
        // KELNARO_PROFILE_KEEP names a folder that keeps the whole run's listing (bn<atoms>.knd).
        if (const char* keep = std::getenv("KELNARO_PROFILE_KEEP")) {
            std::error_code error;
            std::filesystem::copy_file(folder + "/bn.knd",
                                       std::string(keep) + "/bn" + std::to_string(atoms) + ".knd",
                                       std::filesystem::copy_options::overwrite_existing, error);
            if (error)
                std::fprintf(stderr, "listing not kept: %s\n", error.message().c_str());
        }
        printgaps(whole, true);
        printgaps(whole, false);
        for (double part : {0.1, 0.3, 0.5, 0.7}) {
            const Run halted = calculate(crystal, folder, part * whole.seconds);
            std::printf("  Cancel at %6.1f s: seen at %6.1f s, question at %6.1f s (%.2f s after "
                        "the press), run ended %.2f s after the answer\n",
                        part * whole.seconds, halted.cancelSeen, halted.question,
                        halted.question - part * whole.seconds, halted.seconds - halted.question);
        }
        std::fflush(stdout);
    }
    freecalcarrays();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
