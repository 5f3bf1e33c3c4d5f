// The manual bond editor on the shared specification frame: force, polarisability, least
// squares, show and Badger's rule of each specification, atom pairs as its items.
#include "manual/xbonds_byat.h"

#include "base/modeldata.h"

namespace {

// Slots of the record fields the frame reaches.
enum { kForce, kPolar, kD0 };                    // doubles
// The two enums are slot numbers into the member-pointer vectors passed in the constructor, so
// their order must match those vectors. kForce is slot 0 of {force, polar, d0}, and kBadgerIndex
// is slot 3 of {lsq, hide, badgerMode, badgerIndex}.
enum { kLsq, kHide, kBadgerMode, kBadgerIndex }; // integers

// The Badger field uses three slots: mode and index from the integers, d0 from the doubles.
// itemIds, itemLabels and itemValues each hold two entries, one per atom of a pair, and itemLine
// prints the row number and then both atoms.
const SpecFrameSetup kSetup = {
    .title = "Manual Bond Specifications",
    .helpKey = "MANBOND",
    .totalFormat = "Manual bond force constants - %d total",
    .totalInitial = "Manual bond force constants - 9999 total",
    .specHeader = "  No.  Force   Polar.   Nspc LstSq Show",
    .moves = true,
    .sideButtonWidth = 80,
    .editHeading = "Edit selected bond",
    .noun = "bond",
    .fields = {{8749, "Force", SpecFieldKind::Number, kForce},
               {8750, "Polar.", SpecFieldKind::Number, kPolar},
               {8747, "LstSq", SpecFieldKind::Refined, kLsq},
               {8748, "Show", SpecFieldKind::Shown, kHide},
               {8931, "Badger's rule (for selected bond): f' = 1.86 / (d-d0)^3",
                SpecFieldKind::Badger, kBadgerMode, kBadgerIndex, kD0}},
    .groupBoxInitial = "Generated atom numbers for selected bond",
    .groupBoxFormat = "Atom numbers for selected bond - %d total",
    .groupHeaderId = 8755,
    .groupHeader = "  No.  Atom1   Atom2",
    .itemIds = {8753, 8754},
    .itemLabels = {"Atom1", "Atom2"},
    .itemLine = " %3d   %3d   %3d",
    .pictureLines = {},
    .itemValues = {SpecValue::GenAtom, SpecValue::GenAtom},
    .itemsDiffer = true,
};

// This is the template for a new specification. It is value-initialised, so every field not set
// here starts at zero, including lsq and hide; line shows a zero lsq as LstSq Y and a zero hide as
// Show Y.
ManBondSpec defaults()
{
    ManBondSpec d{};
    d.force = 1.0;
    d.polar = 1.0;
    d.badgerIndex = 9;
    d.d0 = 1.5;
    return d;
}

// This builds one row under specHeader. The number is one-based, so index 0 prints as 1. LstSq is
// Y only when lsq is 0, and Show is N only when hide is exactly 1, so any other hide value shows
// Y.
wxString line(int32_t i, const ManBondSpec& s)
{
    return wxString::Format("%3d  %7.4f %7.4f   %3d     %s    %s", i + 1, s.force, s.polar, s.count,
                            s.lsq == 0 ? "Y" : "N", s.hide == 1 ? "N" : "Y");
}

} // namespace

// The constructor binds the frame to the manBonds array and to the count and capacity held in
// ModelData. The pairs member is the item list of each record, and the slot enums above index the
// two member-pointer vectors.
XBonds_byat::XBonds_byat()
    : SpecEditorFrame(kSetup,
                std::make_unique<SpecArray<ManBondSpec, AtomTuple2>>(
                    manBonds, ModelData.manBondCount, ModelData.manBondCapacity,
                    &ManBondSpec::pairs, defaults(),
                    std::vector<double ManBondSpec::*>{&ManBondSpec::force, &ManBondSpec::polar,
                                                       &ManBondSpec::d0},
                    std::vector<int32_t ManBondSpec::*>{&ManBondSpec::lsq, &ManBondSpec::hide,
                                                        &ManBondSpec::badgerMode,
                                                        &ManBondSpec::badgerIndex},
                    line))
{
}

XBonds_byat::~XBonds_byat() = default;

// The dialog lives on the stack for the length of Run, and its result is passed straight back to
// the menu.
bool runmanualbonds(wxWindow* parent)
{
    XBonds_byat dialog;
    return dialog.Run(parent);
}
