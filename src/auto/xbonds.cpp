// The automatic bond editor on the shared specification frame: force, polarisability,
// distance window, least squares, show and Badger's rule of each specification, atom-type
// pairs as its items.
#include "auto/xbonds.h"

#include "base/modeldata.h"

namespace {

// These are positions in the double member list that the constructor passes, in the same order:
// force, polar, dMin, dMax, d0. kD0 has no field of its own and is reached only as the third
// position of the Badger field.
enum { kBondForce, kPolar, kDMin, kDMax, kD0 };      // doubles
// These are positions in the integer member list: lsq, hide, badgerMode, badgerIndex. The Show
// field edits hide and the Badger field takes the last two.
enum { kBondLsq, kHide, kBadgerMode, kBadgerIndex }; // integers

// Unlike the other editors here, this setup sets scrollItems and gives no groupNumberId, showFcon
// or fconKind, so bond lines carry no force-constant number column.
const SpecFrameSetup kBondSetup = {
    .title = "Bond Specifications",
    .helpKey = "HIDD_VFBOND",
    .totalFormat = "Bond force constants - %d total",
    .totalInitial = "Bond force constants - 9999 total",
    .totalWidth = 240,
    .specHeader = "  No.  Force   Polar.   Atom Types   Nspc LstSq Show",
    .moves = true,
    .sideButtonWidth = 80,
    .editHeading = "Edit selected bond",
    .noun = "bond",
    .fields = {{8749, "Force", SpecFieldKind::Number, kBondForce},
               {8750, "Polar.", SpecFieldKind::Number, kPolar},
               numberfield(8751, "DMin", kDMin, SpecValue::Distance),
               numberfield(8752, "DMax", kDMax, SpecValue::Distance),
               {8747, "LstSq", SpecFieldKind::Refined, kBondLsq},
               {8748, "Show", SpecFieldKind::Shown, kHide},
               {8931, "Badger's rule (for selected bond): f' = 1.86 / (d-d0)^3",
                SpecFieldKind::Badger, kBadgerMode, kBadgerIndex, kD0}},
    .groupBoxInitial = "Atom type specifications for selected bond",
    .groupBoxFormat = "Atom type specifications for selected bond - %d total",
    .groupHeaderId = 8755,
    .groupHeader = "  No.  Atom1   Atom2",
    .itemIds = {8753, 8754},
    .itemLabels = {"Atom1", "Atom2"},
    .itemLine = " %3d   %3d   %3d",
    .scrollSpecs = true,
    .scrollItems = true,
    .pictureLines = {},
    .itemValues = {SpecValue::AtomType, SpecValue::AtomType},
    .windows = {{kDMin, kDMax}},
};

// Every member is zero-initialised apart from force and polarisability of 1.0, a Badger index of 9
// and a d0 of 1.5.
AutoBondSpec bonddefaults()
{
    AutoBondSpec d{};
    d.force = 1.0;
    d.polar = 1.0;
    d.badgerIndex = 9;
    d.d0 = 1.5;
    return d;
}

// The types of the first pair stand for the specification in its line.
wxString bondline(int32_t i, const AutoBondSpec& s)
{
    // Without a pairs array, a count or a capacity, the line shows types 0 and 0 instead of
    // reading pairs[0].
    const bool first = s.pairs != nullptr && s.count > 0 && s.capacity > 0;
    // The number is one-based. Both LstSq and Show print Y for a stored zero, so hide 0 shows as Y
    // and hide 1 as N.
    return wxString::Format("%3d  %7.4f %7.4f    %4d %4d    %3d    %s    %s", i + 1, s.force,
                            s.polar, first ? s.pairs[0].t[0] : 0, first ? s.pairs[0].t[1] : 0,
                            s.count, s.lsq == 0 ? "Y" : "N", s.hide == 0 ? "Y" : "N");
}

} // namespace

XBonds::XBonds()
    : SpecEditorFrame(kBondSetup,
                std::make_unique<SpecArray<AutoBondSpec, TypeTuple2>>(
                    autoBonds, ModelData.autoBondCount, ModelData.autoBondCapacity,
                    &AutoBondSpec::pairs, bonddefaults(),
                    std::vector<double AutoBondSpec::*>{&AutoBondSpec::force, &AutoBondSpec::polar,
                                                        &AutoBondSpec::dMin, &AutoBondSpec::dMax,
                                                        &AutoBondSpec::d0},
                    std::vector<int32_t AutoBondSpec::*>{&AutoBondSpec::lsq, &AutoBondSpec::hide,
                                                         &AutoBondSpec::badgerMode,
                                                         &AutoBondSpec::badgerIndex},
                    bondline, true))
{
}

XBonds::~XBonds() = default;

bool runautobonds(wxWindow* parent)
{
    // One editor is built per call, and the call returns the result of Run.
    XBonds dialog;
    return dialog.Run(parent);
}
