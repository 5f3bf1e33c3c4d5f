// The lifetime of the atoms and spectra windows as the main window sees it: their globals,
// their makers, and closing them.
#include "mainwin/mainframe.h"

#include "output/epswriter.h"
#include "output/rasterbands.h"
#include "platform/msgservice.h"
#include "plots/atframe.h"
#include "plots/atomsplot.h"
#include "plots/specframe.h"
#include "plots/spectraplot.h"

wxFrame* atFrame = nullptr;
wxFrame* specFrame = nullptr;

namespace {

// The window goes at once (its destructor may clear the global itself).
void closeplotwindow(wxFrame*& global)
{
    wxFrame* window = global;
    global = nullptr;
    delete window;
}

} // namespace

void ClosePlotWindows()
{
    closeplotwindow(atFrame);
    closeplotwindow(specFrame);
}

void CloseSpectraWindow()
{
    closeplotwindow(specFrame);
}

void EndAtomsRotation()
{
    if (auto* window = dynamic_cast<AtFrame*>(atFrame))
        window->StopContinuousRotation();
}

void notavailable(const char* command)
{
    infomessage("%s: this function is not available yet.", command);
}
