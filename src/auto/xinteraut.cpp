// The automatic interaction editor on the shared specification frame: force, type, angle
// window and least squares of each interaction, its items of primary force-constant numbers
// and common atom types, the primary forces listed beside for reference, the interaction
// picture below.
#include "auto/xinteraut.h"

#include "auto/diagrams.h"
#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "model/fcontable.h"

#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace {

// These are positions in the double member list that the constructor passes: force, angMin,
// angMax.
enum { kInteractionForce, kInteractionAngMin, kInteractionAngMax }; // doubles
// These are positions in the integer member list: lsq, then kind, which the Type choice edits.
enum { kInteractionLsq, kInteractionKind };              // integers

// These are the ids of the reference header and list that AddBeside creates and then looks up
// again by id.
constexpr int kReferenceHeaderId = 8938;
constexpr int kReferenceListId = 8939;

// The table numbers interactions after every primary constant, U-B rows included.
int32_t interactionfcon(int32_t index)
{
    // index is zero-based, so with fconCount at 40, interaction 0 is number 41. fconCount is read
    // on each call, so the numbers follow its current value.
    return ModelData.fconCount + index + 1;
}

// Instead of a fconKind, the setup gives fconOf = interactionfcon, the same numbering that
// interactionline prints. The first two items hold primary force-constant numbers and the last two
// hold atom types.
const SpecFrameSetup kInteractionSetup = {
    .title = "Automatic Interaction Specifications",
    .helpKey = "HIDD_VFINT",
    .totalFormat = "Automatic interactions - %d total",
    .totalInitial = "Automatic interactions - 9999 total",
    .totalWidth = 240,
    .specHeader = "  No. Fcon  Force   Type    Primary    Common    Nspc LstSq",
    .editHeading = "Edit selected interaction",
    .noun = "interaction",
    .fields = {{8749, "Force", SpecFieldKind::Number, kInteractionForce},
               {8921, "Type", SpecFieldKind::Choice, kInteractionKind},
               numberfield(8915, "AngMin", kInteractionAngMin, SpecValue::Angle),
               numberfield(8916, "AngMax", kInteractionAngMax, SpecValue::Angle),
               {8747, "LstSq", SpecFieldKind::Refined, kInteractionLsq}},
    .showFcon = true,
    .groupBoxInitial = "Primary coordinate and atom type specifications for selected interaction",
    .groupBoxFormat =
        "Primary coordinate and atom type specifications for selected interaction - %d total",
    .groupHeaderId = 8756,
    .groupHeader = "  No. Pr1 Pr2 Cm1 Cm2",
    .groupNumberId = 8920,
    .itemIds = {8934, 8935, 8936, 8937},
    .itemLabels = {"Prim1", "Prim2", "Com1", "Com2"},
    .itemLine = "%3d  %3d %3d %3d %3d",
    .scrollSpecs = true,
    .picture = kInteractionDiagram,
    .pictureLines = {},
    .specGrowFailure = "New allocation for automatic interactions failed",
    .itemGrowFailure = "New allocation for automatic interaction specs failed",
    .choiceItems = {"0", "1", "2"},
    .choiceOutside = -1,
    .fconOf = interactionfcon,
    .itemValues = {SpecValue::PrimaryFcon, SpecValue::PrimaryFcon, SpecValue::AtomType,
                   SpecValue::AtomType},
    .windows = {{kInteractionAngMin, kInteractionAngMax}},
};

// Every member is zero-initialised apart from a force of 1.0.
AutoInteractionSpec interactiondefaults()
{
    AutoInteractionSpec d{};
    d.force = 1.0;
    return d;
}

// The first item stands for the interaction in its line, whichever item is selected.
wxString interactionline(int32_t i, const AutoInteractionSpec& s)
{
    // With no items array, count or capacity, a value-initialised local item is printed instead,
    // so all four item columns show 0.
    const bool first = s.items != nullptr && s.count > 0 && s.capacity > 0;
    const InteractionItem none{};
    const InteractionItem& it = first ? s.items[0] : none;
    // interactionfcon takes the zero-based i, unlike the other lines, which pass i + 1 to
    // specfcon. kind prints as a plain number.
    return wxString::Format("%3d  %3d  %7.4f  %3d   %4d %4d  %4d %4d     %3d   %s", i + 1,
                            interactionfcon(i), s.force, s.kind, it.prim1, it.prim2, it.com1,
                            it.com2, s.count, s.lsq == 0 ? "Y" : "N");
}

// A reference line: number, up to three types, force.
wxString referenceline(int32_t fcon, const int32_t* t, int n, double force)
{
    // Only the first n entries of t are read, so t may be null when n is 0. Bonds pass n = 2,
    // which leaves Type3 at 0, and angles pass 3. For example, bond 1 with types 4 and 7 and force
    // 1.0 shows 1, 4, 7, 0, 1.00.
    return wxString::Format(" %3d    %3d   %3d   %3d    %5.2f", fcon, n > 0 ? t[0] : 0,
                            n > 1 ? t[1] : 0, n > 2 ? t[2] : 0, force);
}

// The table's numbering from the current counts, so that the numbers shown are those to type.
class InteractionRecords : public SpecArray<AutoInteractionSpec, InteractionItem> {
public:
    using SpecArray::SpecArray;
    // countfcons runs before the base snapshot, so fconCount, and with it every number
    // interactionfcon returns, reflects the current counts.
    bool Take() override
    {
        countfcons();
        return SpecArray::Take();
    }
};

} // namespace

std::vector<wxString> primaryforcelines()
{
    const ModelDataBlock& m = ModelData;
    // The "Bonds" and "Angles" headings are always present, so the list has at least two lines
    // even when both arrays are empty.
    std::vector<wxString> lines{"Bonds"};
    for (int32_t i = 0; i < m.autoBondCount; ++i) {
        const AutoBondSpec& b = autoBonds[i];
        const bool has = b.pairs != nullptr && b.count > 0 && b.capacity > 0;
        // Bonds are numbered i + 1. A bond without pairs is passed n = 0 and shows zero types.
        lines.push_back(referenceline(i + 1, has ? b.pairs[0].t : nullptr, has ? 2 : 0, b.force));
    }
    lines.emplace_back("Angles");
    for (int32_t j = 0; j < m.autoAngleCount; ++j) {
        const AutoAngleSpec& a = autoAngles[j];
        const bool has = a.triples != nullptr && a.count > 0 && a.capacity > 0;
        // Angles take their number from specfcon, as the angle editor's own lines do, and show the
        // three types of their first triple.
        lines.push_back(referenceline(specfcon(FconKind::AutoAngle, j + 1),
                                      has ? a.triples[0].t : nullptr, has ? 3 : 0, a.force));
    }
    return lines;
}

Xinteraut::Xinteraut()
    : SpecEditorFrame(kInteractionSetup,
                      std::make_unique<InteractionRecords>(
                          autoInteractions, ModelData.autoInteractionCount,
                          ModelData.autoInteractionCapacity, &AutoInteractionSpec::items,
                          interactiondefaults(),
                          std::vector<double AutoInteractionSpec::*>{&AutoInteractionSpec::force,
                                                                     &AutoInteractionSpec::angMin,
                                                                     &AutoInteractionSpec::angMax},
                          std::vector<int32_t AutoInteractionSpec::*>{&AutoInteractionSpec::lsq,
                                                                      &AutoInteractionSpec::kind},
                          interactionline, true))
{
}

Xinteraut::~Xinteraut() = default;

void Xinteraut::AddBeside(wxSizer* band)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this,
                                     "Primary forces (bonds and angles) - for reference");
    box->Add(CreateHeadedListBox(box->GetStaticBox(), kReferenceHeaderId, kReferenceListId,
                                 " Fcon  Type1 Type2 Type3   Force", 160),
             0, wxALL, 5);
    fitboxlabel(box);
    band->Add(box, 0, wxALL, 5);
    auto* list = wxDynamicCast(FindWindow(kReferenceListId), wxListBox);
    // If no list with that id is found, the box is left empty.
    if (list == nullptr)
        return;
    if (AppState.listFont)
        list->SetFont(*AppState.listFont);
    list->Clear();
    for (const wxString& text : primaryforcelines())
        list->Append(text);
    // Row 0 is always the "Bonds" heading, because primaryforcelines starts with it.
    list->SetSelection(0);
}

bool runautointeractions(wxWindow* parent)
{
    Xinteraut dialog;
    return dialog.Run(parent);
}
