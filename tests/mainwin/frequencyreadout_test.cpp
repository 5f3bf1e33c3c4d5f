// The frequency read-out of a press in the spectrum, with every window of a calculation open:
// the box shows the value without blocking the program, so a window raised over it (the
// output, atoms or control window) leaves every window taking real clicks.
#include "waterrun_fixture.h"

#include "app/datafile.h"
#include "dialogs/windowservices.h"
#include "mainwin/textframe.h"
#include "mainwin/windowrect.h"
#include "plots/atframe.h"
#include "plots/specframe.h"
#include "plots/specframe.h"
#include "support/ui/waitfor.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Any modal dialog fails the test and ends at once (a modal read-out would otherwise wait
// for an answer nobody gives).
class NoModalDialog : public wxModalDialogHook {
public:
    NoModalDialog() { Register(); }
    ~NoModalDialog() override { Unregister(); }
    NoModalDialog(const NoModalDialog&) = delete;
    NoModalDialog& operator=(const NoModalDialog&) = delete;

protected:
    int Enter(wxDialog* dialog) override
    {
        ADD_FAILURE() << "a modal dialog \"" << dialog->GetTitle() << "\" blocks the program";
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// Every window opens beside the control window, none over it.
class RealInputFrequencyReadOut : public WaterFirstRun {
protected:
    RealInputFrequencyReadOut() { showeverywindow(); }
    // A press of the left button at x in the middle height of the spectra window.
    static void press(SpecFrame* spectra, int x)
    {
        wxMouseEvent e(wxEVT_LEFT_DOWN);
        e.SetPosition(wxPoint(x, spectra->GetClientSize().y / 2));
        e.SetEventObject(spectra);
        spectra->ProcessWindowEvent(e);
        settleevents();
    }
    // The read-out text for a press at x, from the axis by hand: one cm-1 is hScale dots,
    // from the low limit at the axis' left end.
    static std::string expected(const SpecFrame* spectra, int x)
    {
        const SpectraAxis& a = spectra->axis;
        double f = a.low + (x - a.left) / a.hScale;
        if (f < 0.1)
            f = 0.0;
        char text[64];
        std::snprintf(text, sizeof text, "Frequency:%7.2f", f);
        return text;
    }
};

} // namespace

TEST_F(RealInputFrequencyReadOut, TheBoxBlocksNothingWhateverWindowCoversIt)
{
    NoModalDialog noModal;
    show();
    settleevents();
    click(kPanelCalculate);
    settleevents();
    ASSERT_TRUE(mainFrame->outputOpen) << messages.Texts();
    auto* spectra = dynamic_cast<SpecFrame*>(specFrame);
    ASSERT_NE(spectra, nullptr);
    ASSERT_NE(atFrame, nullptr);
    ASSERT_GT(spectra->axis.hScale, 0.0);
    messages.log.clear();

    const int x = spectra->axis.left + 60;
    press(spectra, x);
    wxDialog* box = frequencybox(spectra);
    ASSERT_NE(box, nullptr) << "no read-out box; messages: " << messages.Texts();
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    EXPECT_TRUE(box->IsShown());
    EXPECT_FALSE(box->IsModal());
    EXPECT_EQ(box->GetParent(), spectra) << "the box must stay above the spectra window";
    EXPECT_EQ(std::string(frequencyboxtext(box).utf8_str()), expected(spectra, x));

    // The screen with the box, for a person to look at.
    if (const char* shots = std::getenv("KELNARO_SCREENSHOT_DIR")) {
        const std::string command = "import -window root '" + std::string(shots) +
                                    "/frequency-readout-screen.png' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    // Each other window raised over the box in turn: every window stays enabled, and a real
    // click on the control window's "Spectra plot" check box arrives.
    auto* check = control<wxCheckBox>(kPanelSpectraPlot);
    ASSERT_NE(check, nullptr);
    wxWindow* const coverers[] = {mainFrame->outputFrame, atFrame, mainFrame};
    for (wxWindow* cover : coverers) {
        SCOPED_TRACE(std::string(cover->GetLabel().utf8_str()));
        cover->Raise();
        settleevents();
        wxWindow* const all[] = {mainFrame, mainFrame->outputFrame, atFrame, specFrame};
        for (wxWindow* w : all)
            EXPECT_TRUE(w->IsEnabled()) << w->GetLabel() << " takes no input";
        const bool before = check->GetValue();
        const wxRect r = check->GetScreenRect();
        wxUIActionSimulator input;
        input.MouseMove(r.GetPosition() + wxPoint(r.height / 2, r.height / 2));
        settleevents();
        input.MouseClick();
        EXPECT_TRUE(waitfor([&] { return check->GetValue() != before; }))
            << "the click on the control window did not arrive";
        ASSERT_EQ(frequencybox(spectra), box) << "the box went away";
    }

    // A further press shows its value in the same box; OK closes it.
    const int x2 = spectra->axis.left + 140;
    press(spectra, x2);
    EXPECT_EQ(frequencybox(spectra), box);
    EXPECT_EQ(std::string(frequencyboxtext(box).utf8_str()), expected(spectra, x2));
    auto* ok = wxDynamicCast(box->FindWindow(wxID_OK), wxButton);
    ASSERT_NE(ok, nullptr);
    wxCommandEvent pressOk(wxEVT_BUTTON, wxID_OK);
    pressOk.SetEventObject(ok);
    ok->ProcessWindowEvent(pressOk);
    settleevents();
    EXPECT_EQ(frequencybox(spectra), nullptr);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}
