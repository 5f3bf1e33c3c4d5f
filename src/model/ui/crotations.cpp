// The pre-calculation rotations dialog. The polymer option is one flag; it is stored in all
// three words of ModelData.rotateLatticeFlags, and the calculation reads the first.
#include "model/ui/crotations.h"

#include "app/crystalsetting.h"
#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Width of each of the three rotation fields, in pixels.
constexpr int kFieldWidth = 90; // pixels
// Lower and upper limit given to all three rotation validators; at this size the fields in effect
// take any angle that reads as a number.
constexpr double kBound = 1e10; // degrees; not tested

} // namespace

wxBEGIN_EVENT_TABLE(Crotations, Validialog)
wxEND_EVENT_TABLE()

Crotations::~Crotations() = default;

// The edit copies are loaded from ModelData before the validators are bound, so the dialog opens
// on the stored values; ModelData is written only after OK, and Cancel or a failed Create leaves
// it as it was.
bool Crotations::Run(wxWindow* parent)
{
    if (!Create(parent, "Pre-Calculation Rotations", "HIDD_ROTATIONS"))
        return false;
    rotX = ModelData.preRotation[0];
    rotY = ModelData.preRotation[1];
    rotZ = ModelData.preRotation[2];
    // A non-zero first word shows the box checked; the other two words are not looked at here.
    rotateFlags = ModelData.rotateLatticeFlags[0] != 0;
    // The controls must exist before the validators below are bound to them by id.
    BuildLayout(this, true);
    SetDblValidator(kRotationFieldId, &rotX, false, -kBound, kBound);
    SetDblValidator(kRotationFieldId + 1, &rotY, false, -kBound, kBound);
    SetDblValidator(kRotationFieldId + 2, &rotZ, false, -kBound, kBound);
    SetCheckValidator(kRotateFlagsId, &rotateFlags);
    if (RunModal() != kOkId)
        return false;
    ModelData.preRotation[0] = rotX;
    ModelData.preRotation[1] = rotY;
    ModelData.preRotation[2] = rotZ;
    // Every word gets the same 0 or 1, so after OK the three words agree whatever they held
    // before.
    for (int32_t& word : ModelData.rotateLatticeFlags)
        word = rotateFlags ? 1 : 0;
    // Called only once the new rotations and flags are in ModelData.
    proposerotations();
    return true;
}

// With fit true the window is sized to the sizer's minimum; with false the sizer is only installed
// and the parent keeps its size.
void Crotations::BuildLayout(wxWindow* parent, bool fit)
{
    const int border = AppState.sizerBorder;
    constexpr int kSpacerWidth = 20, kSpacerHeight = 10;
    auto* top = new wxBoxSizer(wxHORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(parent, wxID_ANY, "Rotations on reference axes (degrees)"), 0,
              wxALL, border);
    // Two columns per row: the axis label, then its field.
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    const char* const labels[] = {"x-axis:", "y-axis:", "z-axis:"};
    for (int i = 0; i < 3; ++i) {
        grid->Add(new wxStaticText(parent, wxID_ANY, labels[i]), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, border);
        // The ids kRotationFieldId + 0..2 are the ones Run binds to rotX, rotY and rotZ.
        grid->Add(new wxTextCtrl(parent, kRotationFieldId + i, "", wxDefaultPosition,
                                 wxSize(kFieldWidth, -1)),
                  0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    }
    left->Add(grid, 0, wxALL, border);
    left->Add(kSpacerWidth, kSpacerHeight, 0, wxALL, border);
    // Bound in Run to rotateFlags through kRotateFlagsId.
    left->Add(new wxCheckBox(parent, kRotateFlagsId, "Rotate lattice translation flags (polymers)"),
              0, wxALL, border);
    top->Add(left, 0, wxALL, border);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(makestandardbutton(parent, kOkId, "OK"), 0, wxALL, border);
    buttons->Add(makestandardbutton(parent, kCancelId, "Cancel"), 0, wxALL, border);
    buttons->Add(makestandardbutton(parent, kHelpId, "Help"), 0, wxALL, border);
    top->Add(buttons, 0, wxALL, border);

    if (fit)
        parent->SetSizerAndFit(top);
    else
        parent->SetSizer(top);
}
