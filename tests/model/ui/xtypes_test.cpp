// The atom-type table editor driven through real modal runs: the first type of an empty
// table, Clear, Defaults and Cancel, Delete, the colour limits, the colour dialog and the
// sample, and the isotope slot.
#include "dialogs/windowservices.h"
#include "model/ui/structure_fixture.h"
#include "model/ui/xtypes.h"
#include "support/ui/fieldwidth.h"
#include "dialogs/pressenter.h"
#include "support/ui/waitfor.h"

#include <wx/dc.h>
#include <wx/listbox.h>

#include <cstring>
#include <vector>

namespace {

using XTypesTest = StructureDialogTest;

// The list box shows one formatted line per atom type, so the tests read the table through its
// count, its strings and its selection, as the dialog shows it.
wxListBox* typelist(DialogDriver& d) { return d.Control<wxListBox>(kTypesListId); }

// The last colour the dialog painted into its sample, through the swatch slot.
struct Painted {
    // The -1 channels and the 0 id mean that nothing has been painted yet, so a check can tell a
    // missed paint from a black one.
    int red = -1, green = -1, blue = -1, id = 0;
};
// It is file-scope so that the plain function recordswatch can reach it, and it keeps its value
// between tests, so a test that reads it resets it first.
Painted painted;
// Its signature matches the paintSwatch slot so it can stand in for the real painter; it ignores
// the DC and the window and keeps only the last colour and control id.
void recordswatch(wxDC&, wxWindow*, int red, int green, int blue, int id)
{
    painted = {red, green, blue, id};
}

} // namespace

TEST_F(XTypesTest, EmptyTableOpensWithOneNewTypeAndCancelRemovesIt)
{
    // run gives the dialog's result: false after Cancel and true after OK, as each test here pairs
    // it with the button it presses.
    EXPECT_FALSE(run<XTypes>([](DialogDriver& d) {
        EXPECT_EQ(d.Dialog()->GetTitle(), "Atom Types");
        EXPECT_EQ(static_cast<Validialog*>(d.Dialog())->HelpPage(), "hidd_vftypes.htm");
        // ASSERT rather than EXPECT, so GetString(0) is never called on an empty list.
        ASSERT_EQ(typelist(d)->GetCount(), 1u);
        // The expected text fixes every column's width and format for the starting values of a new
        // type.
        EXPECT_EQ(typelist(d)->GetString(0),
                  "  1    0    1.000   1.00   no    1.00     0/  0/  0   0   no ");
        EXPECT_EQ(typelist(d)->GetSelection(), 0);
        // The number and the in-use flag are read as labels because they are shown, not edited.
        EXPECT_EQ(d.Find(kTypesNumberId)->GetLabel(), "  1");
        EXPECT_EQ(d.Find(kTypesInUseId)->GetLabel(), "no");
        EXPECT_EQ(d.Text(kTypesMassId), "1");
        EXPECT_EQ(d.Text(kTypesRedId), "0");
        EXPECT_EQ(d.Selection(kTypesShadeId), 0);
        EXPECT_FALSE(d.Checked(kTypesUseChargeId));
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // The new type existed in the table while the dialog was open; Cancel took it out again, so
    // the count is back to zero.
    EXPECT_EQ(ModelData.atomTypeCount, 0);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    // The help page name must point at a file that exists under the data folder's html directory.
    EXPECT_FALSE(readfile(std::string(KELNARO_DATA_DIR) + "/html/hidd_vftypes.htm").empty());
}

TEST_F(XTypesTest, ClearThenOkLeavesNoType)
{
    maketypes(3);
    // The answers are used in order, one for each confirmation box: the first Clear is refused and
    // the second is accepted.
    answer({MsgAnswer::No, MsgAnswer::Yes});
    EXPECT_TRUE(run<XTypes>([](DialogDriver& d) {
        d.Press(kTypesClearId); // No
        EXPECT_EQ(ModelData.atomTypeCount, 3);
        d.Press(kTypesClearId); // Yes
        EXPECT_EQ(typelist(d)->GetCount(), 0u);
        // With no type the fields show the values a type would start from.
        EXPECT_EQ(d.Text(kTypesRedId), "255");
        EXPECT_EQ(d.Selection(kTypesShadeId), 15);
        EXPECT_TRUE(d.Checked(kTypesUseChargeId));
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(ModelData.atomTypeCount, 0);
    // Each Clear press asks once, so two boxes are logged even though only the second one cleared
    // the table.
    ASSERT_EQ(messages.log.size(), 2u);
    EXPECT_EQ(messages.log[0].text, "Do you want to remove all the current atom types?");
    EXPECT_EQ(messages.log[0].buttons, MsgButtons::YesNo);
}

TEST_F(XTypesTest, DefaultsThenCancelRestoresTheTableRecordByRecord)
{
    maketypes(4);
    // Marking one record in use makes the records differ, so the byte-wise check below catches a
    // record restored to the wrong slot or with a lost flag.
    atomTypes[2].inUse = 1;
    const std::vector<AtomType> before(atomTypes, atomTypes + 4);
    answer({MsgAnswer::Yes});
    EXPECT_FALSE(run<XTypes>([](DialogDriver& d) {
        d.Press(kTypesDefaultsId);
        // Defaults replaces the four types with a standard table of 102, and the list shows as
        // many rows.
        EXPECT_EQ(ModelData.atomTypeCount, 102);
        EXPECT_EQ(typelist(d)->GetCount(), 102u);
        EXPECT_EQ(atomTypes[5].type, 6);
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    ASSERT_EQ(ModelData.atomTypeCount, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::memcmp(&atomTypes[i], &before[i], sizeof(AtomType)), 0) << i;
    EXPECT_EQ(messages.log.at(0).text,
              "Do you want to remove all the current atom types and revert to standard atomic "
              "numbers, weights and charges?");
}

TEST_F(XTypesTest, DeleteAsksAboutTheSelectedRowAndMakesTheLastTypeCurrent)
{
    maketypes(4);
    // Ok answers the single-row box, which is OK/Cancel, and Yes answers the range box.
    answer({MsgAnswer::Ok, MsgAnswer::Yes});
    EXPECT_TRUE(run<XTypes>([](DialogDriver& d) {
        // maketypes gives the four rows the type numbers 10 to 13, so row 1 holds type 11.
        d.Select(kTypesListId, 1);
        EXPECT_EQ(d.Text(kTypesTypeId), "11");
        d.Press(kTypesDeleteId);
        EXPECT_EQ(typelist(d)->GetCount(), 3u);
        // After a delete the selection goes to the last row (index 2) and not to the row after the
        // deleted one.
        EXPECT_EQ(typelist(d)->GetSelection(), 2);
        EXPECT_EQ(d.Text(kTypesTypeId), "13");
        // Delete Range 2 to 50: types 2 and 3 go.
        d.SetText(kTypesRangeFirstId, "2");
        // The range counts rows by their 1-based numbers; the confirmation cuts 50 down to the
        // three rows that exist, as "2 through 3" shows.
        d.SetText(kTypesRangeLastId, "50");
        d.Press(kTypesDeleteRangeId);
        EXPECT_EQ(typelist(d)->GetCount(), 1u);
        // Only the first row, type 10, is left.
        EXPECT_EQ(d.Text(kTypesTypeId), "10");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    ASSERT_EQ(messages.log.size(), 2u);
    // The box names the row by its 1-based position "2", not by its type number 11.
    EXPECT_EQ(messages.log[0].text, "Do you want to delete atom no. 2 ?");
    EXPECT_EQ(messages.log[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(messages.log[1].text, "Delete input types numbers 2 through 3 ?");
    ASSERT_EQ(ModelData.atomTypeCount, 1);
    EXPECT_EQ(atomTypes[0].type, 10);
}

TEST_F(XTypesTest, ColourOutsideTheByteRangeIsNeverStored)
{
    maketypes(2);
    atomTypes[0].red = 7;
    atomTypes[1].red = 9;
    EXPECT_TRUE(run<XTypes>([](DialogDriver& d) {
        // A channel of 256 is over the byte limit, so the record keeps 7 while the field shows the
        // bad text.
        d.SetText(kTypesRedId, "256");
        EXPECT_EQ(atomTypes[0].red, 7);
        d.SetText(kTypesMassId, "12.5"); // the other fields still go in
        EXPECT_EQ(atomTypes[0].mass, 12.5);
        // OK refuses the field and stays open.
        EXPECT_FALSE(d.Press(kOkId));
        // Moving on to another type takes the out-of-range value nowhere.
        d.Select(kTypesListId, 1);
        EXPECT_EQ(atomTypes[0].red, 7);
        EXPECT_EQ(atomTypes[1].red, 9);
        EXPECT_EQ(d.Text(kTypesRedId), "9");
        // The fields at kTypesRedId + 1 and + 2 are green and blue, as the stored blue of 255
        // below shows.
        d.SetText(kTypesRedId + 2, "255");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    // Only the refused OK reports; leaving the row with the bad value in the field adds no second
    // message.
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_NE(messages.log[0].text.find("Value of 256 is higher than limit of 255"),
              std::string::npos)
        << messages.log[0].text;
    EXPECT_EQ(messages.log[0].caption, "Error retrieving integer from input box");
    EXPECT_EQ(atomTypes[1].blue, 255);
}

TEST_F(XTypesTest, SelectColourStartsAtTheTypesColourAndStoresThePick)
{
    maketypes(2);
    atomTypes[1].red = 10;
    atomTypes[1].green = 20;
    atomTypes[1].blue = 30;
    // The recording slot replaces the painter, so the test can see which colour the sample was
    // asked to draw.
    windowServices.structureInput.paintSwatch = recordswatch;
    // painted survives from earlier tests, so it is reset before this run.
    painted = {};
    EXPECT_TRUE(run<XTypes>(
        [](DialogDriver& d) {
            EXPECT_EQ(focusedcontrol(d), d.Find(kTypesTypeId)); // the type being edited
            d.Select(kTypesListId, 1);
            // The colour dialog is answered by ExpectColourDialog below, with (200, 100, 50) and
            // OK.
            d.Press(kTypesColourId);
            EXPECT_EQ(d.Text(kTypesRedId), "200");
            EXPECT_EQ(d.Text(kTypesRedId + 1), "100");
            EXPECT_EQ(d.Text(kTypesRedId + 2), "50");
            // The list row is rebuilt at once, with each channel padded to three characters, so 50
            // shows as " 50".
            EXPECT_TRUE(typelist(d)->GetString(1).Contains("200/100/ 50"))
                << typelist(d)->GetString(1);
            // The sample is painted in a later paint event, so pending events must run before
            // painted can be read.
            settleevents();
            EXPECT_EQ(painted.id, kTypesSwatchId);
            EXPECT_EQ(painted.red, 200);
            EXPECT_EQ(painted.green, 100);
            EXPECT_EQ(painted.blue, 50);
            // The real painter is put back before the refresh so the screenshot shows the actual
            // sample.
            windowServices.structureInput.paintSwatch = ShowColourSwatch;
            d.Dialog()->Refresh();
            d.Screenshot("xtypes");
            EXPECT_TRUE(d.Press(kOkId));
        },
        ExpectColourDialog(wxColour(200, 100, 50), wxID_OK, [](wxColourDialog& dlg) {
            // The dialog opens at the selected type's own colour, which is row 1's (10, 20, 30).
            EXPECT_EQ(dlg.GetColourData().GetColour(), wxColour(10, 20, 30));
            EXPECT_EQ(dlg.GetTitle(), "Atom type color");
        })));
    EXPECT_EQ(atomTypes[1].red, 200);
    EXPECT_EQ(atomTypes[1].green, 100);
    EXPECT_EQ(atomTypes[1].blue, 50);
    // Only the selected type took the pick; type 0 keeps red 0.
    EXPECT_EQ(atomTypes[0].red, 0);

    // A cancelled pick keeps the colour.
    EXPECT_TRUE(run<XTypes>(
        [](DialogDriver& d) {
            // Nothing is selected here, so the dialog acts on type 0, and Cancel leaves its red at
            // 0 although the helper offered (1, 2, 3).
            d.Press(kTypesColourId);
            EXPECT_EQ(d.Text(kTypesRedId), "0");
            EXPECT_TRUE(d.Press(kOkId));
        },
        ExpectColourDialog(wxColour(1, 2, 3), wxID_CANCEL)));
    EXPECT_EQ(atomTypes[0].red, 0);
}

TEST_F(XTypesTest, ShadeAndUseChargeAreStoredAtOnce)
{
    maketypes(1);
    EXPECT_FALSE(run<XTypes>([](DialogDriver& d) {
        // A colour field emptied for retyping, and junk in the range field, stop neither.
        d.SetText(kTypesRedId, "");
        d.SetText(kTypesRangeFirstId, "x");
        // A shade choice and the checkbox are written into the record as soon as they change,
        // before OK.
        d.Select(kTypesShadeId, 15);
        d.SetCheck(kTypesUseChargeId, true);
        EXPECT_EQ(atomTypes[0].shade, 15);
        EXPECT_EQ(atomTypes[0].useCharge, 1);
        // The list row is rebuilt at once and shows the new shade.
        EXPECT_TRUE(typelist(d)->GetString(0).Contains(" 15   no "));
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // Cancel puts back both values that had been stored during the run.
    EXPECT_EQ(atomTypes[0].shade, 0);
    EXPECT_EQ(atomTypes[0].useCharge, 0);
}

TEST_F(XTypesTest, IsotopesRunThroughTheirSlotAndCancelRestoresTheirSettings)
{
    maketypes(1);
    EXPECT_TRUE(run<XTypes>([](DialogDriver& d) {
        // The default isotope slot only reports that it is not available, and the dialog stays
        // open, so Press returns false.
        EXPECT_FALSE(d.Press(kTypesIsotopesId));
        EXPECT_TRUE(d.Press(kOkId));
    }));
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, "Isotopes: this function is not available yet.");

    // What the isotope dialog changed in the data set goes back with Cancel.
    windowServices.structureInput.isotopes = [](wxWindow*) {
        ModelData.currentIsoConfig = 2;
        return true;
    };
    // Starting from 0 makes the restore visible, since the slot sets 2.
    ModelData.currentIsoConfig = 0;
    EXPECT_FALSE(run<XTypes>([](DialogDriver& d) {
        d.Press(kTypesIsotopesId);
        EXPECT_EQ(ModelData.currentIsoConfig, 2);
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    EXPECT_EQ(ModelData.currentIsoConfig, 0);
}

// A mass of 15.999 shows whole, and so does every value the fields hold: a type or range
// number up to 65535, a real as the fields show it (signed, six significant digits) and a
// colour channel up to 255.
TEST_F(XTypesTest, NumberFieldsHoldTheirLongestValues)
{
    EXPECT_FALSE(run<XTypes>([](DialogDriver& d) {
        // Each field is given its longest value and checked to show it in full; the screenshot
        // name is the second argument.
        expectfieldsholdlongest(d,
                                {{kTypesTypeId, "65535"},
                                 {kTypesMassId, "-0.123456"},
                                 {kTypesChargeId, "-0.123456"},
                                 {kTypesRadiusId, "-0.123456"},
                                 {kTypesRedId, "255"},
                                 {kTypesRedId + 1, "255"},
                                 {kTypesRedId + 2, "255"},
                                 {kTypesRangeFirstId, "65535"},
                                 {kTypesRangeLastId, "65535"}},
                                "xtypes_longest");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
}
