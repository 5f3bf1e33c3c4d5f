// The atom-type table editor. Every edit goes straight into the atom types and their list
// line; a snapshot of the data set taken when the dialog opens is put back on Cancel, so that
// Clear, Defaults and the isotope settings changed through "Isotopes..." come back as they
// were.
#include "model/ui/xtypes.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/services.h"
#include "dialogs/binders.h"
#include "dialogs/dialoglayout.h"
#include "dialogs/windowservices.h"
#include "model/atomtypes.h"
#include "model/ui/structurehooks.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kTypesFieldWidth = 60; // pixels
constexpr int kColourWidth = 40;
constexpr int kTypesNumberWidth = 40;
constexpr int kShadeWidth = 72;
constexpr int kTypesLineWidth = 100;
constexpr int kTypesListHeight = 100;
constexpr int kTypesSpacer = 20;
constexpr int kGapWidth = 40, kGapHeight = 10;
constexpr int kShades = 16;
constexpr int32_t kMaxChannel = 255;
// Widens an 8-bit channel c to 16 bits as c x 257 = c x 256 + c; since c is below 256, the high
// byte returned by `>> 8` is c again. For example, 255 becomes 65535 and comes back as 255, and
// 128 becomes 32896 and comes back as 128.
constexpr int kChannelWidening = 257; // 8-bit channel c as the 16-bit c x 257
const wxPoint kPickerPlace(50, 60);    // screen point of the colour picker
// The fields take any number the types hold; these bounds are not tested.
constexpr int32_t kTypesIntBound = 65535;
constexpr double kTypesDblBound = 1e10;

// The column headings line up over the fields written by atomtypeline, because the header and the
// list both use listingfont().
const char* const kTypesListHeader =
    "  No. Type  Mass  Charge  UseCh Radius   Color(RGB)  Shade Used";

// The edit row of the current type.
constexpr int kTypesEditFields[] = {kTypesTypeId, kTypesMassId, kTypesChargeId, kTypesRadiusId,
                               kTypesRedId, kTypesRedId + 1, kTypesRedId + 2, kTypesShadeId,
                               kTypesUseChargeId};

// Any nonzero flag reads "yes", not only 1.
const char* yesno(int32_t flag) { return flag ? "yes" : "no"; }

// Accepts 0 to 255 inclusive, the range that the colour validators allow.
bool inchannel(int32_t c) { return c >= 0 && c <= kMaxChannel; }

} // namespace

// The index is not checked, so callers pass 0 <= i < ModelData.atomTypeCount with atomTypes
// allocated. The first column is i + 1, so the list shows 1-based numbers.
std::string atomtypeline(int32_t i)
{
    const AtomType& t = atomTypes[i];
    char colour[40];
    // The three channels are joined into one string first, so that the %13s below right-aligns
    // them as a single column.
    std::snprintf(colour, sizeof colour, "%3d/%3d/%3d", t.red, t.green, t.blue);
    char line[200];
    std::snprintf(line, sizeof line, "%3d %4d  %7.3f %6.2f  %3s   %5.2f %13s  %2d  %3s ", i + 1,
                  t.type, t.mass, t.charge, yesno(t.useCharge), t.radius, colour, t.shade,
                  yesno(t.inUse));
    return line;
}

// Each field of the edit row sends its change to OnEditRecord. Both a click and a double click on
// the list go to OnSelectRecord.
wxBEGIN_EVENT_TABLE(XTypes, Validialog)
    EVT_BUTTON(kTypesIsotopesId, XTypes::OnIsotopes)
    EVT_BUTTON(kTypesNewId, XTypes::OnNew)
    EVT_BUTTON(kTypesDeleteId, XTypes::OnDelete)
    EVT_BUTTON(kTypesColourId, XTypes::OnSelectColour)
    EVT_BUTTON(kTypesDeleteRangeId, XTypes::OnDeleteRange)
    EVT_BUTTON(kTypesClearId, XTypes::OnClear)
    EVT_BUTTON(kTypesDefaultsId, XTypes::OnDefaults)
    EVT_LISTBOX(kTypesListId, XTypes::OnSelectRecord)
    EVT_LISTBOX_DCLICK(kTypesListId, XTypes::OnSelectRecord)
    EVT_TEXT(kTypesTypeId, XTypes::OnEditRecord)
    EVT_TEXT(kTypesMassId, XTypes::OnEditRecord)
    EVT_TEXT(kTypesChargeId, XTypes::OnEditRecord)
    EVT_TEXT(kTypesRadiusId, XTypes::OnEditRecord)
    EVT_TEXT(kTypesRedId, XTypes::OnEditRecord)
    EVT_TEXT(kTypesRedId + 1, XTypes::OnEditRecord)
    EVT_TEXT(kTypesRedId + 2, XTypes::OnEditRecord)
    EVT_CHOICE(kTypesShadeId, XTypes::OnEditRecord)
    EVT_CHECKBOX(kTypesUseChargeId, XTypes::OnEditRecord)
    EVT_PAINT(XTypes::OnPaint)
wxEND_EVENT_TABLE()

// The delete question has always said "atom" for the type it deletes.
XTypes::XTypes()
    : RecordListDialog({"atom", "input types", kTypesRangeFirstId, kTypesRangeLastId})
{
}

XTypes::~XTypes() = default;

// The dialog lives on the stack for this one call. Run takes and restores or discards its own
// snapshot.
bool runatomtypes(wxWindow* parent)
{
    XTypes dialog;
    return dialog.Run(parent);
}

bool XTypes::Run(wxWindow* parent)
{
    // The snapshot is taken before anything is changed, so that each later failure path and Cancel
    // can put the whole data set back.
    if (!atomTypesBackup.Take())
        return false;
    // A negative count is treated as an empty table.
    if (ModelData.atomTypeCount < 0)
        ModelData.atomTypeCount = 0;
    // An empty table gets one new type first, so the edit row always has a record behind it. If
    // that fails, the restore also undoes the reset at 197.
    if (ModelData.atomTypeCount == 0 && !AddType()) {
        atomTypesBackup.Restore();
        return false;
    }
    rangeFirst = rangeLast = 0;
    // This stays false until the window is built, the validators are bound and the list is filled
    // at 229.
    updatesEnabled = false;
    if (!Create(parent, "Atom Types", "HIDD_VFTYPES")) {
        atomTypesBackup.Restore();
        return false;
    }
    // The first type is loaded into the edit members before the layout and validators, so the
    // fields start out showing type 1.
    currentType = 0;
    LoadCurrentType();
    BuildLayout(this, true);
    SetIntValidator(kTypesTypeId, &editTypeNumber, false, -kTypesIntBound, kTypesIntBound);
    SetDblValidator(kTypesMassId, &editMass, false, -kTypesDblBound, kTypesDblBound);
    SetDblValidator(kTypesChargeId, &editCharge, false, -kTypesDblBound, kTypesDblBound);
    SetDblValidator(kTypesRadiusId, &editRadius, false, -kTypesDblBound, kTypesDblBound);
    SetIntValidator(kTypesRedId, &editRed, true, 0, kMaxChannel);
    SetIntValidator(kTypesRedId + 1, &editGreen, true, 0, kMaxChannel);
    SetIntValidator(kTypesRedId + 2, &editBlue, true, 0, kMaxChannel);
    SetCheckValidator(kTypesUseChargeId, &editUseCharge);
    SetChoiceValidator(kTypesShadeId, &editShade);
    SetIntValidator(kTypesRangeFirstId, &rangeFirst, false, -kTypesIntBound, kTypesIntBound);
    SetIntValidator(kTypesRangeLastId, &rangeLast, false, -kTypesIntBound, kTypesIntBound);
    // Each FindWindow result may be null. RefreshList checks numberText, inUseText and recordList
    // before using them.
    numberText = FindWindow(kTypesNumberId);
    inUseText = FindWindow(kTypesInUseId);
    recordList = wxDynamicCast(FindWindow(kTypesListId), wxListBox);
    if (wxWindow* header = FindWindow(kTypesHeaderId))
        header->SetFont(listingfont());
    if (recordList)
        recordList->SetFont(listingfont());
    RefreshList();
    updatesEnabled = true;

    firstFieldId = kTypesTypeId; // the record being edited, not the range below the list
    if (RunModal() == kOkId) {
        atomTypesBackup.Discard();
        return true;
    }
    atomTypesBackup.Restore();
    return false;
}

void XTypes::BuildLayout(wxWindow* parent, bool fit)
{
    const int border = AppState.sizerBorder;
    const wxSize fixed(AppState.buttonSize.x, AppState.buttonSize.y);
    const wxSize wide(AppState.wideButtonSize.x, AppState.wideButtonSize.y);
    const auto centred = wxALIGN_CENTER_VERTICAL | wxALL;
    // Each number field is sized from a sample of its longest expected text.
    auto field = [&](int id, int width, const char* longest) {
        return makenumberfield(parent, id, width, {longest});
    };
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    row1->Add(makebutton(parent, kTypesClearId, "Clear", wide), 0, centred, border);
    row1->Add(makebutton(parent, kTypesDefaultsId, "Defaults", wide), 0, centred, border);
    row1->Add(kGapWidth, kGapHeight, 0, wxALL, border);
    row1->Add(makehelpcancelokrow(parent, border), 0, centred, border);
    top->Add(row1, 0, wxALL, border);

    top->Add(CreateHeadedListBox(parent, kTypesHeaderId, kTypesListId, kTypesListHeader,
                                 kTypesListHeight),
             0, wxALL, border);

    auto* row3 = new wxBoxSizer(wxHORIZONTAL);
    row3->Add(makebutton(parent, kTypesNewId, "New", fixed), 0, centred, border);
    row3->Add(makebutton(parent, kTypesDeleteId, "Delete", fixed), 0, centred, border);
    row3->Add(makebutton(parent, kTypesDeleteRangeId, "Delete Range", wide), 0, centred, border);
    row3->Add(field(kTypesRangeFirstId, kTypesFieldWidth, kNumberFieldText), 0, centred, border);
    row3->Add(new wxStaticText(parent, wxID_ANY, "to"), 0, centred, border);
    row3->Add(field(kTypesRangeLastId, kTypesFieldWidth, kNumberFieldText), 0, centred, border);
    top->Add(row3, 0, wxALL, border);

    auto* row4 = new wxBoxSizer(wxHORIZONTAL);
    row4->Add(new wxStaticLine(parent, wxID_ANY, wxDefaultPosition, wxSize(kTypesLineWidth, -1)), 0,
              centred, border);
    row4->Add(new wxStaticText(parent, wxID_ANY, "Edit selected type"), 0, centred, border);
    row4->Add(new wxStaticLine(parent, wxID_ANY, wxDefaultPosition, wxSize(kTypesLineWidth, -1)), 0,
              centred, border);
    top->Add(row4, 0, wxALL, border);

    // The grid has seven columns. The seven headings fill its first row and the seven controls
    // below fill the second row in the same order, so adding or removing a control needs a
    // matching heading.
    auto* grid = new wxFlexGridSizer(7, 0, 0);
    for (const char* heading : {"No.", "Type", "Mass", "Charge", "Use charge", "Radius", "In Use"})
        grid->Add(new wxStaticText(parent, wxID_ANY, heading), 0, wxALL, border);
    grid->Add(new wxStaticText(parent, kTypesNumberId, "", wxDefaultPosition,
                               wxSize(kTypesNumberWidth, -1)),
              0, centred, border);
    grid->Add(field(kTypesTypeId, kTypesFieldWidth, kNumberFieldText), 0, centred, border);
    grid->Add(field(kTypesMassId, kTypesFieldWidth, kRealFieldText), 0, centred, border);
    grid->Add(field(kTypesChargeId, kTypesFieldWidth, kRealFieldText), 0, centred, border);
    grid->Add(new wxCheckBox(parent, kTypesUseChargeId, ""), 0, centred, border);
    grid->Add(field(kTypesRadiusId, kTypesFieldWidth, kRealFieldText), 0, centred, border);
    grid->Add(new wxStaticText(parent, kTypesInUseId, "no"), 0, centred, border);
    top->Add(grid, 0, wxALL, border);

    auto* row6 = new wxBoxSizer(wxHORIZONTAL);
    row6->Add(new wxStaticText(parent, wxID_ANY, "Color (RGB, 0-255):"), 0, centred, border);
    // The ids kTypesRedId + 0, 1 and 2 are the red, green and blue fields used by the event table,
    // the validators and kTypesEditFields.
    for (int i = 0; i < 3; ++i) {
        row6->Add(field(kTypesRedId + i, kColourWidth, kChannelFieldText), 0, centred, border);
    }
    // This empty static text is the area that OnPaint passes to paintSwatch by its id.
    row6->Add(new wxStaticText(parent, kTypesSwatchId, "", wxDefaultPosition,
                               wxSize(AppState.smallButtonSize.x, AppState.smallButtonSize.y)),
              0, centred, border);
    row6->Add(makebutton(parent, kTypesColourId, "Select  Color...", wide), 0, centred, border);
    top->Add(row6, 0, wxALL, border);

    auto* row7 = new wxBoxSizer(wxHORIZONTAL);
    row7->Add(new wxStaticText(parent, wxID_ANY, "Black-and-white pattern:"), 0, centred,
              border);
    wxArrayString shades;
    // The position of an entry is the shade value bound to editShade: entry 0 is labelled "0
    // white", entry 15 is labelled "15 black", and entries 1 to 14 show only their number.
    for (int i = 0; i < kShades; ++i)
        shades.Add(i == 0 ? wxString("0 white")
                          : i == kShades - 1 ? wxString::Format("%d black", i)
                                             : wxString::Format("%d", i));
    auto* shade = new wxChoice(parent, kTypesShadeId, wxDefaultPosition, wxDefaultSize, shades);
    shade->SetMinSize(atleastbest(wxSize(kShadeWidth, -1), shade->GetBestSize()));
    row7->Add(shade, 0, centred, border);
    row7->Add(kTypesSpacer, kTypesSpacer, 0, wxALL, border);
    row7->Add(makebutton(parent, kTypesIsotopesId, "Isotopes...", wide), 0, centred, border);
    top->Add(row7, 0, wxALL, border);

    if (fit)
        parent->SetSizerAndFit(top);
    else
        parent->SetSizer(top);
}

void XTypes::LoadCurrentType()
{
    // With no valid current type, the edit row falls back to type 0; mass, charge and radius 1;
    // shade 15; colour 255/255/255; and charge in use.
    if (ModelData.atomTypeCount <= 0 || !atomTypes || currentType < 0 ||
        currentType >= ModelData.atomTypeCount) {
        editTypeNumber = 0;
        editMass = editCharge = editRadius = 1;
        editShade = 15;
        editRed = editGreen = editBlue = kMaxChannel;
        editUseCharge = true;
        return;
    }
    const AtomType& t = atomTypes[currentType];
    editTypeNumber = t.type;
    editMass = t.mass;
    editCharge = t.charge;
    editRadius = t.radius;
    editShade = t.shade;
    editRed = t.red;
    editGreen = t.green;
    editBlue = t.blue;
    // Any nonzero stored flag checks the box.
    editUseCharge = t.useCharge != 0;
}

void XTypes::StoreCurrentType()
{
    // Out of range, or with no array, nothing is stored.
    if (!atomTypes || currentType < 0 || currentType >= ModelData.atomTypeCount)
        return;
    AtomType& t = atomTypes[currentType];
    t.type = editTypeNumber;
    t.mass = editMass;
    t.charge = editCharge;
    t.radius = editRadius;
    // The shade and each colour channel are checked on their own. For example, red 300 with green
    // 10 leaves red at its old value and stores green as 10.
    if (editShade >= 0 && editShade < kShades)
        t.shade = editShade;
    if (inchannel(editRed))
        t.red = editRed;
    if (inchannel(editGreen))
        t.green = editGreen;
    if (inchannel(editBlue))
        t.blue = editBlue;
    t.useCharge = editUseCharge ? 1 : 0;
}

bool XTypes::AddType()
{
    // The array grows only when it is full. On failure the count and currentType stay as they
    // were.
    if (ModelData.atomTypeCount >= ModelData.atomTypeCapacity &&
        !growrecords(atomTypes, ModelData.atomTypeCapacity, 0)) {
        showmessage("New allocation for atom types failed", kCaptionError);
        return false;
    }
    AtomType& t = atomTypes[ModelData.atomTypeCount++];
    // The new slot is reset to a default-constructed AtomType before mass, charge and radius are
    // set to 1.
    t = AtomType{};
    t.mass = t.charge = t.radius = 1.0;
    // The new type becomes the current one, and its values go into the edit members at once.
    currentType = ModelData.atomTypeCount - 1;
    LoadCurrentType();
    return true;
}

void XTypes::RefreshList()
{
    if (numberText)
        numberText->SetLabel(wxString::Format("%3d", currentType + 1));
    if (!recordList)
        return;
    recordList->Clear();
    const int32_t count = atomTypes ? ModelData.atomTypeCount : 0;
    wxArrayString lines;
    for (int32_t i = 0; i < count; ++i)
        lines.Add(wxString::FromUTF8(atomtypeline(i)));
    if (!lines.empty())
        recordList->Append(lines);
    // A current index outside the list goes back to 0. For example, after deleting the fifth of
    // five types, currentType 4 with a count of 4 becomes 0.
    if (currentType < 0 || currentType >= count)
        currentType = 0;
    // An empty table leaves the list without a selection and shows "no" under In Use.
    if (count > 0)
        recordList->SetSelection(currentType);
    if (inUseText)
        inUseText->SetLabel(yesno(count > 0 ? atomTypes[currentType].inUse : 0));
}

int32_t XTypes::RecordCount() const
{
    return atomTypes ? ModelData.atomTypeCount : 0;
}

void XTypes::RemoveRecords(int32_t first, int32_t count)
{
    removerecords(atomTypes, ModelData.atomTypeCount, first, count);
}

void XTypes::StoreEditRow()
{
    // The edit fields are read into the members before they are stored, so the type gets what is
    // on screen.
    transferfields(this, kTypesEditFields);
    StoreCurrentType();
}

void XTypes::OnClear(wxCommandEvent&)
{
    // Yes only sets the count to 0; the array stays allocated, and Cancel still brings the types
    // back from the snapshot. ShowCurrentAfterChange runs whatever the answer.
    if (showmessage("Do you want to remove all the current atom types?", "",
                    MsgButtons::YesNo) == MsgAnswer::Yes)
        ModelData.atomTypeCount = 0;
    ShowCurrentAfterChange();
}

void XTypes::OnDefaults(wxCommandEvent&)
{
    if (showmessage("Do you want to remove all the current atom types and revert to standard "
                    "atomic numbers, weights and charges?",
                    "", MsgButtons::YesNo) == MsgAnswer::Yes)
        resetatomtypes();
    ShowCurrentAfterChange();
}

void XTypes::OnSelectColour(wxCommandEvent& event)
{
    // The fields are read first, so the picker starts from the colour as typed rather than as
    // stored.
    transferfields(this, kTypesEditFields);
    if (windowServices.structureInput.pickColour) {
        uint16_t rgb[3] = {};
        const int32_t channels[3] = {editRed, editGreen, editBlue};
        // A channel outside 0 to 255 seeds the picker with 0 for that channel.
        for (int i = 0; i < 3; ++i)
            rgb[i] = static_cast<uint16_t>((inchannel(channels[i]) ? channels[i] : 0) *
                                           kChannelWidening);
        // The picker works on 16-bit channels. If it returns false, the edit members are left
        // unchanged.
        if (windowServices.structureInput.pickColour(this, "Atom type color", kPickerPlace, rgb)) {
            editRed = rgb[0] >> 8;
            editGreen = rgb[1] >> 8;
            editBlue = rgb[2] >> 8;
        }
    } else if (windowServices.structureInput.notAvailable) {
        windowServices.structureInput.notAvailable("Select Color");
    }
    // The picked values are written to the fields with updatesEnabled off, and then OnEditRecord
    // runs once to store them. Refresh repaints the swatch.
    updatesEnabled = false;
    TransferDataToWindow();
    updatesEnabled = true;
    Refresh();
    OnEditRecord(event);
}

void XTypes::OnPaint(wxPaintEvent&)
{
    // The wxPaintDC is created even when nothing is drawn, because a paint handler must make one
    // to validate the window.
    wxPaintDC dc(this);
    if (!windowServices.structureInput.paintSwatch)
        return;
    int32_t rgb[3] = {editRed, editGreen, editBlue};
    // While a colour field is out of range the sample shows the type's stored colour.
    if (!inchannel(rgb[0]) || !inchannel(rgb[1]) || !inchannel(rgb[2])) {
        if (atomTypes && currentType >= 0 && currentType < ModelData.atomTypeCount) {
            const AtomType& t = atomTypes[currentType];
            rgb[0] = t.red;
            rgb[1] = t.green;
            rgb[2] = t.blue;
        } else {
            // With no valid type to fall back on, the swatch is painted black.
            rgb[0] = rgb[1] = rgb[2] = 0;
        }
    }
    windowServices.structureInput.paintSwatch(dc, this, rgb[0], rgb[1], rgb[2], kTypesSwatchId);
}

void XTypes::OnIsotopes(wxCommandEvent&)
{
    runstructureslot(windowServices.structureInput.isotopes, "Isotopes", this);
    // The data set is marked modified whatever the isotope dialog did. Cancel on this dialog still
    // restores the snapshot.
    AppState.dataModified = 1;
}
