// What the parameter-dialog tests share: a data-file test on the C2h crystal of
// tests/data/params/fobs.knr (species with mode counts 10, 6, 3, 0 and observed values) with
// the standard control sizes, and the start-up values of the basic parameters dialog.
#pragma once

#include "app/datafile_testing.h"
#include "base/appstate.h"
#include "base/modeldata.h"
#include "mainwin/cmacfntdlg.h"
#include "params/cbasic.h"
#include "support/ui/dialogdriver.h"

#include <string>

class ParamsDataFileTest : public DataFileTest {
protected:
    ScopedAppState keepState;
    std::string before; // the data file as written before the dialog ran

    void SetUp() override
    {
        DataFileTest::SetUp();
        AppState.buttonSize = {60, 20};
        AppState.wideButtonSize = {-1, 20};
        AppState.controlHeight = 20;
        AppState.sizerBorder = 2;
        AppState.epsilon = 1e-6;
        ASSERT_EQ(readtext(fixturetext()), 1) << rec.Texts();
        before = written("before.knr");
        ASSERT_FALSE(before.empty());
    }
    // The data file the test reads; a test may change it.
    virtual std::string fixturetext() const
    {
        return readfile(std::string(KELNARO_TEST_DATA_DIR) + "/params/fobs.knr");
    }
};

// The basic parameters dialog shows the program's start-up values: md-A, actual motions,
// 9 points, factor 0.1, rotation 90, bond length 3.5, sound on, by species.
inline void expectbasicstartupvalues(DialogDriver& d)
{
    EXPECT_EQ(d.Selection(kBasicAngleUnitsId), 0);
    EXPECT_EQ(d.Selection(kBasicDisplacementsId), 0);
    EXPECT_EQ(d.Text(kBasicPointSizeId), "9");
    EXPECT_EQ(d.Text(kBasicFactorId), "0.1");
    EXPECT_EQ(d.Text(kBasicRotationId), "90");
    EXPECT_EQ(d.Text(kBasicBondLengthId), "3.5");
    EXPECT_TRUE(d.Checked(kBasicSoundOnId));
    EXPECT_EQ(d.Selection(kBasicSortId), 0);
}

// Presses a dialog's font button, picks 48 points in the font chooser titled title, and checks
// that the description beside the button shows it.
inline void pickfont48(DialogDriver& d, int fontButton, int description, const char* title)
{
    constexpr int kSizeChoice = 18461; // of the font chooser
    wxTEST_DIALOG(d.Press(fontButton),
                  ExpectDriven<Cmacfntdlg>([title](Cmacfntdlg& dlg, DialogDriver& f) {
                      EXPECT_EQ(dlg.GetTitle(), title);
                      f.Select(kSizeChoice, 7); // "48"
                      EXPECT_TRUE(f.Press(kOkId));
                  }));
    EXPECT_EQ(d.Find(description)->GetLabel().AfterLast('-'), " 48 pt");
}
