// The chooser of the symmetry option. Its items stand for the option codes 1, 2, 4 and 5;
// codes 2 and 3 (a point group from the table or from a file) share "Point group".
#include "cryst/ui/csymdlg.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "cryst/pointgroups.h"
#include "cryst/ui/runsymmetrydialogs.h"
#include "dialogs/dialoglayout.h"

#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(Csymdlg, Validialog)
wxEND_EVENT_TABLE()

namespace {

constexpr int kOptionsId = 8803;
constexpr int kItemNoSymmetry = 4;

// The 0-based item that shows an option code; a code without an item shows the first.
int32_t itemofoption(int32_t code)
{
    if (code == 1 || code == 2)
        return code - 1;
    if (code >= 3 && code <= 5)
        return code - 2;
    return 0;
}

} // namespace

void Csymdlg::BuildLayout()
{
    const int border = AppState.sizerBorder;
    const wxString items[] = {"Space group", "Point group", "Custom point or space group",
                              "Use no symmetry"};
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxRadioBox(this, kOptionsId, "Symmetry options", wxDefaultPosition,
                            wxDefaultSize, 4, items, 1, wxRA_SPECIFY_COLS),
             0, wxALL, border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(makestandardbutton(this, kOkId, "OK"), 0, wxALL, border);
    buttons->Add(makestandardbutton(this, kCancelId, "Cancel"), 0, wxALL, border);
    buttons->Add(makestandardbutton(this, kHelpId, "Help"), 0, wxALL, border);
    row->Add(buttons, 0, wxALL, border);
    SetSizerAndFit(row);
}

int Csymdlg::Run(wxWindow* parent)
{
    optionIndex = itemofoption(ModelData.symOption);
    if (!Create(parent, "Symmetry Option", "HIDD_INPUT1_SYMMETRY"))
        return 0;
    BuildLayout();
    SetRadioValidator(kOptionsId, &optionIndex);
    if (RunModal() != kOkId)
        return 0;
    const int item = optionIndex + 1;
    if (item == kItemNoSymmetry) {
        setnosymmetry();
        jsymop = 5;
    }
    return item;
}
