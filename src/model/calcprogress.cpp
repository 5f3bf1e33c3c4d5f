// Progress points of the calculation: the lines into ModelData, the poll of the installed
// progress window and the yield after it, and the points inside the long steps.
#include "model/calcprogress.h"

#include "base/modeldata.h"
#include "base/services.h"
#include "platform/msgservice.h"

#include <chrono>
#include <cinttypes>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

CalcProgress* calcProgress = nullptr;

namespace {

// The messages of work on its own thread (a solver's report) wait for the end of the work and
// are then shown on the user-interface thread; that thread's own go through at once.
class DeferredMessages : public MessageService {
public:
    explicit DeferredMessages(MessageService& shown)
        : shown_(shown), owner_(std::this_thread::get_id())
    {
    }
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgButtons buttons) override
    {
        if (std::this_thread::get_id() == owner_)
            return shown_.Show(text, caption, buttons);
        const std::lock_guard<std::mutex> held(lock_);
        kept_.push_back({text, caption, buttons});
        return MsgAnswer::Ok;
    }
    bool PollEscape() override { return shown_.PollEscape(); }
    void Beep() override { shown_.Beep(); }
    void Busy(bool on) override { shown_.Busy(on); }
    // After the work has ended.
    void ShowKept()
    {
        for (const Kept& k : kept_)
            shown_.Show(k.text, k.caption, k.buttons);
        kept_.clear();
    }

private:
    struct Kept {
        std::string text, caption;
        MsgButtons buttons;
    };
    MessageService& shown_;
    std::thread::id owner_;
    std::mutex lock_;
    std::vector<Kept> kept_;
};

// While work runs on its own thread, the points come this often: the window refreshes at its
// own pace (a tenth of a second), and the end of the work is seen at once.
constexpr std::chrono::milliseconds kWorkPointInterval(20);

template <size_t N>
void setline(char (&line)[N], const char* text)
{
    if (text != nullptr)
        std::snprintf(line, N, "%s", text);
}

// Line 3 inside a long step: what is done and how far it is.
void stepline(CalcStep step, int64_t done, int64_t total)
{
    char(&line)[sizeof ModelData.progressLine3] = ModelData.progressLine3;
    const char* species = ModelData.speciesName;
    while (*species == ' ')
        ++species; // the names stand right-aligned in their table
    switch (step) {
    case CalcStep::Location:
        std::snprintf(line, sizeof line, "Finding coordinates: atom %" PRId64 " of %" PRId64, done,
                      total);
        break;
    case CalcStep::SymmetryCoords:
        std::snprintf(line, sizeof line, "Symmetry coordinates of %.4s: %" PRId64 " of %" PRId64,
                      species, done, total);
        break;
    case CalcStep::ForceBlocks:
        std::snprintf(line, sizeof line, "Now setting up equations: %" PRId64 "%%",
                      total > 0 ? 100 * done / total : 0);
        break;
    case CalcStep::Modes:
        std::snprintf(line, sizeof line, "Atomic motions: mode %" PRId64 " of %" PRId64, done,
                      total);
        break;
    case CalcStep::Listing:
        std::snprintf(line, sizeof line, "Listing frequencies: mode %" PRId64 " of %" PRId64, done,
                      total);
        break;
    case CalcStep::Solve:
        // A halt answered during the solve ends the run once the solve has ended.
        if (calchalted())
            std::snprintf(line, sizeof line, "Halted - the solve of %.4s ends first: %" PRId64 " s",
                          species, done);
        else
            std::snprintf(line, sizeof line,
                          "Solving species %.4s: %" PRId64 " coordinates, %" PRId64 " s", species,
                          total, done);
        break;
    }
}

} // namespace

bool progresspoint(const char* line1, const char* line2, const char* line3, CancelTo cancel)
{
    setline(ModelData.progressLine1, line1);
    setline(ModelData.progressLine2, line2);
    setline(ModelData.progressLine3, line3);
    if (calcProgress == nullptr)
        return true;
    const bool result = calcProgress->UpdateProgress();
    if (!result && cancel == CancelTo::Halt)
        noteescape();
    calcProgress->Yield();
    return result;
}

bool calcpoint(CalcStep step, int64_t done, int64_t total)
{
    if (calcProgress == nullptr || !calcProgress->Passed(step, done, total))
        return calchalted();
    stepline(step, done, total);
    if (!calcProgress->UpdateProgress())
        noteescape();
    // An Escape still queued is taken before the yield could hand it to a window that drops it.
    const bool halt = checkabort() != 0;
    calcProgress->Yield();
    return halt;
}

bool awaitwork(CalcStep step, int64_t total, const std::function<void()>& work)
{
    if (calcProgress == nullptr) {
        work();
        return calchalted();
    }
    DeferredMessages messages(Messages());
    MessageService* const shown = InstallMessageService(&messages);
    std::mutex lock;
    std::condition_variable changed;
    bool ended = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard<std::mutex> held(lock);
        ended = true;
        changed.notify_one();
    });
    // A halt answered meanwhile is kept; the work cannot be stopped halfway and is waited for,
    // with the window still answering.
    bool halt = false;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        {
            std::unique_lock<std::mutex> held(lock);
            if (changed.wait_for(held, kWorkPointInterval, [&] { return ended; }))
                break;
        }
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count();
        halt = calcpoint(step, seconds, total) || halt;
    }
    worker.join();
    InstallMessageService(shown);
    messages.ShowKept();
    if (failure)
        std::rethrow_exception(failure);
    return halt || calchalted();
}
