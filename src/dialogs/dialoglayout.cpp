// Standard buttons, the Help/Cancel/OK row and the preparation of a modal run.
#include "dialogs/dialoglayout.h"

#include "base/appstate.h"
#include "dialogs/validialog.h"
#include "platform/ui/dialogowner.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <algorithm>

// Each dimension is taken on its own: wanted 80x20 with a best size of 70x34 gives 80x34, so a
// wanted size can only add room.
wxSize atleastbest(const wxSize& wanted, const wxSize& best)
{
    return wxSize(std::max(wanted.x, best.x), std::max(wanted.y, best.y));
}

wxButton* makebutton(wxWindow* parent, int id, const wxString& label, const wxSize& wanted)
{
    auto* button = new wxButton(parent, id, label);
    // The best size is read once the button exists, when its label and the theme's padding are
    // known; SetInitialSize also makes the result the button's minimum size for sizers.
    button->SetInitialSize(atleastbest(wanted, button->GetBestSize()));
    return button;
}

wxButton* makestandardbutton(wxWindow* parent, int id, const wxString& label)
{
    return makebutton(parent, id, label,
                      wxSize(AppState.buttonSize.x, AppState.buttonSize.y));
}

wxSize fieldsizefor(wxWindow* field, std::initializer_list<wxString> texts)
{
    int widest = 0;
    // Two spaces are added to each text as slack, and the widest extent in the field's own font
    // wins; an empty list leaves the width at 0.
    for (const wxString& text : texts)
        widest = std::max(widest, field->GetTextExtent(text + "  ").x);
    // A text control turns the text width into its outer size, inner margins included; any other
    // window gets the bare width and a height of -1, the default.
    if (auto* text = wxDynamicCast(field, wxTextCtrl))
        return text->GetSizeFromTextSize(widest);
    return wxSize(widest, -1);
}

wxTextCtrl* makenumberfield(wxWindow* parent, int id, int width,
                            std::initializer_list<wxString> longest)
{
    auto* field = new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(width, -1));
    field->SetInitialSize(wxSize(std::max(width, fieldsizefor(field, longest).x), -1));
    return field;
}

void fitboxlabel(wxStaticBoxSizer* box)
{
    // The frame's corners and the gaps before and after the label.
    constexpr int kLabelMargins = 24;
    wxStaticBox* frame = box->GetStaticBox();
    const int wanted = frame->GetTextExtent(frame->GetLabel()).x + kLabelMargins;
    // Only the minimum width grows and the height is kept: a 100-pixel label asks for 124 pixels,
    // and a box that is already wider stays as it is.
    box->SetMinSize(wxSize(std::max(box->GetMinSize().x, wanted), box->GetMinSize().y));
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

namespace {

// The first shown, enabled, editable field below window, in tab order.
wxWindow* firstfield(wxWindow* window)
{
    // Depth first in child order: a window that holds no field is searched through before its next
    // sibling. Top-level children, and hidden or disabled windows with everything under them, are
    // skipped.
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled())
            continue;
        if (auto* text = wxDynamicCast(child, wxTextCtrl)) {
            if (text->IsEditable())
                return text;
            continue;
        }
        if (wxDynamicCast(child, wxSpinCtrl) || wxDynamicCast(child, wxSpinCtrlDouble))
            return child;
        if (wxWindow* inner = firstfield(child))
            return inner;
    }
    return nullptr;
}

} // namespace

void preparemodal(wxDialog* dialog, wxWindow* firstField)
{
    auto* ok = wxDynamicCast(dialog->FindWindow(kOkId), wxButton);
    if (ok)
        ok->SetDefault();
    // A given firstField gets the focus without the shown and enabled tests of the search; with
    // neither a field nor an OK button, nothing takes the focus here.
    if (wxWindow* field = firstField ? firstField : firstfield(dialog))
        field->SetFocus();
    else if (ok)
        ok->SetFocus();
    centreonowner(dialog, dialog->GetParent());
}
