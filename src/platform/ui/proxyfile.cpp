// Represented file and modified mark of document windows, through the toolkit's top-level
// window (a no-op where the platform shows no proxy icon).
#include "platform/ui/proxyfile.h"

#include <wx/toplevel.h>

void setproxyfile(wxWindow* window, const char* path)
{
    auto* top = wxDynamicCast(window, wxTopLevelWindow);
    if (!top)
        return;
    top->SetRepresentedFilename(wxString::FromUTF8(path ? path : ""));
    top->OSXSetModified(false);
}
