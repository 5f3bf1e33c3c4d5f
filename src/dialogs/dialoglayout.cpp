// Standard buttons and the Help/Cancel/OK row.
#include "dialogs/dialoglayout.h"

#include "base/appstate.h"
#include "dialogs/validialog.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include <algorithm>

wxSize atleastbest(const wxSize& wanted, const wxSize& best)
{
    return wxSize(std::max(wanted.x, best.x), std::max(wanted.y, best.y));
}

wxButton* makebutton(wxWindow* parent, int id, const wxString& label, const wxSize& wanted)
{
    auto* button = new wxButton(parent, id, label);
    button->SetInitialSize(atleastbest(wanted, button->GetBestSize()));
    return button;
}

wxButton* makestandardbutton(wxWindow* parent, int id, const wxString& label)
{
    return makebutton(parent, id, label,
                      wxSize(AppState.buttonSize.x, AppState.buttonSize.y));
}

wxSizer* makehelpcancelokrow(wxWindow* parent, int itemBorder)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(makestandardbutton(parent, kHelpId, "Help"), 0, wxALL | wxALIGN_CENTER_VERTICAL,
             itemBorder);
    row->Add(makestandardbutton(parent, kCancelId, "Cancel"), 0,
             wxALL | wxALIGN_CENTER_VERTICAL, itemBorder);
    row->Add(makestandardbutton(parent, kOkId, "OK"), 0, wxALL | wxALIGN_CENTER_VERTICAL,
             itemBorder);
    return row;
}
