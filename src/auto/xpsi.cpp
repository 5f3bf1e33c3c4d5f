// The automatic psi editor on the shared specification frame: force, distance windows, psi
// window, "One Only" and least squares of each specification, atom-type quadruplets as its
// items, the psi picture beside its description.
#include "auto/xpsi.h"

#include "auto/diagrams.h"
#include "base/modeldata.h"

namespace {

// These are positions in the double member list that the constructor passes, in the same order:
// force, dMax12, dMax23, dMax34, psiMin, psiMax.
enum { kPsiForce, kDMax12, kDMax23, kDMax34, kPsiMin, kPsiMax }; // doubles
// These are positions in the integer member list: lsq, then oneOnly, which the Flag field edits.
enum { kPsiLsq, kOneOnly };                                      // integers

// Only the psi window is paired as a range. The three distance maxima are single bounds with no
// window of their own.
const SpecFrameSetup kPsiSetup = {
    .title = "Psi Angle Specifications",
    .helpKey = "HIDD_VFPSI",
    .totalFormat = "Psi angle force constants - %d total",
    .totalInitial = "Psi angle force constants - 9999 total",
    .totalWidth = 300,
    .specHeader = "  No. Fcon  Force          Atom Types        OneOnly Nspc LstSq",
    .editHeading = "Edit selected psi angle",
    .noun = "psi angle",
    .fields = {{8749, "Force", SpecFieldKind::Number, kPsiForce},
               numberfield(8922, "DMax12", kDMax12, SpecValue::Distance),
               numberfield(8924, "DMax23", kDMax23, SpecValue::Distance),
               numberfield(8923, "DMax34", kDMax34, SpecValue::Distance),
               numberfield(8932, "PsiMin", kPsiMin, SpecValue::Angle),
               numberfield(8933, "PsiMax", kPsiMax, SpecValue::Angle),
               {8931, "One Only", SpecFieldKind::Flag, kOneOnly},
               {8747, "LstSq", SpecFieldKind::Refined, kPsiLsq}},
    .showFcon = true,
    .fconKind = FconKind::AutoPsi,
    .groupBoxInitial = "Atom type specifications for selected psi angle",
    .groupBoxFormat = "Atom type specifications for selected psi angle - %d total",
    .groupHeaderId = 8756,
    .groupHeader = "  No. At1 At2 At3 At4",
    .groupNumberId = 8920,
    .itemIds = {8753, 8754, 8928, 8929},
    .itemLabels = {"Atom1", "Atom2", "Atom3", "Atom4"},
    .itemLine = "%3d  %3d %3d %3d %3d",
    .scrollSpecs = true, // the type-set list is selected, not scrolled
    .picture = kPsiDiagram,
    .pictureLines = {"Psi bond-plane angle is the", "bending of bond 12 out of the",
                     "plane defined by angle 324.", "Atoms 3 and 4 are interchangeable"},
    .specGrowFailure = "New allocation for input psi angles failed",
    .itemGrowFailure = "New allocation for psi specs failed",
    .itemValues = {SpecValue::AtomType, SpecValue::AtomType, SpecValue::AtomType,
                   SpecValue::AtomType},
    .windows = {{kPsiMin, kPsiMax}},
};

// Every member is zero-initialised apart from a force of 1.0, so One Only starts at 0 and shows N.
AutoPsiSpec psidefaults()
{
    AutoPsiSpec d{};
    d.force = 1.0;
    return d;
}

// The types of the first quadruplet stand for the specification in its line.
wxString psiline(int32_t i, const AutoPsiSpec& s)
{
    // Without a quads array, a count or a capacity, the line shows four zero types instead of
    // reading quads[0].
    const bool first = s.quads != nullptr && s.count > 0 && s.capacity > 0;
    const int32_t* t = first ? s.quads[0].t : nullptr;
    // One Only prints Y for any nonzero value, the opposite sense to LstSq, which prints Y for
    // zero. specfcon gets the one-based number, so index 2 asks for psi 3.
    return wxString::Format("%3d  %3d  %7.4f    %4d %4d %4d %4d        %s   %3d   %s", i + 1,
                            specfcon(FconKind::AutoPsi, i + 1), s.force, t ? t[0] : 0, t ? t[1] : 0,
                            t ? t[2] : 0, t ? t[3] : 0, s.oneOnly != 0 ? "Y" : "N", s.count,
                            s.lsq == 0 ? "Y" : "N");
}

} // namespace

// The double member list follows the enum order above, with psiMin and psiMax last, matching
// kPsiMin = 4 and kPsiMax = 5.
Xpsi::Xpsi()
    : SpecEditorFrame(
          kPsiSetup,
          std::make_unique<SpecArray<AutoPsiSpec, TypeTuple4>>(
              autoPsis, ModelData.autoPsiCount, ModelData.autoPsiCapacity, &AutoPsiSpec::quads,
              psidefaults(),
              std::vector<double AutoPsiSpec::*>{&AutoPsiSpec::force, &AutoPsiSpec::dMax12,
                                                 &AutoPsiSpec::dMax23, &AutoPsiSpec::dMax34,
                                                 &AutoPsiSpec::psiMin, &AutoPsiSpec::psiMax},
              std::vector<int32_t AutoPsiSpec::*>{&AutoPsiSpec::lsq, &AutoPsiSpec::oneOnly}, psiline,
              true))
{
}

Xpsi::~Xpsi() = default;

bool runautopsi(wxWindow* parent)
{
    // One editor is built per call, and the call returns the result of Run.
    Xpsi dialog;
    return dialog.Run(parent);
}
