// The generated-atom dialog: fills its labels from the atom and the pick measures, and hands
// the measured atoms to the redundancy check and the query of their kind.
#include "manual/cgenat.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "manual/byatquery.h"
#include "model/redundancy.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <cstring>

namespace {

// kStaticId and kBlankId are shared by many fixed texts. FillData changes labels only through the
// unique ids.
constexpr int kNumberId = 9007, kAtomRowId = 9008, kPrimaryId = 9009, kStaticId = 9005;
constexpr int kBlankId = 8710;
// Per-axis ids, index 0 to 2 for x, y, z; the fractional row shows a, b, c.
constexpr int kCurrentIds[3] = {9030, 9031, 9032};
constexpr int kOriginalIds[3] = {9049, 9050, 9051};
constexpr int kFractionalIds[3] = {9018, 9019, 9020};
constexpr int kMotionCurrentIds[3] = {9041, 9042, 9043};
constexpr int kMotionOriginalIds[3] = {9037, 9038, 9039};
constexpr int kDistanceId = 9011, kAngleId = 9012, kTauId = 9013, kPsiId = 9014;
constexpr int kBondButton = 8985, kAngleButton = 8986, kTauButton = 8987, kPsiButton = 8988;
const char* const kAxes[3] = {"x:", "y:", "z:"};
// Initial text of every numeric label. Texts built with width -1 are sized from it when
// SetSizerAndFit runs, which happens before FillData writes the real values.
const char* const kPlaceholder = "XXXX.XXXXXxx";

// The label field is a fixed char array that may fill up without a terminating nul. strnlen stops
// at its size, so at most sizeof g.label characters are read.
wxString label(const GeneratedAtom& g)
{
    return wxString(g.label, strnlen(g.label, sizeof g.label));
}

} // namespace

wxBEGIN_EVENT_TABLE(Cgenat, Validialog)
    EVT_BUTTON(kBondButton, Cgenat::OnManualBond)
    EVT_BUTTON(kAngleButton, Cgenat::OnManualAngle)
    EVT_BUTTON(kTauButton, Cgenat::OnManualTau)
    EVT_BUTTON(kPsiButton, Cgenat::OnManualPsi)
wxEND_EVENT_TABLE()

Cgenat::Cgenat() = default;
Cgenat::~Cgenat() = default;

bool Cgenat::Run(int32_t index, wxWindow* parent)
{
    const int32_t* lattice = ModelData.useLattice;
    // The manual buttons exist only when all three useLattice entries are nonzero. BuildLayout
    // reads this flag, so it must be set first.
    manualAllowed = lattice[0] != 0 && lattice[1] != 0 && lattice[2] != 0;
    // index is 0-based and the message shows it 1-based; index 7 reports atom 8.
    if (!validpickatom(index)) {
        errormessage("Generated atom %d does not exist", index + 1);
        return false;
    }
    atom = index;
    if (!Create(parent, "Generated Atom Data", "HIDD_GENAT"))
        return false;
    BuildLayout();
    // FillData sets labels by id, so it needs the controls from BuildLayout. Only OK makes
    // RunModal's result give true.
    FillData();
    return RunModal() == kOkId;
}

void Cgenat::BuildLayout()
{
    const int border = AppState.sizerBorder;
    // Builds a fixed text with the given id. Width -1 leaves the width to the text.
    auto text = [&](int id, const wxString& s, int width = -1) {
        return new wxStaticText(this, id, s, wxDefaultPosition, wxSize(width, -1));
    };
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* first = new wxBoxSizer(wxHORIZONTAL);
    first->Add(text(kNumberId, "Generated atom number 9999", 260), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, border);
    first->Add(makestandardbutton(this, kHelpId, "Help"), 0, wxALL, border);
    first->Add(makestandardbutton(this, kOkId, "OK"), 0, wxALL, border);
    top->Add(first);
    top->Add(text(kAtomRowId, "Static1", 300), 0, wxALL, border);
    top->Add(text(kPrimaryId, "Static2", 300), 0, wxALL, border);

    auto* boxes = new wxBoxSizer(wxHORIZONTAL);
    auto* coords = new wxStaticBoxSizer(wxVERTICAL, this, "Coordinates");
    auto* headings = new wxBoxSizer(wxHORIZONTAL);
    headings->Add(text(kStaticId, "Cartesian (A)"), 0, wxALL, border);
    headings->AddSpacer(30);
    headings->Add(text(kStaticId, "Fr. Structure"), 0, wxALL, border);
    coords->Add(headings);
    // Four columns with a horizontal gap of twice the border: axis, current, original, fractional.
    // The first four texts added form the heading row.
    auto* grid = new wxFlexGridSizer(4, 0, 2 * border);
    grid->Add(text(kBlankId, "     "));
    grid->Add(text(kStaticId, "Current"));
    grid->Add(text(kBlankId, "Original"));
    grid->Add(text(kStaticId, ""));
    for (int k = 0; k < 3; ++k) {
        grid->Add(text(kStaticId, kAxes[k]));
        grid->Add(text(kCurrentIds[k], kPlaceholder));
        grid->Add(text(kOriginalIds[k], kPlaceholder));
        grid->Add(text(kFractionalIds[k], wxString(static_cast<char>('a' + k)) + ": " +
                                              kPlaceholder));
    }
    coords->Add(grid, 0, wxALL, border);
    boxes->Add(coords, 0, wxALL, border);

    auto* motion = new wxStaticBoxSizer(wxVERTICAL, this, "Motion vectors");
    motion->Add(text(kStaticId, "Cartesian (A)"), 0, wxALL, border);
    // Same layout as the coordinates grid, minus the fractional column.
    auto* mgrid = new wxFlexGridSizer(3, 0, 2 * border);
    mgrid->Add(text(kBlankId, "     "));
    mgrid->Add(text(kStaticId, "Current"));
    mgrid->Add(text(kStaticId, "Original"));
    for (int k = 0; k < 3; ++k) {
        mgrid->Add(text(kStaticId, kAxes[k]));
        mgrid->Add(text(kMotionCurrentIds[k], kPlaceholder));
        mgrid->Add(text(kMotionOriginalIds[k], kPlaceholder));
    }
    motion->Add(mgrid, 0, wxALL, border);
    boxes->Add(motion, 0, wxALL, border);
    top->Add(boxes);

    const struct {
        int label;
        const char* initial;
        int button;
        const char* caption;
    } rows[4] = {{kDistanceId, "Static4", kBondButton, "Manual Bond"},
                 {kAngleId, "Static5", kAngleButton, "Manual Angle"},
                 {kTauId, "Static6", kTauButton, "Manual Tau"},
                 {kPsiId, "Static7", kPsiButton, "Manual Psi"}};
    // One row per measure. Its button is added only when manualAllowed; otherwise the button id
    // has no window.
    for (const auto& r : rows) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(text(r.label, r.initial, 400), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        if (manualAllowed)
            row->Add(makebutton(this, r.button, r.caption,
                                wxSize(100, AppState.controlHeight)),
                     0, wxALL, border);
        top->Add(row);
    }
    SetSizerAndFit(top);
}

// Shows the text, or a single blank when the measure does not apply. When manual entry is allowed,
// the matching button is enabled only for a shown value. FindWindow guards against a missing
// button.
void Cgenat::ShowValue(int labelId, int buttonId, bool shown, const wxString& text)
{
    SetControlLabel(labelId, shown ? text : wxString(" "));
    if (manualAllowed)
        if (wxWindow* b = FindWindow(buttonId))
            b->Enable(shown);
}

void Cgenat::FillData()
{
    const ModelDataBlock& m = ModelData;
    const GeneratedAtom& g = genat[atom];
    SetControlLabel(kNumberId, wxString::Format("Generated atom number %d", atom + 1));
    // Columns: number, label padded and cut to 6 characters, input atom, type.
    SetControlLabel(kAtomRowId, wxString::Format("%5d  %-6.6s  %4d  %4d ", atom + 1, label(g),
                                                 g.inputAtom, g.type));
    // Atoms below primaryAtomCount are primary. For example, with primaryAtomCount 10, atom 12
    // gives secondary 2 and shows iprim[2]. It shows 0 when the table is missing or shorter than
    // that.
    const int32_t secondary = atom - m.primaryAtomCount;
    if (secondary < 0)
        SetControlLabel(kPrimaryId, "Primary atom");
    else
        SetControlLabel(kPrimaryId,
                        wxString::Format("Secondary atom - primary atom no. %d",
                                         m.iprim != nullptr && secondary < m.iprimCapacity
                                             ? m.iprim[secondary]
                                             : 0));
    double standard[3], fractional[3];
    // Both the original and the fractional columns are derived from the current position g.pos.
    standardposition(g.pos, standard);
    pickfractional(g.pos, fractional);
    for (int k = 0; k < 3; ++k) {
        SetControlLabel(kCurrentIds[k], wxString::Format("%10.5f", g.pos[k]));
        SetControlLabel(kOriginalIds[k], wxString::Format("%10.5f", standard[k]));
        SetControlLabel(kFractionalIds[k], wxString::Format("%c: %10.5f", 'a' + k,
                                                            fractional[k]));
    }
    // Motion is read only when modes are available and the vector table exists. Otherwise the
    // current column shows zeros and the original column is blank.
    const bool modes = m.modesAvailable != 0 && atomVectors != nullptr;
    double current[3] = {0, 0, 0};
    if (modes)
        currentmotion(atomVectors[atom].d, current);
    for (int k = 0; k < 3; ++k) {
        SetControlLabel(kMotionCurrentIds[k], wxString::Format("%10.5f", current[k]));
        SetControlLabel(kMotionOriginalIds[k],
                        modes ? wxString::Format("%10.5f", atomVectors[atom].d[k]) : wxString());
    }

    // recordpick records this atom as a pick and returns what it measures with earlier picks. The
    // values are copied into members, and the manual handlers pass them to the queries.
    measures = recordpick(atom);
    const PickMeasures& p = measures;
    firstOfFour = p.chain[0];
    distance = p.distance;
    angle = p.angle;
    tau = p.tau;
    psi = p.psi;
    ShowValue(kDistanceId, kBondButton, p.hasDistance,
              wxString::Format("Distance to last atom (no. %d): %8.4f Angstroms", p.chain[2] + 1,
                               p.distance));
    ShowValue(kAngleId, kAngleButton, p.hasAngle,
              wxString::Format("Angle between last three atoms (%d-%d-%d): %6.2f",
                               p.chain[1] + 1, p.chain[2] + 1, atom + 1, p.angle));
    ShowValue(kTauId, kTauButton, p.hasTau,
              wxString::Format("Dihedral tau angle involving last four atoms (%d-%d-%d-%d): %6.2f",
                               p.chain[0] + 1, p.chain[1] + 1, p.chain[2] + 1, atom + 1, p.tau));
    ShowValue(kPsiId, kPsiButton, p.hasPsi,
              wxString::Format("Psi angle involving last four atoms (%d-%d-%d-%d): %6.2f",
                               p.chain[0] + 1, p.chain[1] + 1, p.chain[2] + 1, atom + 1, p.psi));
    // Re-lays the controls after the labels changed length.
    Layout();
}

void Cgenat::OnManualBond(wxCommandEvent&)
{
    // Chain entries are 0-based, so each is passed as entry plus one. The redundancy check runs
    // before the query opens, and neither result is used here.
    const int32_t* c = measures.chain;
    CheckBondRedundancy(c[3] + 1, c[2] + 1);
    CBonds_byat_query query;
    query.Run(this, c[3] + 1, c[2] + 1, distance);
}

void Cgenat::OnManualAngle(wxCommandEvent&)
{
    // The check takes c[2], c[3], c[1] while the query takes c[3], c[2], c[1]. Each keeps its own
    // order.
    const int32_t* c = measures.chain;
    CheckAngleRedundancy(c[2] + 1, c[3] + 1, c[1] + 1);
    CAngle_byat_query query;
    query.Run(this, c[3] + 1, c[2] + 1, c[1] + 1, angle);
}

void Cgenat::OnManualTau(wxCommandEvent&)
{
    // All four chain atoms go to both the check and the query in chain order, with the tau
    // measured at pick time.
    const int32_t* c = measures.chain;
    CheckTauRedundancy(c[0] + 1, c[1] + 1, c[2] + 1, c[3] + 1);
    CTau_byat_query query;
    query.Run(this, c[0] + 1, c[1] + 1, c[2] + 1, c[3] + 1, tau);
}

void Cgenat::OnManualPsi(wxCommandEvent&)
{
    // Same shape as tau, with CheckPsiRedundancy and the measured psi.
    const int32_t* c = measures.chain;
    CheckPsiRedundancy(c[0] + 1, c[1] + 1, c[2] + 1, c[3] + 1);
    CPsi_byat_query query;
    query.Run(this, c[0] + 1, c[1] + 1, c[2] + 1, c[3] + 1, psi);
}
