// Every row of the spectra window's event table, each raised as the user raises it and seen by
// its effect: the bar's spin, check box, choices and buttons, the File and Help entries, the
// plot press, paint, size and close; the entries that are the main window's rise to it.
#include "dialogs/helppage.h"
#include "dialogs/windowservices.h"
#include "plots/plotwindow_rows.h"
#include "plots/specframe.h"
#include "plots/specframe.h"
#include "solve/spectrum_fixture.h"
#include "support/ui/dialogdriver.h"
#include "support/ui/sendmenu.h"
#include "support/ui/waitfor.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace {

int parameterRuns = 0, exportRuns = 0;

// Opens one spectra window under a plain frame that stands for the main window, with the
// Parameters and spectral-data export slots swapped for counting lambdas; the destructor puts back
// the slots and print mode it kept.
class SpectraWindowRows : public SpectrumDataSet {
protected:
    wxFrame* parent = nullptr;
    SpecFrame* frame = nullptr;
    // Captured when the fixture is built, before the constructor body replaces the slots, so the
    // destructor can restore them.
    SpectraWindowSlots keptSlots = windowServices.spectraSlots;
    int32_t keptPrintMode = specPrintMode;
    std::vector<int> risen; // commands that reached the stand-in main window

    SpectraWindowRows()
    {
        parameterRuns = exportRuns = 0;
        windowServices.spectraSlots.spectraParameters = [](wxWindow*) {
            return ++parameterRuns, false;
        };
        windowServices.spectraSlots.spectralDataFile = [](wxWindow*) { return ++exportRuns, true; };
        AppState.controlHeight = 20;
        AppState.sizerBorder = 2;
        ModelData.isoConfigDefined = 2; // the bar carries its spin control
        ModelData.isoConfigCount = 2;
        ModelData.pointGroupNumber = 1;
        ModelData.symOption = 2;
        ModelData.speciesCount = 1;
        std::strcpy(ModelData.species[0].name, "A");
        ModelData.specHighLimit = 800.0;
        ModelData.specFont.size = 10;
        setmodes({{250.0, {1, 0, 1, 0}}, {510.0, {0.5, 0.5, 0, 0}}});
        ir = {1.0, 0.5};
        raman = {0.5, 1.0};
        parent = new wxFrame(nullptr, wxID_ANY, "main");
        // Every menu command that rises from the spectra window to its parent lands here by id: a
        // Parent row expects exactly one entry, every other row expects none.
        parent->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { risen.push_back(e.GetId()); });
        SetHelpController(nullptr); // the Help commands say which page they would show
        open();
    }
    // The windows are destroyed first and the pending events settled before the slots are put
    // back, so no handler of the dying window runs with the restored slots.
    ~SpectraWindowRows() override
    {
        if (frame)
            frame->Destroy();
        parent->Destroy();
        settleevents();
        windowServices.spectraSlots = keptSlots;
        specPrintMode = keptPrintMode;
    }
    void open()
    {
        // Also called again after each Closes row, so the rows that follow find a live window.
        frame = new SpecFrame(parent, "Kelnaro Spectra Window", wxPoint(30, 30), wxSize(760, 520));
        frame->Show();
        settleevents();
    }
    UpperPanel* bar() const { return frame->dialogBar; }
    // Raises the event of a bar control with its id, as the control itself does.
    void raisefrom(wxWindow* control, wxEventType type, int value)
    {
        ASSERT_NE(control, nullptr);
        wxCommandEvent e(type, control->GetId());
        e.SetEventObject(control);
        e.SetInt(value);
        control->ProcessWindowEvent(e);
    }
    void choose(wxChoice* c, int n)
    {
        ASSERT_NE(c, nullptr);
        c->SetSelection(n);
        raisefrom(c, wxEVT_CHOICE, n);
    }
    void menu(int id) { sendmenu(frame, id); }
};

// What a row's event does.
enum class Seen {
    Parent,  // the main window receives it
    Output,  // the output command's dialog or its "not available yet" message
    Redraw,  // the plot is drawn again
    Message, // a message with `text` in it
    Counted, // the counter goes up by one
    Closes,  // the window closes
    Value,   // the check holds
};

// text is used only by Output and Message rows, counter only by Counted rows, and check only by
// Value rows; the other fields stay empty.
struct SpecRow {
    int row;
    const char* what;
    std::function<void()> raise;
    Seen seen;
    std::string text;
    int* counter;
    std::function<bool()> check;
};

TEST_F(SpectraWindowRows, EveryRowReachesItsHandler)
{
    ASSERT_NE(bar()->isoSpin, nullptr);
    ASSERT_NE(bar()->nrvsChoice, nullptr);
    // Kept so that row 3 flips whatever the data set holds and checks for the opposite value.
    const int pedBefore = ModelData.pedCurvesOn;
    const std::vector<SpecRow> rows = {
        {1, "spin after Isoconfig:",
         [&] {
             // The spin shows configurations from one, while the stored index is one lower: spin
             // value 2 must leave currentIsoConfig at 1.
             bar()->isoSpin->SetValue(2);
             wxSpinEvent e(wxEVT_SPINCTRL, kSpecIsoSpinId);
             e.SetEventObject(bar()->isoSpin);
             e.SetPosition(2);
             bar()->isoSpin->ProcessWindowEvent(e);
         },
         Seen::Value, "", nullptr, [] { return ModelData.currentIsoConfig == 1; }},
        {2, "press in the plot",
         [&] {
             // (300, 300) lies inside the plot below the bar, so the press fills the frequency
             // read-out box.
             wxMouseEvent e(wxEVT_LEFT_DOWN);
             e.SetPosition(wxPoint(300, 300));
             e.SetEventObject(frame);
             frame->ProcessWindowEvent(e);
         },
         Seen::Value, "", nullptr,
         [&] { return frequencyboxtext(frequencybox(frame)).StartsWith("Frequency:"); }},
        {3, "PED",
         [&] {
             bar()->pedCheck->SetValue(!pedBefore);
             raisefrom(bar()->pedCheck, wxEVT_CHECKBOX, !pedBefore);
         },
         Seen::Value, "", nullptr, [&] { return ModelData.pedCurvesOn == !pedBefore; }},
        {4, "Infrared:", [&] { choose(bar()->irChoice, 1); }, Seen::Redraw, "", nullptr, {}},
        {5, "Raman:", [&] { choose(bar()->ramanChoice, 1); }, Seen::Redraw, "", nullptr, {}},
        {6, "NRVS:", [&] { choose(bar()->nrvsChoice, 2); }, Seen::Redraw, "", nullptr, {}},
        {7,
         "Parameters",
         [&] { raisefrom(bar()->FindWindow(kSpecParametersId), wxEVT_BUTTON, 0); },
         Seen::Counted,
         "",
         &parameterRuns,
         {}},
        {8,
         "Output: Text File",
         [&] { choose(bar()->outputChoice, 6); },
         Seen::Counted,
         "",
         &exportRuns,
         {}},
        {9,
         "Help",
         [&] { raisefrom(bar()->FindWindow(kSpecHelpId), wxEVT_BUTTON, 0); },
         Seen::Message,
         "hidd_dlgbar2.htm",
         nullptr,
         {}},
        {10, "File Close", [&] { menu(kSpecMenuClose); }, Seen::Closes, "", nullptr, {}},
        {11,
         "Raster File",
         [&] { menu(kSpecMenuRaster); },
         Seen::Output,
         "Raster File",
         nullptr,
         {}},
        {12,
         "PostScript Output",
         [&] { menu(kSpecMenuPostScript); },
         Seen::Output,
         "PostScript Output",
         nullptr,
         {}},
        {13,
         "PICT-Clipboard",
         [&] { menu(kSpecMenuPict); },
         Seen::Output,
         "PICT-Clipboard",
         nullptr,
         {}},
        {14,
         "Spectral Data Text File",
         [&] { menu(kSpecMenuTextFile); },
         Seen::Counted,
         "",
         &exportRuns,
         {}},
        {15, "Print", [&] { menu(kSpecMenuPrint); }, Seen::Output, "Print", nullptr, {}},
        {16, "Page Setup", [&] { menu(kSpecMenuPageSetup); }, Seen::Parent, "", nullptr, {}},
        {17, "page margins", [&] { menu(kSpecMenuPageMargins); }, Seen::Parent, "", nullptr, {}},
        {18,
         "Save Screen",
         [&] { menu(kSpecMenuSaveScreen); },
         Seen::Output,
         "Save Screen",
         nullptr,
         {}},
        {19,
         "paint",
         [&] {
             // Setting specRedraw makes the paint draw the plot anew instead of only copying the
             // kept bitmap, which would leave the render count unchanged.
             specRedraw = 1;
             frame->Refresh(false);
             frame->Update();
         },
         Seen::Redraw,
         "",
         nullptr,
         {}},
        {20,
         "size",
         [&] { frame->SetSize(frame->GetSize() + wxSize(30, 20)); },
         Seen::Redraw,
         "",
         nullptr,
         {}},
        {21, "close box", [&] { frame->Close(false); }, Seen::Closes, "", nullptr, {}},
        {22,
         "Help Topics",
         [&] { menu(kSpecMenuHelpTopics); },
         Seen::Message,
         "hidd_formvw.htm",
         nullptr,
         {}},
        {23, "About", [&] { menu(kSpecMenuAbout); }, Seen::Parent, "", nullptr, {}},
    };
    // Fails at once if a row is added or dropped, keeping the table at one row per event-table
    // entry.
    ASSERT_EQ(rows.size(), 23u);
    for (const SpecRow& r : rows) {
        SCOPED_TRACE(std::to_string(r.row) + " " + r.what);
        // Cleared for each row so that messages and risen commands of an earlier row are not
        // credited to this one.
        messages.log.clear();
        risen.clear();
        // Snapshots taken before raising: the Redraw and Counted checks compare against them.
        const long renders = specRenderCount;
        const int counted = r.counter ? *r.counter : 0;
        // Lives for this row only: any modal dialog the row opens is cancelled at once and its
        // title kept, which outputcommandran accepts as proof.
        CancelDialogs dialogs;
        r.raise();
        switch (r.seen) {
        case Seen::Parent:
            EXPECT_EQ(risen.size(), 1u);
            break;
        case Seen::Output:
            EXPECT_TRUE(outputcommandran(messages, dialogs, r.text));
            break;
        case Seen::Redraw:
            // Polled because the redraw may arrive only with a later paint event.
            EXPECT_TRUE(waitfor([&] { return specRenderCount > renders; }))
                << "the window did not draw again";
            break;
        case Seen::Message:
            EXPECT_TRUE(messages.Saw(r.text)) << messages.Texts();
            break;
        case Seen::Counted:
            EXPECT_EQ(*r.counter, counted + 1);
            break;
        // The close only hides the window at first; frame is cleared before events settle so the
        // fixture never touches the destroyed window, then a new one opens for rows 11 to 23.
        case Seen::Closes: {
            EXPECT_FALSE(frame->IsShown());
            wxWindow* closed = frame;
            frame = nullptr;
            settleevents();
            EXPECT_EQ(wxTopLevelWindows.Find(closed), nullptr);
            open();
            break;
        }
        case Seen::Value:
            EXPECT_TRUE(r.check());
            break;
        }
        // Commands the window handles itself must not also reach the main window.
        if (r.seen != Seen::Parent) {
            EXPECT_TRUE(risen.empty());
        }
    }
}

// The Settings and Window entries have no row: they rise to the main window.
TEST_F(SpectraWindowRows, SettingsAndWindowEntriesRiseToTheMainWindow)
{
    // These nine ids are absent from the event table, so each should pass through unhandled to the
    // parent.
    const int entries[] = {kSpecMenuSpectraParams,     kSpecMenuNrvsParams,
                           kSpecMenuReadObserved,      kSpecMenuControlWindow,
                           kSpecMenuOutputWindow,      kSpecMenuAtomsWindow,
                           kSpecMenuSpectraWindow,     kSpecMenuBondsWindow,
                           kSpecMenuInteractionsWindow};
    for (int id : entries)
        menu(id);
    // Compared as ordered lists, so each entry must rise exactly once and in the order sent.
    EXPECT_EQ(risen, std::vector<int>(std::begin(entries), std::end(entries)));
    // No entry may answer with a message of its own, such as a "not available yet" notice.
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

} // namespace
