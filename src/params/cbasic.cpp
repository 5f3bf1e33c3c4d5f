// The basic operating parameters dialog. The controls edit working copies; OK writes them
// back, with the one exception of the sound-file name, which Browse stores at once.
#include "params/cbasic.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "dialogs/validators.h"
#include "platform/filechooserhook.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/font.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

// OK has its own handler so that the sound-name length is checked before the dialog closes.
wxBEGIN_EVENT_TABLE(Cbasic, Validialog)
    EVT_BUTTON(kOkId, Cbasic::OnOk)
    EVT_BUTTON(kBasicBrowseId, Cbasic::OnBrowse)
wxEND_EVENT_TABLE()

namespace {

constexpr int kBasicBorder = 5;
constexpr int kBasicNumberWidth = 70; // pixels
// The sound-file box is three number fields wide, 210 pixels.
constexpr int kFileWidth = 3 * kBasicNumberWidth;
// The three number fields take any value; these bounds are handed over but not tested.
constexpr double kBasicUntestedBound = 1e10;
// ModelData.soundFileName holds this many characters and its terminator.
constexpr size_t kSoundNameLimit = sizeof ModelData.soundFileName - 1;
// Shown when a sound-file name, typed or chosen, fails fitssoundname.
constexpr const char* kSoundNameTooLong = "Sound file name longer than 256 characters";

// Measures UTF-8 bytes, not characters: a name of 200 characters that each take two bytes is 400
// bytes long and is refused.
bool fitssoundname(const wxString& name)
{
    return std::strlen(name.utf8_str().data()) <= kSoundNameLimit;
}

// snprintf cuts and terminates the name to fit the buffer; callers test fitssoundname first, so in
// those paths nothing is cut.
void storesoundname(const wxString& name)
{
    std::snprintf(ModelData.soundFileName, sizeof ModelData.soundFileName, "%s",
                  name.utf8_str().data());
}

} // namespace

Cbasic::Cbasic() = default;
Cbasic::~Cbasic() = default;

// The list point size comes from AppState; every other value comes from ModelData.
void Cbasic::CopyIn()
{
    initialRotation = ModelData.initialRotation;
    dispScale = ModelData.dispScale;
    displacementKind = ModelData.displacementKind;
    angleForceUnits = ModelData.angleForceUnits;
    defaultMaxBondLength = ModelData.defaultMaxBondLength;
    soundOn = ModelData.soundOn != 0;
    soundFileName = wxString::FromUTF8(ModelData.soundFileName);
    sortModes = ModelData.sortModes;
    listPoints = AppState.listFontSize;
}

bool Cbasic::Run(wxWindow* parent)
{
    if (!Create(parent, "Basic Operating Parameters", "HIDD_BASICPARAM"))
        return false;
    // Working copies are filled after the window is made and before the controls are bound to
    // them.
    CopyIn();
    // Kept aside because Browse writes ModelData.soundFileName at once; Cancel puts this back.
    openingSoundFileName = ModelData.soundFileName;
    BuildLayout(this, true);
    SetDblValidator(kBasicRotationId, &initialRotation, false, -kBasicUntestedBound, kBasicUntestedBound);
    SetDblValidator(kBasicFactorId, &dispScale, false, -kBasicUntestedBound, kBasicUntestedBound);
    SetRadioValidator(kBasicDisplacementsId, &displacementKind);
    SetRadioValidator(kBasicAngleUnitsId, &angleForceUnits);
    SetDblValidator(kBasicBondLengthId, &defaultMaxBondLength, false, -kBasicUntestedBound,
                    kBasicUntestedBound);
    SetCheckValidator(kBasicSoundOnId, &soundOn);
    SetTextValidator(kBasicSoundFileId, &soundFileName);
    SetRadioValidator(kBasicSortId, &sortModes);
    // Only the point size has its range enforced, 6 to 18; the three number fields take any value.
    SetIntValidator(kBasicPointSizeId, &listPoints, true, kListPointsMin, kListPointsMax);
    if (RunModal() != kOkId) {
        std::snprintf(ModelData.soundFileName, sizeof ModelData.soundFileName, "%s",
                      openingSoundFileName.c_str());
        return false;
    }
    // Must run before WriteBack, so that an unedited field writes the full stored value, not its
    // rounded text.
    KeepUnedited();
    WriteBack();
    return true;
}

// A number field still showing its value as filled in keeps the stored value in full
// rather than its six shown digits.
void Cbasic::KeepUnedited()
{
    // stored is read from ModelData before WriteBack; each row ties a field to its working copy
    // and its stored value.
    const struct {
        int id;
        double* working;
        double stored;
    } fields[] = {{kBasicRotationId, &initialRotation, ModelData.initialRotation},
                  {kBasicFactorId, &dispScale, ModelData.dispScale},
                  {kBasicBondLengthId, &defaultMaxBondLength, ModelData.defaultMaxBondLength}};
    for (const auto& f : fields) {
        // A field whose text is still formatg of the stored value, say a stored 1.23456789 still
        // shown as its six-digit form, restores the full value; retyping the same digits cannot be
        // told apart and also keeps the full value.
        auto* text = wxDynamicCast(FindWindow(f.id), wxTextCtrl);
        if (text && text->GetValue() == wxString::FromUTF8(formatg(f.stored)))
            *f.working = f.stored;
    }
}

void Cbasic::WriteBack()
{
    ModelDataBlock& m = ModelData;
    // Computed before the writes below; only the data file's values count, and an energy
    // normalisation other than 1 counts because it is forced to 1 below.
    const bool changed = m.dispScale != dispScale || m.displacementKind != displacementKind ||
                         m.angleForceUnits != angleForceUnits || m.energyNormalization != 1;
    m.initialRotation = initialRotation;
    m.dispScale = dispScale;
    m.displacementKind = displacementKind;
    m.angleForceUnits = angleForceUnits;
    m.defaultMaxBondLength = defaultMaxBondLength;
    m.sortModes = sortModes;
    m.soundOn = soundOn ? 1 : 0;
    storesoundname(soundFileName);
    // Clamps the size to 6 to 18, so a 30 would become 18.
    AppState.listFontSize = std::max(kListPointsMin, std::min(kListPointsMax, listPoints));
    // The shared list font is resized only if it exists and is valid; otherwise only the size is
    // stored.
    if (AppState.listFont && AppState.listFont->IsOk())
        AppState.listFont->SetPointSize(AppState.listFontSize);
    m.energyNormalization = 1;
    dataFileValuesChanged = changed;
}

void Cbasic::OnOk(wxCommandEvent&)
{
    // A field that fails to validate or to read keeps the dialog open, with nothing written.
    if (!Validate() || !TransferDataFromWindow())
        return;
    // Too long a name reports the error and keeps the dialog open, so the user can shorten it.
    if (!fitssoundname(soundFileName)) {
        errormessage("%s", kSoundNameTooLong);
        return;
    }
    EndModal(kOkId);
}

void Cbasic::OnBrowse(wxCommandEvent&)
{
    // Pulls every bound field into its working copy, so that TransferDataToWindow below shows what
    // the user had typed.
    TransferDataFromWindow();
    // A number field that does not read stops the transfer before the file field: the name
    // is taken from its field in any case.
    if (auto* field = wxDynamicCast(FindWindow(kBasicSoundFileId), wxTextCtrl))
        soundFileName = field->GetValue();
    // A typed name that fits is stored at once and seeds the chooser; a name that does not fit is
    // left out of ModelData, and the chooser starts from the name stored before.
    if (fitssoundname(soundFileName))
        storesoundname(soundFileName);
    std::string path = ModelData.soundFileName;
    // A cancelled chooser still leaves a stored typed name in place; Cancel on the dialog puts
    // back the opening one.
    if (!choosefile(ChooseMode::Open, "Find a Sound (.wav) File", "wav", "Sound Files", path))
        return;
    const wxString chosen = wxString::FromUTF8(path.c_str());
    // A chosen path that is too long is refused; the field and the stored name keep what they had.
    if (!fitssoundname(chosen)) {
        errormessage("%s", kSoundNameTooLong);
        return;
    }
    soundFileName = chosen;
    storesoundname(soundFileName);
    // Rewrites every field from its working copy, the new name included.
    TransferDataToWindow();
    Refresh();
}

void Cbasic::BuildLayout(wxWindow* window, bool fit)
{
    // The left column holds the two radio boxes and the point size; the right holds the buttons,
    // the number fields, the sound group and the sort order.
    auto* left = new wxBoxSizer(wxVERTICAL);
    const wxString units[] = {"Angle forces in md-A", "Angle forces in md/A"};
    left->Add(new wxRadioBox(window, kBasicAngleUnitsId, "Units for angle forces",
                             wxDefaultPosition, wxDefaultSize, 2, units, 1, wxRA_SPECIFY_COLS),
              0, wxALL | wxEXPAND, kBasicBorder);
    const wxString kinds[] = {"Actual atomic motions", "Mass-wgtd atomic motions",
                              "Raw eigenvectors"};
    left->Add(new wxRadioBox(window, kBasicDisplacementsId, "Atomic displacements",
                             wxDefaultPosition, wxDefaultSize, 3, kinds, 1, wxRA_SPECIFY_COLS),
              0, wxALL | wxEXPAND, kBasicBorder);
    auto* points = new wxBoxSizer(wxHORIZONTAL);
    points->Add(new wxStaticText(window, kBasicLabelId, "Point size for dialog lists:"), 0,
                wxALL | wxALIGN_CENTER_VERTICAL, kBasicBorder);
    // The point-size box is 45 pixels wide, half a number field plus 10.
    points->Add(new wxTextCtrl(window, kBasicPointSizeId, "", wxDefaultPosition,
                               wxSize(kBasicNumberWidth / 2 + 10, -1)),
                0, wxALL | wxALIGN_CENTER_VERTICAL, kBasicBorder);
    left->Add(points);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(makehelpcancelokrow(window, kBasicBorder), 0, wxALIGN_RIGHT);
    auto* numbers = new wxFlexGridSizer(2, 0, 0);
    // Each call adds one label and its box to the two-column grid, label right-aligned.
    auto number = [&](const char* label, int id) {
        numbers->Add(new wxStaticText(window, kBasicLabelId, label), 0,
                     wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, kBasicBorder);
        numbers->Add(new wxTextCtrl(window, id, "", wxDefaultPosition, wxSize(kBasicNumberWidth, -1)), 0,
                     wxALL | wxALIGN_CENTER_VERTICAL, kBasicBorder);
    };
    number("Scale atomic displacements by factor:", kBasicFactorId);
    number("Inital rotation angle in Atoms window:", kBasicRotationId);
    number("Default maximum bond length:", kBasicBondLengthId);
    right->Add(numbers, 0, wxALIGN_RIGHT);

    auto* sound = new wxStaticBoxSizer(wxVERTICAL, window, "Sound at end of calculation");
    // The sound controls are made as children of the group's box, while the other controls belong
    // to window.
    wxWindow* box = sound->GetStaticBox();
    auto* on = new wxBoxSizer(wxHORIZONTAL);
    on->Add(new wxCheckBox(box, kBasicSoundOnId, "Sound on"), 0, wxALL | wxALIGN_CENTER_VERTICAL,
            kBasicBorder);
    on->AddSpacer(3 * kBasicBorder);
    on->Add(makestandardbutton(box, kBasicBrowseId, "Browse"), 0, wxALL | wxALIGN_CENTER_VERTICAL,
            kBasicBorder);
    sound->Add(on);
    auto* file = new wxBoxSizer(wxHORIZONTAL);
    file->Add(new wxStaticText(box, kBasicSoundLabelId, "Sound file:"), 0,
              wxALL | wxALIGN_CENTER_VERTICAL, kBasicBorder);
    file->Add(new wxTextCtrl(box, kBasicSoundFileId, "", wxDefaultPosition, wxSize(kFileWidth, -1)),
              1, wxALL | wxALIGN_CENTER_VERTICAL, kBasicBorder);
    sound->Add(file, 0, wxEXPAND);
    right->Add(sound, 0, wxALL | wxEXPAND, kBasicBorder);

    const wxString orders[] = {"By species", "Overall"};
    // Two columns, so the two orders sit side by side.
    right->Add(new wxRadioBox(window, kBasicSortId, "Sort modes in final list", wxDefaultPosition,
                              wxDefaultSize, 2, orders, 2, wxRA_SPECIFY_COLS),
               0, wxALL | wxEXPAND, kBasicBorder);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 0, wxALL, kBasicBorder);
    top->Add(right, 0, wxALL, kBasicBorder);
    window->SetSizer(top);
    if (fit) {
        top->Fit(window);
        top->SetSizeHints(window);
    }
}

bool runbasicparams(bool dataSetLoaded)
{
    Cbasic dialog;
    // No parent: the dialog is centred on neither window.
    const bool ok = dialog.Run(nullptr);
    // A loaded data set is marked modified only after OK, and only when a value its file holds
    // changed.
    if (ok && dataSetLoaded && dialog.DataFileValuesChanged())
        AppState.dataModified = 1;
    return ok;
}
