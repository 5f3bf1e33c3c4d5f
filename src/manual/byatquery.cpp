// The four queries of picked atoms share one layout and one addition; a table row tells the
// kinds apart (texts, ids, the record list, the order the group is written in, the editor).
#include "manual/byatquery.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "manual/xangles_byat.h"
#include "manual/xbonds_byat.h"
#include "manual/xpsi_byat.h"
#include "manual/xtau_byat.h"
#include "model/fcontable.h"
#include "model/speclist.h"
#include "platform/msgservice.h"

#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>
#include <memory>

// The preset read by every RunQuery before the dialog opens and written back only after OK, so a
// cancelled query leaves both presets as they were.
int32_t queryLastChoice = 1;
int32_t queryLastGroup = 0;

namespace {

// Each kind's lines get distinct ids from kFirstAtomId + i and its table row: Bond uses atoms
// 9009-9010 and count 9011; Angle uses atoms 9009-9011, value 9012 and count 9013; Tau and Psi use
// atoms 9009-9012, count 9013 and value 9014.
constexpr int kSpacerId = 9008, kFirstAtomId = 9009, kLineId = 8745;
constexpr int kSpinId = 8984, kRadioId = 8206;

// With valueId 0, valueFormat takes the atom number, its label and the value; otherwise it takes
// only the value. countFormat takes the number of specifications. countPlaceholder is the text the
// count label is first built with.
struct QueryKind {
    const char* title;
    const char* helpKey;
    int atomCount;
    int countId;
    int valueId; // 0: the value stands in the second atom's line
    const char* valueFormat;
    const char* countFormat;
    const char* countPlaceholder;
    int countWidth; // -1 natural
    const char* addItem;
    const char* newItem;
    const char* allocation;
    // AddToExisting and MakeNew write group[i] = atoms[order[i]]. For Angle, {1, 0, 2} turns
    // picked (a, b, c) into the group (b, a, c). Bond uses only the first two entries.
    int order[4]; // the group written: positions in the atoms passed
};

// Indexed by the ByatKind value in kindof, so the rows must stay in the enum's order: Bond, Angle,
// Tau, Psi.
const QueryKind kKinds[] = {
    {"Add Atom Pair to Manual Bond Specification", "MANBONDQUERY", 2, 9011, 0,
     "and atom %d  -  %s   -  distance:  %g",
     "%d manual bond groups already defined - add to number: ",
     "99 manual bond groups already defined - add to number:xxx", -1,
     "Add to selected manual bond group", "Make new manual bond group",
     "New allocation for bond specs failed", {0, 1}},
    {"Add Atom Triplet to Manual Angle Specification", "MANANGLEQUERY", 3, 9013, 9012,
     "Angle value:  %g degrees", "%d manual angle groups already defined - add to number: ",
     "99 manual angle groups already defined - add to:", 400,
     "Add to selected manual angle group", "Make new manual angle group",
     "New allocation for angle specs failed", {1, 0, 2}},
    {"Add Atom Quadruplet to Manual Tau Specification", "MANTAUQUERY", 4, 9013, 9014,
     "Tau angle value:  %g degrees", "%d manual tau groups already defined - add to number: ",
     "99 manual angle groups already defined - add to:", 400,
     "Add to selected manual angle group", "Make new manual angle group",
     "New allocation for manual tau specs failed", {0, 1, 2, 3}},
    {"Add Atom Quadruplet to Manual Psi Specification", "MANPSIQUERY", 4, 9013, 9014,
     "Psi angle value:  %g degrees", "%d manual psi groups already defined - add to number: ",
     "99 manual angle groups already defined - add to:", 400,
     "Add to selected manual angle group", "Make new manual angle group",
     "New allocation for angle specs failed", {0, 1, 2, 3}},
};

const QueryKind& kindof(ByatKind k)
{
    return kKinds[static_cast<int>(k)];
}

// The count of manual specifications of the kind, read from ModelData. Each query uses it for the
// spin range, the count line and whether adding to an existing one is offered.
int32_t speccount(ByatKind k)
{
    const ModelDataBlock& m = ModelData;
    switch (k) {
    case ByatKind::Bond: return m.manBondCount;
    case ByatKind::Angle: return m.manAngleCount;
    case ByatKind::Tau: return m.manTauCount;
    case ByatKind::Psi: return m.manPsiCount;
    }
    return 0;
}

// A fresh editor for each call, owned by the caller and destroyed when the returned pointer goes
// out of scope.
std::unique_ptr<SpecEditorFrame> editorof(ByatKind k)
{
    switch (k) {
    case ByatKind::Bond: return std::make_unique<XBonds_byat>();
    case ByatKind::Angle: return std::make_unique<XAngles_byat>();
    case ByatKind::Tau: return std::make_unique<XTau_byat>();
    case ByatKind::Psi: return std::make_unique<XPsi_byat>();
    }
    return nullptr;
}

// Appends a group to specification s (0-based) and returns its values; nullptr when the list
// cannot grow.
int32_t* appendgroup(ByatKind k, int32_t s)
{
    // spec is the specification record and list points to the member holding its array of groups.
    // Item is that array's element type. After appenditem succeeds, the item at spec.count - 1 is
    // taken as the appended one, and its values are returned.
    auto add = [](auto& spec, auto list) -> int32_t* {
        using Item = std::remove_reference_t<decltype(*(spec.*list))>;
        if (!appenditem(spec, list, Item{}))
            return nullptr;
        return tuplevalues((spec.*list)[spec.count - 1]);
    };
    switch (k) {
    case ByatKind::Bond: return add(manBonds[s], &ManBondSpec::pairs);
    case ByatKind::Angle: return add(manAngles[s], &ManAngleSpec::triples);
    case ByatKind::Tau: return add(manTaus[s], &ManTauSpec::quads);
    case ByatKind::Psi: return add(manPsis[s], &ManPsiSpec::quads);
    }
    return nullptr;
}

// Atom numbers are 1-based: atom 1 reads genat[0]. An empty label comes back when genat is null or
// the number lies outside 1..min(totalAtomCount, genatCapacity).
const char* labelof(int32_t atom)
{
    if (genat == nullptr || atom < 1 || atom > std::min(ModelData.totalAtomCount,
                                                        ModelData.genatCapacity))
        return "";
    return genat[atom - 1].label;
}

wxString atomlabel(int32_t atom)
{
    const char* l = labelof(atom);
    // strnlen bounds the copy at kAtomLabelSize, so a label filling its whole field still converts
    // correctly.
    return wxString(l, strnlen(l, kAtomLabelSize));
}

} // namespace

ByatQuery::ByatQuery(ByatKind k) : kind(k) {}
ByatQuery::~ByatQuery() = default;
CBonds_byat_query::~CBonds_byat_query() = default;
CAngle_byat_query::~CAngle_byat_query() = default;
CTau_byat_query::~CTau_byat_query() = default;
CPsi_byat_query::~CPsi_byat_query() = default;

// The texts here are placeholders that only size the controls. RunQuery sets the real labels
// afterwards and fits the dialog again.
void ByatQuery::BuildLayout()
{
    const QueryKind& q = kindof(kind);
    const int border = AppState.sizerBorder;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* first = new wxBoxSizer(wxHORIZONTAL);
    first->Add(new wxStaticText(this, kSpacerId, "IDC_STATIC1", wxDefaultPosition,
                                wxSize(160, -1)),
               0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    first->Add(makehelpcancelokrow(this, border));
    top->Add(first);
    for (int i = 0; i < q.atomCount; ++i) {
        // The first line names the selected atom. For a bond, the second line also carries the
        // distance (valueId 0). For the other kinds, the value gets a line of its own below the
        // atoms.
        const char* placeholder = i == 0 ? "You selected atom 99  -  Na_123"
                                  : q.valueId == 0 ? "and atom 88  -  Mg_234   -  distance:  123.456"
                                                   : "and atom 99  -  Na_123";
        top->Add(new wxStaticText(this, kFirstAtomId + i, placeholder), 0, wxALL, border);
    }
    if (q.valueId != 0)
        top->Add(new wxStaticText(this, q.valueId,
                                  kind == ByatKind::Angle ? "angle value:  123.23 degrees"
                                  : kind == ByatKind::Tau ? "Tau angle value:  123.23 degrees"
                                                          : "Psi angle value:  123.23 degrees"),
                 0, wxALL, border);
    top->Add(new wxStaticLine(this, kLineId, wxDefaultPosition, wxSize(240, -1),
                              wxLI_HORIZONTAL),
             0, wxALL, border);
    auto* countRow = new wxBoxSizer(wxHORIZONTAL);
    countRow->Add(new wxStaticText(this, q.countId, q.countPlaceholder, wxDefaultPosition,
                                   wxSize(q.countWidth, -1)),
                  0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    // The spin starts with a range of 1..999. RunQuery narrows it to the number of specifications.
    auto* spin = new wxSpinCtrl(this, kSpinId, "0", wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS, 1, 999, 1);
    spin->SetMinSize(atleastbest(wxSize(40, -1), spin->GetBestSize())); // GTK needs its arrows
    countRow->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    top->Add(countRow);
    // Item 0 adds to an existing specification and item 1 makes a new one, matching the values of
    // choice tested in RunQuery.
    const wxString items[2] = {q.addItem, q.newItem};
    top->Add(new wxRadioBox(this, kRadioId, "", wxDefaultPosition, wxDefaultSize, 2, items, 1,
                            wxRA_SPECIFY_COLS),
             0, wxALL, border);
    SetSizerAndFit(top);
}

// picked must hold at least the kind's atomCount numbers. They are copied, so the caller's array
// need not outlive the call. Create must succeed before any control exists.
bool ByatQuery::RunQuery(wxWindow* parent, const int32_t* picked, double value)
{
    const QueryKind& q = kindof(kind);
    std::copy(picked, picked + q.atomCount, atoms);
    if (!Create(parent, q.title, q.helpKey))
        return false;
    BuildLayout();
    const int32_t count = speccount(kind);
    // The preset group is clamped into 1..count: a preset of 5 with 3 specifications becomes 3,
    // and with 0 specifications it becomes 0 and then 1.
    if (count < queryLastGroup)
        queryLastGroup = count;
    if (queryLastGroup <= 1)
        queryLastGroup = 1;
    groupNumber = queryLastGroup;
    // With none of its kind there is nothing to add to: only a new specification is offered.
    choice = count > 0 ? queryLastChoice : 1;
    auto* spin = wxDynamicCast(FindWindow(kSpinId), wxSpinCtrl);
    // The upper bound max(count, 1) keeps the range valid (1..1) when there are no specifications.
    spin->SetRange(1, std::max(count, 1));
    auto* radio = wxDynamicCast(FindWindow(kRadioId), wxRadioBox);
    // Item 0 and the spin are disabled without specifications, so only "make new" can be chosen.
    radio->Enable(0, count > 0);
    spin->Enable(count > 0);
    SetRadioValidator(kRadioId, &choice);
    SetSpinValidator(kSpinId, &groupNumber);

    // Clears the spacer's placeholder text while keeping its width.
    SetControlLabel(kSpacerId, wxString(' ', 19));
    SetControlLabel(kFirstAtomId, wxString::Format("You selected atom %d  -  %s", atoms[0],
                                                   atomlabel(atoms[0])));
    for (int i = 1; i < q.atomCount; ++i)
        SetControlLabel(kFirstAtomId + i,
                        q.valueId == 0
                            ? wxString::Format(q.valueFormat, atoms[i], atomlabel(atoms[i]), value)
                            : wxString::Format("and atom %d  -  %s", atoms[i],
                                               atomlabel(atoms[i])));
    if (q.valueId != 0)
        SetControlLabel(q.valueId, wxString::Format(q.valueFormat, value));
    SetControlLabel(q.countId, wxString::Format(q.countFormat, count));
    // Fit runs again because the real labels can be wider or narrower than the placeholders.
    Fit();

    // Any answer other than OK returns false without writing the presets or the data.
    if (RunModal() != kOkId)
        return false;
    // Forces "make new" again when there are no specifications, whatever choice came back from the
    // dialog.
    if (count == 0)
        choice = 1;
    // The spin value can fall outside 1..max(count, 1), so it is clamped before it indexes a
    // specification.
    groupNumber = std::clamp(groupNumber, 1, std::max(count, 1));
    queryLastChoice = choice;
    queryLastGroup = groupNumber;
    // Only choice 0 adds to an existing specification; every other value makes a new one.
    return choice == 0 ? AddToExisting() : MakeNew();
}

// Appends a group to specification groupNumber - 1 and fills it in the kind's order before opening
// the editor, so the editor shows the new group. If the append fails, the error is shown and
// nothing else changes.
bool ByatQuery::AddToExisting()
{
    const QueryKind& q = kindof(kind);
    int32_t* group = appendgroup(kind, groupNumber - 1);
    if (group == nullptr) {
        showmessage(q.allocation, kCaptionError);
        return false;
    }
    for (int i = 0; i < q.atomCount; ++i)
        group[i] = atoms[q.order[i]];
    std::unique_ptr<SpecEditorFrame> editor = editorof(kind);
    editor->Run(this);
    // The force-constant table is rebuilt after the editor returns, so it includes the new group
    // and any edits made in the editor.
    buildfcontable();
    AppState.dataModified = 1;
    return true;
}

// The editor's AddSpec makes the specification; if it fails, false comes back with no rebuild.
// When SelectedItem gives no group, the atoms are not written, but the editor still runs and true
// is returned.
bool ByatQuery::MakeNew()
{
    const QueryKind& q = kindof(kind);
    std::unique_ptr<SpecEditorFrame> editor = editorof(kind);
    if (!editor->AddSpec())
        return false;
    int32_t* group = editor->SelectedItem();
    if (group != nullptr)
        for (int i = 0; i < q.atomCount; ++i)
            group[i] = atoms[q.order[i]];
    editor->Run(this);
    buildfcontable();
    AppState.dataModified = 1;
    return true;
}

bool CBonds_byat_query::Run(wxWindow* parent, int32_t atom1, int32_t atom2, double distance)
{
    // Each Run packs the atoms in the order it receives them; the kind's order table rearranges
    // them only when they are stored.
    const int32_t a[2] = {atom1, atom2};
    return RunQuery(parent, a, distance);
}

bool CAngle_byat_query::Run(wxWindow* parent, int32_t atom1, int32_t atom2, int32_t atom3,
                            double angle)
{
    const int32_t a[3] = {atom1, atom2, atom3};
    return RunQuery(parent, a, angle);
}

bool CTau_byat_query::Run(wxWindow* parent, int32_t atom1, int32_t atom2, int32_t atom3,
                          int32_t atom4, double tau)
{
    const int32_t a[4] = {atom1, atom2, atom3, atom4};
    return RunQuery(parent, a, tau);
}

bool CPsi_byat_query::Run(wxWindow* parent, int32_t atom1, int32_t atom2, int32_t atom3,
                          int32_t atom4, double psi)
{
    const int32_t a[4] = {atom1, atom2, atom3, atom4};
    return RunQuery(parent, a, psi);
}
