// The coordination dialog: the seven settings copied into working members, bound to the
// controls, stored back on OK only; then the list is written and handed to the window.
#include "manual/ccoord.h"

#include "app/bondlist.h"
#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "dialogs/windowservices.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Pixel spacing: kColumnBorder surrounds each block added to the top sizer, and kItemBorder
// surrounds each control inside a block.
constexpr int kColumnBorder = 5;
constexpr int kItemBorder = 2;
constexpr int kLimitWidth = 54;  // pixels
constexpr int kFactorWidth = 60; // pixels
// Upper bound for the two distance limits, central-ligand and ligand-ligand. The angle limit and
// the radii factor are bound only by kUntestedBound.
constexpr double kDistanceMax = 10.0;
// Only the form of these numbers is tested, not their range.
constexpr double kUntestedBound = 1e10;

// Every limit label, the radii factor's included, gets the same id kCoordLabelId. The labels
// cannot be told apart by id, and the code here addresses controls only through the field ids.
wxStaticText* limitlabel(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, kCoordLabelId, text);
}

// Builds an empty one-line field of the given pixel width; a height of -1 keeps the default. Its
// content is left to the validator that Run sets on its id.
wxTextCtrl* field(wxWindow* parent, int id, int width)
{
    return new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(width, -1));
}

// A row that holds one control at the left.
wxSizer* leftrow(wxWindow* control)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, kItemBorder);
    return row;
}

// Builds the text under the radio box. The label is looked up only when atom is a 1-based index
// within the input atoms and the table exists; otherwise it stays empty. For example, atom 0 gives
// "Number: 0  label: ".
wxString atomtext(int32_t atom)
{
    const char* label = "";
    if (atom >= 1 && atom <= ModelData.inputAtomCount && inputAtoms != nullptr)
        label = inputAtoms[atom - 1].label;
    return wxString::Format("Number: %d  label: %s", atom, wxString::FromUTF8(label));
}

} // namespace

Ccoord::Ccoord() = default;
Ccoord::~Ccoord() = default;

// Run sets every validator by control id right after this call, so each id it uses must be created
// here. Order: radio box and atom text beside the OK/Cancel/Help column, the limits grid, the two
// check boxes, then the factor row.
void Ccoord::BuildLayout()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    const int border = AppState.sizerBorder;

    auto* first = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    const wxString choices[] = {"All atoms", "Selected atom only:"};
    left->Add(new wxRadioBox(this, kCoordWhichId, "Which atoms", wxDefaultPosition, wxDefaultSize,
                             2, choices, 1, wxRA_SPECIFY_COLS),
              0, wxALIGN_CENTER_HORIZONTAL | wxALL, kItemBorder);
    left->Add(new wxStaticText(this, kCoordAtomTextId, atomtext(atomNumber)), 0, wxEXPAND | wxALL,
              kItemBorder);
    first->Add(left, 0, wxALL, kColumnBorder);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(makestandardbutton(this, kOkId, "OK"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL,
                 border);
    buttons->Add(makestandardbutton(this, kCancelId, "Cancel"), 0,
                 wxALIGN_CENTER_HORIZONTAL | wxALL, border);
    buttons->Add(makestandardbutton(this, kHelpId, "Help"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL,
                 border);
    first->Add(buttons, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    top->Add(first, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);

    // Two columns: each limits entry adds its label and then its field, so label and field share a
    // row.
    auto* grid = new wxFlexGridSizer(2);
    const struct {
        const char* label;
        int id;
    } limits[] = {{"Distance limit , central-ligand (A):", kCoordCentralId},
                  {"Distance limit , ligand-ligand (A):", kCoordLigandId},
                  {"Distance limit for angles (A):", kCoordAnglesLimitId}};
    for (const auto& l : limits) {
        grid->Add(limitlabel(this, l.label), 0, wxALIGN_CENTER_VERTICAL | wxALL, kItemBorder);
        grid->Add(field(this, l.id, kLimitWidth), 0, wxALIGN_CENTER | wxALL, kItemBorder);
    }
    top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, kColumnBorder);

    top->Add(leftrow(
                 new wxCheckBox(this, kCoordDoAnglesId, "Do angles and ligand-ligand distances")),
             0, wxALL, kColumnBorder);
    top->Add(leftrow(new wxCheckBox(this, kCoordUseRadiiId, "Use radii to screen sorted lists")), 0,
             wxALL, kColumnBorder);
    auto* factor = new wxBoxSizer(wxHORIZONTAL);
    factor->Add(limitlabel(this, "Factor for sum of radii:"), 0, wxALIGN_CENTER | wxALL,
                kItemBorder);
    factor->Add(field(this, kCoordFactorId, kFactorWidth), 0, wxALIGN_CENTER | wxALL, kItemBorder);
    top->Add(factor, 0, wxALL, kColumnBorder);
    SetSizerAndFit(top);
}

bool Ccoord::Run(int32_t atom, wxWindow* parent)
{
    ModelDataBlock& m = ModelData;
    atomNumber = atom;
    // A stored choice other than 0 or 1 would match neither radio button, so it is reset to All
    // atoms. This reset happens before the dialog opens and is kept even after Cancel.
    if (m.coordWhichAtoms != 0 && m.coordWhichAtoms != 1)
        m.coordWhichAtoms = 0;
    // The dialog edits these working copies. ModelData is written only after OK, so a failed
    // Create or a Cancel leaves the other six settings as they were.
    doAngles = m.coordDoAngles != 0;
    centralLimit = m.coordLimitCentral;
    ligandLimit = m.coordLimitLigand;
    whichAtoms = m.coordWhichAtoms;
    useRadii = m.coordUseRadii != 0;
    radiiFactor = m.coordRadiiFactor;
    angleLimit = m.coordLimitAngles;
    if (!Create(parent, "Coordination of Atoms", "HIDD_COORD"))
        return false;
    BuildLayout();
    SetRadioValidator(kCoordWhichId, &whichAtoms);
    // The two distance limits must lie in 0 to kDistanceMax. The angle limit and the factor get
    // the wide untested bounds.
    SetDblValidator(kCoordCentralId, &centralLimit, true, 0.0, kDistanceMax);
    SetDblValidator(kCoordLigandId, &ligandLimit, true, 0.0, kDistanceMax);
    SetDblValidator(kCoordAnglesLimitId, &angleLimit, false, -kUntestedBound, kUntestedBound);
    SetCheckValidator(kCoordDoAnglesId, &doAngles);
    SetCheckValidator(kCoordUseRadiiId, &useRadii);
    SetDblValidator(kCoordFactorId, &radiiFactor, false, -kUntestedBound, kUntestedBound);
    // Any result other than kOkId, Cancel included, returns false before anything is stored.
    if (RunModal() != kOkId)
        return false;

    // Stored back as 0/1 integers, in the same form in which they were read.
    m.coordDoAngles = doAngles ? 1 : 0;
    m.coordLimitCentral = centralLimit;
    m.coordLimitLigand = ligandLimit;
    m.coordWhichAtoms = whichAtoms;
    m.coordUseRadii = useRadii ? 1 : 0;
    m.coordRadiiFactor = radiiFactor;
    m.coordLimitAngles = angleLimit;
    // All atoms is passed on as atom -1. Otherwise the 1-based number given to Run goes to
    // writebondlist unchanged.
    if (whichAtoms == 0)
        atomNumber = -1;
    std::string path;
    // The settings are already stored at this point, so a failed write returns false but keeps
    // them.
    if (!writebondlist(atomNumber, path))
        return false;
    // The listing is shown only when a handler is installed. Without one, the file is still
    // written and true is returned.
    if (windowServices.showCoordListing)
        windowServices.showCoordListing(path);
    return true;
}
