// Control binding by id for the dialog and panel bases, the guarded generic validator and the
// list headers in the listing font.
#include "dialogs/binders.h"

#include "base/appstate.h"
#include "dialogs/validators.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/valgen.h>
#include <wx/valtext.h>
#include <wx/window.h>

namespace {

// Pixels around the header and the list of a headed list box.
constexpr int kListBorder = 4;

// The toolkit's generic validator, except that an index read from a file that lies outside a
// choice or radio box does not reach the control (the toolkit would assert); such a choice
// shows no selection and such a radio box keeps its current one.
class GuardedGenericValidator : public wxGenericValidator {
public:
    // Only the int form records the pointer for the range guard; the bool form leaves index_ null,
    // so check boxes always go straight to the generic transfer.
    explicit GuardedGenericValidator(int* value) : wxGenericValidator(value), index_(value) {}
    explicit GuardedGenericValidator(bool* value) : wxGenericValidator(value) {}
    GuardedGenericValidator(const GuardedGenericValidator& other)
        : wxGenericValidator(other), index_(other.index_)
    {
    }
    // The window stores a clone of the validator it is given, so the copy must carry index_ or the
    // guard would be lost.
    wxObject* Clone() const override { return new GuardedGenericValidator(*this); }

    bool TransferToWindow() override
    {
        if (index_) {
            if (auto* choice = wxDynamicCast(GetWindow(), wxChoice)) {
                // For example, an index of 3 read for a choice of three items clears the
                // selection; returning true keeps the dialog's transfer from failing.
                if (*index_ < 0 || *index_ >= static_cast<int>(choice->GetCount())) {
                    choice->SetSelection(wxNOT_FOUND);
                    return true;
                }
            } else if (auto* radio = wxDynamicCast(GetWindow(), wxRadioBox)) {
                // An out-of-range index leaves the radio box's current button selected and still
                // reports success.
                if (*index_ < 0 || *index_ >= static_cast<int>(radio->GetCount()))
                    return true;
            }
        }
        // In-range indexes, null index_ and controls that are neither a choice nor a radio box,
        // such as spin controls, take the toolkit's own transfer.
        return wxGenericValidator::TransferToWindow();
    }

private:
    int* index_ = nullptr;
};

wxWindow* findcontrol(wxWindow* root, int id)
{
    // A null root yields null, so every bind function below then does nothing.
    return root ? root->FindWindow(id) : nullptr;
}

} // namespace

void bindintvalidator(wxWindow* root, int id, int32_t* variable, bool checkLimits,
                      int32_t minValue, int32_t maxValue)
{
    // A control id not found under root is skipped silently; nothing is bound.
    if (wxWindow* w = findcontrol(root, id))
        w->SetValidator(wxIntValidator(variable, checkLimits, minValue, maxValue));
}

void binddblvalidator(wxWindow* root, int id, double* variable, bool checkLimits,
                      double minValue, double maxValue)
{
    if (wxWindow* w = findcontrol(root, id))
        w->SetValidator(wxDblValidator(variable, checkLimits, minValue, maxValue));
}

void bindtextvalidator(wxWindow* root, int id, wxString* variable)
{
    if (wxWindow* w = findcontrol(root, id))
        w->SetValidator(wxTextValidator(wxFILTER_NONE, variable));
}

void bindradiovalidator(wxWindow* root, int id, int32_t* variable, bool selectNow)
{
    wxWindow* w = findcontrol(root, id);
    if (!w)
        return;
    w->SetValidator(GuardedGenericValidator(variable));
    // With selectNow false the control shows the variable only at the next TransferDataToWindow.
    if (selectNow)
        w->GetValidator()->TransferToWindow();
}

void bindchoicevalidator(wxWindow* root, int id, int32_t* variable, bool selectNow)
{
    wxWindow* w = findcontrol(root, id);
    if (!w)
        return;
    w->SetValidator(GuardedGenericValidator(variable));
    if (selectNow)
        w->GetValidator()->TransferToWindow();
}

void bindcheckvalidator(wxWindow* root, int id, bool* variable)
{
    wxWindow* w = findcontrol(root, id);
    if (!w)
        return;
    w->SetValidator(GuardedGenericValidator(variable));
    // Check boxes and spin controls always show their variable at once.
    w->GetValidator()->TransferToWindow();
}

void bindspinvalidator(wxWindow* root, int id, int32_t* variable)
{
    wxWindow* w = findcontrol(root, id);
    if (!w)
        return;
    w->SetValidator(GuardedGenericValidator(variable));
    w->GetValidator()->TransferToWindow();
}

void setcontrollabel(wxWindow* root, int id, const wxString& text)
{
    if (wxWindow* w = findcontrol(root, id))
        w->SetLabel(text);
}

wxFont listingfont()
{
    // The stored list font is used only when set and valid; otherwise a monospaced fallback keeps
    // the fixed columns of list lines aligned.
    if (AppState.listFont && AppState.listFont->IsOk())
        return *AppState.listFont;
    wxFont font = *wxNORMAL_FONT;
    font.SetFamily(wxFONTFAMILY_TELETYPE);
    font.SetFaceName("DejaVu Sans Mono");
    return font;
}

int listheaderwidth(wxWindow* window, const wxString& header)
{
    wxFont font = listingfont();
    int width = 0, height = 0;
    // The extra "x " before and "    x" after the header widen the measure so the list has margin
    // past the header's last column.
    window->GetTextExtent("x " + header + "    x", &width, &height, nullptr, nullptr, &font);
    return width;
}

int listheightforlines(wxWindow* window, int lines)
{
    // The toolkit pads each row of a list and frames the whole; both are allowed for.
    constexpr int kRowPadding = 8;
    constexpr int kFramePadding = 8;
    wxFont font = listingfont();
    int width = 0, height = 0;
    // "Xg" spans ascender and descender, giving a full row height; with height 15 and 8 lines the
    // result is 8 * (15 + 8) + 8 = 192 pixels.
    window->GetTextExtent("Xg", &width, &height, nullptr, nullptr, &font);
    return lines * (height + kRowPadding) + kFramePadding;
}

wxStaticText* makelistheader(wxWindow* parent, int id, const wxString& label, int width)
{
    auto* text = new wxStaticText(parent, id, label, wxDefaultPosition, wxSize(width, -1), 0);
    text->SetFont(listingfont());
    text->SetLabel(label);
    return text;
}

wxSizer* makeheadedlistbox(wxWindow* parent, int headerId, int listId, const wxString& label,
                           int width, int height)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* headerRow = new wxBoxSizer(wxHORIZONTAL);
    // The inset spacer moves the header right by the list's text inset, so each title sits above
    // its column inside the list frame.
    headerRow->AddSpacer(kListTextInset);
    headerRow->Add(makelistheader(parent, headerId, label, width));
    column->Add(headerRow, 0, wxALL, kListBorder);
    const wxString oneEmptyLine[] = {wxString()};
    auto* list = new wxListBox(parent, listId, wxDefaultPosition, wxSize(width, height), 1,
                               oneEmptyLine, wxLB_SINGLE | wxLB_ALWAYS_SB);
    list->SetFont(listingfont());
    column->Add(list, 0, wxALL, kListBorder);
    row->Add(column, 0, wxALL | wxALIGN_CENTER_VERTICAL, kListBorder);
    return row;
}
