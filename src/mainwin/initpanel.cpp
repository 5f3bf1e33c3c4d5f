// The start-up panel: one row per command (button, what it does, and for Import the format
// choice), in the columns of the classic window, sized by the toolkit's own control heights.
#include "mainwin/initpanel.h"

#include "base/appstate.h"
#include "base/strutil.h"
#include "mainwin/initframe.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

// Widths of the three columns (pixels): buttons, explanations, the format choice.
constexpr int kButtonWidth = 80;
constexpr int kTextWidth = 130;
constexpr int kChoiceWidth = 120;
// Margins of the panel: left edge of the columns, top of the first line (pixels).
constexpr int kLeftMargin = 14;
constexpr int kTopMargin = 6;
// Space between the columns and between the rows (pixels).
constexpr int kColumnGap = 10;
constexpr int kRowGap = 8;
// Space above the picture, and its left edge (pixels).
constexpr int kPictureGap = 14;
constexpr int kPictureLeft = 10;
// The picture a missing file leaves: an empty square of this edge (pixels).
constexpr int kEmptyPictureEdge = 10;

const char* const kNoDataText = "No data present - select option below";
const char* const kPictureFile = "DEFAULT.PNG";

struct PanelRow {
    int buttonId;
    const char* buttonLabel;
    const char* text; // null: the text is made at run time
};

wxBitmap startuppicture(const wxColour& background)
{
    wxBitmap picture;
    {
        wxLogNull quiet; // a missing picture leaves the area empty, without a message
        picture.LoadFile(wxString::FromUTF8(startdirpath(kPictureFile)), wxBITMAP_TYPE_PNG);
    }
    if (picture.IsOk())
        return picture;
    wxBitmap empty(kEmptyPictureEdge, kEmptyPictureEdge);
    wxMemoryDC dc(empty);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    dc.SelectObject(wxNullBitmap);
    return empty;
}

} // namespace

InitPanel::InitPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
    if (AppState.importButtonHelp.empty())
        AppState.importButtonHelp = "Import a structure file";
    const std::string exitText = "Exit " + AppState.appName;
    const PanelRow rows[] = {
        {kNewButtonId, "New", "Enter a new data set"},
        {kOpenButtonId, "Open", "Open an old data file"},
        {kImportButtonId, "Import", AppState.importButtonHelp.c_str()},
        {kQuitButtonId, "Quit", exitText.c_str()},
        {kHelpButtonId, "Help", nullptr},
    };

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->AddSpacer(kTopMargin);
    top->Add(new wxStaticText(this, wxID_ANY, kNoDataText), 0, wxLEFT | wxRIGHT, kLeftMargin);
    top->AddSpacer(kRowGap);
    auto* grid = new wxFlexGridSizer(3, kRowGap, kColumnGap);
    for (const PanelRow& row : rows) {
        auto* button = new wxButton(this, row.buttonId, row.buttonLabel);
        button->SetMinSize(wxSize(kButtonWidth, -1));
        grid->Add(button, 0, wxEXPAND);
        if (row.text) {
            auto* text = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(row.text));
            text->SetMinSize(wxSize(std::max(kTextWidth, text->GetBestSize().x), -1));
            grid->Add(text, 0, wxALIGN_CENTER_VERTICAL);
        } else {
            grid->AddSpacer(0);
        }
        if (row.buttonId == kImportButtonId) {
            wxArrayString labels;
            int count = std::max(0, std::min<int>(AppState.importChoiceCount, kImportChoiceCount));
            for (int i = 0; i < count; ++i)
                labels.Add(wxString::FromUTF8(AppState.importChoiceLabels[i]));
            formatChoice = new wxChoice(this, kFormatChoiceId, wxDefaultPosition,
                                        wxDefaultSize, labels);
            formatChoice->SetMinSize(
                wxSize(std::max(kChoiceWidth, formatChoice->GetBestSize().x), -1));
            // A remembered position outside the list shows no selection.
            if (AppState.importFormatIndex >= 0 && AppState.importFormatIndex < count)
                formatChoice->SetSelection(AppState.importFormatIndex);
            grid->Add(formatChoice, 0, wxALIGN_CENTER_VERTICAL);
        } else {
            grid->AddSpacer(0);
        }
    }
    top->Add(grid, 0, wxLEFT | wxRIGHT, kLeftMargin);
    top->AddSpacer(kPictureGap);
    top->Add(new wxStaticBitmap(this, wxID_ANY, startuppicture(GetBackgroundColour())), 0,
             wxLEFT | wxRIGHT | wxBOTTOM, kPictureLeft);
    SetSizer(top);
}
