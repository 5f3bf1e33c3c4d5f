// The PostScript output, settings and transfer dialogs driven as the user would: the frame in
// dots and centimetres, the page rectangles handed to the writer, the opening corrections that
// survive Cancel, the preview flag, the settings' unit factor and the transfer table that a
// cancelled settings dialog keeps.
#include "output/cpostsc.h"

#include "base/appstate.h"
#include "output/cpsset.h"
#include "output/ctransfer.h"
#include "pssettings.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"

#include <wx/radiobox.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// What the dialog handed the writer.
struct WriterCall {
    // The rectangle and plot index given to the writer, and the AppState.psFactor in force during
    // the call.
    double x, y, width, height;
    int which;
    double factor;
};
// A file-scope list, because the writer hook is a plain function that cannot capture a fixture.
std::vector<WriterCall> writerCalls;

bool recordwriter(double x, double y, double width, double height, int which)
{
    writerCalls.push_back({x, y, width, height, which, AppState.psFactor});
    return true;
}

class PsDialogs : public testing::Test {
protected:
    ScopedAppState keepState;
    ScopedRecorder messages;
    EpsRequestWriter savedWriter = epsRequestWriter;

    // psFactor is set to 0.75 so the tests can see the writer run at 1.0 and the old value come
    // back afterwards. The grey table is set to 0, 0.1 ... 1.0 over its 11 entries.
    void SetUp() override
    {
        writerCalls.clear();
        epsRequestWriter = recordwriter;
        pssettingsdefaults();
        AppState.psFactor = 0.75;
        for (int k = 0; k < 11; ++k)
            AppState.greyTable[k] = k / 10.0;
        AppState.psScreenPreview = 0;
        AppState.psPreviewColor = 0;
    }
    void TearDown() override
    {
        epsRequestWriter = savedWriter;
    }

    // The expectations run in order: the output dialog, then the settings dialog it opens, then
    // the transfer dialog opened from the settings. So a transfer script needs a settings script.
    bool runoutput(int which, const char* window, const std::function<void(DialogDriver&)>& script,
                   const std::function<void(DialogDriver&)>& settings = {},
                   const std::function<void(DialogDriver&)>& transfer = {})
    {
        bool ok = false;
        auto outer = [&](Validialog& dlg, DialogDriver& d) {
            EXPECT_EQ(dlg.GetTitle(), std::string("EPS File Output - ") + window);
            EXPECT_EQ(dlg.HelpPage(), "hidd_output_postscript.htm");
            // The memory field, its label and the note must stay hidden in the PostScript dialog.
            for (int hidden : {kPsMemoryId, kPsMemoryLabelId, kPsNoteId})
                EXPECT_FALSE(d.Find(hidden)->IsShown()) << hidden;
            script(d);
        };
        // Adapts a script on the driver alone to the signature the modal expectation takes.
        auto nested = [](const std::function<void(DialogDriver&)>& s) {
            return [s](Validialog&, DialogDriver& d) { s(d); };
        };
        Cpostsc dialog;
        if (transfer) {
            wxTEST_DIALOG(ok = dialog.Run(which, nullptr, window),
                          wxExpectModal<Validialog>(outer),
                          wxExpectModal<Validialog>(nested(settings)),
                          wxExpectModal<Validialog>(nested(transfer)));
        } else if (settings) {
            wxTEST_DIALOG(ok = dialog.Run(which, nullptr, window),
                          wxExpectModal<Validialog>(outer),
                          wxExpectModal<Validialog>(nested(settings)));
        } else {
            wxTEST_DIALOG(ok = dialog.Run(which, nullptr, window),
                          wxExpectModal<Validialog>(outer));
        }
        return ok;
    }

    // The four frame fields in the order size across, size down, offset across, offset down.
    std::vector<std::string> frametexts(DialogDriver& d)
    {
        return {d.Text(kPsSizeAcrossId).ToStdString(), d.Text(kPsSizeDownId).ToStdString(),
                d.Text(kPsOffsetAcrossId).ToStdString(), d.Text(kPsOffsetDownId).ToStdString()};
    }
};

using Texts = std::vector<std::string>;

TEST_F(PsDialogs, UnitsConvertTheFrameThroughInches)
{
    EXPECT_FALSE(runoutput(1, "Spectra Window", [&](DialogDriver& d) {
        EXPECT_EQ(d.Selection(kPsUnitsId), 1);
        EXPECT_EQ(frametexts(d), (Texts{"4", "4", "0", "0"}));
        // At the default 300 dpi, 4 inches shows as 1200 dots and as 4 x 2.54 = 10.16 cm.
        d.Select(kPsUnitsId, 0);
        EXPECT_EQ(frametexts(d), (Texts{"1200", "1200", "0", "0"}));
        d.Select(kPsUnitsId, 2);
        EXPECT_EQ(frametexts(d), (Texts{"10.16", "10.16", "0", "0"}));
        d.Select(kPsUnitsId, 1);
        EXPECT_EQ(frametexts(d), (Texts{"4", "4", "0", "0"}));
        d.Screenshot("hidd_output_postscript");
        d.Press(kCancelId);
    }));
    EXPECT_TRUE(writerCalls.empty());
    EXPECT_EQ(AppState.frameUnits, 2);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

struct RectangleCase {
    const char* name;
    int outputType, orientation;
    const char* sizeAcross;
    const char* sizeDown;
    const char* offsetAcross;
    const char* offsetDown;
    double x, y, width, height;
};

TEST_F(PsDialogs, OkHandsTheWriterThePageRectangleInDots)
{
    // A full page is the 8.5 x 11 inch sheet less margins of 0.25 and 0.5 on each side: 8 x 10
    // inches, or 2400 x 3000 at 300 dpi, in either orientation. A 4 x 3 frame at offset 1, 2 gives
    // 300, 600, 1200, 900. Landscape swaps x with y and width with height.
    const RectangleCase cases[] = {
        {"full page portrait", 0, 0, "4", "4", "0", "0", 0, 0, 2400, 3000},
        {"full page landscape", 0, 1, "4", "4", "0", "0", 0, 0, 2400, 3000},
        {"frame portrait", 1, 0, "4", "3", "1", "2", 300, 600, 1200, 900},
        {"frame landscape", 1, 1, "4", "3", "1", "2", 600, 300, 900, 1200},
    };
    for (const RectangleCase& c : cases) {
        SCOPED_TRACE(c.name);
        writerCalls.clear();
        EXPECT_TRUE(runoutput(0, "Atoms Window", [&](DialogDriver& d) {
            d.Select(kPsOutputTypeId, c.outputType);
            d.Select(kPsOrientationId, c.orientation);
            d.SetText(kPsSizeAcrossId, c.sizeAcross);
            d.SetText(kPsSizeDownId, c.sizeDown);
            d.SetText(kPsOffsetAcrossId, c.offsetAcross);
            d.SetText(kPsOffsetDownId, c.offsetDown);
            EXPECT_TRUE(d.Press(kOkId));
        }));
        ASSERT_EQ(writerCalls.size(), 1u);
        const WriterCall& w = writerCalls[0];
        EXPECT_DOUBLE_EQ(w.x, c.x);
        EXPECT_DOUBLE_EQ(w.y, c.y);
        EXPECT_DOUBLE_EQ(w.width, c.width);
        EXPECT_DOUBLE_EQ(w.height, c.height);
        EXPECT_EQ(w.which, 0);
        // The writer runs with psFactor 1.0, and the 0.75 set in SetUp is restored after it.
        EXPECT_EQ(w.factor, 1.0);
        EXPECT_EQ(AppState.psFactor, 0.75); // put back after the writer
        EXPECT_EQ(AppState.psOutputType, c.outputType);
        // Orientation choice 0 is portrait, and it is copied to outputPortrait.
        EXPECT_EQ(AppState.psPortrait, c.orientation == 0 ? 1 : 0);
        EXPECT_EQ(AppState.outputPortrait, AppState.psPortrait);
        EXPECT_EQ(AppState.outputDevice, 2);
    }
    // The last frame in inches: width, height, x, y.
    EXPECT_DOUBLE_EQ(AppState.psFrame[0], 4.0);
    EXPECT_DOUBLE_EQ(AppState.psFrame[1], 3.0);
    EXPECT_DOUBLE_EQ(AppState.psFrame[2], 1.0);
    EXPECT_DOUBLE_EQ(AppState.psFrame[3], 2.0);
}

TEST_F(PsDialogs, CentimetresAreStoredAsInchesAndTheUnitsKept)
{
    EXPECT_TRUE(runoutput(1, "Spectra Window", [&](DialogDriver& d) {
        // 5.08 cm is 2 inches, or 600 dots at 300 dpi. Size down keeps its 4 inches.
        d.Select(kPsUnitsId, 2);
        d.SetText(kPsSizeAcrossId, "5.08");
        d.SetCheck(kPsColourId, false);
        d.SetCheck(kPsBackgroundId, false);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_DOUBLE_EQ(AppState.psFrame[0], 2.0);
    EXPECT_DOUBLE_EQ(AppState.psFrame[1], 4.0);
    EXPECT_EQ(AppState.frameUnits, 3);
    // Unchecking colour sets both monochrome flags. Unchecking background sets psNoBackground and
    // clears psBackgroundCheck. The hidden memory field leaves maxMemoryKB at 4000.
    EXPECT_EQ(AppState.psMonochrome, 1);
    EXPECT_EQ(AppState.outputMonochrome, 1);
    EXPECT_EQ(AppState.psNoBackground, 1);
    EXPECT_EQ(AppState.psBackgroundCheck, 0);
    EXPECT_EQ(AppState.maxMemoryKB, 4000);
    ASSERT_EQ(writerCalls.size(), 1u);
    EXPECT_DOUBLE_EQ(writerCalls[0].width, 600.0);
}

TEST_F(PsDialogs, OpeningCorrectionsSurviveCancel)
{
    // The out-of-range destination 2 opens as 0, a dpi of 0 opens as 300 (4 inches shows 1200
    // dots), no background opens unchecked, and psPortrait 0 opens as landscape.
    AppState.psDestination = 2;
    AppState.psDpi = 0.0;
    AppState.psNoBackground = 1;
    AppState.psPortrait = 0;
    EXPECT_FALSE(runoutput(1, "Spectra Window", [&](DialogDriver& d) {
        EXPECT_EQ(d.Selection(kPsDestinationId), 0);
        EXPECT_EQ(d.Selection(kPsOrientationId), 1);
        EXPECT_FALSE(d.Checked(kPsBackgroundId));
        EXPECT_TRUE(d.Checked(kPsColourId));
        d.Select(kPsUnitsId, 0);
        EXPECT_EQ(d.Text(kPsSizeAcrossId), "1200");
        d.Press(kCancelId);
    }));
    // The corrected destination and dpi stay stored after Cancel.
    EXPECT_EQ(AppState.psDestination, 0);
    EXPECT_EQ(AppState.psDpi, 300.0);
    EXPECT_EQ(AppState.frameUnits, 2);
    EXPECT_TRUE(writerCalls.empty());
}

TEST_F(PsDialogs, ScreenPreviewAsksForAPreviewOnlyForAFile)
{
    const struct {
        const char* name;
        bool preview;
        int destination;
        int want;
    } cases[] = {
        {"file", true, 1, 1},
        {"printer", true, 0, 0},
        {"cleared again", false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(runoutput(1, "Spectra Window", [&](DialogDriver& d) {
            d.SetCheck(kPsScreenPreviewId, c.preview);
            d.Select(kPsDestinationId, c.destination);
            EXPECT_TRUE(d.Press(kOkId));
        }));
        EXPECT_EQ(AppState.epsPreview, c.want);
        EXPECT_EQ(AppState.psScreenPreview, c.preview ? 1 : 0);
        EXPECT_EQ(AppState.psDestination, c.destination);
    }
}

TEST_F(PsDialogs, FullPageWithoutPrintableAreaIsRefused)
{
    // Margins of 5 inches on each side of an 8.5-inch sheet leave no width, so the full page is
    // refused with one message and the writer is never called.
    AppState.paperMarginX = 5.0;
    EXPECT_FALSE(runoutput(1, "Spectra Window", [&](DialogDriver& d) {
        d.Select(kPsOutputTypeId, 0);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_TRUE(writerCalls.empty());
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_NE(messages.log[0].text.find("no printable area"), std::string::npos);
}

// The settings dialog as it opens from "Settings...".
void expectsettingsdefaults(DialogDriver& d)
{
    EXPECT_EQ(d.Dialog()->GetTitle(), "PostScript Settings");
    EXPECT_EQ(static_cast<Validialog*>(d.Dialog())->HelpPage(), "hidd_output_psset.htm");
    EXPECT_EQ(d.Text(kPssDpiId), "300");
    EXPECT_EQ(d.Text(kPssSizeAcrossId), "8.5");
    EXPECT_EQ(d.Text(kPssSizeDownId), "11");
    EXPECT_EQ(d.Text(kPssMarginAcrossId), "0.25");
    EXPECT_EQ(d.Text(kPssMarginDownId), "0.5");
    auto* transfer = d.Control<wxRadioBox>(kPssTransferId);
    auto* preview = d.Control<wxRadioBox>(kPssPreviewColourId);
    ASSERT_NE(transfer, nullptr);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(transfer->GetStringSelection(), "Linear");
    EXPECT_EQ(preview->GetStringSelection(), "Screen");
}

TEST_F(PsDialogs, SettingsCancelKeepsOnlyTheConfirmedTransferTable)
{
    EXPECT_FALSE(runoutput(
        1, "Spectra Window",
        [&](DialogDriver& d) {
            // Settings opens its dialog without closing this one, so Press reports false. The
            // nested settings and transfer scripts run during that press.
            EXPECT_FALSE(d.Press(kPsSettingsId));
            d.Press(kCancelId);
        },
        [&](DialogDriver& d) {
            expectsettingsdefaults(d);
            d.Screenshot("hidd_output_psset");
            d.SetText(kPssDpiId, "600");
            // Transfer choice 1 enables Custom, which opens the transfer dialog without closing
            // the settings dialog.
            d.Select(kPssTransferId, 1);
            EXPECT_FALSE(d.Press(kPssCustomId));
            d.Press(kCancelId);
        },
        [&](DialogDriver& d) {
            EXPECT_EQ(d.Dialog()->GetTitle(), "PostScript Transfer Function");
            EXPECT_EQ(static_cast<Validialog*>(d.Dialog())->HelpPage(), "hidd_transfer.htm");
            EXPECT_EQ(d.Text(kTransferFieldIds[1]), "0.1");
            EXPECT_EQ(d.Text(kTransferFieldIds[10]), "1");
            d.Screenshot("hidd_transfer");
            d.SetText(18542, "0.45"); // the row "0.1"
            d.SetText(18541, "0.25"); // the row "0.2"
            EXPECT_TRUE(d.Press(kOkId));
        }));
    // The settings Cancel drops the dpi of 600 and the transfer choice. The transfer table
    // confirmed by its own Ok keeps 0.45 and 0.25, and row 3 keeps its 0.3.
    EXPECT_EQ(AppState.psDpi, 300.0);
    EXPECT_EQ(AppState.greyCorrection, 0);
    EXPECT_DOUBLE_EQ(AppState.greyTable[1], 0.45);
    EXPECT_DOUBLE_EQ(AppState.greyTable[2], 0.25);
    EXPECT_DOUBLE_EQ(AppState.greyTable[3], 0.3);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

struct FactorCase {
    const char* name;
    double factor;
    const char* shownDpi;
    const char* shownWidth;
};

TEST_F(PsDialogs, SettingsShowAndStoreThroughTheUnitFactor)
{
    // A factor of zero or below is shown like inches. With 2.54, the dpi shows as 300 x 2.54 = 762
    // and the width as 8.5 x 2.54 = 21.59. Either way, Ok stores the values divided back to 300
    // and 8.5.
    const FactorCase cases[] = {
        {"inches", 1.0, "300", "8.5"},
        {"no factor", 0.0, "300", "8.5"},
        {"negative factor", -2.0, "300", "8.5"},
        {"centimetres", 2.54, "762", "21.59"},
    };
    for (const FactorCase& c : cases) {
        SCOPED_TRACE(c.name);
        AppState.settingsUnitFactor = c.factor;
        AppState.psDpi = 300.0;
        AppState.paperWidth = 8.5;
        bool ok = false;
        Cpsset dialog;
        wxTEST_DIALOG(ok = dialog.Run(nullptr),
                      wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) {
                          EXPECT_EQ(d.Text(kPssDpiId), c.shownDpi);
                          EXPECT_EQ(d.Text(kPssSizeAcrossId), c.shownWidth);
                          d.Select(kPssTransferId, 1);
                          d.Select(kPssPreviewColourId, 1);
                          EXPECT_TRUE(d.Press(kOkId));
                      }));
        EXPECT_TRUE(ok);
        EXPECT_NEAR(AppState.psDpi, 300.0, 1e-9);
        EXPECT_NEAR(AppState.paperWidth, 8.5, 1e-9);
        // Transfer choice 1 and preview choice 1 are stored as greyCorrection 1 and psPreviewColor
        // 1.
        EXPECT_EQ(AppState.greyCorrection, 1);
        EXPECT_EQ(AppState.psPreviewColor, 1);
    }
}

TEST_F(PsDialogs, TransferRefusesGreysOutsideZeroToOne)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1.01", "Value of 1.01 is higher than limit of 1"},
        {"-0.01", "Value of -0.01 is lower than limit of 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The log is cleared so each case counts only its own refusal.
        messages.log.clear();
        bool ok = true;
        Ctransfer dialog;
        wxTEST_DIALOG(ok = dialog.Run(nullptr),
                      wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) {
                          // A grey outside 0 to 1 in row 5 makes Ok fail with one error. The
                          // boundary values 1.0 and 0.0 are then accepted and stored.
                          d.SetText(kTransferFieldIds[5], c.text);
                          EXPECT_FALSE(d.Press(kOkId));
                          d.SetText(kTransferFieldIds[5], "1.0");
                          d.SetText(kTransferFieldIds[6], "0.0");
                          EXPECT_TRUE(d.Press(kOkId));
                      }));
        EXPECT_TRUE(ok);
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_NE(messages.log[0].text.find(c.message), std::string::npos)
            << messages.log[0].text;
        EXPECT_EQ(messages.log[0].caption, "Error retrieving number from input box");
        EXPECT_EQ(AppState.greyTable[5], 1.0);
        EXPECT_EQ(AppState.greyTable[6], 0.0);
    }
}

} // namespace
