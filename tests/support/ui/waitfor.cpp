// Waits for a condition or for the display and the toolkit to settle.
#include "support/ui/waitfor.h"

#include <X11/Xlib.h>
#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

namespace {

constexpr int kPollMs = 2; // sleep between looks while waiting for a condition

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
    do {
        wxTheApp->Yield(true);
        // What the main loop does when it runs dry: idle handlers, and the windows closed
        // meanwhile are destroyed.
        wxTheApp->ProcessIdle();
        // Every request sent so far answered: the events it causes are now in the queue.
        if (display != nullptr)
            XSync(display, False);
        if (!wxTheApp->Pending() && !wxTheApp->HasPendingEvents())
            return true;
    } while (clock.Time() < limitMs);
    return false;
}
