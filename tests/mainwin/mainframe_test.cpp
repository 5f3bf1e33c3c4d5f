// The main window under the test display: its menus, the check-mark and enable rules, the
// Window menu, the rebuild of the control and plot windows, and the control window's NRVS
// and least-squares switches acting through the frame.
#include "dialogs/validialog.h"
#include "dialogs/windowservices.h"
#include "mainwin/mainframe_fixture.h"
#include "support/ui/screenshot.h"
#include "support/ui/waitfor.h"

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>

#include <cstdlib>

namespace {

// A plot window as the plot subsystem would make it.
wxFrame* makeplainwindow(wxWindow* parent, const wxString& title, const wxPoint& position,
                         const wxSize& size)
{
    // Passes the given geometry straight to the frame, so tests that use it check only whether a
    // window is made and with what title and parent, not where it lands.
    return new wxFrame(parent, wxID_ANY, title, position, size);
}

// The geometry the last recording maker was given.
wxPoint madeAt;
wxSize madeSize;
// Records the position and size it was handed in madeAt and madeSize, then builds the frame with
// default geometry, so PlotWindowGeometryIsClamped can read exactly what RebuildWindows worked out
// from the stored rectangle; each call overwrites the previous values.
wxFrame* makerecordedwindow(wxWindow* parent, const wxString& title, const wxPoint& position,
                            const wxSize& size)
{
    madeAt = position;
    madeSize = size;
    return new wxFrame(parent, wxID_ANY, title);
}

// Returns the full label, with mnemonic ampersands and the tab-separated accelerator, as UTF-8; an
// absent id yields "(missing)", so the comparison fails with a readable value instead of
// dereferencing null.
std::string label(wxMenuBar* bar, int id)
{
    wxMenuItem* item = bar->FindItem(id);
    return item ? std::string(item->GetItemLabel().utf8_str()) : "(missing)";
}

} // namespace

TEST_F(MainWindowTest, NewDataSetWindowHasTitleMenusAndFileName)
{
    ASSERT_NE(show(), nullptr);
    // The title carries the data file name in brackets after the program name.
    EXPECT_EQ(title(), "KELNARO [dummy.knr]");
    wxMenuBar* bar = mainFrame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const char* menus[] = {"&File", "&Input", "&Forces", "&Settings", "&Window", "&Help"};
    // Exactly six top-level menus, compared by position against the labels above.
    ASSERT_EQ(bar->GetMenuCount(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(bar->GetMenuLabel(i), menus[i]);

    const struct {
        int id;
        const char* label;
    } items[] = {
        {kMenuNew, "&New\tCtrl+N"},
        {kMenuOpen, "&Open\tCtrl+O"},
        {kMenuSave, "&Save\tCtrl+S"},
        {kMenuSaveAs, "&Save As"},
        {kMenuClose, "&Close\tCtrl+X"},
        {kMenuRecent, "&Open Recent File"},
        {kMenuImport, "&Import File"},
        {kMenuPageSetup, "&Page Set&up..."},
        {kMenuQuit, "Quit\tCtrl+Q"},
        {kMenuTitleAxes, "&Title/Axes..."},
        {kMenuInputAtoms, "&Input Atoms..."},
        {kMenuRemoveSymmetry, "&Remove Symmetry..."},
        {kMenuBonds, "&Bonds..."},
        {kMenuManualForces, "&Manual Forces"},
        {kMenuManPsi, "&Psi Bond-Plane Angles..."},
        {kMenuConvertCartesian, "&Convert Cartesian to Internal..."},
        {kMenuBasic, "&Basic Parameters..."},
        {kMenuSaveArchive, "&Save archive SCRPTR and &DEFAULTS..."},
        {kMenuControlWindow, "&Control Window..."},
        {kMenuInteractionsWindow, "&Interactions Window..."},
        {kMenuHelpTopics, "&KELNARO Help Topics...\tCtrl+H"},
        {kMenuAbout, "&About KELNARO...\tCtrl+A"},
    };
    // Streaming the id after each comparison names the item whose label differs.
    for (const auto& item : items)
        EXPECT_EQ(label(bar, item.id), item.label) << item.id;
    // These two ids must be absent from every menu in the bar, not just disabled.
    EXPECT_EQ(bar->FindItem(kMenuPageMargins), nullptr);
    EXPECT_EQ(bar->FindItem(kMenuMeanSquaresWindow), nullptr);
    EXPECT_EQ(bar->GetHelpString(kMenuNew), "Enter data for a new KELNARO file");
    // The Window menu, in its order.
    wxMenu* window = bar->GetMenu(4);
    // Index 4 is &Window in the list above; its items are checked by position, so inserting or
    // reordering one fails here.
    const int order[] = {kMenuControlWindow,  kMenuOutputWindow, kMenuAtomsWindow,
                         kMenuSpectrumWindow, kMenuBondsWindow,  kMenuInteractionsWindow};
    ASSERT_EQ(window->GetMenuItemCount(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(window->FindItemByPosition(i)->GetId(), order[i]);

    // A new data set has no file name yet, so the control window's name field is empty.
    EXPECT_EQ(control<wxStaticText>(kPanelFileName)->GetLabel(), "");
    // Texts() prints any logged messages when the check fails.
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(MainWindowTest, CheckMarksFollowTheirCounts)
{
    show();
    // Pairs a check item with a pointer into the model's counters, so the loop can set each count
    // in place and restore it.
    struct Rule {
        int id;
        int32_t* count;
    };
    ModelDataBlock& m = ModelData;
    const Rule rules[] = {
        {kMenuInputAtoms, &m.inputAtomCount},
        {kMenuObserved, &m.obsFreqCount},
        {kMenuBonds, &m.autoBondCount},
        {kMenuAngles, &m.autoAngleCount},
        {kMenuTau, &m.autoTauCount},
        {kMenuPsi, &m.autoPsiCount},
        {kMenuManBonds, &m.manBondCount},
        {kMenuManAngles, &m.manAngleCount},
        {kMenuManTau, &m.manTauCount},
        {kMenuManPsi, &m.manPsiCount},
        {kMenuUreyBradley, &m.ubPolyhedronCount},
        {kMenuInterAuto, &m.autoInteractionCount},
        {kMenuInterManual, &m.manInteractionCount},
    };
    wxMenuBar* bar = mainFrame->GetMenuBar();
    // For each rule: a count of 0 must leave the item checkable and unmarked, a count of 1 must
    // mark it, and no other item may be marked at the same time.
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.id);
        // Keeping and restoring the count matters: a count of 1 left behind would keep that item
        // marked and fail the "also checked" test in every later pass.
        const int32_t kept = *r.count;
        *r.count = 0;
        // DoMenuUpdates runs the update handlers now, so the marks reflect the count just written
        // instead of waiting for idle time.
        mainFrame->DoMenuUpdates();
        EXPECT_TRUE(bar->FindItem(r.id)->IsCheckable());
        EXPECT_FALSE(bar->IsChecked(r.id));
        *r.count = 1;
        mainFrame->DoMenuUpdates();
        EXPECT_TRUE(bar->IsChecked(r.id));
        // Every other check item keeps its mark off.
        for (const Rule& other : rules) {
            if (other.id != r.id) {
                EXPECT_FALSE(bar->IsChecked(other.id)) << "also checked: " << other.id;
            }
        }
        *r.count = kept;
    }
    // The Urey-Bradley mark follows the polyhedra, not the Urey-Bradley bonds.
    m.ubBondCount = 4;
    mainFrame->DoMenuUpdates();
    EXPECT_FALSE(bar->IsChecked(kMenuUreyBradley));
    // Reset so later tests do not inherit the extra bonds.
    m.ubBondCount = 0;
}

TEST_F(MainWindowTest, WindowItemsAreEnabledWhileTheirWindowsAreOpen)
{
    show();
    wxMenuBar* bar = mainFrame->GetMenuBar();
    // With no window open, only the Control Window item is enabled.
    mainFrame->DoMenuUpdates();
    EXPECT_TRUE(bar->IsEnabled(kMenuControlWindow));
    for (int id : {kMenuOutputWindow, kMenuAtomsWindow, kMenuSpectrumWindow, kMenuBondsWindow,
                   kMenuInteractionsWindow})
        EXPECT_FALSE(bar->IsEnabled(id)) << id;

    // Together these four settings (two open flags and the two plot frame pointers) enable four
    // items; interactionsOpen stays false, so the Interactions item must stay disabled.
    mainFrame->outputOpen = true;
    mainFrame->coordOpen = true;
    mainFrame->interactionsOpen = false;
    // Parented to the main frame, as the plot subsystem would do.
    atFrame = makeplainwindow(mainFrame, "atoms", wxDefaultPosition, wxDefaultSize);
    specFrame = makeplainwindow(mainFrame, "spectra", wxDefaultPosition, wxDefaultSize);
    mainFrame->DoMenuUpdates();
    for (int id : {kMenuOutputWindow, kMenuAtomsWindow, kMenuSpectrumWindow, kMenuBondsWindow})
        EXPECT_TRUE(bar->IsEnabled(id)) << id;
    EXPECT_FALSE(bar->IsEnabled(kMenuInteractionsWindow));

    // Bringing the plot windows forward leaves them open; the interactions item does nothing.
    menu(kMenuAtomsWindow);
    // Sending the Window commands must leave both plot frames in place.
    menu(kMenuSpectrumWindow);
    menu(kMenuInteractionsWindow);
    menu(kMenuControlWindow);
    // The pointers are still set after the commands, so nothing closed them.
    EXPECT_NE(atFrame, nullptr);
    EXPECT_NE(specFrame, nullptr);
    mainFrame->outputOpen = false;
    mainFrame->coordOpen = false;
    // Clearing the flags and closing the plot windows must disable the Output and Atoms items
    // again.
    ClosePlotWindows();
    mainFrame->DoMenuUpdates();
    EXPECT_FALSE(bar->IsEnabled(kMenuOutputWindow));
    EXPECT_FALSE(bar->IsEnabled(kMenuAtomsWindow));
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(MainWindowTest, RebuildMakesPlotWindowsOnlyWithResultsAndThePlotsFlag)
{
    show();
    windowServices.atomsWindowMaker = makeplainwindow;
    windowServices.spectraWindowMaker = makeplainwindow;
    ModelData.atomsPlotOn = 1;
    ModelData.spectraPlotOn = 1;
    ModelData.atomsWindowRect = {-5, 2000, 50, 5000, 0};
    ModelData.spectraWindowRect = {1001, 12, 4000, 100, 0};

    // One row per run: the plots argument, resultsPresent, the two plot flags, and whether an
    // atoms and a spectra window should exist afterwards; e.g. {true, 1, 0, 1} makes only the
    // spectra window, and any row with plots false or no results makes none.
    const struct {
        bool plots;
        int results;
        int atomsOn, spectraOn;
        bool atoms, spectra;
    } cases[] = {
        {false, 1, 1, 1, false, false}, {true, 0, 1, 1, false, false}, {true, 1, 1, 1, true, true},
        {true, 1, 0, 1, false, true},   {true, 1, 1, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plots << c.results << c.atomsOn << c.spectraOn);
        // Frames made before each pass have no parent; the rebuild must get rid of them even when
        // it makes no new window, so a non-null pointer afterwards means a new window was made.
        atFrame = makeplainwindow(nullptr, "old atoms", wxDefaultPosition, wxDefaultSize);
        specFrame = makeplainwindow(nullptr, "old spectra", wxDefaultPosition, wxDefaultSize);
        AppState.resultsPresent = c.results;
        ModelData.atomsPlotOn = c.atomsOn;
        ModelData.spectraPlotOn = c.spectraOn;
        // Each rebuild beeps exactly once, whatever the row.
        const int beeps = messages.beeps;
        MainPanel* old = panel();
        mainFrame->RebuildWindows(c.plots);
        EXPECT_EQ(messages.beeps, beeps + 1);
        EXPECT_NE(panel(), old);
        // old is still a live window here, hidden rather than deleted, which is why IsShown can be
        // called on it.
        EXPECT_FALSE(old->IsShown());
        EXPECT_EQ(atFrame != nullptr, c.atoms);
        EXPECT_EQ(specFrame != nullptr, c.spectra);
        if (atFrame) {
            // The maker was handed this title by the rebuild, and the new atoms window is parented
            // to the main frame.
            EXPECT_EQ(atFrame->GetTitle(), "Kelnaro Atoms Window");
            EXPECT_EQ(atFrame->GetParent(), mainFrame);
        }
        if (specFrame) {
            EXPECT_EQ(specFrame->GetTitle(), "Kelnaro Spectra Window");
        }
        // Closing per pass makes each row start without plot windows.
        ClosePlotWindows();
    }
    // The stored rectangles stay as they were.
    EXPECT_EQ(ModelData.atomsWindowRect.x, -5);
    EXPECT_EQ(ModelData.atomsWindowRect.height, 5000);
}

TEST_F(MainWindowTest, PlotWindowGeometryIsClamped)
{
    show();
    windowServices.atomsWindowMaker = makerecordedwindow;
    ModelData.atomsPlotOn = 1;
    AppState.resultsPresent = 1;
    const struct {
        WindowRect stored;
        wxPoint position;
        wxSize size;
    } cases[] = {
        {{-5, 2000, 50, 5000, 0}, {0, 20}, {400, 300}},
        {{0, 1000, 99, 100, 0}, {0, 1000}, {400, 100}},
        {{1001, -1, 100, 4001, 0}, {20, 0}, {100, 300}},
        {{12, 34, 4000, 99, 0}, {12, 34}, {4000, 300}},
    };
    // In each row, x below 0 becomes 0 and x 1001 becomes 20; y 2000 becomes 20 and y -1 becomes
    // 0; widths 50 and 99 become 400 while 100 and 4000 stay; heights 5000, 4001 and 99 become 300
    // while 100 stays.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.x << "," << c.stored.y << "," << c.stored.width
                                        << "," << c.stored.height);
        ModelData.atomsWindowRect = c.stored;
        mainFrame->RebuildWindows(true);
        // Every row makes an atoms window, so madeAt and madeSize always hold this pass's values.
        EXPECT_EQ(madeAt, c.position);
        EXPECT_EQ(madeSize, c.size);
    }
}

TEST_F(MainWindowTest, TickingNrvsRebuildsWithTheNrvsItemAndButton)
{
    ModelData.nrvsEnabled = 0;
    ModelData.refineMode = 0;
    ModelData.lsqEndCriterion = 0.25;
    // Results are set first so the test can see that ticking NRVS clears them.
    AppState.resultsPresent = 1;
    show();
    specFrame = makeplainwindow(nullptr, "spectra", wxDefaultPosition, wxDefaultSize);
    // Without NRVS the least-squares box offers three modes and there is no NRVS parameters
    // button.
    ASSERT_EQ(control<wxRadioBox>(kPanelLeastSquares)->GetCount(), 3u);
    EXPECT_EQ(find(kPanelNrvsParams), nullptr);

    // Sets the box and then sends the checkbox event through the box's own handler chain, as a
    // click would; SetValue alone sends no event.
    auto toggle = [&](bool on) {
        auto* box = control<wxCheckBox>(kPanelNrvs);
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, kPanelNrvs);
        event.SetEventObject(box);
        event.SetInt(on ? 1 : 0);
        box->ProcessWindowEvent(event);
    };
    toggle(true);
    EXPECT_EQ(ModelData.nrvsEnabled, 1);
    // Ticking NRVS discards the results and closes the spectra window.
    EXPECT_EQ(AppState.resultsPresent, 0);
    EXPECT_EQ(specFrame, nullptr);
    // The control window was rebuilt: a fourth mode and the NRVS parameters button appear, and the
    // box stays ticked.
    ASSERT_EQ(control<wxRadioBox>(kPanelLeastSquares)->GetCount(), 4u);
    EXPECT_EQ(control<wxRadioBox>(kPanelLeastSquares)->GetString(3), "NRVS Intensity");
    EXPECT_NE(find(kPanelNrvsParams), nullptr);
    EXPECT_TRUE(control<wxCheckBox>(kPanelNrvs)->GetValue());
    settleevents(); // the replaced panel goes once its event is over

    // In mode "NRVS Intensity", unticking rebuilds with "None".
    ModelData.refineMode = 3;
    // Rebuild so the radio box shows mode 3 before the box is unticked.
    mainFrame->RebuildWindows(false);
    ASSERT_EQ(control<wxRadioBox>(kPanelLeastSquares)->GetSelection(), 3);
    // Unticking removes the fourth mode, so the stored mode 3 falls back to 0 and the NRVS fields
    // vanish.
    toggle(false);
    EXPECT_EQ(ModelData.nrvsEnabled, 0);
    EXPECT_EQ(ModelData.refineMode, 0);
    ASSERT_EQ(control<wxRadioBox>(kPanelLeastSquares)->GetCount(), 3u);
    EXPECT_EQ(control<wxRadioBox>(kPanelLeastSquares)->GetSelection(), 0);
    EXPECT_EQ(find(kPanelNrvsParams), nullptr);
    EXPECT_EQ(find(kPanelLowLimit), nullptr);
}

TEST_F(MainWindowTest, ChoosingAnotherLeastSquaresModeRebuildsAndTheSameDoesNothing)
{
    ModelData.refineMode = 0;
    show();
    auto choose = [&](int n) { select(kPanelLeastSquares, n); };
    MainPanel* before = panel();
    // Choosing the mode already shown neither rebuilds the window nor beeps.
    choose(0);
    EXPECT_EQ(panel(), before);
    EXPECT_EQ(messages.beeps, 0);

    // A new mode is stored, the window is rebuilt with the step-by-step fields, and one beep
    // sounds.
    choose(2);
    EXPECT_EQ(ModelData.refineMode, 2);
    EXPECT_NE(panel(), before);
    EXPECT_NE(find(kPanelFconIncrement), nullptr);
    EXPECT_EQ(messages.beeps, 1);

    // An unreadable field stops the store and with it the change of mode.
    auto* field = control<wxTextCtrl>(kPanelFconIncrement);
    // ChangeValue sends no text event, so the bad text is found only when the mode change tries to
    // store the fields.
    field->ChangeValue("x");
    before = panel();
    choose(1);
    EXPECT_EQ(ModelData.refineMode, 2);
    EXPECT_EQ(panel(), before);
    // The radio box returns to the mode still in the model.
    EXPECT_EQ(control<wxRadioBox>(kPanelLeastSquares)->GetSelection(), 2);
    ASSERT_TRUE(messages.Saw("'x' is invalid")) << messages.Texts();
}

TEST_F(MainWindowTest, NrvsParametersButtonNeedsNrvs)
{
    ModelData.nrvsEnabled = 1;
    show();
    ModelData.nrvsEnabled = 0; // as the model may say while the window still shows NRVS
    click(kPanelNrvsParams);
    // Exactly one warning, from the click handler reading the model flag rather than the layout.
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text,
              "To change NRVS parameters, check the NRVS box in the Control Window");
    EXPECT_EQ(messages.log[0].caption, "Warning");
}

// Settings "Spectra Parameters..." opens the dialog without a parent and marks nothing on
// Cancel; the control window's "Parameters..." opens it over the main window and marks.
TEST_F(MainWindowTest, SpectraParametersOpenFromTheMenuAndTheControlWindow)
{
    show();
    const struct {
        bool button;
        wxWindow* parent;
        int marked;
    } cases[] = {{false, nullptr, 0}, {true, mainFrame, 1}};
    for (const auto& c : cases) {
        // Cleared on each pass so the check below sees only this pass's mark.
        AppState.dataModified = 0;
        // wxTEST_DIALOG runs the action and expects a modal Validialog, which the lambda inspects
        // and closes with Cancel.
        wxTEST_DIALOG(c.button ? click(kPanelSpectraParams) : menu(kMenuSpectraParams),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), "Spectra Plotting Parameters");
                          EXPECT_EQ(dlg.GetParent(), c.parent);
                          EXPECT_TRUE(d.Press(kCancelId));
                      }));
        EXPECT_EQ(AppState.dataModified, c.marked);
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(MainWindowTest, ScreenshotsOfBothNrvsStates)
{
    // Screenshots are written only when this variable names a directory; the rest of the test runs
    // either way.
    const char* out = std::getenv("KELNARO_SCREENSHOT_DIR");
    ModelData.nrvsEnabled = 0;
    ModelData.refineMode = 1;
    // A file path and name, so the captures show a file name in the title and name field.
    AppState.dataFilePath = "/home/user/data/benzene.knr";
    AppState.dataFileName = "benzene.knr";
    show();
    // Let pending layout and paint events run before capturing.
    settleevents();
    if (out) {
        EXPECT_TRUE(savewindowscreenshot(mainFrame, std::string(out) + "/mainframe_nrvs_off.png"));
    }
    ModelData.nrvsEnabled = 1;
    ModelData.refineMode = 3;
    // Rebuild in NRVS Intensity mode for the second capture.
    mainFrame->RebuildWindows(false);
    settleevents();
    if (out) {
        EXPECT_TRUE(savewindowscreenshot(mainFrame, std::string(out) + "/mainframe_nrvs_on.png"));
    }
    // Checked whether or not screenshots were taken.
    EXPECT_NE(find(kPanelNrvsParams), nullptr);
}
