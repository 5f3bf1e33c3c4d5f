// The manual tau editor on the shared specification frame: force and least squares of each
// specification, atom quadruplets as its items, the tau picture beside its description.
#include "manual/xtau_byat.h"

#include "auto/diagrams.h"
#include "base/modeldata.h"

namespace {

// This is slot 0 of the double vector passed in the constructor; force is the only double this
// editor reaches.
enum { kManTauForce }; // doubles
enum { kManTauLsq };   // integers

// The layout is that of the psi editor except for a wider checkGap, and the list has no OneOnly
// column. Fcon comes from specfcon with the ManTau kind.
const SpecFrameSetup kManTauSetup = {
    .title = "Manual Tau (Dihedral) Angle Specifications",
    .helpKey = "MANTAU",
    .totalFormat = "Manual tau angle force constants - %d total",
    .totalInitial = "ID_TEXT1",
    .totalWidth = 400,
    .specHeader = "  No. Fcon  Force  Nspc LstSq",
    .editHeading = "Edit selected tau angle",
    .noun = "tau angle",
    .fields = {{8749, "Force", SpecFieldKind::Number, kManTauForce},
               {8747, "LstSq", SpecFieldKind::Refined, kManTauLsq}},
    .checkGap = 20,
    .showFcon = true,
    .fconKind = FconKind::ManTau,
    .groupBoxInitial = "Atom numbers for selected tau angle",
    .groupBoxFormat = "Atom numbers for selected tau angle - %d total",
    .groupHeaderId = 8756,
    .groupHeader = "  No. At1 At2 At3 At4",
    .groupHeight = 100,
    .groupNumberId = 8920,
    .groupNumberInitial = "ID_TEXT6",
    .groupNumberWidth = -1,
    .itemIds = {8753, 8754, 8928, 8929},
    .itemLabels = {"Atom1", "Atom2", "Atom3", "Atom4"},
    .itemLine = "%3d  %3d %3d %3d %3d",
    .picture = kTauDiagram,
    .pictureLines = {"Tau (torsion) is the angle", "between the plane formed by ",
                     "atoms 1, 2 and 3 and the plane", "formed by atoms 2, 3 and 4"},
    .itemValues = {SpecValue::GenAtom, SpecValue::GenAtom, SpecValue::GenAtom, SpecValue::GenAtom},
};

// lsq is left at 0 by value-initialisation, so a new tau specification lists as LstSq Y.
ManTauSpec mantaudefaults()
{
    ManTauSpec d{};
    d.force = 1.0;
    return d;
}

// Fcon is fetched with the one-based row number, the same i + 1 printed first. LstSq shows Y only
// for an lsq of 0.
wxString mantauline(int32_t i, const ManTauSpec& s)
{
    return wxString::Format("%3d  %3d  %7.4f  %3d   %s", i + 1, specfcon(FconKind::ManTau, i + 1),
                            s.force, s.count, s.lsq == 0 ? "Y" : "N");
}

} // namespace

// The constructor binds the frame to manTaus and to the tau count and capacity in ModelData, with
// quads as each record's item list.
XTau_byat::XTau_byat()
    : SpecEditorFrame(kManTauSetup,
                std::make_unique<SpecArray<ManTauSpec, AtomTuple4>>(
                    manTaus, ModelData.manTauCount, ModelData.manTauCapacity, &ManTauSpec::quads,
                    mantaudefaults(), std::vector<double ManTauSpec::*>{&ManTauSpec::force},
                    std::vector<int32_t ManTauSpec::*>{&ManTauSpec::lsq}, mantauline))
{
}

XTau_byat::~XTau_byat() = default;

bool runmanualtau(wxWindow* parent)
{
    // Run's result is handed back, and the dialog is destroyed when this call ends.
    XTau_byat dialog;
    return dialog.Run(parent);
}
