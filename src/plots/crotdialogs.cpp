// The rotation dialogs of the atoms window: continuous-rotation settings, and step rotations
// about a structure vector or a view axis composed in the pending view rotation.
#include "plots/crotdialogs.h"

#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "model/orientation.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>

// Runs the rotation dialogs. Cautorot copies the continuous-rotation settings from ModelData into
// its fields and writes them back only on OK. Cvecrot and Ccartrot seed their fields, then
// RunSteps builds and binds the controls, clears the pending view rotation and runs the dialog
// modally. Each Rotate press reads the fields, adds one turn to the pending rotation and bumps the
// count. Done applies the pending rotation to the model, while Cancel resets it.
wxBEGIN_EVENT_TABLE(Cautorot, Validialog)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(Cvecrot, Validialog)
    EVT_BUTTON(kRotRotateId, Cvecrot::OnRotate)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(Ccartrot, Validialog)
    EVT_BUTTON(kRotRotateId, Ccartrot::OnRotate)
wxEND_EVENT_TABLE()

namespace {

constexpr int kRotationLabelId = 9005; // labels no code refers to
constexpr int kRotationBorder = 4;     // pixels around each item
constexpr int kRotationFieldWidth = 70;
// The fields take any number the type holds; these bounds are not tested.
constexpr int32_t kRotationIndexBound = 65535;
constexpr double kAngleBound = 1e10;
// The Cartesian step's angle is tested at Done (not at Rotate) against a full turn.
constexpr double kFullTurn = 360.0;

// One row of x, y and z, so the selection index is the axis number 0 to 2; Cautorot and Ccartrot
// share this id.
wxRadioBox* axisbox(wxWindow* parent)
{
    const wxString axes[] = {"x", "y", "z"};
    return new wxRadioBox(parent, kRotAxisId, "Axis", wxDefaultPosition, wxDefaultSize, 3, axes, 3,
                          wxRA_SPECIFY_COLS);
}

// "label" and a text field in one row.
wxSizer* fieldrow(wxWindow* parent, const wxString& label, int id)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, kRotationLabelId, label), 0, wxALIGN_CENTER_VERTICAL | wxALL,
             kRotationBorder);
    row->Add(new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(kRotationFieldWidth, -1)), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, kRotationBorder);
    return row;
}

// The count line, wide enough for its longest text.
wxStaticText* countline(wxWindow* parent, const wxString& widest)
{
    // Made with the widest text, so the best size fits any count; wxST_NO_AUTORESIZE then keeps
    // that size when CountTurn changes the label.
    auto* line = new wxStaticText(parent, kRotCountId, widest);
    line->SetInitialSize(line->GetBestSize());
    line->SetWindowStyle(line->GetWindowStyle() | wxST_NO_AUTORESIZE);
    return line;
}

void addbutton(wxSizer* row, wxWindow* parent, int id, const wxString& label)
{
    // Half the border on each button, so two neighbouring buttons end up kRotationBorder apart.
    row->Add(makestandardbutton(parent, id, label), 0, wxALL, kRotationBorder / 2);
}

} // namespace

// ---------------------------------------------------------------------------
// CONTINUOUS ROTATION
// ---------------------------------------------------------------------------

Cautorot::~Cautorot() = default;

void Cautorot::BuildLayout()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(axisbox(this), 0, wxALL, kRotationBorder);
    sizer->Add(fieldrow(this, "Increment (degrees):", kAutorotIncrementId));
    sizer->Add(fieldrow(this, "Time visible (sec):", kAutorotTimeId));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    addbutton(buttons, this, kOkId, "OK");
    addbutton(buttons, this, kCancelId, "Cancel");
    addbutton(buttons, this, kHelpId, "Help");
    sizer->Add(buttons, 0, wxALL, kRotationBorder);
    SetSizerAndFit(sizer);
}

bool Cautorot::Run(wxWindow* parent)
{
    // The dialog edits copies, so Cancel leaves ModelData untouched.
    timeVisible = ModelData.timeVisible;
    increment = ModelData.autoRotateIncrement;
    axis = ModelData.autoRotateAxis;
    if (!Create(parent, "Continuous Rotation", "HIDD_ROTATE_AUTO"))
        return false;
    BuildLayout();
    SetRadioValidator(kRotAxisId, &axis);
    SetDblValidator(kAutorotIncrementId, &increment, false, -kAngleBound, kAngleBound);
    SetIntValidator(kAutorotTimeId, &timeVisible, false, -kRotationIndexBound, kRotationIndexBound);
    if (RunModal() != kOkId)
        return false;
    ModelData.timeVisible = timeVisible;
    ModelData.autoRotateIncrement = increment;
    ModelData.autoRotateAxis = axis;
    return true;
}

// ---------------------------------------------------------------------------
// STEP ROTATIONS
// ---------------------------------------------------------------------------

bool StepRotationDialog::RunSteps()
{
    // Built here, after the subclass's Create, and bound only after building, so each validator
    // finds its control.
    BuildLayout();
    BindFields();
    // Each opening starts from the identity, so turns left over from an earlier opening cannot
    // carry over.
    resetviewrotation();
    rotationCount = 0;
    SetControlLabel(kRotCountId, "No rotations done");
    if (RunModal() != kOkId) {
        resetviewrotation(); // the presses of a cancelled dialog are dropped
        return false;
    }
    // On Done, the turns of all presses go to the model together, and the Replot box decides the
    // result.
    applyviewrotation();
    return replot;
}

void StepRotationDialog::CountTurn()
{
    ++rotationCount;
    // Shows the running total; for example, the third press gives "No. of rotations made: 3".
    SetControlLabel(kRotCountId, wxString::Format("No. of rotations made: %d", rotationCount));
    Refresh();
}

Cvecrot::~Cvecrot() = default;

void Cvecrot::BuildLayout()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, kRotationLabelId, "Structure vector components (integers)"), 0,
               wxALL, kRotationBorder);
    auto* indices = new wxBoxSizer(wxHORIZONTAL);
    // Fields run left to right as u, v, w, matching the ids that BindFields binds to u, v and w.
    for (int id : {kVecrotUId, kVecrotVId, kVecrotWId})
        indices->Add(new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(kRotationFieldWidth, -1)), 0,
                     wxALL, kRotationBorder);
    sizer->Add(indices);
    sizer->Add(fieldrow(this, "Angle (deg.):", kVecrotAngleId));
    sizer->Add(countline(this, "No. of rotations done:9999999"), 0, wxALL, kRotationBorder);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    addbutton(buttons, this, kRotRotateId, "Rotate");
    addbutton(buttons, this, kCancelId, "Cancel");
    addbutton(buttons, this, kOkId, "Done");
    addbutton(buttons, this, kHelpId, "Help");
    sizer->Add(buttons, 0, wxALL, kRotationBorder);
    sizer->Add(new wxCheckBox(this, kRotReplotId, "Replot"), 0, wxALL, kRotationBorder);
    SetSizerAndFit(sizer);
}

void Cvecrot::BindFields()
{
    SetCheckValidator(kRotReplotId, &replot);
    SetDblValidator(kVecrotAngleId, &angle, false, -kAngleBound, kAngleBound);
    SetIntValidator(kVecrotUId, &u, false, -kRotationIndexBound, kRotationIndexBound);
    SetIntValidator(kVecrotVId, &v, false, -kRotationIndexBound, kRotationIndexBound);
    SetIntValidator(kVecrotWId, &w, false, -kRotationIndexBound, kRotationIndexBound);
}

bool Cvecrot::Run(wxWindow* parent)
{
    replot = true;
    // The angle starts from ModelData.rotateAngle, and the indices start from vectorIndices, which
    // OnRotate updates on every press.
    angle = ModelData.rotateAngle;
    u = vectorIndices[0];
    v = vectorIndices[1];
    w = vectorIndices[2];
    // Taken once at opening and passed to every rotateaboutvector call, so all presses of this
    // opening read the vector against the same cell axes.
    std::memcpy(openingCell, ModelData.cellMatrix, sizeof openingCell);
    if (!Create(parent, "Rotate on Structure Vector", "HIDD_ROTATE_VECROT"))
        return false;
    return RunSteps();
}

void Cvecrot::OnRotate(wxCommandEvent& event)
{
    TransferDataFromWindow(); // stops at a field that does not read; the rest keep their values
    // The stored indices are updated before the zero test, so a refused zero triple still stays in
    // vectorIndices.
    vectorIndices[0] = u;
    vectorIndices[1] = v;
    vectorIndices[2] = w;
    // A refused press turns nothing and leaves the count as it was.
    if (zerotriple(vectorIndices)) {
        showmessage("All vector indices cannot be zero", "Error", MsgButtons::Ok);
        return;
    }
    rotateaboutvector(vectorIndices, openingCell, angle);
    CountTurn();
}

Ccartrot::~Ccartrot() = default;

void Ccartrot::BuildLayout()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(axisbox(this), 0, wxALL, kRotationBorder);
    sizer->Add(fieldrow(this, "Angle (deg.):", kCartrotAngleId));
    sizer->Add(countline(this, "No. of rotations made: 9999999"), 0, wxALL, kRotationBorder);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    addbutton(buttons, this, kRotRotateId, "Rotate");
    addbutton(buttons, this, kCancelId, "Cancel");
    addbutton(buttons, this, kOkId, "Done");
    sizer->Add(buttons, 0, wxALL, kRotationBorder);
    auto* last = new wxBoxSizer(wxHORIZONTAL);
    last->Add(new wxCheckBox(this, kRotReplotId, "Replot"), 0, wxALIGN_CENTER_VERTICAL | wxALL,
              kRotationBorder);
    addbutton(last, this, kHelpId, "Help");
    sizer->Add(last, 0, wxALL, kRotationBorder);
    SetSizerAndFit(sizer);
}

void Ccartrot::BindFields()
{
    SetCheckValidator(kRotReplotId, &replot);
    SetDblValidator(kCartrotAngleId, &angle, true, -kFullTurn, kFullTurn);
    SetRadioValidator(kRotAxisId, &axis);
}

bool Ccartrot::Run(wxWindow* parent)
{
    replot = true;
    angle = ModelData.rotateAngle;
    // The axis always opens at x, whatever was chosen before; Cautorot instead reads its axis from
    // ModelData.
    axis = 0;
    if (!Create(parent, "Rotate on Cartesian Axis", "HIDD_ROTATE_CARTROT"))
        return false;
    return RunSteps();
}

void Ccartrot::OnRotate(wxCommandEvent& event)
{
    TransferDataFromWindow(); // no limit test here: Done tests the angle
    // Each press turns by the field's current angle about axis 0 x, 1 y or 2 z, so two presses at
    // 30 degrees about one axis add 60 in all.
    rotateaboutaxis(axis, angle);
    CountTurn();
}
