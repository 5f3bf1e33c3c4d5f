// The shown owner of a dialog and the dialog centred over it.
#include "platform/ui/dialogowner.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace {

// A candidate owner is present, is not the window being placed, is shown, and is not about to be
// destroyed.
bool usable(wxWindow* w, wxWindow* exclude)
{
    return w && w != exclude && w->IsShown() && !w->IsBeingDeleted();
}

// The top-level window that holds w.
wxWindow* toplevelof(wxWindow* w)
{
    while (w && !w->IsTopLevel())
        w = w->GetParent();
    return w;
}

// Tries in order the preferred window's top-level window, the active window's, the application's
// top window, then each top-level window; exclude keeps a dialog from being chosen as its own
// owner.
wxWindow* findowner(wxWindow* preferred, wxWindow* exclude)
{
    wxWindow* top = toplevelof(preferred);
    if (usable(top, exclude))
        return top;
    wxWindow* active = wxGetActiveWindow() ? toplevelof(wxGetActiveWindow()) : nullptr;
    if (usable(active, exclude))
        return active;
    if (wxTheApp && usable(wxTheApp->GetTopWindow(), exclude))
        return wxTheApp->GetTopWindow();
    for (wxWindow* w : wxTopLevelWindows)
        if (usable(w, exclude))
            return w;
    return nullptr;
}

} // namespace

wxWindow* shownowner(wxWindow* preferred)
{
    return findowner(preferred, nullptr);
}

void centreonowner(wxWindow* window, wxWindow* preferred)
{
    if (!window)
        return;
    wxWindow* owner = findowner(preferred, window);
    const wxSize size = window->GetSize();
    // The display under the owner, or under the window itself when there is no owner; display 0
    // when neither is on a display.
    const int displayIndex = wxDisplay::GetFromWindow(owner ? owner : window);
    const wxRect screen =
        wxDisplay(displayIndex == wxNOT_FOUND ? 0u : static_cast<unsigned>(displayIndex))
            .GetClientArea();
    const wxRect over = owner ? owner->GetScreenRect() : screen;
    // For example, a 400-wide owner at x 100 and a 200-wide dialog give x = 100 + (400 - 200) / 2
    // = 200.
    int x = over.x + (over.width - size.x) / 2;
    int y = over.y + (over.height - size.y) / 2;
    // The whole dialog stays on the display; its top-left corner wins when it is larger.
    x = std::max(screen.x, std::min(x, screen.GetRight() + 1 - size.x));
    y = std::max(screen.y, std::min(y, screen.GetBottom() + 1 - size.y));
    window->Move(x, y);
}
