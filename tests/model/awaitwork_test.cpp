// Work that cannot pass progress points (a library call) run beside the progress window: the
// points go on while it runs, a Cancel meanwhile brings the halt question at once and the
// work is still waited for, a message of the work is shown after it on this thread, an
// exception of a point leaves only after the work with the message service put back, and
// without a window the work runs on this thread as before.
#include "model/calcprogress.h"

#include "base/modeldata.h"
#include "base/services.h"
#include "platform/msgservice.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// How long the work waits for what the test looks for before it gives up (the test then fails).
constexpr std::chrono::seconds kPatience(20);
constexpr int kPointsSeen = 3; // refreshes the work waits for

// A progress window that refreshes at every point, counts the refreshes, and reports one Cancel
// when told to.
class CountingProgress : public CalcProgress {
public:
    std::atomic<int> refreshes{0};
    std::atomic<bool> cancelNext{false};
    std::atomic<bool> haltSeen{false}; // the run was halted at a refresh (read by the work)
    std::thread::id refreshedOn;
    std::vector<std::string> lines;
    bool UpdateProgress() override
    {
        refreshedOn = std::this_thread::get_id();
        haltSeen = calchalted();
        lines.push_back(ModelData.progressLine3);
        ++refreshes;
        return !cancelNext.exchange(false);
    }
    void Yield() override {}
    bool Passed(CalcStep, int64_t, int64_t) override { return true; }
};

// Waits until the condition holds or the patience is spent.
template <class Condition>
bool waituntil(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class AwaitWork : public ::testing::Test {
protected:
    ScopedRecorder messages;
    CountingProgress progress;
    AwaitWork()
    {
        std::memcpy(keptName, ModelData.speciesName, sizeof keptName);
        std::memcpy(keptLine, ModelData.progressLine3, sizeof keptLine);
        startcalcrun();
        calcProgress = &progress;
    }
    ~AwaitWork() override
    {
        calcProgress = nullptr;
        endcalcrun();
        forgetescape();
        std::memcpy(ModelData.speciesName, keptName, sizeof keptName);
        std::memcpy(ModelData.progressLine3, keptLine, sizeof keptLine);
    }
    char keptName[sizeof ModelData.speciesName];
    char keptLine[sizeof ModelData.progressLine3];
};

} // namespace

TEST_F(AwaitWork, WithoutAWindowTheWorkRunsHere)
{
    calcProgress = nullptr;
    std::thread::id ranOn;
    EXPECT_FALSE(awaitwork(CalcStep::Solve, 10, [&] { ranOn = std::this_thread::get_id(); }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(progress.refreshes, 0);
}

TEST_F(AwaitWork, TheWindowRefreshesWhileTheWorkRuns)
{
    std::thread::id ranOn;
    bool sawPoints = false;
    std::strcpy(ModelData.speciesName, "  Ag");
    EXPECT_FALSE(awaitwork(CalcStep::Solve, 4797, [&] {
        ranOn = std::this_thread::get_id();
        sawPoints = waituntil([&] { return progress.refreshes >= kPointsSeen; });
    }));
    EXPECT_TRUE(sawPoints) << "no refresh of the window during the work";
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(progress.refreshedOn, std::this_thread::get_id());
    ASSERT_FALSE(progress.lines.empty());
    EXPECT_EQ(progress.lines.front(), "Solving species Ag: 4797 coordinates, 0 s");
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(AwaitWork, ACancelDuringTheWorkIsAskedAtOnceAndTheWorkStillEnds)
{
    messages.AnswerTo("Calculation halted - OK to continue, CANCEL to abort", MsgAnswer::Cancel);
    std::atomic<bool> workEnded{false};
    bool askedDuringWork = false;
    const bool halt = awaitwork(CalcStep::Solve, 4797, [&] {
        progress.cancelNext = true; // the button is pressed while the work runs
        // The halt is seen at a refresh after the answer, where the window says what it waits for.
        askedDuringWork = waituntil([&] { return progress.haltSeen.load(); });
        workEnded = true;
    });
    EXPECT_TRUE(halt);
    EXPECT_TRUE(askedDuringWork) << "the halt question waited for the end of the work";
    EXPECT_TRUE(workEnded) << "the call returned before its work had ended";
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(progress.lines.back().rfind("Halted - the solve of ", 0), 0u)
        << progress.lines.back();
}

// Notes, for every message shown, the thread it was shown on and whether the work had ended by
// then, and hands it on to the recorder beneath.
class ThreadNotingService : public MessageService {
public:
    struct Shown {
        std::thread::id thread;
        bool workEnded;
    };
    ThreadNotingService(MessageService& next, const std::atomic<bool>& workEnded)
        : next_(next), workEnded_(workEnded), previous_(InstallMessageService(this))
    {
    }
    ~ThreadNotingService() override { InstallMessageService(previous_); }
    ThreadNotingService(const ThreadNotingService&) = delete;
    ThreadNotingService& operator=(const ThreadNotingService&) = delete;
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgButtons buttons) override
    {
        {
            const std::lock_guard<std::mutex> held(lock_);
            shown.push_back({std::this_thread::get_id(), workEnded_.load()});
        }
        return next_.Show(text, caption, buttons);
    }
    bool PollEscape() override { return next_.PollEscape(); }
    void Beep() override { next_.Beep(); }
    void Busy(bool on) override { next_.Busy(on); }
    std::vector<Shown> shown;

private:
    MessageService& next_;
    const std::atomic<bool>& workEnded_;
    MessageService* previous_;
    std::mutex lock_;
};

TEST_F(AwaitWork, AMessageOfTheWorkIsShownAfterItOnThisThread)
{
    std::atomic<bool> workEnded{false};
    ThreadNotingService noting(messages, workEnded);
    EXPECT_FALSE(awaitwork(CalcStep::Solve, 4797, [&] {
        errormessage("More than 50 iterations in feigen");
        workEnded = true;
    }));
    ASSERT_EQ(noting.shown.size(), 1u) << messages.Texts();
    EXPECT_EQ(noting.shown[0].thread, std::this_thread::get_id()) << "shown on the work's thread";
    EXPECT_TRUE(noting.shown[0].workEnded) << "shown while the work ran";
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, "More than 50 iterations in feigen");
    EXPECT_EQ(&Messages(), static_cast<MessageService*>(&noting)) << "the service is put back";
}

// A progress point that throws (the toolkit's yield, say) while the work runs.
class ThrowingProgress : public CountingProgress {
public:
    void Yield() override { throw std::runtime_error("yield failed"); }
};

TEST_F(AwaitWork, AnExceptionOfAPointLeavesAfterTheWorkWithTheServiceRestored)
{
    ThrowingProgress throwing;
    calcProgress = &throwing;
    std::atomic<bool> workEnded{false};
    bool caught = false;
    try {
        awaitwork(CalcStep::Solve, 4797, [&] {
            // Long enough for the point to come while the work runs.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            errormessage("a message of the abandoned work");
            workEnded = true;
        });
    } catch (const std::runtime_error& e) {
        caught = true;
        EXPECT_STREQ(e.what(), "yield failed");
        EXPECT_TRUE(workEnded) << "left while the work still ran";
    }
    calcProgress = &progress;
    EXPECT_TRUE(caught);
    EXPECT_EQ(&Messages(), static_cast<MessageService*>(&messages)) << "the service is put back";
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}
