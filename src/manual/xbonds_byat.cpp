// The manual bond editor. Edits go into manBonds as they are typed; a number field is stored
// only when its text differs from the text shown for the stored value, and the Badger limits
// are applied whenever the specification is stored.
#include "manual/xbonds_byat.h"

#include "base/appstate.h"
#include "dialogs/dialoglayout.h"
#include "dialogs/validators.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>

namespace {

constexpr int kTitleId = 8722;
constexpr int kSpecHeaderId = 8723;
constexpr int kSpecNumberId = 8724;
constexpr int kSpecListId = 8725;
constexpr int kNewSpecId = 8728;
constexpr int kDeleteSpecId = 8729;
constexpr int kMoveUpId = 8242;
constexpr int kMoveDownId = 8971;
constexpr int kLabelId = 8710;
constexpr int kLineId = 8745;
constexpr int kGroupBoxId = 8746;
constexpr int kLsqId = 8747;
constexpr int kShowId = 8748;
constexpr int kForceId = 8749;
constexpr int kPolarId = 8750;
constexpr int kAtom1Id = 8753;
constexpr int kAtom2Id = 8754;
constexpr int kGroupHeaderId = 8755;
constexpr int kGroupNumberId = 8756;
constexpr int kGroupListId = 8757;
constexpr int kNewGroupId = 8759;
constexpr int kDeleteGroupId = 8760;
constexpr int kBadgerId = 8931;

wxString gtext(double v)
{
    return wxString::FromUTF8(formatg(v)); // as the validators show it
}

// The number a field holds, false when its text is not one (empty, a lone sign).
bool fieldnumber(wxWindow* w, double& value)
{
    auto* t = wxDynamicCast(w, wxTextCtrl);
    return t != nullptr && t->GetValue().Strip(wxString::both).ToCDouble(&value);
}
bool fieldinteger(wxWindow* w, int32_t& value)
{
    long v = 0;
    auto* t = wxDynamicCast(w, wxTextCtrl);
    if (t == nullptr || !t->GetValue().Strip(wxString::both).ToLong(&v) || v < -65535 ||
        v > 65535)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}
wxString fieldtext(wxWindow* w)
{
    auto* t = wxDynamicCast(w, wxTextCtrl);
    return t ? t->GetValue() : wxString();
}
bool checked(wxWindow* w)
{
    auto* c = wxDynamicCast(w, wxCheckBox);
    return c != nullptr && c->GetValue();
}
void settext(wxWindow* w, const wxString& s)
{
    if (auto* t = wxDynamicCast(w, wxTextCtrl))
        t->ChangeValue(s);
}
void setcheck(wxWindow* w, bool on)
{
    if (auto* c = wxDynamicCast(w, wxCheckBox))
        c->SetValue(on);
}
void setlabel(wxWindow* parent, int id, const wxString& s)
{
    if (wxWindow* w = parent->FindWindow(id))
        w->SetLabel(s);
}

} // namespace

wxBEGIN_EVENT_TABLE(XBonds_byat, Validialog)
    EVT_BUTTON(kMoveUpId, XBonds_byat::OnMoveUp)
    EVT_BUTTON(kMoveDownId, XBonds_byat::OnMoveDown)
    EVT_BUTTON(kNewSpecId, XBonds_byat::OnNewSpec)
    EVT_BUTTON(kNewGroupId, XBonds_byat::OnNewGroup)
    EVT_BUTTON(kDeleteSpecId, XBonds_byat::OnDeleteSpec)
    EVT_BUTTON(kDeleteGroupId, XBonds_byat::OnDeleteGroup)
    EVT_LISTBOX(kSpecListId, XBonds_byat::OnSelectSpec)
    EVT_LISTBOX_DCLICK(kSpecListId, XBonds_byat::OnSelectSpec)
    EVT_LISTBOX(kGroupListId, XBonds_byat::OnSelectGroup)
    EVT_LISTBOX_DCLICK(kGroupListId, XBonds_byat::OnSelectGroup)
    EVT_TEXT(kForceId, XBonds_byat::OnSpecChanged)
    EVT_TEXT(kPolarId, XBonds_byat::OnSpecChanged)
    EVT_CHECKBOX(kLsqId, XBonds_byat::OnSpecChanged)
    EVT_CHECKBOX(kShowId, XBonds_byat::OnSpecChanged)
    EVT_CHECKBOX(kBadgerId, XBonds_byat::OnSpecChanged)
    EVT_TEXT(kAtom1Id, XBonds_byat::OnGroupChanged)
    EVT_TEXT(kAtom2Id, XBonds_byat::OnGroupChanged)
wxEND_EVENT_TABLE()

XBonds_byat::XBonds_byat()
    : backup(manBonds, ModelData.manBondCount, ModelData.manBondCapacity, &ManBondSpec::pairs)
{
}

XBonds_byat::~XBonds_byat() = default;

bool XBonds_byat::AddSpec()
{
    ManBondSpec d{};
    d.force = 1.0;
    d.polar = 1.0;
    d.badgerIndex = 9;
    d.d0 = 1.5;
    if (!appendspec(manBonds, ModelData.manBondCount, ModelData.manBondCapacity,
                    &ManBondSpec::pairs, d, AtomTuple2{{0, 0}})) {
        showmessage("New allocation for input bonds failed", kCaptionError);
        return false;
    }
    selSpec = ModelData.manBondCount - 1;
    selGroup = 0;
    LoadSpec();
    LoadGroup();
    return true;
}

void XBonds_byat::LoadSpec()
{
    if (!HasSpec()) {
        force = 0;
        polar = 0;
        lsq = false;
        show = true;
        badger = false;
        badgerIndex = 9;
        d0 = 1.5;
        return;
    }
    const ManBondSpec& s = manBonds[selSpec];
    force = s.force;
    polar = s.polar;
    lsq = s.lsq == 0;
    show = s.hide == 0;
    badger = s.badgerMode > 0;
    badgerIndex = s.badgerIndex;
    d0 = s.d0;
}

void XBonds_byat::LoadGroup()
{
    atom1 = 0;
    atom2 = 0;
    if (!HasSpec())
        return;
    const ManBondSpec& s = manBonds[selSpec];
    if (selGroup >= 0 && selGroup < s.count && s.count <= s.capacity) {
        atom1 = s.pairs[selGroup].a[0];
        atom2 = s.pairs[selGroup].a[1];
    }
}

// Shows the edit copies in the fields without raising change events.
void XBonds_byat::ShowFields()
{
    shownForce = gtext(force);
    shownPolar = gtext(polar);
    shownAtom1 = wxString::Format("%d", atom1);
    shownAtom2 = wxString::Format("%d", atom2);
    settext(FindWindow(kForceId), shownForce);
    settext(FindWindow(kPolarId), shownPolar);
    settext(FindWindow(kAtom1Id), shownAtom1);
    settext(FindWindow(kAtom2Id), shownAtom2);
    setcheck(FindWindow(kLsqId), lsq);
    setcheck(FindWindow(kShowId), show);
    setcheck(FindWindow(kBadgerId), badger);
}

void XBonds_byat::StoreSpec()
{
    if (!HasSpec())
        return;
    ManBondSpec& s = manBonds[selSpec];
    bool changed = false;
    double v = 0;
    wxWindow* f = FindWindow(kForceId);
    if (f && fieldtext(f) != shownForce && fieldnumber(f, v)) {
        force = v;
        s.force = v;
        shownForce = fieldtext(f);
        changed = true;
    }
    wxWindow* p = FindWindow(kPolarId);
    if (p && fieldtext(p) != shownPolar && fieldnumber(p, v)) {
        polar = v;
        s.polar = v;
        shownPolar = fieldtext(p);
        changed = true;
    }
    if (wxWindow* c = FindWindow(kLsqId); c && checked(c) != (s.lsq == 0)) {
        lsq = checked(c);
        s.lsq = lsq ? 0 : 1;
        changed = true;
    }
    if (wxWindow* c = FindWindow(kShowId); c && checked(c) != (s.hide == 0)) {
        show = checked(c);
        s.hide = show ? 0 : 1;
        changed = true;
    }
    if (wxWindow* c = FindWindow(kBadgerId); c && checked(c) != (s.badgerMode > 0)) {
        badger = checked(c);
        changed = true;
    }
    if (!changed)
        return;
    badgerIndex = s.badgerIndex < 1 ? 1 : s.badgerIndex > 12 ? 12 : s.badgerIndex;
    d0 = s.d0 < 0.5 ? 0.5 : s.d0 > 5.0 ? 5.0 : s.d0;
    s.badgerIndex = badgerIndex;
    s.d0 = d0;
    s.badgerMode = badger ? 3 : 0;
}

void XBonds_byat::StoreGroup()
{
    if (!HasSpec())
        return;
    ManBondSpec& s = manBonds[selSpec];
    if (selGroup < 0 || selGroup >= s.count || s.count > s.capacity)
        return;
    int32_t v = 0;
    wxWindow* a = FindWindow(kAtom1Id);
    if (a && fieldtext(a) != shownAtom1 && fieldinteger(a, v)) {
        atom1 = v;
        s.pairs[selGroup].a[0] = v;
        shownAtom1 = fieldtext(a);
    }
    wxWindow* b = FindWindow(kAtom2Id);
    if (b && fieldtext(b) != shownAtom2 && fieldinteger(b, v)) {
        atom2 = v;
        s.pairs[selGroup].a[1] = v;
        shownAtom2 = fieldtext(b);
    }
}

void XBonds_byat::FillLists()
{
    const int32_t n = ModelData.manBondCount;
    setlabel(this, kTitleId, wxString::Format("Manual bond force constants - %d total", n));
    setlabel(this, kSpecNumberId, wxString::Format("%3d", selSpec + 1));
    if (groupBox)
        groupBox->SetLabel(wxString::Format("Atom numbers for selected bond - %d total",
                                            HasSpec() ? manBonds[selSpec].count : 0));
    if (specList) {
        specList->Clear();
        for (int32_t i = 0; i < n; ++i) {
            const ManBondSpec& s = manBonds[i];
            specList->Append(wxString::Format("%3d  %7.4f %7.4f   %3d     %s    %s", i + 1,
                                              s.force, s.polar, s.count, s.lsq == 0 ? "Y" : "N",
                                              s.hide == 1 ? "N" : "Y"));
        }
    }
    if (selSpec >= n)
        selSpec = n - 1;
    if (selSpec < 0)
        selSpec = 0;
    if (specList && n > 0)
        specList->SetSelection(selSpec);
    FillGroupList();
}

void XBonds_byat::FillGroupList()
{
    setlabel(this, kGroupNumberId, wxString::Format("%3d", selGroup + 1));
    if (!groupList)
        return;
    groupList->Clear();
    if (!HasSpec())
        return;
    const ManBondSpec& s = manBonds[selSpec];
    const int32_t used = s.count <= s.capacity ? s.count : s.capacity;
    for (int32_t k = 0; k < used; ++k)
        groupList->Append(
            wxString::Format(" %3d   %3d   %3d", k + 1, s.pairs[k].a[0], s.pairs[k].a[1]));
    if (selGroup >= used)
        selGroup = used - 1;
    if (selGroup < 0)
        selGroup = 0;
    if (used > 0)
        groupList->SetSelection(selGroup);
}

void XBonds_byat::OnNewSpec(wxCommandEvent&)
{
    ready = false;
    if (AddSpec())
        ShowFields();
    FillLists();
    ready = true;
}

void XBonds_byat::OnNewGroup(wxCommandEvent&)
{
    if (!HasSpec())
        return;
    ready = false;
    ManBondSpec& s = manBonds[selSpec];
    if (!appenditem(s, &ManBondSpec::pairs, AtomTuple2{{0, 0}})) {
        showmessage("New allocation for bond specs failed", kCaptionError);
    } else {
        selGroup = s.count - 1;
        LoadGroup();
        ShowFields();
        FillLists();
    }
    ready = true;
}

void XBonds_byat::OnSelectSpec(wxCommandEvent&)
{
    if (!ready || !specList || specList->GetSelection() == wxNOT_FOUND)
        return;
    ready = false;
    StoreSpec();
    StoreGroup();
    selSpec = specList->GetSelection();
    selGroup = 0;
    LoadSpec();
    LoadGroup();
    ShowFields();
    FillLists();
    ready = true;
}

void XBonds_byat::OnSelectGroup(wxCommandEvent&)
{
    if (!ready || !HasSpec() || !groupList || groupList->GetSelection() == wxNOT_FOUND)
        return;
    ready = false;
    StoreGroup();
    selGroup = groupList->GetSelection();
    LoadGroup();
    ShowFields();
    FillLists();
    ready = true;
}

void XBonds_byat::OnSpecChanged(wxCommandEvent&)
{
    if (!ready || !HasSpec())
        return;
    ready = false;
    StoreSpec();
    FillLists();
    ready = true;
}

void XBonds_byat::OnGroupChanged(wxCommandEvent&)
{
    if (!ready || !HasSpec())
        return;
    ready = false;
    StoreGroup();
    FillLists();
    ready = true;
}

void XBonds_byat::OnDeleteSpec(wxCommandEvent&)
{
    if (!HasSpec() || !specList || specList->GetSelection() == wxNOT_FOUND) {
        Messages().Beep();
        return;
    }
    const int line = specList->GetSelection();
    if (showmessage(wxString::Format("Do you want to delete bond no. %d ?", line + 1).ToStdString(),
                    "", MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    deletespec(manBonds, ModelData.manBondCount, &ManBondSpec::pairs, line);
    selSpec = line;
    if (selSpec >= ModelData.manBondCount)
        selSpec = ModelData.manBondCount > 0 ? ModelData.manBondCount - 1 : 0;
    if (HasSpec() && selGroup >= manBonds[selSpec].count)
        selGroup = manBonds[selSpec].count - 1;
    if (selGroup < 0 || !HasSpec())
        selGroup = 0;
    LoadSpec();
    LoadGroup();
    ready = false;
    ShowFields();
    FillLists();
    ready = true;
}

void XBonds_byat::OnDeleteGroup(wxCommandEvent&)
{
    if (!HasSpec() || !groupList || groupList->GetSelection() == wxNOT_FOUND) {
        Messages().Beep();
        return;
    }
    ManBondSpec& s = manBonds[selSpec];
    if (s.count < 2) {
        showmessage("Can't delete last specification", kCaptionError);
        return;
    }
    const int line = groupList->GetSelection();
    if (line >= s.count) {
        Messages().Beep();
        return;
    }
    if (showmessage(
            wxString::Format("Do you want to delete specification no. %d ?", line + 1).ToStdString(),
            "", MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    deleteitem(s, &ManBondSpec::pairs, line);
    if (selGroup >= s.count)
        selGroup = s.count - 1;
    LoadGroup();
    ready = false;
    ShowFields();
    FillLists();
    ready = true;
}

void XBonds_byat::Move(int step)
{
    if (!HasSpec())
        return;
    StoreSpec();
    StoreGroup();
    if (swapspecs(manBonds, ModelData.manBondCount, selSpec, selSpec + step))
        selSpec += step;
    LoadSpec();
    LoadGroup();
    ready = false;
    ShowFields();
    FillLists();
    ready = true;
}

void XBonds_byat::OnMoveUp(wxCommandEvent&)
{
    Move(-1);
}

void XBonds_byat::OnMoveDown(wxCommandEvent&)
{
    Move(1);
}

void XBonds_byat::BuildLayout()
{
    const int border = AppState.sizerBorder;
    const wxSize button(AppState.buttonSize.x, AppState.buttonSize.y);
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    titleRow->Add(new wxStaticText(this, kTitleId, "Manual bond force constants - 9999 total"),
                  0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    titleRow->AddStretchSpacer();
    titleRow->Add(makehelpcancelokrow(this, border));
    top->Add(titleRow, 0, wxEXPAND);

    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    listRow->Add(CreateHeadedListBox(this, kSpecHeaderId, kSpecListId,
                                     "  No.  Force   Polar.   Nspc LstSq Show", 100),
                 0, wxALL, 5);
    auto* specButtons = new wxBoxSizer(wxVERTICAL);
    const wxSize side(80, AppState.controlHeight > 0 ? AppState.controlHeight : -1);
    specButtons->Add(new wxButton(this, kNewSpecId, "New", wxDefaultPosition, side), 0,
                     wxALL, border);
    specButtons->Add(new wxButton(this, kDeleteSpecId, "Delete", wxDefaultPosition, side), 0,
                     wxALL, border);
    specButtons->Add(new wxButton(this, kMoveUpId, "Move Up", wxDefaultPosition, side), 0,
                     wxALL, border);
    specButtons->Add(new wxButton(this, kMoveDownId, "Move Down", wxDefaultPosition, side), 0,
                     wxALL, border);
    listRow->Add(specButtons);
    top->Add(listRow);

    auto* heading = new wxBoxSizer(wxHORIZONTAL);
    heading->Add(new wxStaticLine(this, kLineId, wxDefaultPosition, wxSize(70, -1)), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    heading->Add(new wxStaticText(this, kLabelId, "Edit selected bond"), 0, wxALL, 5);
    heading->Add(new wxStaticLine(this, kLineId, wxDefaultPosition, wxSize(70, -1)), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(heading);

    auto* grid = new wxFlexGridSizer(7, 0, 0);
    for (const char* label : {"No.", "Force", "Polar.", "", "LstSq", "", "Show"})
        grid->Add(new wxStaticText(this, kLabelId, label), 0, wxLEFT | wxRIGHT, 5);
    grid->Add(new wxStaticText(this, kSpecNumberId, "ID_TEXT3", wxDefaultPosition,
                               wxSize(40, -1)),
              0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(new wxTextCtrl(this, kForceId, "", wxDefaultPosition, wxSize(60, -1)), 0,
              wxALL, 5);
    grid->Add(new wxTextCtrl(this, kPolarId, "", wxDefaultPosition, wxSize(60, -1)), 0,
              wxALL, 5);
    grid->Add(20, 20);
    grid->Add(new wxCheckBox(this, kLsqId, ""), 0, wxALIGN_CENTER | wxALL, 5);
    grid->Add(20, 20);
    grid->Add(new wxCheckBox(this, kShowId, ""), 0, wxALIGN_CENTER | wxALL, 5);
    top->Add(grid);

    groupBox = new wxStaticBox(this, kGroupBoxId, "Generated atom numbers for selected bond");
    auto* box = new wxStaticBoxSizer(groupBox, wxHORIZONTAL);
    box->Add(CreateHeadedListBox(this, kGroupHeaderId, kGroupListId, "  No.  Atom1   Atom2", 60),
             0, wxALL, 5);
    auto* pairGrid = new wxFlexGridSizer(3, 0, 0);
    for (const char* label : {"No.", "Atom1", "Atom2"})
        pairGrid->Add(new wxStaticText(this, kLabelId, label), 0, wxLEFT | wxRIGHT, 5);
    pairGrid->Add(new wxStaticText(this, kGroupNumberId, "99", wxDefaultPosition, wxSize(20, -1)),
                  0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    pairGrid->Add(new wxTextCtrl(this, kAtom1Id, "", wxDefaultPosition, wxSize(40, -1)), 0,
                  wxALL, 5);
    pairGrid->Add(new wxTextCtrl(this, kAtom2Id, "", wxDefaultPosition, wxSize(40, -1)), 0,
                  wxALL, 5);
    auto* pairSide = new wxBoxSizer(wxVERTICAL);
    pairSide->Add(pairGrid);
    auto* pairButtons = new wxBoxSizer(wxHORIZONTAL);
    pairButtons->Add(new wxButton(this, kNewGroupId, "New", wxDefaultPosition, button), 0,
                     wxALL, border);
    pairButtons->Add(new wxButton(this, kDeleteGroupId, "Delete", wxDefaultPosition, button),
                     0, wxALL, border);
    pairSide->Add(pairButtons);
    box->Add(pairSide);
    top->Add(box, 0, wxEXPAND | wxALL, 5);

    top->Add(new wxCheckBox(this, kBadgerId,
                            "Badger's rule (for selected bond): f' = 1.86 / (d-d0)^3"),
             0, wxALL, 5);
    SetSizerAndFit(top);
}

bool XBonds_byat::Run(wxWindow* parent)
{
    if (!backup.Take()) {
        errormessage("New allocation for input bonds failed");
        return false;
    }
    if (ModelData.manBondCount == 0 && !AddSpec()) {
        backup.Discard();
        return false;
    }
    ready = false;
    if (!Create(parent, "Manual Bond Specifications", "MANBOND")) {
        backup.Restore();
        return false;
    }
    selSpec = 0;
    selGroup = 0;
    LoadSpec();
    LoadGroup();
    BuildLayout();
    SetDblValidator(kForceId, &force, false, -1e10, 1e10);
    SetDblValidator(kPolarId, &polar, false, -1e10, 1e10);
    SetCheckValidator(kLsqId, &lsq);
    SetCheckValidator(kShowId, &show);
    SetIntValidator(kAtom1Id, &atom1, false, -65535, 65535);
    SetIntValidator(kAtom2Id, &atom2, false, -65535, 65535);
    SetCheckValidator(kBadgerId, &badger);
    specList = wxDynamicCast(FindWindow(kSpecListId), wxListBox);
    groupList = wxDynamicCast(FindWindow(kGroupListId), wxListBox);
    if (AppState.listFont) {
        if (specList)
            specList->SetFont(*AppState.listFont);
        if (groupList)
            groupList->SetFont(*AppState.listFont);
    }
    ShowFields();
    ready = true;
    FillLists();
    if (RunModal() == kOkId) {
        backup.Discard();
        return true;
    }
    backup.Restore();
    return false;
}

bool runmanualbonds(wxWindow* parent)
{
    XBonds_byat dialog;
    return dialog.Run(parent);
}
