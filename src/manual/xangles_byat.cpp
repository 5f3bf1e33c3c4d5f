// The manual angle editor on the shared specification frame: force, kind and least squares of
// each specification, atom triplets as its items, the units radio read on OK.
#include "manual/xangles_byat.h"

#include "base/modeldata.h"

namespace {

// Indices into the member lists given to SpecArray below. kForce selects force; kLsq and kKind
// select lsq and kind in the order of the integer vector, so the enum must follow that order.
enum { kForce };      // doubles
enum { kLsq, kKind }; // integers

const SpecFrameSetup kSetup = {
    .title = "Manual Angle Specifications",
    .helpKey = "MANANGLE",
    .totalFormat = "Manual angle force constants - %d total",
    .totalInitial = "ID_TEXT1",
    .totalWidth = 300,
    .specHeader = "  No. Fcon  Force    Type      Nspc LstSq",
    .moves = true,
    .sideButtonWidth = 80,
    .editHeading = "Edit selected angle",
    .noun = "angle",
    .fields = {{8749, "Force", SpecFieldKind::Number, kForce},
               {8921, "Type", SpecFieldKind::Choice, kKind},
               {8747, "LstSq", SpecFieldKind::Refined, kLsq}},
    .showFcon = true,
    .fconKind = FconKind::ManAngle,
    .groupBoxInitial = "Atom numbers for selected angle",
    .groupBoxFormat = "Atom numbers for selected angle - %d total",
    .groupHeaderId = 8756,
    .groupHeader = "  No.  Cent.  Leg1   Leg2",
    .groupNumberId = 8920,
    .itemIds = {8917, 8918, 8919},
    .itemLabels = {"Cent.", "Leg1", "Leg2"},
    .itemLine = " %3d   %3d   %3d  %3d",
    .units = true,
    .pictureLines = {},
    .itemValues = {SpecValue::GenAtom, SpecValue::GenAtom, SpecValue::GenAtom},
};

// A new specification gets force 1.0, and every other field is zero-initialised.
ManAngleSpec defaults()
{
    ManAngleSpec d{};
    d.force = 1.0;
    return d;
}

// One list row: number and fcon 1-based, force, kind word, item count, and LstSq. LstSq is "Y"
// when lsq is 0 and "N" otherwise, so index 0 with lsq 0 prints number 1 and Y.
wxString line(int32_t i, const ManAngleSpec& s)
{
    return wxString::Format("%3d  %3d  %7.4f  %-8s   %3d    %s", i + 1,
                            specfcon(FconKind::ManAngle, i + 1), s.force, anglekindword(s.kind),
                            s.count, s.lsq == 0 ? "Y" : "N");
}

} // namespace

// SpecArray is given manAngles with ModelData's count and capacity, and each spec's triples as its
// items.
XAngles_byat::XAngles_byat()
    : SpecEditorFrame(kSetup,
                std::make_unique<SpecArray<ManAngleSpec, AtomTuple3>>(
                    manAngles, ModelData.manAngleCount, ModelData.manAngleCapacity,
                    &ManAngleSpec::triples, defaults(),
                    std::vector<double ManAngleSpec::*>{&ManAngleSpec::force},
                    std::vector<int32_t ManAngleSpec::*>{&ManAngleSpec::lsq, &ManAngleSpec::kind},
                    line))
{
}

XAngles_byat::~XAngles_byat() = default;

// Runs the editor and returns what Run returns.
bool runmanualangles(wxWindow* parent)
{
    XAngles_byat dialog;
    return dialog.Run(parent);
}
