// The spectra window's choice bar: the isotope configuration, the infrared, Raman and NRVS
// choices with the species entries of the data set's point group, PED, Output, Parameters and
// Help, laid out in two rows with each label above its control.
#include "plots/specframe.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "cryst/activities.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kChoiceWidth = 100; // pixels
constexpr int kButtonWidth = 90;  // pixels
constexpr int kSpinWidth = 40;    // pixels
constexpr int kCellBorder = 2;    // pixels around each control
constexpr int kGridBorder = 5;    // pixels around the grid
// The spin control offers at most this many isotope configurations, however many the data set
// defines.
constexpr int kMaxIsoConfigs = 3;

// Item 0 is the plain "Output" heading, which the constructor selects after filling the choice.
const char* const kOutputItems[] = {"Output",        "Raster",    "PICT",     "PostScript",
                                    "Print Current", "Print All", "Text File"};
const char* const kNrvsItems[] = {"None", "Average", "x", "y", "z"};

int buttonheight()
{
    // A height of -1 lets the button take its default height when no control height has been set.
    return AppState.controlHeight > 0 ? AppState.controlHeight : -1;
}

// "None", "Average" and one entry per activity of the data set's group.
void fillcomponents(wxChoice* choice, bool raman)
{
    choice->Append("None");
    choice->Append("Average");
    // activityentries fills three infrared and six Raman entries, so a filled Raman choice has
    // eight items and an infrared one five, counting None and Average.
    Activity ir[3], ra[6];
    if (!activityentries(ir, ra))
        return; // no group with entries: None and Average only
    const Activity* entries = raman ? ra : ir;
    const int count = raman ? 6 : 3;
    for (int k = 0; k < count; ++k)
        choice->Append(speciesentrytext(entries[k].species, entries[k].component, raman));
}

// Shows a stored selection index; the null check covers the NRVS choice, which exists only when
// NRVS was enabled when the panel was built.
void setselection(wxChoice* choice, int32_t stored)
{
    if (choice == nullptr)
        return;
    // A selection beyond the items (a damaged data file) shows as None.
    const int n = static_cast<int>(choice->GetCount());
    // For example, a stored 7 on a five-item choice shows item 0, None.
    const int shown = stored >= 0 && stored < n ? stored : 0;
    if (choice->GetSelection() != shown)
        choice->SetSelection(shown);
}

} // namespace

// An empty string is returned for a species or component out of range; fillcomponents still
// appends it as an empty item, so later entries keep their indices.
std::string speciesentrytext(int32_t species, int32_t component, bool raman)
{
    const int names = raman ? 10 : 3;
    const char* const* list = raman ? ramanComponentNames : irComponentNames;
    // Species numbers are 1-based and checked against the smaller of the data set's count and the
    // table's slots.
    const int32_t speciesCount = std::min<int32_t>(ModelData.speciesCount, kSpeciesSlots);
    if (species < 1 || species > speciesCount || component < 1 || component > names)
        return std::string();
    // snprintf cuts a longer line to 63 characters rather than overrunning the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%-5s -  %-10s", ModelData.species[species - 1].name,
                  list[component - 1]);
    return text;
}

UpperPanel::UpperPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
    const ModelDataBlock& m = ModelData;
    const bool nrvs = m.nrvsEnabled != 0;
    const int configs = std::min<int32_t>(m.isoConfigDefined, kMaxIsoConfigs);
    // NRVS adds one column to each row: an NRVS label above the NRVS choice.
    gridColumns = nrvs ? 6 : 5;

    auto* box = new wxBoxSizer(wxVERTICAL);
    // The grid fills row by row in the order of Add, so each label lands above the control added
    // at the same position of row 2: Isoconfig above Output, the empty cell above PED, and
    // Parameters above Help.
    auto* grid = new wxGridSizer(2, gridColumns, 0, 0);
    const int cell = wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL;
    auto label = [&](int labelId, const char* text) {
        grid->Add(new wxStaticText(this, labelId, text), 0, cell, kCellBorder);
    };

    // Row 1: the labels, Parameters.
    if (configs > 1) {
        auto* iso = new wxBoxSizer(wxHORIZONTAL);
        iso->Add(new wxStaticText(this, kSpecIsoLabelId, "Isoconfig:"), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, kCellBorder);
        isoSpin = new wxSpinCtrl(this, kSpecIsoSpinId, "1", wxDefaultPosition,
                                 wxSize(kSpinWidth, -1), 0, 1, configs, 1);
        iso->Add(isoSpin, 0, wxALIGN_CENTER_VERTICAL | wxALL, kCellBorder);
        grid->Add(iso, 0, cell, kCellBorder);
    } else {
        // The empty label keeps the first column filled when there is no spin control.
        label(kSpecLabelId, "");
    }
    label(kSpecLabelId, "Infrared:");
    label(kSpecLabelId, "Raman:");
    if (nrvs)
        label(kSpecLabelId, "NRVS:");
    label(kSpecLabelId, "");
    grid->Add(new wxButton(this, kSpecParametersId, "Parameters", wxDefaultPosition,
                           wxSize(kButtonWidth, buttonheight())),
              0, cell, AppState.sizerBorder);

    // Row 2: the choices, PED, Help.
    auto choice = [&](int choiceId) {
        auto* c = new wxChoice(this, choiceId, wxDefaultPosition, wxSize(kChoiceWidth, -1));
        grid->Add(c, 0, cell, kCellBorder);
        return c;
    };
    outputChoice = choice(kSpecOutputId);
    for (const char* item : kOutputItems)
        outputChoice->Append(item);
    irChoice = choice(kSpecInfraredId);
    ramanChoice = choice(kSpecRamanId);
    if (nrvs) {
        nrvsChoice = choice(kSpecNrvsId);
        for (const char* item : kNrvsItems)
            nrvsChoice->Append(item);
    }
    pedCheck = new wxCheckBox(this, kSpecPedId, "PED");
    grid->Add(pedCheck, 0, cell, kCellBorder);
    grid->Add(new wxButton(this, kSpecHelpId, "Help", wxDefaultPosition,
                           wxSize(kButtonWidth, buttonheight())),
              0, cell, AppState.sizerBorder);

    box->Add(grid, 0, wxALL | wxALIGN_CENTER, kGridBorder);
    SetAutoLayout(true);
    SetSizer(box);
    box->Fit(this);
    box->SetSizeHints(this);

    // The 0-based current configuration becomes the spin's 1-based value, clamped to 1 through
    // max(configs, 1); for example, currentIsoConfig 4 with three configurations gives min(5, 3) =
    // 3.
    isoConfigValue = std::max(1, std::min(m.currentIsoConfig + 1, std::max(configs, 1)));
    if (isoSpin)
        isoSpin->SetValue(isoConfigValue);
    outputSelection = 0;
    outputChoice->SetSelection(outputSelection);
    // The component choices are filled after the layout, whose widths are fixed by kChoiceWidth
    // rather than by the entries.
    fillcomponents(ramanChoice, true);
    fillcomponents(irChoice, false);
    ShowChoices();
}

// Copies the stored choices onto the controls: specChoices[4] for infrared, [5] for Raman, [8] for
// NRVS, and the PED flag.
void UpperPanel::ShowChoices()
{
    const ModelDataBlock& m = ModelData;
    setselection(ramanChoice, m.specChoices[5]);
    setselection(irChoice, m.specChoices[4]);
    if (m.nrvsEnabled)
        setselection(nrvsChoice, m.specChoices[8]);
    // The check box is written only when its state differs from the stored flag.
    if (pedCheck->GetValue() != (m.pedCurvesOn != 0))
        pedCheck->SetValue(m.pedCurvesOn != 0);
}
