// Progress points inside the long steps of a whole calculation of a generated 512-atom rock-salt
// crystal: every step (coordinate location, symmetry coordinates, F and G, the modes, the
// frequency list) passes a point for every atom, block of rows or mode of its work, and the line
// before each species' secular equation says what the wait is for. With the order of the
// watched solve lowered, every species is solved the way a large one is: beside the points,
// which a Cancel answers with a halt once the solve has ended, and with the same numbers.
// Counted through a scripted progress hook, not timed.
#include "calcrun_fixture.h"

#include "model/rocksalt.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The work one point may stand for: one atom of a search, one mode, one block of rows.
constexpr int64_t kMostAtomsBetweenPoints = 1;
constexpr int64_t kMostModesBetweenPoints = 1;
constexpr int64_t kMostRowsBetweenPoints = 64;

struct Event {
    bool line;           // a refreshed progress window (else a point inside a step)
    CalcStep step;       // of a point
    int64_t done, total; // of a point
    std::string line3;   // of a refresh
};

// Keeps every point and every refresh in order; never asks for a refresh itself.
class PointLog : public CalcProgress {
public:
    std::vector<Event> events;
    bool UpdateProgress() override
    {
        events.push_back({true, CalcStep::Location, 0, 0, ModelData.progressLine3});
        return true;
    }
    void Yield() override {}
    bool Passed(CalcStep step, int64_t done, int64_t total) override
    {
        events.push_back({false, step, done, total, ""});
        return false;
    }
};

// One uninterrupted run of points of a step: done counts up within it. The points beside a
// solve count the seconds it has taken, so there done may repeat: a slow machine passes several
// points within one second.
struct StepRun {
    CalcStep step;
    int64_t total;
    std::vector<int64_t> done;
    size_t lastEvent; // index of its last point in the log
};

std::vector<StepRun> runsof(const std::vector<Event>& events)
{
    std::vector<StepRun> runs;
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        if (e.line)
            continue;
        const bool counts = !runs.empty() &&
                            (e.step == CalcStep::Solve ? e.done >= runs.back().done.back()
                                                       : e.done > runs.back().done.back());
        const bool same = counts && runs.back().step == e.step && runs.back().total == e.total &&
                          runs.back().lastEvent + 1 == i;
        if (!same)
            runs.push_back({e.step, e.total, {}, i});
        runs.back().done.push_back(e.done);
        runs.back().lastEvent = i;
    }
    return runs;
}

const char* nameof(CalcStep s)
{
    switch (s) {
    case CalcStep::Location:
        return "location";
    case CalcStep::SymmetryCoords:
        return "symmetry coordinates";
    case CalcStep::ForceBlocks:
        return "F and G";
    case CalcStep::Modes:
        return "modes";
    case CalcStep::Listing:
        return "listing";
    case CalcStep::Solve:
        return "eigen solve";
    }
    return "?";
}

int64_t mostbetween(CalcStep s)
{
    switch (s) {
    case CalcStep::Location:
        return kMostAtomsBetweenPoints;
    case CalcStep::Modes:
    case CalcStep::Listing:
        return kMostModesBetweenPoints;
    default:
        return kMostRowsBetweenPoints;
    }
}

class CalcPoints : public CalcRunTest {};

TEST_F(CalcPoints, EveryLongStepPassesAPointForEachAtomBlockOfRowsAndMode)
{
    buildrocksalt();
    leavesectionsout(); // the points do not depend on what is listed
    PointLog log;
    calcProgress = &log;
    run();
    calcProgress = nullptr;
    ASSERT_EQ(ModelData.primaryAtomCount, kRockSaltAtoms);
    // A crystal keeps its three translations out: 3N - 3 modes.
    const int64_t modes = 3 * kRockSaltAtoms - 3;
    ASSERT_EQ(ModelData.modeCount, modes);

    const std::vector<StepRun> runs = runsof(log.events);
    std::map<CalcStep, int64_t> work, count;
    for (const StepRun& r : runs) {
        SCOPED_TRACE(std::string(nameof(r.step)) + " of " + std::to_string(r.total));
        const int64_t most = mostbetween(r.step);
        EXPECT_LE(r.done.front(), most - 1) << "the first point comes at the start";
        for (size_t i = 1; i < r.done.size(); ++i)
            ASSERT_LE(r.done[i] - r.done[i - 1], most) << "after " << r.done[i - 1];
        EXPECT_GE(r.done.back(), r.total - most) << "the points go on to the end";
        work[r.step] += r.total;
        ++count[r.step];
    }
    // Two searches (the bonds and the angles), each over every atom.
    EXPECT_EQ(count[CalcStep::Location], 2);
    EXPECT_EQ(work[CalcStep::Location], 2 * kRockSaltAtoms);
    // Every mode of every species, then once more in the frequency list.
    EXPECT_EQ(work[CalcStep::Modes], modes);
    EXPECT_EQ(work[CalcStep::Listing], modes);
    // F and G: three products of n rows for each species' n coordinates.
    EXPECT_EQ(work[CalcStep::ForceBlocks], 3 * modes);
    EXPECT_GE(work[CalcStep::SymmetryCoords], modes) << "rows before the orthonormalisation";
    EXPECT_GE(count[CalcStep::ForceBlocks], 2) << "several species";

    // Between the F and G of a species and its modes, the line that says what the one step
    // without points, the secular equation, is working on.
    for (size_t r = 0; r + 1 < runs.size(); ++r) {
        if (runs[r].step != CalcStep::ForceBlocks)
            continue;
        const int64_t n = runs[r].total / 3;
        ASSERT_EQ(runs[r + 1].step, CalcStep::Modes);
        EXPECT_EQ(runs[r + 1].total, n);
        std::vector<std::string> between;
        for (size_t i = runs[r].lastEvent + 1; i < log.events.size() && log.events[i].line; ++i)
            between.push_back(log.events[i].line3);
        ASSERT_FALSE(between.empty()) << "no refresh before the secular equation";
        const std::string& line = between.front();
        EXPECT_EQ(line.rfind("Solving species ", 0), 0u) << line;
        EXPECT_NE(line.find(": " + std::to_string(n) + " coordinates"), std::string::npos) << line;
    }
}

// The solve of every species on the path of a large one (on its own thread, beside the points
// of the window): the first point comes at once, with the species' order as its total.
TEST_F(CalcPoints, ASolveBesideThePointsPassesSolvePointsWithTheSpeciesOrder)
{
    buildrocksalt();
    leavesectionsout();
    ScopedWatchedSolveOrder watched(1);
    PointLog log;
    calcProgress = &log;
    run();
    calcProgress = nullptr;
    const std::vector<StepRun> runs = runsof(log.events);
    int solves = 0;
    for (size_t r = 0; r + 1 < runs.size(); ++r) {
        if (runs[r].step != CalcStep::ForceBlocks)
            continue;
        const int64_t n = runs[r].total / 3;
        SCOPED_TRACE("species of " + std::to_string(n) + " coordinates");
        ASSERT_EQ(runs[r + 1].step, CalcStep::Solve) << "no point during the solve";
        EXPECT_EQ(runs[r + 1].total, n);
        EXPECT_EQ(runs[r + 1].done.front(), 0) << "the first point comes at once";
        ASSERT_LT(r + 2, runs.size());
        EXPECT_EQ(runs[r + 2].step, CalcStep::Modes);
        ++solves;
    }
    EXPECT_GE(solves, 2) << "several species";
}

// A progress window that reports a Cancel at the first point of a solve, and notes the points.
class CancelInTheSolve : public PointLog {
public:
    bool cancelled = false;
    bool pending = false;
    size_t cancelledAt = 0; // events before the Cancel
    bool UpdateProgress() override
    {
        PointLog::UpdateProgress();
        if (!pending)
            return true;
        pending = false;
        return false;
    }
    bool Passed(CalcStep step, int64_t done, int64_t total) override
    {
        PointLog::Passed(step, done, total);
        if (step != CalcStep::Solve || cancelled)
            return false;
        cancelled = pending = true;
        cancelledAt = events.size();
        return true; // refresh now: the window answers with the Cancel
    }
};

TEST_F(CalcPoints, ACancelDuringTheSolveHaltsTheRunWhenTheSolveHasEnded)
{
    buildrocksalt();
    leavesectionsout();
    ScopedWatchedSolveOrder watched(1);
    CancelInTheSolve window;
    messages.AnswerTo("Calculation halted - OK to continue, CANCEL to abort", MsgAnswer::Cancel);
    calcProgress = &window;
    EXPECT_FALSE(runcalculation(listing));
    calcProgress = nullptr;
    ASSERT_TRUE(window.cancelled) << "no point during a solve";
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    for (size_t i = window.cancelledAt; i < window.events.size(); ++i)
        EXPECT_TRUE(window.events[i].line || window.events[i].step == CalcStep::Solve)
            << "the run went on past the halted solve: " << nameof(window.events[i].step);
    EXPECT_EQ(AppState.resultsPresent, 0);
    const std::string text = readfile(listing);
    EXPECT_NE(text.find("\n *** Calculation halted by the user\n"), std::string::npos) << text;
    EXPECT_FALSE(calchalted()) << "the halt ends with its run";
}

// The solve beside the points gives the numbers of the solve on this thread, bit for bit.
TEST_F(CalcPoints, ASolveBesideThePointsGivesTheNumbersOfTheSolveHere)
{
    buildrocksalt();
    leavesectionsout();
    struct Results {
        std::vector<double> freq, ir, raman;
    };
    const auto results = []() {
        const ModelDataBlock& m = ModelData;
        return Results{{m.modeFreq[0], m.modeFreq[0] + m.modeCount},
                       {m.modeIrIntensity[0], m.modeIrIntensity[0] + m.modeCount},
                       {m.modeRamanIntensity[0], m.modeRamanIntensity[0] + m.modeCount}};
    };
    PointLog log;
    calcProgress = &log;
    run();
    const Results here = results();
    size_t solvePoints = 0;
    for (const Event& e : log.events)
        solvePoints += !e.line && e.step == CalcStep::Solve ? 1 : 0;
    EXPECT_EQ(solvePoints, 0u) << "the small species were solved beside the points";
    log.events.clear();
    {
        ScopedWatchedSolveOrder watched(1);
        run();
    }
    calcProgress = nullptr;
    for (const Event& e : log.events)
        solvePoints += !e.line && e.step == CalcStep::Solve ? 1 : 0;
    ASSERT_GT(solvePoints, 0u) << "no solve beside the points";
    const Results beside = results();
    ASSERT_EQ(here.freq.size(), static_cast<size_t>(3 * kRockSaltAtoms - 3));
    const auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
        return a.size() == b.size() &&
               std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
    };
    EXPECT_TRUE(same(here.freq, beside.freq));
    EXPECT_TRUE(same(here.ir, beside.ir));
    EXPECT_TRUE(same(here.raman, beside.raman));
}

} // namespace
