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
#include <utility>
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

// The work's thread with the message service that holds its messages back: on every way out
// of awaitwork, also when a progress point throws, the work is waited for and its thread
// joined, and the service that was installed is put back.
class WorkThread {
public:
    explicit WorkThread(MessageService& deferred) : shown_(InstallMessageService(&deferred)) {}
    ~WorkThread() { finish(); }
    WorkThread(const WorkThread&) = delete;
    WorkThread& operator=(const WorkThread&) = delete;
    template <class Work>
    void start(Work&& work)
    {
        thread_ = std::thread(std::forward<Work>(work));
    }
    // Waits for the work to end and puts the shown service back; once.
    void finish()
    {
        if (thread_.joinable())
            thread_.join();
        if (shown_ != nullptr)
            InstallMessageService(shown_);
        shown_ = nullptr;
    }

private:
    MessageService* shown_;
    std::thread thread_;
};

// From this order on the secular equation is solved beside the progress window's points: 1000
// coordinates take the eigen solver about a quarter of a second, 4800 (a crystal of 1600 atoms)
// about 27 s.
constexpr int64_t kWatchedSolveOrder = 1000;
int64_t watchedSolveOrder = kWatchedSolveOrder;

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
    // What the work's thread shares with this one; it outlives the guard below.
    std::mutex lock;
    std::condition_variable changed;
    bool ended = false;
    std::exception_ptr failure;
    DeferredMessages messages(Messages());
    WorkThread thread(messages);
    thread.start([&] {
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
    // with the window still answering. The first point comes at once, with the line of the
    // step, then one every interval.
    bool halt = false;
    const auto start = std::chrono::steady_clock::now();
    for (bool first = true;; first = false) {
        if (!first) {
            std::unique_lock<std::mutex> held(lock);
            if (changed.wait_for(held, kWorkPointInterval, [&] { return ended; }))
                break;
        }
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count();
        halt = calcpoint(step, seconds, total) || halt;
    }
    thread.finish();
    messages.ShowKept();
    if (failure)
        std::rethrow_exception(failure);
    return halt || calchalted();
}

int64_t watchedsolveorder()
{
    return watchedSolveOrder;
}

ScopedWatchedSolveOrder::ScopedWatchedSolveOrder(int64_t order) : kept_(watchedSolveOrder)
{
    watchedSolveOrder = order;
}

ScopedWatchedSolveOrder::~ScopedWatchedSolveOrder()
{
    watchedSolveOrder = kept_;
}
