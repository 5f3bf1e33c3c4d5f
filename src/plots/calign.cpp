// "Align Face or Vector": the two index triples, the face-or-vector choice, the given-or-default
// second direction, the refusals, and the alignment itself on OK.
#include "plots/calign.h"

#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "model/orientation.h"
#include "platform/msgservice.h"

#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>

wxBEGIN_EVENT_TABLE(Calign, Validialog)
    EVT_BUTTON(kOkId, Calign::OnOk)
    EVT_RADIOBUTTON(wxID_ANY, Calign::OnRadioButton)
    EVT_RADIOBOX(wxID_ANY, Calign::OnAlignOn)
wxEND_EVENT_TABLE()

namespace {

constexpr int kBorder = 4;         // pixels around each item
constexpr int kFieldWidth = 70;
constexpr int kBlankWidth = 130;
constexpr int32_t kIndexBound = 65535; // not tested: the fields take any 32-bit integer

// Texts by ModelData.alignOn (0 face, 1 vector).
struct AlignWords {
    const char* firstHead;
    const char* given;
    const char* useDefault;
    const char* secondHead;
};
const AlignWords kWords[2] = {
    {"Indices of face (hkl)", "Use given alignment vector", "Use default alignment vector",
     "Given alignment vector (uvw)"},
    {"Indices of vector (uvw)", "Use given alignment face", "Use default alignment face",
     "Given alignment face (hkl)"},
};

// Three empty text fields in the order of ids, so the first id is the leftmost field.
wxSizer* triplerow(wxWindow* parent, const int (&ids)[3])
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (int id : ids)
        row->Add(new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(kFieldWidth, -1)), 0,
                 wxALL, kBorder);
    return row;
}

void refuse(const char* text)
{
    showmessage(text, "Error", MsgButtons::Ok);
}

} // namespace

Calign::~Calign() = default;

void Calign::BuildLayout()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, kAlignBlankId, "", wxDefaultPosition, wxSize(kBlankWidth, -1)),
             0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    top->Add(new wxCheckBox(this, kAlignReplotId, "Replot"), 0, wxALIGN_CENTER_VERTICAL | wxALL,
             kBorder);
    sizer->Add(top);
    sizer->Add(makehelpcancelokrow(this, kBorder / 2), 0, wxALIGN_RIGHT | wxALL, kBorder);
    // One column, so Face sits above Vector; the selection index is what Run binds to alignOn (0
    // face, 1 vector).
    const wxString choices[] = {"Face", "Vector"};
    sizer->Add(new wxRadioBox(this, kAlignOnId, "Align on:", wxDefaultPosition, wxDefaultSize, 2,
                              choices, 1, wxRA_SPECIFY_COLS),
               0, wxALL, kBorder);
    // The changing texts are made with their longest wording, so that both fit.
    sizer->Add(new wxStaticText(this, kAlignFirstHeadId, kWords[1].firstHead), 0, wxALL, kBorder);
    sizer->Add(triplerow(this, kAlignFirstIds));
    sizer->Add(new wxRadioButton(this, kAlignGivenId, kWords[0].given, wxDefaultPosition,
                                 wxDefaultSize, wxRB_GROUP),
               0, wxALL, kBorder);
    sizer->Add(new wxRadioButton(this, kAlignDefaultId, kWords[0].useDefault), 0, wxALL, kBorder);
    sizer->Add(new wxStaticText(this, kAlignSecondHeadId, kWords[0].secondHead), 0, wxALL, kBorder);
    sizer->Add(triplerow(this, kAlignSecondIds));
    sizer->Add(new wxStaticText(this, kAlignNoteId, "For valid face and vector, hu + kv +lw = 0"), 0,
               wxALL, kBorder);
    SetSizerAndFit(sizer);
}

void Calign::UpdateLabels()
{
    // Any alignOn other than 1 gets the face wording.
    const AlignWords& words = kWords[ModelData.alignOn == 1 ? 1 : 0];
    SetControlLabel(kAlignFirstHeadId, words.firstHead);
    SetControlLabel(kAlignGivenId, words.given);
    SetControlLabel(kAlignDefaultId, words.useDefault);
    SetControlLabel(kAlignSecondHeadId, words.secondHead);
}

bool Calign::Run(wxWindow* parent)
{
    replot = true;
    // The dialog works on copies, so Cancel leaves alignIndices unchanged; they are written back
    // only after OK.
    std::memcpy(first, alignIndices[0], sizeof first);
    std::memcpy(second, alignIndices[1], sizeof second);
    alignOn = ModelData.alignOn;
    useDefault = 0;
    if (!Create(parent, "Align Face or Vector", "HIDD_ROTATE_ALIGN"))
        return false;
    BuildLayout();
    SetCheckValidator(kAlignReplotId, &replot);
    for (int i = 0; i < 3; ++i) {
        SetIntValidator(kAlignFirstIds[i], &first[i], false, -kIndexBound, kIndexBound);
        SetIntValidator(kAlignSecondIds[i], &second[i], false, -kIndexBound, kIndexBound);
    }
    SetRadioValidator(kAlignOnId, &alignOn);
    // useDefault was just set to 0, so this ticks the "given" button; from here OnRadioButton
    // keeps the pair in step.
    if (auto* given = wxDynamicCast(FindWindow(kAlignGivenId + useDefault), wxRadioButton))
        given->SetValue(true);
    UpdateLabels();
    if (RunModal() != kOkId)
        return false;

    std::memcpy(alignIndices[0], first, sizeof first);
    std::memcpy(alignIndices[1], second, sizeof second);
    ModelData.alignOn = alignOn;
    // With the default chosen, the typed second triple was never checked by OnOk; defaulttriple is
    // then handed both stored triples.
    if (useDefault == 1)
        defaulttriple(alignIndices[0], alignIndices[1]);
    alignmodel(ModelData.alignOn);
    return replot;
}

void Calign::OnOk(wxCommandEvent& event)
{
    // A field that fails to read or validate leaves the dialog open, with no message from this
    // method.
    if (!Validate() || !TransferDataFromWindow())
        return;
    if (zerotriple(first)) {
        refuse("All indices cannot be zero");
        return;
    }
    // The second triple is tested only when it is used. For example, face (1 1 0) with vector (0 0
    // 1) meets the note's rule: 1·0 + 1·0 + 0·1 = 0.
    if (useDefault == 0) {
        if (zerotriple(second)) {
            refuse("All indices cannot be zero");
            return;
        }
        if (indexsum(first, second) != 0) {
            refuse("Face and vector must satisfy  hu + kv + lw = 0");
            return;
        }
    }
    EndModal(kOkId);
}

void Calign::OnRadioButton(wxCommandEvent& event)
{
    TransferDataFromWindow();
    // kAlignGivenId gives 0 and kAlignDefaultId, one higher, gives 1. Any other radio button, or a
    // click on the one already chosen, changes nothing.
    const int k = event.GetId() - kAlignGivenId;
    if ((k != 0 && k != 1) || k == useDefault)
        return;
    // Both buttons are set here rather than left to the toolkit's group, so the ticked button
    // always matches useDefault.
    if (auto* old = wxDynamicCast(FindWindow(kAlignGivenId + useDefault), wxRadioButton))
        old->SetValue(false);
    if (auto* clicked = wxDynamicCast(FindWindow(event.GetId()), wxRadioButton))
        clicked->SetValue(true);
    useDefault = k;
}

void Calign::OnAlignOn(wxCommandEvent& event)
{
    TransferDataFromWindow();
    // Stored in ModelData at once, before OK, because UpdateLabels reads ModelData.alignOn and not
    // the member.
    ModelData.alignOn = alignOn;
    UpdateLabels();
    Refresh();
}
