// The automatic tau editor on the shared specification frame: force, distance windows, tau
// window and least squares of each specification, atom-type quadruplets as its items, the
// tau picture beside its description.
#include "auto/xtau.h"

#include "auto/diagrams.h"
#include "base/modeldata.h"

namespace {

// These are positions in the double member list that the constructor passes, in the same order.
// DMin23 sits before TauMin, so inserting a field means shifting both the enum and the list.
enum { kTauForce, kTauDMax12, kTauDMax23, kTauDMax34, kDMin23, kTauMin, kTauMax }; // doubles
// lsq is the only integer, at position 0.
enum { kTauLsq };                                                         // integers

// The DMin23 field and AddBeside share this id; AddBeside finds the field by it to attach the
// tooltip.
constexpr int kDMin23Id = 8925;

// There are two windows: DMin23 as the lower bound paired with DMax23, and TauMin paired with
// TauMax.
const SpecFrameSetup kTauSetup = {
    .title = "Tau Angle Specifications",
    .helpKey = "HIDD_VFTAU",
    .totalFormat = "Tau angle force constants - %d total",
    .totalInitial = "Tau angle force constants - 9999 total",
    .totalWidth = 300,
    .specHeader = "  No. Fcon  Force          Atom Types       Nspc LstSq",
    .editHeading = "Edit selected tau angle",
    .noun = "tau angle",
    .fields = {{8749, "Force", SpecFieldKind::Number, kTauForce},
               numberfield(8922, "DMax12", kTauDMax12, SpecValue::Distance),
               numberfield(8924, "DMax23", kTauDMax23, SpecValue::Distance),
               numberfield(8923, "Dmax34", kTauDMax34, SpecValue::Distance),
               numberfield(kDMin23Id, "DMin23", kDMin23, SpecValue::Distance),
               numberfield(8926, "TauMin", kTauMin, SpecValue::Angle),
               numberfield(8927, "TauMax", kTauMax, SpecValue::Angle),
               {8747, "LstSq", SpecFieldKind::Refined, kTauLsq}},
    .showFcon = true,
    .fconKind = FconKind::AutoTau,
    .groupBoxInitial = "Atom type specifications for selected tau angle",
    .groupBoxFormat = "Atom type specifications for selected tau angle - %d total",
    .groupHeaderId = 8756,
    .groupHeader = "  No. At1 At2 At3 At4",
    .groupNumberId = 8920,
    .itemIds = {8753, 8754, 8928, 8929},
    .itemLabels = {"Atom1", "Atom2", "Atom3", "Atom4"},
    .itemLine = "%3d  %3d %3d %3d %3d",
    .scrollSpecs = true, // the type-set list is selected, not scrolled
    .picture = kTauDiagram,
    .pictureLines = {"Tau (torsion) is the angle", "between the plane formed by ",
                     "atoms 1, 2 and 3 and the plane", "formed by atoms 2, 3 and 4"},
    .specGrowFailure = "New allocation for tau forces failed",
    .itemGrowFailure = "New allocation for tau specs failed",
    .lastItemCaption = "Warning",
    .itemValues = {SpecValue::AtomType, SpecValue::AtomType, SpecValue::AtomType,
                   SpecValue::AtomType},
    .windows = {{kDMin23, kTauDMax23}, {kTauMin, kTauMax}},
};

// Every member is zero-initialised apart from a force of 1.0, so DMin23 starts at 0.
AutoTauSpec taudefaults()
{
    AutoTauSpec d{};
    d.force = 1.0;
    return d;
}

// The types of the first quadruplet stand for the specification in its line.
wxString tauline(int32_t i, const AutoTauSpec& s)
{
    // Without a quads array, a count or a capacity, the line shows four zero types instead of
    // reading quads[0].
    const bool first = s.quads != nullptr && s.count > 0 && s.capacity > 0;
    const int32_t* t = first ? s.quads[0].t : nullptr;
    // Unlike the psi line, this line has no One Only column. The number is one-based and specfcon
    // gets i + 1.
    return wxString::Format("%3d  %3d  %7.4f    %4d %4d %4d %4d     %3d   %s", i + 1,
                            specfcon(FconKind::AutoTau, i + 1), s.force, t ? t[0] : 0, t ? t[1] : 0,
                            t ? t[2] : 0, t ? t[3] : 0, s.count, s.lsq == 0 ? "Y" : "N");
}

} // namespace

// The seven double member pointers follow the enum order, with dMin23 fifth, matching kDMin23 = 4.
XTau::XTau()
    : SpecEditorFrame(
          kTauSetup, std::make_unique<SpecArray<AutoTauSpec, TypeTuple4>>(
                      autoTaus, ModelData.autoTauCount, ModelData.autoTauCapacity,
                      &AutoTauSpec::quads, taudefaults(),
                      std::vector<double AutoTauSpec::*>{&AutoTauSpec::force, &AutoTauSpec::dMax12,
                                                         &AutoTauSpec::dMax23, &AutoTauSpec::dMax34,
                                                         &AutoTauSpec::dMin23, &AutoTauSpec::tauMin,
                                                         &AutoTauSpec::tauMax},
                      std::vector<int32_t AutoTauSpec::*>{&AutoTauSpec::lsq}, tauline, true))
{
}

XTau::~XTau() = default;

// The data and force files have no place for DMin23; the field says so where it is typed.
void XTau::AddBeside(wxSizer*)
{
    // Nothing is added to the band. If the field is not found, no tooltip is set.
    if (wxWindow* field = FindWindow(kDMin23Id))
        field->SetToolTip("Minimum distance of atoms 2 and 3 (Angstrom). Not saved in the data "
                          "or force file: it serves the calculations of this session only.");
}

bool runautotau(wxWindow* parent)
{
    // One editor is built per call, and the call returns the result of Run.
    XTau dialog;
    return dialog.Run(parent);
}
