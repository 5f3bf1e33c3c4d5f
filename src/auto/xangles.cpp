// The automatic angle editor on the shared specification frame: force, kind, distance and
// angle windows and least squares of each specification, atom-type triples as its items, the
// units radio read on OK.
#include "auto/xangles.h"

#include "base/modeldata.h"

namespace {

// Each value is the position of its member in the double member list that the constructor passes
// (force, dMax1, dMax2, angMin, angMax). The fields below name members by these positions, so the
// two orders must change together.
enum { kForce, kDMax1, kDMax2, kAngMin, kAngMax }; // doubles
// These are positions in the integer member list, lsq then kind. The Choice field edits kind and
// the Refined field edits lsq.
enum { kLsq, kKind };                              // integers

// The single window pairs AngMin with AngMax by their double positions. FconKind::AutoAngle is
// also the kind that line() passes to specfcon, so list numbers and frame numbers agree.
const SpecFrameSetup kSetup = {
    .title = "Angle Specifications",
    .helpKey = "HIDD_VFANGLE",
    .totalFormat = "Angle force constants - %d total",
    .totalInitial = "Angle force constants - 9999 total",
    .totalWidth = 300,
    .specHeader = "  No. Fcon  Force    Type         Atom Types     Nspc LstSq",
    .moves = true,
    .sideButtonWidth = 80,
    .editHeading = "Edit selected angle",
    .noun = "angle",
    .fields = {{8749, "Force", SpecFieldKind::Number, kForce},
               {8921, "Type", SpecFieldKind::Choice, kKind},
               numberfield(8913, "DMax1", kDMax1, SpecValue::Distance),
               numberfield(8914, "DMax2", kDMax2, SpecValue::Distance),
               numberfield(8915, "AngMin", kAngMin, SpecValue::Angle),
               numberfield(8916, "AngMax", kAngMax, SpecValue::Angle),
               {8747, "LstSq", SpecFieldKind::Refined, kLsq}},
    .showFcon = true,
    .fconKind = FconKind::AutoAngle,
    .groupBoxInitial = "Atom type specifications for selected angle",
    .groupBoxFormat = "Atom type specifications for selected angle - %d total",
    .groupHeaderId = 8756,
    .groupHeader = "  No.  Cent.  Leg1   Leg2",
    .groupNumberId = 8920,
    .itemIds = {8917, 8918, 8919},
    .itemLabels = {"Cent.", "Leg1", "Leg2"},
    .itemLine = " %3d   %3d   %3d  %3d",
    .scrollSpecs = true, // the triple list is selected, not scrolled
    .units = true,
    .pictureLines = {},
    .itemValues = {SpecValue::AtomType, SpecValue::AtomType, SpecValue::AtomType},
    .windows = {{kAngMin, kAngMax}},
};

// A new specification starts from this record: every member is zero-initialised except a force of
// 1.0.
AutoAngleSpec defaults()
{
    AutoAngleSpec d{};
    d.force = 1.0;
    return d;
}

// The types of the first triple stand for the specification in its line.
wxString line(int32_t i, const AutoAngleSpec& s)
{
    // A specification with no triples array, a zero count or a zero capacity shows types 0 0 0
    // instead of reading triples[0].
    const bool first = s.triples != nullptr && s.count > 0 && s.capacity > 0;
    const int32_t* t = first ? s.triples[0].t : nullptr;
    // The first number is one-based, so index 0 shows as 1 and asks specfcon for angle 1. An lsq
    // of 0 prints Y and any other value prints N.
    return wxString::Format("%3d  %3d  %7.4f  %-8s    %4d %4d %4d    %3d   %s", i + 1,
                            specfcon(FconKind::AutoAngle, i + 1), s.force, anglekindword(s.kind),
                            t ? t[0] : 0, t ? t[1] : 0, t ? t[2] : 0, s.count,
                            s.lsq == 0 ? "Y" : "N");
}

} // namespace

XAngles::XAngles()
    : SpecEditorFrame(kSetup, std::make_unique<SpecArray<AutoAngleSpec, TypeTuple3>>(
                            autoAngles, ModelData.autoAngleCount, ModelData.autoAngleCapacity,
                            &AutoAngleSpec::triples, defaults(),
                            std::vector<double AutoAngleSpec::*>{
                                &AutoAngleSpec::force, &AutoAngleSpec::dMax1, &AutoAngleSpec::dMax2,
                                &AutoAngleSpec::angMin, &AutoAngleSpec::angMax},
                            std::vector<int32_t AutoAngleSpec::*>{&AutoAngleSpec::lsq,
                                                                  &AutoAngleSpec::kind},
                            line, true))
{
}

XAngles::~XAngles() = default;

bool runautoangles(wxWindow* parent)
{
    // The editor lives only for this call, and the result is whatever Run returns once the dialog
    // closes.
    XAngles dialog;
    return dialog.Run(parent);
}
