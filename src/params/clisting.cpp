// The listing options dialog: the eleven flags are edited as check boxes, ticked while the
// section is written, and stored together on OK.
#include "params/clisting.h"

#include "base/appstate.h"
#include "dialogs/dialoglayout.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

// The table is empty, so the dialog adds no handlers of its own beyond those Validialog supplies.
wxBEGIN_EVENT_TABLE(Clisting, Validialog)
wxEND_EVENT_TABLE()

namespace {

constexpr int kListingBorder = 4;

// The boxes top to bottom: the flag each edits and its label.
const struct {
    // Indexes both kListingBoxIds and written. A box therefore gets the id of its flag, not of its
    // row: S-vectors (flag 7) is the fourth box but uses kListingBoxIds[7], and the validator
    // bound to it in Run edits written[7].
    int flag;
    const char* label;
} kPlaces[kListingFlagCount] = {
    {0, "Input atoms and other data"},
    {1, "Cartesian symmetry matrices   "},
    {2, "Bonds and angles"},
    {7, "S-vectors"},
    {3, "Final atom list"},
    {4, "Representations of species"},
    {5, "Symmetry coordinates  "},
    {8, "Correlation coefficients"},
    {10, "Basic data for each mode"},
    {6, "Detailed data for each mode"},
    {9, "Contribution of F's to modes"},
};

} // namespace

Clisting::~Clisting() = default;

bool Clisting::Run(wxWindow* parent)
{
    if (!Create(parent, "Listings in Printed Output", "HIDD_LISTING"))
        return false;
    // A stored 0 means the section is written and shows ticked. Any other value shows the box
    // cleared.
    for (int i = 0; i < kListingFlagCount; ++i)
        written[i] = ModelData.listingFlags[i] == 0;
    // The boxes must exist before the validators below are bound to them by id.
    BuildLayout();
    for (int i = 0; i < kListingFlagCount; ++i)
        SetCheckValidator(kListingBoxIds[i], &written[i]);
    // After Cancel, written is never copied back, so listingFlags stay exactly as they were.
    if (RunModal() != kOkId)
        return false;
    for (int i = 0; i < kListingFlagCount; ++i)
        ModelData.listingFlags[i] = written[i] ? 0 : 1;
    return true;
}

void Clisting::BuildLayout()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Listing data");
    for (const auto& place : kPlaces)
        group->Add(new wxCheckBox(this, kListingBoxIds[place.flag], place.label), 0, wxALL,
                   kListingBorder);
    row->Add(group, 0, wxALL, kListingBorder);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(makestandardbutton(this, kOkId, "OK"), 0, wxALL, kListingBorder);
    buttons->Add(makestandardbutton(this, kCancelId, "Cancel"), 0, wxALL, kListingBorder);
    buttons->Add(makestandardbutton(this, kHelpId, "Help"), 0, wxALL, kListingBorder);
    row->Add(buttons, 0, wxALL, kListingBorder);
    SetSizer(row);
    row->SetSizeHints(this);
}

bool runlisting(wxWindow* parent, bool dataSetLoaded)
{
    // Snapshot taken before the dialog runs, so the loop below can tell which flags OK changed. A
    // stored 2 rewritten as 1 counts as a change.
    int32_t before[kListingFlagCount];
    for (int i = 0; i < kListingFlagCount; ++i)
        before[i] = ModelData.listingFlags[i];
    Clisting dialog;
    const bool ok = dialog.Run(parent);
    // ok and dataSetLoaded sit in the loop condition, so after Cancel, or with no data set loaded,
    // nothing is compared and dataModified is left alone.
    for (int i = 0; ok && dataSetLoaded && i < kListingFlagCount; ++i)
        if (ModelData.listingFlags[i] != before[i])
            AppState.dataModified = 1;
    return ok;
}
