// The page-margins dialog: inches in AppState shown and edited as whole millimetres.
#include "mainwin/cmacmarg.h"

#include "base/appstate.h"
#include "base/roundtoint.h"
#include "dialogs/dialoglayout.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// The table declares no handlers of its own; the dialog adds nothing to what Validialog already
// handles.
wxBEGIN_EVENT_TABLE(Cmacmarg, Validialog)
wxEND_EVENT_TABLE()

namespace {

// One factor serves both directions: inches from AppState are multiplied by it to fill the fields,
// and the fields' millimetres are divided by it on OK.
constexpr double kMillimetresPerInch = 25.4;
// The labels share one id because nothing looks them up; only the four field ids below are used,
// by the validators in Run.
constexpr int kMarginLabelId = 18471; // shared by the four labels
constexpr int kLeftId = 18473;
constexpr int kRightId = 18474;
constexpr int kTopId = 18475;
constexpr int kBottomId = 18476;
constexpr int kMarginFieldWidth = 60; // pixels
// The fields take any whole number the type holds; these bounds are not tested.
constexpr int32_t kMarginBound = 65535;

// Nearest whole millimetre, halves away from zero.
int32_t tomillimetres(double inches)
{
    // For example, 1.0 inch gives 25.4 and shows as 25 mm, while 0.5 inch gives 12.7 and shows as
    // 13 mm.
    return roundtoint(inches * kMillimetresPerInch);
}

} // namespace

void Cmacmarg::BuildLayout()
{
    constexpr int kMarginButtonBorder = 2;
    constexpr int kGridBorder = 5;
    constexpr int kItemBorder = 2;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(makehelpcancelokrow(this, kMarginButtonBorder), 0, wxALIGN_RIGHT | wxALL,
               kMarginButtonBorder);
    // The grid has 2 rows and 4 columns, so each row holds two label-and-field pairs: Left and
    // Right on the first row, Top and Bottom on the second.
    auto* grid = new wxFlexGridSizer(2, 4, 0, 0);
    auto add = [&](const char* label, int id) {
        grid->Add(new wxStaticText(this, kMarginLabelId, label), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, kItemBorder);
        // A height of -1 leaves the field's height to the toolkit; only its width is fixed.
        grid->Add(new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(kMarginFieldWidth, -1)), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, kItemBorder);
    };
    add("Left margin (mm):", kLeftId);
    add("Right margin (mm):", kRightId);
    add("Top margin (mm):", kTopId);
    add("Bottom margin (mm):", kBottomId);
    sizer->Add(grid, 0, wxALL, kGridBorder);
    SetSizerAndFit(sizer);
}

bool Cmacmarg::Run(wxWindow* parent)
{
    // The members are filled before the dialog exists so that the validators attached below start
    // from the current margins.
    left = tomillimetres(AppState.marginLeft);
    right = tomillimetres(AppState.marginRight);
    top = tomillimetres(AppState.marginTop);
    bottom = tomillimetres(AppState.marginBottom);
    if (!Create(parent, "Print Page Margins", "STR_MACMARG"))
        return false;
    BuildLayout();
    // The validators are bound to the fields by id, so they must come after BuildLayout has
    // created those fields.
    SetIntValidator(kLeftId, &left, false, -kMarginBound, kMarginBound);
    SetIntValidator(kRightId, &right, false, -kMarginBound, kMarginBound);
    SetIntValidator(kTopId, &top, false, -kMarginBound, kMarginBound);
    SetIntValidator(kBottomId, &bottom, false, -kMarginBound, kMarginBound);
    // Any answer other than OK returns here, and AppState keeps its inches even if the fields were
    // edited.
    if (RunModal() != kOkId)
        return false;
    // The round trip is not exact: a 1.0-inch margin shown as 25 mm comes back as 25 / 25.4, about
    // 0.984 inch, whenever OK is pressed.
    AppState.marginLeft = left / kMillimetresPerInch;
    AppState.marginRight = right / kMillimetresPerInch;
    AppState.marginTop = top / kMillimetresPerInch;
    AppState.marginBottom = bottom / kMillimetresPerInch;
    return true;
}
