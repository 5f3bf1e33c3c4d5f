// One line of plot text on the device context, the drawing port or PostScript.
#include "plots/plottext.h"

#include "base/appstate.h"
#include "output/latin1text.h"
#include "output/psemit.h"
#include "platform/drawport.h"
#include "plots/plotprimitives.h"

#include <wx/dc.h>

#include <cstring>
#include <string>

int specPlotHeight = 0;

void drawplottext(int device, const char* text, int x, int y)
{
    if (text == nullptr)
        return;
    const std::string latin1 = latin1text(text);
    text = latin1.c_str();
    switch (device) {
    case kDeviceDc:
        if (auto* dc = static_cast<wxDC*>(AppState.drawPort))
            dc->DrawText(wxString::From8BitData(text), x, y);
        break;
    case kDevicePort:
        if (DrawPort* port = CurrentDrawPort()) {
            port->MoveTo(x, y);
            port->DrawText(text, static_cast<int>(std::strlen(text)));
        }
        break;
    case kDevicePostScript:
        if (AppState.psPortrait != 0) {
            psmoveto(x, y);
            psputstring("1 -1 scale ", text, " show 1 -1 scale ");
        } else {
            psmoveto(specPlotHeight - y, x);
            psputstring("1 -1 scale -90 rotate ", text, " show 90 rotate 1 -1 scale ");
        }
        break;
    default:
        break;
    }
}
