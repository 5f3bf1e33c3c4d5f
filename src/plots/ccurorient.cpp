// "Current Orientation": four read-out lines in the listing font.
#include "plots/ccurorient.h"

#include "dialogs/binders.h"
#include "dialogs/dialoglayout.h"
#include "model/orientation.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <utility>

// Shows the model's current orientation, read only. BuildLayout makes two headed groups, each a
// two-column grid with a "Vector" line and a "Face" line. Run fills the four value texts from
// currentorientation, each formatted by orientationline. There are only Help and OK buttons, and
// nothing is written back.
wxBEGIN_EVENT_TABLE(Ccurorient, Validialog)
wxEND_EVENT_TABLE()

namespace {

constexpr int kOrientLabelId = 9005;
constexpr int kOrientBorder = 4;
constexpr int kIndent = 16; // pixels before "Vector" and "Face"
// Made with this text, so that every read-out fits.
const char* const kWidestLine = "-0.000 -0.000 -0.000";
constexpr int kSlack = 4; // pixels beyond the widest line

} // namespace

Ccurorient::~Ccurorient() = default;

void Ccurorient::BuildLayout()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // All plain labels share kOrientLabelId; only the four value texts have ids of their own, and
    // those are what Run looks up.
    sizer->Add(new wxStaticText(this, kOrientLabelId, "Components in Structure Axes"), 0, wxALL, kOrientBorder);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(makestandardbutton(this, kHelpId, "Help"), 0, wxALL, kOrientBorder / 2);
    buttons->Add(makestandardbutton(this, kOkId, "OK"), 0, wxALL, kOrientBorder / 2);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, kOrientBorder);
    const struct {
        const char* heading;
        int vectorId, faceId;
    } groups[] = {
        {"View direction ( x observer )", kCurorientViewVectorId, kCurorientViewFaceId},
        {"Vertical ( z observer )", kCurorientVerticalVectorId, kCurorientVerticalFaceId},
    };
    for (const auto& g : groups) {
        sizer->Add(new wxStaticText(this, kOrientLabelId, g.heading), 0, wxALL, kOrientBorder);
        auto* grid = new wxFlexGridSizer(2, 0, 0);
        for (const auto& [label, id] : {std::pair<const char*, int>{"Vector", g.vectorId},
                                        std::pair<const char*, int>{"Face", g.faceId}}) {
            grid->Add(new wxStaticText(this, kOrientLabelId, label), 0, wxLEFT | wxRIGHT, kOrientBorder);
            // The font is set before the width is measured, so GetTextExtent sizes the field in
            // the listing font.
            auto* value = new wxStaticText(this, id, kWidestLine);
            value->SetFont(listingfont());
            value->SetInitialSize(wxSize(value->GetTextExtent(kWidestLine).x + kSlack, -1));
            grid->Add(value, 0, wxLEFT | wxRIGHT, kOrientBorder);
        }
        sizer->Add(grid, 0, wxLEFT, kIndent);
    }
    SetSizerAndFit(sizer);
}

bool Ccurorient::Run(wxWindow* parent)
{
    if (!Create(parent, "Current Orientation", "HIDD_ROTATE_ORIENT"))
        return false;
    BuildLayout();
    // Four triples, in the same order as ids below: view vector, view face, vertical vector,
    // vertical face.
    double lines[4][3];
    currentorientation(lines);
    const int ids[4] = {kCurorientViewVectorId, kCurorientViewFaceId, kCurorientVerticalVectorId,
                        kCurorientVerticalFaceId};
    // The labels can be set only here, after BuildLayout, because SetControlLabel needs the
    // controls to exist.
    for (int k = 0; k < 4; ++k)
        SetControlLabel(ids[k], orientationline(lines[k]));
    // False when the dialog closes any way other than OK.
    return RunModal() == kOkId;
}
