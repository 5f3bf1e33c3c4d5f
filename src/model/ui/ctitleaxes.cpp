// The title and cell dialog. A cell whose angles admit no parallelepiped (zero or imaginary
// volume) would give the calculation a singular cell matrix, so OK refuses it.
#include "model/ui/ctitleaxes.h"

#include "app/crystalsetting.h"
#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "model/crystalsystem.h"
#include "model/ui/structurehooks.h"
#include "platform/msgservice.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

namespace {

constexpr int kTitleLabelWidth = 120; // pixels
constexpr int kTitleWidth = 280;
constexpr int kTitleHeight = 46;
constexpr int kCellFieldWidth = 53;
// One byte of the title array is kept back for the terminating zero.
constexpr size_t kTitleChars = sizeof ModelData.title - 1; // 80
// Limits for the a, b and c validators.
constexpr double kMinLength = 0.1, kMaxLength = 1000; // Angstrom
// Limits for the three angle validators; the angle check in OnOk is separate, because no single
// field's range can tell whether three angles make a cell.
constexpr double kMinAngle = 0.1, kMaxAngle = 180;    // degrees

// The square of the cell volume over (a b c)^2; the cell exists only when it is positive.
double volumefactor(double alpha, double beta, double gamma, double degToRad)
{
    // Example: alpha = beta = gamma = 90 gives cosines of 0 and a factor of 1, a valid cell; all
    // three at 120 give cosines of -0.5 and 1 - 0.75 - 0.25 = 0, which OnOk refuses.
    const double ca = std::cos(alpha * degToRad), cb = std::cos(beta * degToRad),
                 cg = std::cos(gamma * degToRad);
    return 1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg;
}

} // namespace

wxString onelinetitle(const wxString& text)
{
    // Each break or tab becomes one blank, so "A\r\nB" becomes "A  B" with two blanks; the cut to
    // kTitleChars is made after the replacement and leaves shorter titles unchanged.
    wxString line = text;
    for (wxString::iterator it = line.begin(); it != line.end(); ++it)
        if (*it == '\n' || *it == '\r' || *it == '\t')
            *it = ' ';
    return line.Left(kTitleChars);
}

wxBEGIN_EVENT_TABLE(Ctitleaxes, Validialog)
    EVT_BUTTON(kOkId, Ctitleaxes::OnOk)
wxEND_EVENT_TABLE()

Ctitleaxes::~Ctitleaxes() = default;

// The dialog lives on the stack and is destroyed when this returns.
bool runtitleaxes(wxWindow* parent)
{
    Ctitleaxes dialog;
    return dialog.Run(parent);
}

bool Ctitleaxes::Run(wxWindow* parent)
{
    if (!Create(parent, "Title/Axes", "HIDD_TITLEAXES"))
        return false;
    const ModelDataBlock& m = ModelData;
    editA = m.cell[0];
    editB = m.cell[1];
    editC = m.cell[2];
    // The model keeps the angles in radians; they are shown in degrees and multiplied back by
    // degToRad when OK stores them.
    editAlpha = m.cell[3] / m.degToRad;
    editBeta = m.cell[4] / m.degToRad;
    editGamma = m.cell[5] / m.degToRad;
    editTitle = wxString::FromUTF8(m.title);
    // A useLattice word of 0 means the translation is used, so the box is checked for 0; the store
    // below inverts it back.
    translateA = m.useLattice[0] == 0;
    translateB = m.useLattice[1] == 0;
    translateC = m.useLattice[2] == 0;
    BuildLayout(this, true);
    // Indices 0 to 2 are lengths and 3 to 5 angles, in the order of the kCellFieldId fields, which
    // picks the limits for each.
    double* cell[6] = {&editA, &editB, &editC, &editAlpha, &editBeta, &editGamma};
    for (int i = 0; i < 6; ++i)
        SetDblValidator(kCellFieldId + i, cell[i], true, i < 3 ? kMinLength : kMinAngle,
                        i < 3 ? kMaxLength : kMaxAngle);
    SetTextValidator(kTitleFieldId, &editTitle);
    SetCheckValidator(kTranslationBoxId, &translateA);
    SetCheckValidator(kTranslationBoxId + 1, &translateB);
    SetCheckValidator(kTranslationBoxId + 2, &translateC);
    if (RunModal() != kOkId)
        return false;

    ModelDataBlock& out = ModelData;
    out.cell[0] = editA;
    out.cell[1] = editB;
    out.cell[2] = editC;
    out.cell[3] = editAlpha * out.degToRad;
    out.cell[4] = editBeta * out.degToRad;
    out.cell[5] = editGamma * out.degToRad;
    // The title is flattened to one line before it is put into the fixed-size array.
    puttextfield(out.title, kTitleChars, onelinetitle(editTitle));
    out.useLattice[0] = translateA ? 0 : 1;
    out.useLattice[1] = translateB ? 0 : 1;
    out.useLattice[2] = translateC ? 0 : 1;
    // The crystal system is derived from the cell just written, and the rotations are proposed
    // only after that.
    setcrystalsystem();
    proposerotations();
    return true;
}

void Ctitleaxes::BuildLayout(wxWindow* parent, bool fit)
{
    const int border = AppState.sizerBorder;
    const auto centred = wxALIGN_CENTER_VERTICAL | wxALL;
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    row1->Add(new wxStaticText(parent, wxID_ANY, "Title (80 chrs):", wxDefaultPosition,
                               wxSize(kTitleLabelWidth, -1)),
              0, centred, border);
    row1->Add(makehelpcancelokrow(parent, border), 0, centred, border);
    top->Add(row1, 0, wxALL, border);

    top->Add(new wxTextCtrl(parent, kTitleFieldId, "", wxDefaultPosition,
                            wxSize(kTitleWidth, kTitleHeight), wxTE_MULTILINE),
             0, wxALL, border);

    auto* grid = new wxFlexGridSizer(6, 0, 0);
    const char* const labels[] = {"a:", "b:", "c:", "alpha:", "beta:", "gamma:"};
    for (int i = 0; i < 6; ++i) {
        grid->Add(new wxStaticText(parent, wxID_ANY, labels[i]), 0,
                  wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, border);
        auto* field = new wxTextCtrl(parent, kCellFieldId + i, "");
        // The field's minimum width comes from both the fixed kCellFieldWidth and the measured
        // width of the sample "120.000".
        field->SetMinSize(atleastbest(wxSize(kCellFieldWidth, -1),
                                      wxSize(fieldsizefor(field, {"120.000"}).x, -1)));
        grid->Add(field, 0, centred, border);
    }
    top->Add(grid, 0, wxALL, border);

    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, parent, "Lattice translations   ");
    const char* const axes[] = {"a-axis", "b-axis", "c-axis"};
    for (int i = 0; i < 3; ++i)
        box->Add(new wxCheckBox(box->GetStaticBox(), kTranslationBoxId + i, axes[i]), 0,
                 wxALL, border);
    top->Add(box, 0, wxALL, border);

    if (fit)
        parent->SetSizerAndFit(top);
    else
        parent->SetSizer(top);
}

void Ctitleaxes::OnOk(wxCommandEvent&)
{
    // Replaces the default OK handling: the fields are validated and read first so that editAlpha,
    // editBeta and editGamma hold the typed angles; if either step fails the dialog stays open.
    if (!Validate() || !TransferDataFromWindow())
        return;
    // Example: angles of 120, 120 and 120 give a factor of 0 and are refused here, though each
    // lies within its field's limits.
    if (volumefactor(editAlpha, editBeta, editGamma, ModelData.degToRad) <= 0) {
        showmessage("The cell angles alpha, beta and gamma do not make a cell: the cell "
                    "volume would be zero or imaginary. Please change the angles.",
                    kCaptionError);
        return;
    }
    EndModal(kOkId);
}
