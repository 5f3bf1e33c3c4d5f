// Screenshots: the window read from the X display by ImageMagick's import into a PNG file.
#include "support/ui/screenshot.h"

#include "support/ui/dialogdriver.h"
#include "support/ui/waitfor.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <unistd.h>

#include <cstdlib>

bool savewindowscreenshot(wxWindow* window, const std::string& path)
{
    // Without a window manager the toolkit's idea of a window's screen position is not
    // reliable, so the window is found by a title of its own for the moment of the capture.
    wxTopLevelWindow* top = wxDynamicCast(wxGetTopLevelParent(window), wxTopLevelWindow);
    if (!top)
        return false;
    const wxString title = top->GetTitle();
    const std::string unique = "kelnaro-screenshot-" + std::to_string(getpid());
    top->SetTitle(unique);
    top->Raise();
    top->Update();
    settleevents();
    std::string command = "import -window '" + unique + "' '" + path + "' 2>/dev/null";
    bool ok = std::system(command.c_str()) == 0;
    top->SetTitle(title);
    return ok;
}
