// The input-atom list editor. Every edit goes straight into the input atoms and their list
// line; a snapshot of the data set taken when the dialog opens is put back on Cancel, so
// that atoms read from a file, built by the Z-matrix builder (with the molecule cell it sets)
// or rotated come back as they were.
#include "model/ui/xatoms.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/services.h"
#include "dialogs/binders.h"
#include "dialogs/dialoglayout.h"
#include "dialogs/windowservices.h"
#include "model/ui/czzmatrix.h"
#include "model/ui/structurehooks.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kFieldWidth = 60;   // pixels
constexpr int kTotalWidth = 240;
constexpr int kNumberWidth = 40;
constexpr int kAxisWidth = 36;
constexpr int kLineWidth = 70;
constexpr int kListHeight = 200;
constexpr int kSpacer = 20;
// Labels are cut to this many characters, both when stored through puttextfield and in the list
// column; the list buffer indexes it, so kAtomLabelSize must be at least 6.
constexpr int kLabelChars = 6;
// The fields take any number the types hold; these bounds are not tested.
constexpr int32_t kIntBound = 65535;
constexpr double kDblBound = 1e10;

// Heading of the list, spaced to the columns inputatomline writes.
const char* const kListHeader = "  No. Label   Type      x        y        z";

// The edit row of the current atom.
constexpr int kEditFields[] = {kAtomsLabelId, kAtomsTypeId, kAtomsXId, kAtomsXId + 1,
                               kAtomsXId + 2};

} // namespace

// One list line for atom i, 0-based and shown from 1; i must name an existing atom, as nothing
// here checks it. The label goes through a zeroed buffer one byte longer than the field, since the
// stored label need not end in a terminator, and is cut at six characters. Atom 0 with label C,
// type 6 at the origin gives number 1, C padded to six, 6 in four places and three coordinates
// with five decimals.
std::string inputatomline(int32_t i)
{
    const InputAtom& a = inputAtoms[i];
    char label[kAtomLabelSize + 1] = {};
    std::memcpy(label, a.label, kAtomLabelSize);
    label[kLabelChars] = '\0';
    char line[160];
    std::snprintf(line, sizeof line, " %3d  %-6s %4d  %8.5f %8.5f %8.5f", i + 1, label, a.type,
                  a.x, a.y, a.z);
    return line;
}

// A selection change and a double click on the list both go to OnSelectRecord; a text change in
// any of the five edit fields is an edit of the current atom.
wxBEGIN_EVENT_TABLE(XAtoms, Validialog)
    EVT_BUTTON(kAtomsZMatrixId, XAtoms::OnZMatrix)
    EVT_BUTTON(kAtomsNewId, XAtoms::OnNew)
    EVT_BUTTON(kAtomsDeleteId, XAtoms::OnDelete)
    EVT_BUTTON(kAtomsCoordinationId, XAtoms::OnCoordination)
    EVT_BUTTON(kAtomsDeleteRangeId, XAtoms::OnDeleteRange)
    EVT_BUTTON(kAtomsRotateId, XAtoms::OnRotate)
    EVT_BUTTON(kAtomsReadFileId, XAtoms::OnReadFile)
    EVT_LISTBOX(kAtomsListId, XAtoms::OnSelectRecord)
    EVT_LISTBOX_DCLICK(kAtomsListId, XAtoms::OnSelectRecord)
    EVT_TEXT(kAtomsLabelId, XAtoms::OnEditRecord)
    EVT_TEXT(kAtomsTypeId, XAtoms::OnEditRecord)
    EVT_TEXT(kAtomsXId, XAtoms::OnEditRecord)
    EVT_TEXT(kAtomsXId + 1, XAtoms::OnEditRecord)
    EVT_TEXT(kAtomsXId + 2, XAtoms::OnEditRecord)
wxEND_EVENT_TABLE()

XAtoms::XAtoms()
    : RecordListDialog({"atom", "input atoms", kAtomsRangeFirstId, kAtomsRangeLastId})
{
}

XAtoms::~XAtoms() = default;

// Entry point of the editor; true when the user ended it with OK.
bool runinputatoms(wxWindow* parent)
{
    XAtoms dialog;
    return dialog.Run(parent);
}

bool XAtoms::Run(wxWindow* parent)
{
    // Without the copy Cancel could not keep its promise: Take has said why.
    if (!inputAtomsBackup.Take())
        return false;
    // A negative count is treated as an empty list.
    if (ModelData.inputAtomCount < 0)
        ModelData.inputAtomCount = 0;
    // An empty list gets one default atom so that the edit row has a record to write to; if even
    // that fails, the snapshot is put back.
    if (ModelData.inputAtomCount == 0 && !AddAtom()) {
        inputAtomsBackup.Restore();
        return false;
    }
    rotateAngle = 0;
    rangeFirst = rangeLast = 0;
    rotateAxis = 2;
    // Off until the controls exist and the validators are bound, so the text events of building
    // them store nothing.
    updatesEnabled = false;
    if (!Create(parent, "Input Atoms", "HIDD_VFATOMS")) {
        inputAtomsBackup.Restore();
        return false;
    }
    // The edit members hold atom 1 before the validators are bound to them.
    currentAtom = 0;
    LoadCurrentAtom();
    BuildLayout(this, true);
    SetTextValidator(kAtomsLabelId, &editLabel);
    SetIntValidator(kAtomsTypeId, &editType, false, -kIntBound, kIntBound);
    SetDblValidator(kAtomsXId, &editX, false, -kDblBound, kDblBound);
    SetDblValidator(kAtomsXId + 1, &editY, false, -kDblBound, kDblBound);
    SetDblValidator(kAtomsXId + 2, &editZ, false, -kDblBound, kDblBound);
    SetIntValidator(kAtomsRangeFirstId, &rangeFirst, false, -kIntBound, kIntBound);
    SetIntValidator(kAtomsRangeLastId, &rangeLast, false, -kIntBound, kIntBound);
    SetDblValidator(kAtomsAngleId, &rotateAngle, false, -kDblBound, kDblBound);
    SetChoiceValidator(kAtomsAxisId, &rotateAxis);
    totalText = FindWindow(kAtomsTotalId);
    numberText = FindWindow(kAtomsNumberId);
    // Each use of the list, the total and the number label checks for null, so a missing control
    // only leaves that part blank.
    recordList = wxDynamicCast(FindWindow(kAtomsListId), wxListBox);
    if (recordList)
        recordList->SetFont(listingfont());
    updatesEnabled = true;
    RefreshList();

    firstFieldId = kAtomsLabelId; // the record being edited, not the range below the list
    // OK keeps every change and drops the snapshot; any other ending puts it back, undoing file
    // reads, Z-matrix atoms and rotations as well as edits.
    if (RunModal() == kOkId) {
        inputAtomsBackup.Discard();
        return true;
    }
    inputAtomsBackup.Restore();
    return false;
}

// Builds the controls top to bottom: the total with Help, Cancel and OK; the list with
// Coordination and Read File; New, Delete and the range; the Z-matrix button; the rotation; a
// divider; and the edit grid. With fit the dialog is sized to its content, otherwise the sizer is
// only set.
void XAtoms::BuildLayout(wxWindow* parent, bool fit)
{
    const int border = AppState.sizerBorder;
    const wxSize fixed(AppState.buttonSize.x, AppState.buttonSize.y);
    const wxSize wide(AppState.wideButtonSize.x, AppState.wideButtonSize.y);
    const auto centred = wxALIGN_CENTER_VERTICAL | wxALL;
    // A number field sized to show the given sample text.
    auto field = [&](int id, const char* longest) {
        return makenumberfield(parent, id, kFieldWidth, {longest});
    };
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    row1->Add(new wxStaticText(parent, kAtomsTotalId, "", wxDefaultPosition,
                               wxSize(kTotalWidth, -1)),
              0, centred, border);
    row1->Add(makehelpcancelokrow(parent, border), 0, centred, border);
    top->Add(row1, 0, wxALL, border);

    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    row2->Add(CreateHeadedListBox(parent, kAtomsHeaderId, kAtomsListId, kListHeader,
                                  kListHeight),
              0, wxALL, border);
    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(makebutton(parent, kAtomsCoordinationId, "Coordination...", wide), 0, wxALL,
              border);
    side->Add(kSpacer, kSpacer, 0, wxALL, border);
    side->Add(makebutton(parent, kAtomsReadFileId, "Read File...", wide), 0, wxALL, border);
    row2->Add(side, 0, centred, border);
    top->Add(row2, 0, wxALL, border);

    auto* row3 = new wxBoxSizer(wxHORIZONTAL);
    row3->Add(makebutton(parent, kAtomsNewId, "New", fixed), 0, centred, border);
    row3->Add(makebutton(parent, kAtomsDeleteId, "Delete", fixed), 0, centred, border);
    row3->Add(makebutton(parent, kAtomsDeleteRangeId, "Delete Range", wide), 0, centred, border);
    row3->Add(field(kAtomsRangeFirstId, kNumberFieldText), 0, centred, border);
    row3->Add(new wxStaticText(parent, wxID_ANY, "to"), 0, centred, border);
    row3->Add(field(kAtomsRangeLastId, kNumberFieldText), 0, centred, border);
    top->Add(row3, 0, wxALL, border);

    auto* row4 = new wxBoxSizer(wxHORIZONTAL);
    row4->Add(kSpacer, kSpacer, 0, wxALL, border);
    row4->Add(makebutton(parent, kAtomsZMatrixId, "Z-Matrix", wide), 0, centred, border);
    row4->Add(new wxStaticText(parent, wxID_ANY, "  Construct a molecule from bonds and angles"),
              0, centred, border);
    top->Add(row4, 0, wxALL, border);

    auto* row5 = new wxBoxSizer(wxHORIZONTAL);
    row5->Add(new wxStaticText(parent, wxID_ANY, "Rotate all input atoms on "), 0, centred,
              border);
    const wxString axes[] = {"x", "y", "z"};
    auto* axis = new wxChoice(parent, kAtomsAxisId, wxDefaultPosition, wxDefaultSize, 3, axes);
    axis->SetMinSize(atleastbest(wxSize(kAxisWidth, -1), axis->GetBestSize()));
    row5->Add(axis, 0, centred, border);
    row5->Add(new wxStaticText(parent, wxID_ANY, "by angle (degrees):"), 0, centred, border);
    row5->Add(field(kAtomsAngleId, kRealFieldText), 0, centred, border);
    row5->Add(kSpacer, kSpacer, 0, wxALL, border);
    row5->Add(makebutton(parent, kAtomsRotateId, "Rotate", wide), 0, centred, border);
    top->Add(row5, 0, wxALL, border);

    auto* row6 = new wxBoxSizer(wxHORIZONTAL);
    row6->Add(new wxStaticLine(parent, wxID_ANY, wxDefaultPosition, wxSize(kLineWidth, -1)), 0,
              centred, border);
    row6->Add(new wxStaticText(parent, wxID_ANY, "Edit selected atom"), 0, centred, border);
    row6->Add(new wxStaticLine(parent, wxID_ANY, wxDefaultPosition, wxSize(kLineWidth, -1)), 0,
              centred, border);
    top->Add(row6, 0, wxALL, border);

    // Six columns: a row of headings, then the atom number and the five edit fields, whose ids are
    // the ones kEditFields and the event table use.
    auto* grid = new wxFlexGridSizer(6, 0, 0);
    for (const char* heading : {"No.", "Label", "Type", "x", "y", "z"})
        grid->Add(new wxStaticText(parent, wxID_ANY, heading), 0, wxALL, border);
    grid->Add(new wxStaticText(parent, kAtomsNumberId, "", wxDefaultPosition,
                               wxSize(kNumberWidth, -1)),
              0, centred, border);
    grid->Add(new wxTextCtrl(parent, kAtomsLabelId, "", wxDefaultPosition, wxSize(kFieldWidth, -1)),
              0, centred, border);
    grid->Add(field(kAtomsTypeId, kNumberFieldText), 0, centred, border);
    for (int id = kAtomsXId; id <= kAtomsXId + 2; ++id)
        grid->Add(field(id, kRealFieldText), 0, centred, border);
    top->Add(grid, 0, wxALL, border);

    if (fit)
        parent->SetSizerAndFit(top);
    else
        parent->SetSizer(top);
}

// With no valid current atom the edit members get the same defaults a new atom has: label C, type
// 6, the origin. Otherwise the label goes through a terminated copy, as in inputatomline, but is
// not cut here.
void XAtoms::LoadCurrentAtom()
{
    if (ModelData.inputAtomCount <= 0 || !inputAtoms || currentAtom < 0 ||
        currentAtom >= ModelData.inputAtomCount) {
        editLabel = "C";
        editType = 6;
        editX = editY = editZ = 0;
        return;
    }
    const InputAtom& a = inputAtoms[currentAtom];
    char label[kAtomLabelSize + 1] = {};
    std::memcpy(label, a.label, kAtomLabelSize);
    editLabel = wxString::FromUTF8(label);
    editType = a.type;
    editX = a.x;
    editY = a.y;
    editZ = a.z;
}

// Does nothing when the current atom is out of range; the label is written as at most six
// characters, cut at a whole UTF-8 character.
void XAtoms::StoreCurrentAtom()
{
    if (!inputAtoms || currentAtom < 0 || currentAtom >= ModelData.inputAtomCount)
        return;
    InputAtom& a = inputAtoms[currentAtom];
    puttextfield(a.label, kLabelChars, editLabel);
    a.type = editType;
    a.x = editX;
    a.y = editY;
    a.z = editZ;
}

bool XAtoms::AddAtom()
{
    // The array grows only when it is full; if it cannot, the count stays as it was and the user
    // is told.
    if (ModelData.inputAtomCount >= ModelData.inputAtomCapacity &&
        !growrecords(inputAtoms, ModelData.inputAtomCapacity, 0)) {
        showmessage("New allocation for input atoms failed", kCaptionError);
        return false;
    }
    InputAtom& a = inputAtoms[ModelData.inputAtomCount++];
    // The label is zeroed before the default is copied, so the bytes after it are zero.
    std::memset(a.label, 0, sizeof a.label);
    std::strcpy(a.label, "C");
    a.type = 6;
    a.x = a.y = a.z = 0;
    // The new atom becomes current and fills the edit members; rebuilding the list is left to the
    // caller.
    currentAtom = ModelData.inputAtomCount - 1;
    LoadCurrentAtom();
    return true;
}

void XAtoms::RefreshList()
{
    if (totalText)
        totalText->SetLabel(wxString::Format("Input atoms - %d total", ModelData.inputAtomCount));
    if (numberText)
        numberText->SetLabel(wxString::Format("%3d", currentAtom + 1));
    FillList();
}

void XAtoms::FillList()
{
    if (!recordList)
        return;
    // All lines are built first and appended in one call, between a busy mark on and off.
    showbusy(1);
    recordList->Clear();
    const int32_t count = inputAtoms ? ModelData.inputAtomCount : 0;
    wxArrayString lines;
    for (int32_t i = 0; i < count; ++i)
        lines.Add(wxString::FromUTF8(inputatomline(i)));
    if (!lines.empty())
        recordList->Append(lines);
    // The current atom is selected, clamped into the list: current 7 with 5 atoms selects row 4;
    // an empty list selects nothing.
    if (count > 0) {
        int row = currentAtom < 0 ? 0 : currentAtom;
        if (row >= count)
            row = count - 1;
        recordList->SetSelection(row);
    }
    showbusy(0);
}

int32_t XAtoms::RecordCount() const
{
    // 0 while the array is missing, whatever the stored count says.
    return inputAtoms ? ModelData.inputAtomCount : 0;
}

void XAtoms::RemoveRecords(int32_t first, int32_t count)
{
    removerecords(inputAtoms, ModelData.inputAtomCount, first, count);
}

void XAtoms::StoreEditRow()
{
    // Each of the five fields is read on its own, so one that does not parse keeps its old value;
    // then the whole row goes into the current atom.
    transferfields(this, kEditFields);
    StoreCurrentAtom();
}

void XAtoms::OnRotate(wxCommandEvent&)
{
    // Under symOption 1 the user must confirm first.
    if (ModelData.symOption == 1 &&
        showmessage("Rotation of atoms is not normally needed for space groups - do you want "
                    "to rotate anyway?",
                    "", MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    transferfields(this, {kAtomsAxisId, kAtomsAngleId});
    // An axis choice outside 0 to 2 falls back to z.
    const int axis = rotateAxis >= 0 && rotateAxis <= 2 ? rotateAxis : 2;
    const char* const names[] = {"x", "y", "z"};
    char question[160];
    std::snprintf(question, sizeof question,
                  "Do you want to permanently rotate all input atoms by %f degrees around the "
                  "%s-axis?",
                  rotateAngle, names[axis]);
    if (showmessage(question, "", MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    const double t = rotateAngle * ModelData.degToRad;
    const double c = std::cos(t), s = std::sin(t);
    for (int32_t i = 0; inputAtoms && i < ModelData.inputAtomCount; ++i) {
        InputAtom& a = inputAtoms[i];
        // The two coordinates turned, in the order (first, second) of a right-handed turn
        // about the axis.
        double* first = axis == 0 ? &a.y : axis == 1 ? &a.z : &a.x;
        double* second = axis == 0 ? &a.z : axis == 1 ? &a.x : &a.y;
        // Both old values are taken before writing, since each new value needs both: 90 degrees
        // about z gives c 0 and s 1, so an atom at x 1, y 0 moves to x 0, y 1.
        const double u = *first, v = *second;
        *first = u * c - v * s;
        *second = v * c + u * s;
    }
    // Reloads the current atom so the edit row shows its turned coordinates.
    ShowCurrentAfterChange();
}

void XAtoms::OnReadFile(wxCommandEvent&)
{
    // A missing reader gives the not-available notice; the view is rebuilt whatever happened, as
    // the reader may have changed the atoms, and Cancel still restores them.
    runstructureslot(windowServices.structureInput.readAtomsFile, "Read File", this);
    ShowCurrentAfterChange();
}

void XAtoms::OnZMatrix(wxCommandEvent&)
{
    Czzmatrix builder;
    // Run is true only after the builder's Add or Replace put atoms into the input, which is when
    // the view needs rebuilding.
    if (builder.Run(this))
        ShowCurrentAfterChange();
}

void XAtoms::OnCoordination(wxCommandEvent&)
{
    // Needs a selected row; the coordination dialog gets its 1-based number.
    const int s = SelectedRecord();
    if (s < 0)
        return;
    if (!windowServices.structureInput.coordination) {
        if (windowServices.structureInput.notAvailable)
            windowServices.structureInput.notAvailable("Coordination");
        return;
    }
    // When that dialog returns true this one ends with OK, so Run keeps every change made so far.
    if (windowServices.structureInput.coordination(s + 1, this))
        EndModal(kOkId);
}
