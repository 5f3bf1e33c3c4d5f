// The coordination window's owner: the main window when there is one (its coordFrame and
// open flag, which its Window menu raises), else a window kept here with the start-up window
// as parent. Both take their place from ModelData.coordWindowRect.
#include "mainwin/coordwindow.h"

#include "base/modeldata.h"
#include "mainwin/initframe.h"
#include "mainwin/mainframe.h"
#include "mainwin/myapp.h"
#include "mainwin/textframe.h"
#include "mainwin/windowrect.h"
#include "manual/ccoord.h"

namespace {

// The window shown while no main window exists.
bool startCoordOpen = false;
TextFrame* startCoordFrame = nullptr;

} // namespace

bool runcoordination(int32_t atomNumber, wxWindow* parent)
{
    Ccoord dialog;
    return dialog.Run(atomNumber, parent);
}

void showcoordwindow(const std::string& path)
{
    const wxString file = wxString::FromUTF8(path.c_str());
    const wxString title = "Atom Coordination (File: Bonds.knd)";
    bool* open = &startCoordOpen;
    TextFrame** frame = &startCoordFrame;
    wxWindow* parent = topFrame;
    if (mainFrame) {
        open = &mainFrame->coordOpen;
        frame = &mainFrame->coordFrame;
        parent = mainFrame;
    }
    if (*open && *frame) {
        (*frame)->LoadFile(file);
        return;
    }
    *frame = new TextFrame(&ModelData.coordWindowRect, open, file, parent, wxID_ANY, title,
                           kCascadeCoordination);
}
