// The interpolation prompt: the message with its line breaks, the code of each button (the
// ids do not follow the order on the screen), and the close box aborting.
#include "params/cinterpolate.h"

#include "base/appstate.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include <functional>

namespace {

// The message holds its own blank lines (a double line break after each of the first two parts),
// so the first test can tell them apart from the breaks that wrapping adds.
const char* const kMessage =
    "Frequency intervals for the new data differ from the old ones by  0.50 cm-1 at the "
    "maximum [new] frequency of   500.00 cm-1.\n\nOld interval:  1.00000 cm-1 -  New "
    "interval:  1.50000 cm-1\n\nSpectra values will have to be interpolated - do you want to "
    "use the new or old frequencies?";

int run(const std::function<void(DialogDriver&)>& script)
{
    // Starts at -1, a value none of the three buttons gives, so a prompt that never sets the code
    // fails every comparison with 0, 1 or 2.
    int code = -1;
    wxTEST_DIALOG(code = runinterpolation(kMessage),
                  wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                      EXPECT_EQ(dlg.GetTitle(), "Values Must Be Interpolated");
                      EXPECT_EQ(dlg.HelpPage(), "hidd_interpolate.htm");
                      // The prompt is shown with no parent window.
                      EXPECT_EQ(dlg.GetParent(), nullptr);
                      script(d);
                  }));
    return code;
}

} // namespace

TEST(InterpolatePrompt, ShowsTheMessageWithItsLineBreaksAndHasNoOkOrCancel)
{
    ScopedAppState keep;
    AppState.controlHeight = 20;
    EXPECT_EQ(run([](DialogDriver& d) {
                  // The text wraps at its width (a blank becomes a line break); the
                  // message's own blank lines stay.
                  wxString shown = d.Control<wxStaticText>(kInterpolateMessageId)->GetLabel();
                  // Both of the message's blank lines must come through the wrapping unchanged.
                  EXPECT_NE(shown.Find("cm-1.\n\nOld interval"), wxNOT_FOUND) << shown;
                  EXPECT_NE(shown.Find("cm-1\n\nSpectra values"), wxNOT_FOUND) << shown;
                  // With every line break turned into a blank on both sides, the label must match
                  // the message word for word, so wrapping may only swap blanks for breaks and
                  // never drop or add text.
                  wxString message(kMessage);
                  shown.Replace("\n", " ");
                  message.Replace("\n", " ");
                  EXPECT_EQ(shown, message);
                  EXPECT_EQ(d.Dialog()->FindWindow(kOkId), nullptr);
                  EXPECT_EQ(d.Dialog()->FindWindow(kCancelId), nullptr);
                  EXPECT_EQ(d.Dialog()->FindWindow(kHelpId), nullptr);
                  d.Screenshot("cinterpolate");
                  // With no OK, Cancel or Help in the dialog, Abort is the way out here, and it
                  // yields the 0 checked below.
                  EXPECT_TRUE(d.Press(kInterpolateAbortId));
              }),
              0);
}

TEST(InterpolatePrompt, EachButtonFromTheTopDownGivesItsCode)
{
    ScopedAppState keep;
    AppState.controlHeight = 20;
    const struct {
        const char* label;
        int expected;
    } cases[] = {{"Use Old Frequencies", 2}, {"Use New Frequencies", 1}, {"Abort Reading", 0}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(cases[row].label);
        EXPECT_EQ(run([&](DialogDriver& d) {
                      // The buttons sorted by their place on the screen.
                      const int ids[] = {kInterpolateUseOldId, kInterpolateUseNewId,
                                         kInterpolateAbortId};
                      // Starting at -1, each button must sit strictly below the one before, which
                      // proves that ids runs from top to bottom.
                      int above = -1;
                      for (int id : ids) {
                          auto* b = d.Control<wxButton>(id);
                          ASSERT_NE(b, nullptr);
                          EXPECT_GT(b->GetPosition().y, above);
                          above = b->GetPosition().y;
                      }
                      auto* pressed = d.Control<wxButton>(ids[row]);
                      ASSERT_NE(pressed, nullptr);
                      EXPECT_EQ(pressed->GetLabel(), cases[row].label);
                      EXPECT_TRUE(d.Press(ids[row]));
                  }),
                  cases[row].expected);
    }
}

TEST(InterpolatePrompt, TheCloseBoxAbortsTheReading)
{
    ScopedAppState keep;
    AppState.controlHeight = 20;
    EXPECT_EQ(run([](DialogDriver& d) {
                  // Closing through the window frame ends the modal run with 0, the same code as
                  // the Abort button.
                  d.Dialog()->Close();
                  EXPECT_TRUE(d.Ended());
              }),
              0);
}
