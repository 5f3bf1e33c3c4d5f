// The manual psi editor on the shared specification frame: force and least squares of each
// specification, atom quadruplets as its items, the psi picture beside its description.
#include "manual/xpsi_byat.h"

#include "auto/diagrams.h"
#include "base/modeldata.h"

namespace {

// This is slot 0 of the double vector given in the constructor; force is the only double this
// editor reaches.
enum { kManPsiForce }; // doubles
enum { kManPsiLsq };   // integers

// Unlike the bond setup, this one shows an Fcon column taken from specfcon with the ManPsi kind.
// An item is four generated atoms, so itemIds, itemLabels, itemValues and the atom columns of
// itemLine all count four.
const SpecFrameSetup kManPsiSetup = {
    .title = "Manual Psi Angle Specifications",
    .helpKey = "MANPSI",
    .totalFormat = "Manual psi angle force constants - %d total",
    .totalInitial = "Manual psi angle force constants - 99999 total",
    .totalWidth = 400,
    .specHeader = "  No. Fcon  Force    OneOnly Nspc LstSq",
    .editHeading = "Edit selected psi angle",
    .noun = "psi angle",
    .fields = {{8749, "Force", SpecFieldKind::Number, kManPsiForce},
               {8747, "LstSq", SpecFieldKind::Refined, kManPsiLsq}},
    .checkGap = 10,
    .showFcon = true,
    .fconKind = FconKind::ManPsi,
    .groupBoxInitial = "Atom numbers for selected psi angle",
    .groupBoxFormat = "Atom numbers for selected psi angle - %d total",
    .groupHeaderId = 8756,
    .groupHeader = "  No. At1 At2 At3 At4",
    .groupHeight = 100,
    .groupNumberId = 8920,
    .groupNumberInitial = "ID_TEXT6",
    .groupNumberWidth = -1,
    .itemIds = {8753, 8754, 8928, 8929},
    .itemLabels = {"Atom1", "Atom2", "Atom3", "Atom4"},
    .itemLine = "%3d  %3d %3d %3d %3d",
    .picture = kPsiDiagram,
    .pictureLines = {"Psi bond-plane angle is the", "bending of bond 12 out of the",
                     "plane defined by angle 324.", "Atoms 3 and 4 are interchangeable"},
    .itemValues = {SpecValue::GenAtom, SpecValue::GenAtom, SpecValue::GenAtom, SpecValue::GenAtom},
};

// Value-initialisation leaves lsq at 0, so a new specification is listed as refined (LstSq Y).
ManPsiSpec manpsidefaults()
{
    ManPsiSpec d{};
    d.force = 1.0; // One Only 0 for every specification made here
    return d;
}

// Fcon is looked up with the same one-based number printed in the first column, so row i = 0 asks
// specfcon for number 1. OneOnly shows Y for any nonzero value, and LstSq shows Y when lsq is 0.
wxString manpsiline(int32_t i, const ManPsiSpec& s)
{
    return wxString::Format("%3d  %3d  %7.4f      %s   %3d    %s", i + 1,
                            specfcon(FconKind::ManPsi, i + 1), s.force, s.oneOnly != 0 ? "Y" : "N",
                            s.count, s.lsq == 0 ? "Y" : "N");
}

} // namespace

// The constructor binds the frame to manPsis and to the psi count and capacity in ModelData, with
// quads as the item list. The one-element member-pointer vectors match the two slot enums.
XPsi_byat::XPsi_byat()
    : SpecEditorFrame(kManPsiSetup,
                std::make_unique<SpecArray<ManPsiSpec, AtomTuple4>>(
                    manPsis, ModelData.manPsiCount, ModelData.manPsiCapacity, &ManPsiSpec::quads,
                    manpsidefaults(), std::vector<double ManPsiSpec::*>{&ManPsiSpec::force},
                    std::vector<int32_t ManPsiSpec::*>{&ManPsiSpec::lsq}, manpsiline))
{
}

XPsi_byat::~XPsi_byat() = default;

bool runmanualpsi(wxWindow* parent)
{
    // The editor is built on the stack and destroyed when Run returns; Run's result is returned as
    // it is.
    XPsi_byat dialog;
    return dialog.Run(parent);
}
