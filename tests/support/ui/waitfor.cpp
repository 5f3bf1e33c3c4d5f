// Waits for a condition or for the display and the toolkit to settle.
#include "support/ui/waitfor.h"

#include <X11/Xlib.h>
#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

namespace {

constexpr int kPollMs = 2;   // sleep between looks while waiting
constexpr long kFrameMs = 20; // longer than one frame of the toolkit's 60 Hz frame clock

// The X display the toolkit draws on, or null under another backend.
Display* toolkitdisplay()
{
    const wxDisplayInfo info = wxGetDisplayInfo();
    return info.type == wxDisplayX11 ? static_cast<Display*>(info.dpy) : nullptr;
}

} // namespace

bool waitfor(const std::function<bool()>& condition, int limitMs)
{
    wxStopWatch clock;
    while (!condition()) {
        if (clock.Time() >= limitMs)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(kPollMs);
    }
    return true;
}

bool settleevents(int limitMs)
{
    Display* display = toolkitdisplay();
    wxStopWatch clock;
    long quietSince = 0;
    do {
        const bool busy = wxTheApp->Pending() || wxTheApp->HasPendingEvents();
        wxTheApp->Yield(true);
        // What the main loop does when it runs dry: idle handlers, and the windows closed
        // meanwhile are destroyed.
        wxTheApp->ProcessIdle();
        // Every request sent so far answered: the events it causes are now in the queue.
        if (display != nullptr)
            XSync(display, False);
        if (busy || wxTheApp->Pending() || wxTheApp->HasPendingEvents())
            quietSince = clock.Time();
        // A repaint asked for waits for the toolkit's next frame: quiet for a whole frame
        // interval means nothing is left to come.
        else if (clock.Time() - quietSince >= kFrameMs)
            return true;
        wxMilliSleep(kPollMs);
    } while (clock.Time() < limitMs);
    return false;
}
