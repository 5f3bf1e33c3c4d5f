// The Window menu items: one table of ids and labels, appended in order.
#include "mainwin/windowmenu.h"

#include <wx/menu.h>

namespace {

struct WindowMenuItem {
    int id;
    const char* label;
};

const WindowMenuItem kWindowMenuItems[] = {
    {kWindowControlId, "&Control Window..."},
    {kWindowOutputId, "&Output Window..."},
    {kWindowAtomsPlotId, "&Atoms Plot Window..."},
    {kWindowSpectrumPlotId, "&Spectrum Plot Window..."},
    {kWindowBondsId, "&Bonds && Angles Window..."}, // "&&": a literal ampersand
    {kWindowInteractionsId, "&Interactions Window..."},
};

} // namespace

void BuildWindowMenu(wxMenu* menu)
{
    for (const WindowMenuItem& item : kWindowMenuItems)
        menu->Append(item.id, item.label, wxEmptyString, wxITEM_NORMAL);
}
