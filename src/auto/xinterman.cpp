// The manual interaction editor on the shared specification frame: force and least squares
// of each interaction, the coordinate pairs held inside the record as its items.
#include "auto/xinterman.h"

#include "base/modeldata.h"
#include "model/fcontable.h"

#include <vector>

namespace {

// The force is the only double, and Real ignores the position it is given, as Integer does for the
// only integer, lsq.
enum { kManInteractionForce }; // doubles
enum { kManInteractionLsq };   // integers

// Manual interactions follow the automatic ones in the force-constant table.
int32_t manualfcon(int32_t index)
{
    // The zero-based index comes after all primary constants and all automatic interactions. With
    // fconCount 40 and 5 automatic interactions, manual interaction 0 is number 46.
    return ModelData.fconCount + ModelData.autoInteractionCount + index + 1;
}

const SpecFrameSetup kManInteractionSetup = {
    .title = "Manual Interaction Specifications",
    .helpKey = "HIDD_VFJNT",
    .totalFormat = " %d total",
    .totalInitial = " 9999 total",
    .totalWidth = 120,
    .specHeader = "  No. Fcon  Force       Primary    Nspc LstSq",
    .editHeading = "Edit selected interaction",
    .noun = "interaction",
    .fields = {{8749, "Force", SpecFieldKind::Number, kManInteractionForce},
               {8747, "LstSq", SpecFieldKind::Refined, kManInteractionLsq}},
    .showFcon = true,
    .groupBoxInitial = "Primary coordinates for selected interaction",
    .groupBoxFormat = "Primary coordinates for selected interaction - %d total",
    .groupHeaderId = 8756,
    .groupHeader = "  No. Co1 Co2",
    .groupNumberId = 8920,
    .itemIds = {8940, 8941},
    .itemLabels = {"Coor1", "Coor2"},
    .itemLine = "%3d  %3d %3d",
    .scrollSpecs = true,
    .pictureLines = {},
    .specGrowFailure = "New allocation for manual interactions failed",
    .itemGrowFailure = "Limit reached for pairs of a manual interaction: 100",
    .fconOf = manualfcon,
    .itemValues = {SpecValue::Coordinate, SpecValue::Coordinate},
};

// The pairs in use of a record, never more than it holds.
int32_t pairsinuse(const ManInteractionSpec& s)
{
    // This clamps count into 0..kManInteractionPairs so that loops over pairs stay within the
    // record. A count of -3 gives 0 and a count of 150 gives the limit.
    return s.count < 0 ? 0 : s.count > kManInteractionPairs ? kManInteractionPairs : s.count;
}

// The array of manual interactions; the pairs live inside each record, so a record copy is a
// whole copy and the Cancel copy needs no item lists of its own.
class ManualInteractions : public SpecRecords {
public:
    int32_t Count() const override { return m().manInteractionCount; }
    bool Append() override
    {
        int32_t& count = m().manInteractionCount;
        // A count below zero or above capacity is refused outright rather than grown past.
        if (count < 0 || count > m().manInteractionCapacity)
            return false;
        // The array grows only when it is full. If growrecords fails, nothing is appended and
        // count is unchanged.
        if (count == m().manInteractionCapacity &&
            !growrecords(manInteractions, m().manInteractionCapacity, 0))
            return false;
        ManInteractionSpec& s = manInteractions[count];
        // The new record is value-initialised, then given force 1.0 and one pair in use, whose
        // coordinates stay 0 0.
        s = ManInteractionSpec{};
        s.force = 1.0;
        s.count = 1;
        ++count;
        return true;
    }
    bool Delete(int32_t index) override
    {
        int32_t& count = m().manInteractionCount;
        if (index < 0 || index >= count)
            return false;
        // Later records move down one place, which keeps their order. The freed last slot is reset
        // to an empty record.
        for (int32_t i = index; i + 1 < count; ++i)
            manInteractions[i] = manInteractions[i + 1];
        --count;
        manInteractions[count] = ManInteractionSpec{};
        return true;
    }
    bool Swap(int32_t a, int32_t b) override
    {
        const int32_t n = Count();
        if (a < 0 || b < 0 || a >= n || b >= n)
            return false;
        std::swap(manInteractions[a], manInteractions[b]);
        return true;
    }
    int32_t Items(int32_t index) const override { return pairsinuse(manInteractions[index]); }
    // A record holds at most 100 pairs; the frame shows the limit when this refuses.
    bool AppendItem(int32_t index) override
    {
        ManInteractionSpec& s = manInteractions[index];
        const int32_t used = pairsinuse(s);
        if (used >= kManInteractionPairs)
            return false;
        // The new pair goes in the first unused slot and starts as 0 0. count is rewritten from
        // the clamped value, so an out-of-range count is corrected here.
        s.pairs[used][0] = 0;
        s.pairs[used][1] = 0;
        s.count = used + 1;
        return true;
    }
    bool DeleteItem(int32_t index, int32_t item) override
    {
        ManInteractionSpec& s = manInteractions[index];
        const int32_t used = pairsinuse(s);
        if (item < 0 || item >= used)
            return false;
        // Later pairs move down one. For example, with 3 pairs, deleting item 0 moves pairs 1 and
        // 2 into slots 0 and 1, zeroes slot 2, and leaves count at 2.
        for (int32_t k = item; k + 1 < used; ++k) {
            s.pairs[k][0] = s.pairs[k + 1][0];
            s.pairs[k][1] = s.pairs[k + 1][1];
        }
        s.pairs[used - 1][0] = 0;
        s.pairs[used - 1][1] = 0;
        s.count = used - 1;
        return true;
    }
    int32_t* Values(int32_t index, int32_t item) override
    {
        // The pointer addresses the two ints of that pair, Co1 then Co2.
        return manInteractions[index].pairs[item];
    }
    double& Real(int32_t index, int) override { return manInteractions[index].force; }
    int32_t& Integer(int32_t index, int) override { return manInteractions[index].lsq; }
    wxString Line(int32_t i) const override
    {
        const ManInteractionSpec& s = manInteractions[i];
        // The line shows the first pair when any are in use. The Nspc column prints the raw count
        // field, not the clamped one.
        const bool first = pairsinuse(s) > 0;
        return wxString::Format("%3d  %3d  %7.4f    %4d %4d    %3d   %s", i + 1, manualfcon(i),
                                s.force, first ? s.pairs[0][0] : 0, first ? s.pairs[0][1] : 0,
                                s.count, s.lsq == 0 ? "Y" : "N");
    }
    bool Take() override
    {
        // countfcons runs first so that manualfcon numbers match the current counts. The copy is
        // of whole records, pairs included.
        countfcons();
        const int32_t n = Count();
        if (n < 0 || (n > 0 && manInteractions == nullptr))
            return false;
        saved.assign(manInteractions, manInteractions + n);
        held = true;
        return true;
    }
    // The array never shrinks while the editor runs, so the saved records fit.
    bool Restore() override
    {
        // Restore without a prior Take changes nothing.
        if (!held)
            return false;
        const int32_t n = static_cast<int32_t>(saved.size());
        const int32_t now = Count();
        for (int32_t i = 0; i < n; ++i)
            manInteractions[i] = saved[i];
        // Records appended since Take are reset to empty before the count drops back to n.
        for (int32_t i = n; i < now; ++i)
            manInteractions[i] = ManInteractionSpec{};
        m().manInteractionCount = n;
        // Discard ends the hold, so a second Restore returns false.
        Discard();
        return true;
    }
    void Discard() override
    {
        saved.clear();
        // shrink_to_fit releases the copy's storage instead of only emptying it.
        saved.shrink_to_fit();
        held = false;
    }

private:
    static ModelDataBlock& m() { return ModelData; }
    std::vector<ManInteractionSpec> saved;
    // Take sets this and Discard clears it. Restore acts only while it is true.
    bool held = false;
};

} // namespace

// No defaults, member lists or line function are passed, because ManualInteractions supplies its
// own Append values and Line.
Xinterman::Xinterman() : SpecEditorFrame(kManInteractionSetup, std::make_unique<ManualInteractions>()) {}

Xinterman::~Xinterman() = default;

bool runmanualinteractions(wxWindow* parent)
{
    Xinterman dialog;
    return dialog.Run(parent);
}
