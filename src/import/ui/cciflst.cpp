// The data-set chooser. It reads the stored names and the import path and changes nothing;
// the reader finds the chosen data set by its number in file order.
#include "import/ui/cciflst.h"

#include "base/appstate.h"
#include "dialogs/binders.h"
#include "dialogs/dialoglayout.h"
#include "platform/ui/textmetrics.h"

#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

// kListId links the event table entry and the FindWindow lookup in Run to the same list box.
constexpr int kListId = 18464;
constexpr int kFileLabelId = 18465;
constexpr int kPromptId = 18466;
constexpr int kFileLabelWidth = 320;
constexpr int kListWidth = 360;
constexpr int kCifListListHeight = 160;
constexpr int kCifListItemBorder = 2;
constexpr int kRowBorder = 5;
// Each stored name is read up to 31 bytes or up to its first zero, whichever comes first.
constexpr int kNameChars = 31;

} // namespace

wxBEGIN_EVENT_TABLE(Cciflst, Validialog) EVT_LISTBOX_DCLICK(kListId, Cciflst::OnListDoubleClick)
    wxEND_EVENT_TABLE()

        void Cciflst::BuildLayout(wxWindow* parent, bool fit)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(makehelpcancelokrow(parent, kCifListItemBorder), 0, wxALIGN_RIGHT | wxALL, kRowBorder);
    top->Add(new wxStaticText(parent, kFileLabelId, "Static0", wxDefaultPosition,
                              wxSize(kFileLabelWidth, -1), wxST_NO_AUTORESIZE),
             0, wxALIGN_LEFT | wxALL, kRowBorder);
    const char* prompt = "Select data set, phase or crystal";
    const int promptWidth = listingtextwidth(parent, "  Select data set, phase or crystalxxxx");
    top->Add(
        new wxStaticText(parent, kPromptId, prompt, wxDefaultPosition, wxSize(promptWidth, -1)), 0,
        wxALIGN_LEFT | wxALL, kRowBorder);
    auto* list = new wxListBox(parent, kListId, wxDefaultPosition, wxSize(kListWidth, kCifListListHeight),
                               0, nullptr, wxLB_SINGLE);
    list->SetFont(listingfont());
    top->Add(list, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, kCifListItemBorder);
    top->Add(new wxBoxSizer(wxHORIZONTAL), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, kCifListItemBorder);
    if (fit)
        parent->SetSizerAndFit(top);
    else
        parent->SetSizer(top);
}

int Cciflst::FillList()
{
    const std::string& path = AppState.importFilePath;
    // The file label is set before the null check, so the path shows even when there is no list
    // box.
    SetControlLabel(kFileLabelId, "File: " + wxString::FromUTF8(path));
    if (listBox == nullptr)
        return 1;
    listBox->Clear();
    // The count is clamped to 0..kDataSetNameLimit: a count of -1 gives no entries, and a count
    // above the limit stops at the limit.
    const int count = std::min(std::max(AppState.dataSetCount, 0), kDataSetNameLimit);
    for (int i = 0; i < count; ++i) {
        const std::string name(AppState.dataSetNames[i],
                               strnlen(AppState.dataSetNames[i], kNameChars));
        char entry[64];
        // Example: i = 2 and the name "phase" give "  3   phase". A 31-byte name plus the
        // six-character prefix fits well within 64 bytes.
        std::snprintf(entry, sizeof entry, " %2d   %s", i + 1, name.c_str());
        listBox->Append(wxString::FromUTF8(entry));
    }
    return 1;
}

void Cciflst::OnListDoubleClick(wxCommandEvent& event)
{
    // The entry index is made 1-based, and the modal ends with OK. Run then reads the selection
    // again, giving the same number.
    chosenIndex = event.GetSelection() + 1;
    EndModal(kOkId);
}

int32_t Cciflst::Run(wxWindow* parent)
{
    chosenIndex = 0;
    if (!Create(parent, "Data Sets in Import File", "CIF_LIST"))
        return 0;
    BuildLayout(this, true);
    // wxDynamicCast yields null when the window is missing or is not a list box; Run then returns
    // 0 after the modal ends.
    listBox = wxDynamicCast(FindWindow(kListId), wxListBox);
    FillList();
    if (RunModal() != kOkId || listBox == nullptr)
        return 0;
    chosenIndex = listBox->GetSelection() + 1; // no selection (-1) gives 0
    return chosenIndex;
}

int choosedatasetin(wxWindow* parent)
{
    Cciflst dialog;
    return dialog.Run(parent);
}
