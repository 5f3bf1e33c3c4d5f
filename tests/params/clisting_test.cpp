// The listing options dialog: a ticked box for a flag of 0, the boxes' screen order against
// the flags' order, Cancel, and the PFLG line of the saved data file.
#include "params/clisting.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "params_fixture.h"
#include "support/ui/dialogdriver.h"

#include <wx/checkbox.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class ListingDialog : public ParamsDataFileTest {
protected:
    // dataSetLoaded is passed straight to runlisting, and every test here leaves it true. Returns
    // true after OK and false after Cancel.
    static bool run(const std::function<void(DialogDriver&)>& script, bool dataSetLoaded = true)
    {
        bool ok = false;
        wxTEST_DIALOG(ok = runlisting(nullptr, dataSetLoaded),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), "Listings in Printed Output");
                          EXPECT_EQ(dlg.HelpPage(), "hidd_listing.htm");
                          script(d);
                      }));
        return ok;
    }
    static std::vector<int32_t> flags()
    {
        // Copies the kListingFlagCount flags into a vector, so that whole sets compare with
        // EXPECT_EQ.
        return std::vector<int32_t>(ModelData.listingFlags,
                                    ModelData.listingFlags + kListingFlagCount);
    }
    // The check boxes top to bottom.
    static std::vector<wxCheckBox*> boxesbyplace(DialogDriver& d)
    {
        std::vector<wxCheckBox*> boxes;
        for (int id : kListingBoxIds)
            boxes.push_back(d.Control<wxCheckBox>(id));
        // kListingBoxIds is in flag order, which is not the order on screen, so the boxes are
        // sorted by their vertical position.
        std::sort(boxes.begin(), boxes.end(), [](wxCheckBox* a, wxCheckBox* b) {
            return a->GetPosition().y < b->GetPosition().y;
        });
        return boxes;
    }
};

} // namespace

TEST_F(ListingDialog, AllZeroFlagsOpenTickedAndStayZero)
{
    ASSERT_EQ(flags(), std::vector<int32_t>(kListingFlagCount, 0));
    // Cleared first, so the check after OK shows that OK with nothing changed leaves the data
    // unmarked.
    AppState.dataModified = 0;
    EXPECT_TRUE(run([](DialogDriver& d) {
        for (int id : kListingBoxIds)
            EXPECT_TRUE(d.Checked(id)) << id;
        d.Screenshot("clisting");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(flags(), std::vector<int32_t>(kListingFlagCount, 0));
    EXPECT_EQ(AppState.dataModified, 0);
}

TEST_F(ListingDialog, EachBoxFromTheTopSetsItsFlag)
{
    // Place on the screen (from the top) to the flag its box edits.
    const int flagOfPlace[kListingFlagCount] = {0, 1, 2, 7, 3, 4, 5, 8, 10, 6, 9};
    // Labels as they appear on screen, trailing blanks included, so that each place is tied to its
    // box.
    const char* const labelOfPlace[kListingFlagCount] = {"Input atoms and other data",
                                                         "Cartesian symmetry matrices   ",
                                                         "Bonds and angles",
                                                         "S-vectors",
                                                         "Final atom list",
                                                         "Representations of species",
                                                         "Symmetry coordinates  ",
                                                         "Correlation coefficients",
                                                         "Basic data for each mode",
                                                         "Detailed data for each mode",
                                                         "Contribution of F's to modes"};
    for (int place = 0; place < kListingFlagCount; ++place) {
        SCOPED_TRACE(place);
        // Every place starts from all flags at 0, so each box opens ticked and only the one
        // cleared below changes.
        for (int32_t& f : ModelData.listingFlags)
            f = 0;
        AppState.dataModified = 0;
        EXPECT_TRUE(run([&](DialogDriver& d) {
            wxCheckBox* box = boxesbyplace(d)[place];
            EXPECT_EQ(box->GetLabel(), labelOfPlace[place]);
            d.SetCheck(box->GetId(), false);
            EXPECT_TRUE(d.Press(kOkId));
        }));
        std::vector<int32_t> expected(kListingFlagCount, 0);
        // Clearing the box at one place sets just its flag to 1. For example, place 3,
        // "S-vectors", sets flag 7 and leaves the others at 0.
        expected[flagOfPlace[place]] = 1;
        EXPECT_EQ(flags(), expected);
        // Any change made through OK marks the data as modified.
        EXPECT_EQ(AppState.dataModified, 1);
    }
}

TEST_F(ListingDialog, CancelChangesNothingAndAnyNonZeroFlagShowsCleared)
{
    // Any non-zero flag, here 5, opens as a cleared box, the same as 1 does.
    ModelData.listingFlags[2] = 5;
    ModelData.listingFlags[9] = 1;
    const std::vector<int32_t> opening = flags();
    EXPECT_FALSE(run([](DialogDriver& d) {
        EXPECT_FALSE(d.Checked(kListingBoxIds[2]));
        EXPECT_FALSE(d.Checked(kListingBoxIds[9]));
        EXPECT_TRUE(d.Checked(kListingBoxIds[0]));
        // Cancel throws both of these changes away.
        d.SetCheck(kListingBoxIds[0], false);
        d.SetCheck(kListingBoxIds[2], true);
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // After Cancel, flag 2 still holds 5 and flag 9 still holds 1.
    EXPECT_EQ(flags(), opening);
    // OK stores a cleared box as 1, whatever it held.
    EXPECT_TRUE(run([](DialogDriver& d) { EXPECT_TRUE(d.Press(kOkId)); }));
    EXPECT_EQ(ModelData.listingFlags[2], 1);
}

TEST_F(ListingDialog, SavedFileCarriesTheFlags)
{
    EXPECT_TRUE(run([](DialogDriver& d) {
        d.SetCheck(kListingBoxIds[7], false);  // "S-vectors"
        d.SetCheck(kListingBoxIds[10], false); // "Basic data for each mode"
        EXPECT_TRUE(d.Press(kOkId));
    }));
    const std::string text = written();
    // The file as loaded has all its flags at 0. After OK, the saved PFLG line has 1 at flag 7
    // (S-vectors) and flag 10 (Basic data for each mode), and 0 everywhere else.
    ASSERT_NE(before.find("PFLG 0 0 0 0 0 0 0 0 0 0 0"), std::string::npos);
    EXPECT_NE(text.find("PFLG 0 0 0 0 0 0 0 1 0 0 1"), std::string::npos) << text;
}
