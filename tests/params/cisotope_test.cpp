// The isotope configurations dialog: the pair counts, configurations defined and calculated
// over a table of typed pairs, pairs with a type moved to the front, the warning for a type
// no atom type carries, Cancel, and the atom-type list with the types' own masses.
#include "params/cisotope.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "params_fixture.h"
#include "support/ui/dialogdriver.h"
#include "support/ui/fieldwidth.h"

#include <wx/listbox.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class IsotopeDialog : public ParamsDataFileTest {
protected:
    // Opens the dialog with no parent, checks its title and help page, lets script drive it, and
    // returns what runisotopes returned: true after OK and false after Cancel in the tests below.
    static bool run(const std::function<void(DialogDriver&)>& script)
    {
        bool ok = false;
        wxTEST_DIALOG(ok = runisotopes(nullptr),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), "Isotopes - Multiple Spectra");
                          EXPECT_EQ(dlg.HelpPage(), "isotopes.htm");
                          script(d);
                      }));
        return ok;
    }
};

// A typed pair: configuration (0 for configuration 2), pair (0-3), type and mass.
struct Typed {
    // config indexes the two configurations: 0 is configuration 2 and 1 is configuration 3, as the
    // last case's warning text shows.
    int config, pair;
    const char* type;
    const char* mass;
};
// What OK stores: per configuration the pair count and the leading types.
struct Stored {
    int32_t counts[2];
    std::vector<int32_t> firstTypes[2];
    // In the table, defined is 1 plus the number of configurations left with a counted pair, and
    // calculated is 1 plus the ticked ones, except that configuration 3 ticked alone leaves it at
    // 1.
    int32_t defined, calculated;
};

} // namespace

TEST_F(IsotopeDialog, PairsCountsAndConfigurationsOverATableOfEntries)
{
    const struct {
        const char* name;
        bool calc2, calc3;
        std::vector<Typed> typed;
        Stored stored;
        const char* warning; // null: none
    } cases[] = {
        {"all empty, configuration 2 calculated",
         true,
         false,
         {},
         {{0, 0}, {{}, {}}, 1, 2},
         nullptr},
        {"configuration 3 calculated alone", false, true, {}, {{0, 0}, {{}, {}}, 1, 1}, nullptr},
        {"both calculated", true, true, {{1, 0, "8", "18"}}, {{0, 1}, {{}, {8}}, 2, 3}, nullptr},
        {"negative type neither counted nor warned",
         false,
         false,
         {{0, 0, "-25", "3"}},
         {{0, 0}, {{}, {}}, 1, 1},
         nullptr},
        {"pair 1 empty, type 25 in pair 2, moves to the front",
         true,
         false,
         {{0, 1, "25", "56.5"}},
         {{1, 0}, {{25}, {}}, 2, 2},
         nullptr},
        {"gaps close up in order",
         true,
         true,
         {{0, 1, "8", "18"}, {0, 3, "25", "57"}, {1, 2, "8", "17"}},
         {{2, 1}, {{8, 25}, {8}}, 3, 3},
         nullptr},
        {"type 99 unknown, stored and counted",
         false,
         false,
         {{1, 2, "99", "1"}},
         {{0, 1}, {{}, {99}}, 2, 1},
         "Type 99 in item 3 Isotope Configuration 3 not found in type list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int k = 0; k < 2; ++k)
            for (int p = 0; p < kIsoPairs; ++p) {
                // Each case starts from empty pairs, because the dialog opens with what is stored
                // and the previous case's OK stored its own pairs.
                ModelData.isoAtomType[k][p] = 0;
                ModelData.isoMass[k][p] = 0;
            }
        // Cleared so that the warning check sees only this case's messages.
        rec.log.clear();
        EXPECT_TRUE(run([&](DialogDriver& d) {
            d.SetCheck(kIsoCalcIds[0], c.calc2);
            d.SetCheck(kIsoCalcIds[1], c.calc3);
            for (const Typed& t : c.typed) {
                d.SetText(kIsoTypeIds[t.config][t.pair], t.type);
                d.SetText(kIsoMassIds[t.config][t.pair], t.mass);
            }
            EXPECT_TRUE(d.Press(kOkId));
        }));
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(ModelData.isoPairCount[k], c.stored.counts[k]) << k;
            // Only the listed leading types are compared. For example, type 25 typed in the second
            // pair with the first one empty comes back as isoAtomType[0][0] = 25 with a count of
            // 1.
            for (size_t p = 0; p < c.stored.firstTypes[k].size(); ++p)
                EXPECT_EQ(ModelData.isoAtomType[k][p], c.stored.firstTypes[k][p]) << k << p;
            // isoCalc stores a ticked box as 1 and a cleared one as 0.
            EXPECT_EQ(ModelData.isoCalc[k], (k == 0 ? c.calc2 : c.calc3) ? 1 : 0);
        }
        EXPECT_EQ(ModelData.isoConfigDefined, c.stored.defined);
        EXPECT_EQ(ModelData.isoConfigCount, c.stored.calculated);
        if (c.warning) {
            // The unknown type 99 is still stored and counted, and OK gives exactly one warning,
            // whose text names item 3 and configuration 3.
            ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
            EXPECT_EQ(rec.log[0].text, c.warning);
            EXPECT_EQ(rec.log[0].caption, "Warning");
        } else {
            EXPECT_TRUE(rec.log.empty()) << rec.Texts();
        }
    }
}

TEST_F(IsotopeDialog, MassesFollowTheirTypesToTheFront)
{
    EXPECT_TRUE(run([](DialogDriver& d) {
        d.SetText(kIsoTypeIds[0][2], "25");
        d.SetText(kIsoMassIds[0][2], "56.25");
        d.SetText(kIsoMassIds[0][0], "7.5"); // a mass without a type stays behind
        EXPECT_TRUE(d.Press(kOkId));
    }));
    // The third pair of configuration 2 (type 25, mass 56.25) moves to the first slot. The
    // typeless mass 7.5 from the first slot ends up in the second slot with type 0 and is not
    // counted.
    EXPECT_EQ(ModelData.isoPairCount[0], 1);
    EXPECT_EQ(ModelData.isoAtomType[0][0], 25);
    EXPECT_EQ(ModelData.isoMass[0][0], 56.25);
    EXPECT_EQ(ModelData.isoAtomType[0][1], 0);
    EXPECT_EQ(ModelData.isoMass[0][1], 7.5);
    // The next opening shows the pairs as stored.
    run([](DialogDriver& d) {
        // Reopening shows the pairs as stored: the first pair now holds 25 and 56.25, and the old
        // third pair shows type 0.
        EXPECT_EQ(d.Text(kIsoTypeIds[0][0]), "25");
        EXPECT_EQ(d.Text(kIsoMassIds[0][0]), "56.25");
        EXPECT_EQ(d.Text(kIsoTypeIds[0][2]), "0");
        EXPECT_TRUE(d.Press(kCancelId));
    });
}

TEST_F(IsotopeDialog, ListShowsTheTypesOwnMassesAndCancelKeepsEverything)
{
    // One stored pair, type 25 with mass 57, in configuration 2, which is ticked.
    ModelData.isoAtomType[0][0] = 25;
    ModelData.isoMass[0][0] = 57.0;
    ModelData.isoPairCount[0] = 1;
    ModelData.isoCalc[0] = 1;
    ModelData.isoConfigDefined = 2;
    ModelData.isoConfigCount = 2;
    // A copy of the whole block, so the counts can be compared after Cancel.
    const ModelDataBlock opening = ModelData;
    EXPECT_FALSE(run([](DialogDriver& d) {
        auto* list = d.Control<wxListBox>(kIsoListId);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 2u);
        // Each row gives the number, the type and that type's own weight from atomTypes (54.938
        // for type 25), not the isotope mass 57 shown in the mass field.
        EXPECT_EQ(list->GetString(0), "  1   25   54.938");
        EXPECT_EQ(list->GetString(1), "  2    8   15.999");
        EXPECT_EQ(list->GetSelection(), 0);
        EXPECT_EQ(d.Find(kIsoListHeaderId)->GetLabel(), " No. Type  Weight");
        EXPECT_TRUE(d.Checked(kIsoCalcIds[0]));
        EXPECT_EQ(d.Text(kIsoMassIds[0][0]), "57");
        d.Screenshot("cisotope");
        // Cancel discards both edits, so neither reaches ModelData.
        d.SetText(kIsoTypeIds[0][0], "8");
        d.SetCheck(kIsoCalcIds[1], true);
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    EXPECT_EQ(ModelData.isoAtomType[0][0], 25);
    EXPECT_EQ(ModelData.isoCalc[1], 0);
    EXPECT_EQ(ModelData.isoConfigCount, opening.isoConfigCount);
    EXPECT_EQ(ModelData.isoConfigDefined, opening.isoConfigDefined);
    // The atom type's own weight is untouched by the isotope mass of 57.
    EXPECT_EQ(atomTypes[0].mass, 54.938);
}

// Every type shows whole up to 65535, every mass as a real (signed, six significant digits:
// 15.999 and 238.029 among them).
TEST_F(IsotopeDialog, NumberFieldsHoldTheirLongestValues)
{
    EXPECT_FALSE(run([](DialogDriver& d) {
        std::vector<LongestValue> fields;
        for (int c = 0; c < 2; ++c)
            for (int p = 0; p < kIsoPairs; ++p) {
                // Each of the 2 × kIsoPairs type fields must show 65535 whole, and each mass field
                // must show -0.123456 whole.
                fields.push_back({kIsoTypeIds[c][p], "65535"});
                fields.push_back({kIsoMassIds[c][p], "-0.123456"});
            }
        expectfieldsholdlongest(d, fields, "cisotope_longest");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
}
