// The program's start-up and shutdown as a user meets them: the start-up window, its geometry
// limits, the preferences file of a first and a second run, and the order of the defaults.
#include "startupfixture.h"

#include "dialogs/windowservices.h"
#include "mainwin/lifecycle.h"
#include "mainwin/programdefaults.h"
#include "import/importformats.h"
#include "dialogs/helppage.h"
#include "support/ui/screenshot.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filehistory.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include <cmath>

namespace {

// The import-format list as the user sees it, position by position.
const char* const kFormatLabels[kImportChoiceCount] = {
    "Free-Form .INP", "CCDC FDAT",       "SHELX .INS",     "CIF",
    "DBWS",           "LHPM",            "ICSD - RETRIEVE", "ICSD - CANSND",
    "ICSD - Original", "ICSD - FINDIT",  "ORTEP",          "XTLVIEW",
    "RIETAN",         "GSAS",            "AM MINERAL",     "FULLPROF",
    "PDB",            "MERIX",           "WIEN2K",         "Holm ATOMS",
    "IZA (zeolites)", "GAUSSIAN .fchk",  "GAUSSIAN .log",
};

std::vector<wxString> statictexts(wxWindow* panel)
{
    std::vector<wxString> texts;
    for (wxWindow* child : panel->GetChildren())
        if (auto* text = wxDynamicCast(child, wxStaticText))
            texts.push_back(text->GetLabel());
    return texts;
}

bool contains(const std::vector<wxString>& texts, const wxString& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace

TEST_F(ProgramRun, StartUpWindowShowsItsCommands)
{
    InitFrame* frame = Start();
    ASSERT_EQ(frame, topFrame);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), "KELNARO Startup Window");
    ASSERT_NE(frame->panel, nullptr);
    EXPECT_EQ(frame->panel->GetName(), "StartUp");

    const std::vector<wxString> texts = statictexts(frame->panel);
    for (const char* t : {"No data present - select option below", "Enter a new data set",
                          "Open an old data file", "Import a structure file", "Exit KELNARO"})
        EXPECT_TRUE(contains(texts, t)) << t;
    struct ButtonCase {
        int id;
        const char* label;
    };
    for (const ButtonCase& b : {ButtonCase{kNewButtonId, "New"}, {kOpenButtonId, "Open"},
                                {kImportButtonId, "Import"}, {kQuitButtonId, "Quit"},
                                {kHelpButtonId, "Help"}}) {
        auto* button = wxDynamicCast(frame->FindWindow(b.id), wxButton);
        ASSERT_NE(button, nullptr) << b.label;
        EXPECT_EQ(button->GetLabel(), b.label);
    }

    wxChoice* choice = frame->panel->formatChoice;
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetId(), kFormatChoiceId);
    ASSERT_EQ(choice->GetCount(), unsigned(kImportChoiceCount));
    for (int i = 0; i < kImportChoiceCount; ++i)
        EXPECT_EQ(choice->GetString(i), kFormatLabels[i]) << "position " << i;
    EXPECT_EQ(choice->GetSelection(), AppState.importFormatIndex);

    // Menus: File, Settings, Help with the items of the window.
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Settings");
    EXPECT_EQ(bar->GetMenuLabel(2), "&Help");
    EXPECT_EQ(bar->FindItem(kHelpTopicsMenuId)->GetItemLabel(),
              "&KELNARO Help Topics...\tCtrl+H");
    EXPECT_EQ(bar->FindItem(kAboutMenuId)->GetItemLabel(), "&About KELNARO...\tCtrl+A");
    EXPECT_EQ(bar->FindItem(kNewMenuId)->GetHelp(), "Enter data for a new KELNARO file");
    // The keys mean in this window what they mean in the main window: Ctrl+Q ends the
    // program there (Quit), and Ctrl+X closes a data set there, so here it ends nothing.
    EXPECT_EQ(bar->FindItem(kExitMenuId)->GetItemLabel(), "E&xit\tCtrl+Q");
    for (wxMenuItem* item : bar->GetMenu(0)->GetMenuItems())
        EXPECT_EQ(item->GetItemLabel().Find("Ctrl+X"), wxNOT_FOUND) << item->GetItemLabel();
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();

    if (const char* dir = std::getenv("KELNARO_SCREENSHOT_DIR"))
        savewindowscreenshot(frame, std::string(dir) + "/startup.png");
}

// Stored geometry -> the window's place and size; the stored record is left as it was.
struct GeometryCase {
    const char* name;
    WindowRect stored;
    int x, y, width, height;
};

TEST_F(ProgramRun, StoredGeometryIsClampedWhenTheWindowOpens)
{
    const GeometryCase cases[] = {
        {"far out", {-5, 2000, 50, 5000, 0}, 0, 20, 400, 300},
        {"corner limits", {0, 1000, 300, 200, 0}, 0, 1000, 300, 200},
        {"edges 99 and 4001", {1001, -1, 99, 4001, 0}, 20, 0, 400, 300},
        {"ordinary", {60, 70, 450, 350, 3}, 60, 70, 450, 350},
        {"roomy", {60, 70, 900, 700, 0}, 60, 70, 900, 700},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        EndRun();
        char line[64];
        std::snprintf(line, sizeof line, "%d %d %d %d %d", c.stored.x, c.stored.y,
                      c.stored.width, c.stored.height, c.stored.state);
        writepreference("scrptr/line15", line);
        InitFrame* frame = Start();
        EXPECT_EQ(frame->GetPosition(), wxPoint(c.x, c.y));
        // A size too small for the window's controls grows to hold them.
        const wxSize least = frame->GetMinSize();
        EXPECT_EQ(frame->GetSize(),
                  wxSize(std::max(c.width, least.x), std::max(c.height, least.y)));
        const wxSize contents = frame->panel->GetSizer()->GetMinSize();
        EXPECT_GE(frame->GetClientSize().x, contents.x);
        EXPECT_GE(frame->GetClientSize().y, contents.y);
        EXPECT_EQ(AppState.startupWindowRect.x, c.stored.x);
        EXPECT_EQ(AppState.startupWindowRect.height, c.stored.height);
        EndRun();
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(ProgramRun, ClosingStoresTheGeometryForTheNextRun)
{
    InitFrame* frame = Start();
    frame->SetSize(120, 140, 560, 480);
    settle();
    frame->Close(); // the close box: no question
    settle();
    EXPECT_EQ(topFrame, nullptr);
    const WindowRect r = AppState.startupWindowRect;
    EXPECT_EQ(r.x, 120);
    EXPECT_EQ(r.y, 140);
    EXPECT_EQ(r.width, 560);
    EXPECT_EQ(r.height, 480);
    EXPECT_EQ(r.state, 0);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    EndRun();

    frame = Start();
    EXPECT_EQ(frame->GetPosition(), wxPoint(120, 140));
    EXPECT_EQ(frame->GetSize(), wxSize(560, 480));
}

TEST_F(ProgramRun, FirstRunWritesThePreferencesAndTheSecondReadsThemSilently)
{
    ASSERT_TRUE(PreferencesText().empty());
    Start();
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    EndRun();
    const std::string prefs = PreferencesText();
    EXPECT_NE(prefs.find("[scrptr]"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("[defaults]"), std::string::npos) << prefs;
    for (int i = 1; i <= kRecentFileCount; ++i)
        EXPECT_NE(prefs.find("file" + std::to_string(i) + "="), std::string::npos) << i;

    // The second run finds both groups: no message, and the same settings again.
    const WindowRect first = AppState.startupWindowRect;
    Start();
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    EXPECT_EQ(AppState.startupWindowRect.width, first.width);
    EndRun();
}

// The files of the list that still exist come back in their order; one that is gone is not
// offered.
TEST_F(ProgramRun, RecentFilesComeBackInTheFileMenu)
{
    TempDir sets;
    const std::string benzene = sets.write("benzene.knr", "Benzene\n");
    const std::string quartz = sets.write("quartz.knr", "Quartz\n");
    writepreference("file1", benzene);
    writepreference("file2", sets.file("deleted.knr"));
    writepreference("file3", quartz);
    InitFrame* frame = Start();
    ASSERT_NE(AppState.fileHistory, nullptr);
    EXPECT_EQ(AppState.fileHistory->GetCount(), 2u);
    wxMenuItem* first = frame->recentFilesMenu->FindItem(kRecentFileFirstId);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->GetItemLabelText().Find("benzene.knr"), wxNOT_FOUND);
    wxMenuItem* second = frame->recentFilesMenu->FindItem(kRecentFileFirstId + 1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetItemLabelText().Find("quartz.knr"), wxNOT_FOUND);
    EXPECT_EQ(frame->recentFilesMenu->FindItem(kRecentFileFirstId + 2), nullptr);
    EndRun();
    const std::string prefs = PreferencesText();
    EXPECT_NE(prefs.find("file1=" + benzene), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("file2=" + quartz), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("deleted.knr"), std::string::npos) << prefs;
}

// The recent-file submenu is disabled while the list is empty: GTK shows an empty submenu as
// a tall blank box.
TEST_F(ProgramRun, EmptyRecentFileSubmenuIsDisabled)
{
    InitFrame* frame = Start();
    auto enabled = [&] {
        frame->fileMenu->UpdateUI();
        return frame->fileMenu->IsEnabled(kRecentFilesMenuId);
    };
    ASSERT_EQ(AppState.fileHistory->GetCount(), 0u);
    EXPECT_FALSE(enabled());
    AppState.fileHistory->AddFileToHistory("/data/sets/benzene.knr");
    EXPECT_TRUE(enabled());
}

// A session that ends while the start-up window is hidden behind the main window (Quit from
// the main window) stores the geometry the window had while it was shown, every time.
TEST_F(ProgramRun, GeometryStoredWhileHiddenIsTheShownOne)
{
    InitFrame* frame = Start();
    frame->SetSize(120, 140, 560, 480);
    settle();
    for (int session = 0; session < 3; ++session) {
        SCOPED_TRACE(session);
        frame->Show(false); // as the main window hides it
        settle();
        // With a window manager, a hidden frame reports its size without the frame's
        // decorations; what the hidden window reports is not what is kept.
        frame->SetSize(frame->GetSize() - wxSize(0, 37));
        frame->QuitProgram();
        settle();
        const WindowRect r = AppState.startupWindowRect;
        EXPECT_EQ(r.x, 120);
        EXPECT_EQ(r.y, 140);
        EXPECT_EQ(r.width, 560);
        EXPECT_EQ(r.height, 480);
        EndRun();
        frame = Start();
        EXPECT_EQ(frame->GetSize(), wxSize(560, 480));
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(ProgramRun, QuitAsksFirstAndNoKeepsTheProgramRunning)
{
    struct QuitCase {
        const char* name;
        wxEventType type;
        int id;
        MsgAnswer answer;
        bool ends;
    };
    const QuitCase cases[] = {
        {"Quit button, No", wxEVT_BUTTON, kQuitButtonId, MsgAnswer::No, false},
        {"Quit button, Yes", wxEVT_BUTTON, kQuitButtonId, MsgAnswer::Yes, true},
        {"Exit menu, Yes", wxEVT_MENU, kExitMenuId, MsgAnswer::Yes, true},
    };
    for (const QuitCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages.log.clear();
        InitFrame* frame = Start();
        messages.answers = {c.answer};
        command(frame, c.type, c.id);
        settle();
        ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
        EXPECT_EQ(messages.log[0].text, "Are you sure you want to quit KELNARO? ");
        EXPECT_EQ(messages.log[0].caption, "");
        EXPECT_EQ(messages.log[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(topFrame == nullptr, c.ends);
        EndRun();
    }
}

TEST_F(ProgramRun, AboutBoxNamesTheVersion)
{
    InitFrame* frame = Start();
    command(frame, wxEVT_MENU, kAboutMenuId);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].caption, "About KELNARO");
    EXPECT_EQ(messages.log[0].text.rfind("KELNARO V2.3 \n", 0), 0u) << messages.log[0].text;
    EXPECT_EQ(messages.log[0].buttons, MsgButtons::Ok);
}

TEST_F(ProgramRun, HelpButtonAndMenuShowTheFirstPage)
{
    for (int id : {kHelpButtonId, kHelpTopicsMenuId}) {
        SCOPED_TRACE(id);
        InitFrame* frame = Start();
        command(frame, id == kHelpButtonId ? wxEVT_BUTTON : wxEVT_MENU, id);
        settle();
        wxHtmlHelpWindow* help = frame->helpController.GetHelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->GetHtmlWindow()->GetOpenedPage().EndsWith("/html/index.htm"))
            << help->GetHtmlWindow()->GetOpenedPage();
        ASSERT_NE(frame->helpController.GetFrame(), nullptr);
        EXPECT_TRUE(frame->helpController.GetFrame()->GetTitle().StartsWith("KELNARO Help: "))
            << frame->helpController.GetFrame()->GetTitle();
        if (const char* dir = std::getenv("KELNARO_SCREENSHOT_DIR"))
            savewindowscreenshot(frame->helpController.GetFrame(),
                                 std::string(dir) + "/help.png");
        // Closing the start-up window closes the help window with it.
        EndRun();
        EXPECT_EQ(GetHelpController(), nullptr);
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(ProgramRun, SettingsMenuRunsOnlyItsFourEntries)
{
    InitFrame* frame = Start();
    // The entries open their dialogs, without a parent and without a data set to mark.
    const char* const names[] = {"Basic Operating Parameters", "Listing Options",
                                 "Atom Plot Parameters", "Spectra Plotting Parameters"};
    for (int n : {0, 3}) {
        wxTEST_DIALOG(command(frame, wxEVT_MENU, kSettingsFirstId + n),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), names[n]);
                          EXPECT_EQ(dlg.GetParent(), nullptr);
                          d.Press(kCancelId);
                      }));
    }
    EXPECT_EQ(AppState.dataModified, 0);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    // Ids of the settings range without an item.
    for (int id : {kSettingsFirstId + 4, kSettingsLastId}) {
        messages.log.clear();
        command(frame, wxEVT_MENU, id);
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].text, "Menu option out of range");
        EXPECT_EQ(messages.log[0].caption, "Error");
    }
    EXPECT_EQ(frame->settingsMenu->GetMenuItemCount(), 4u);
}

TEST_F(ProgramRun, ImportButtonTakesTheCodeOfTheChosenPosition)
{
    // The dispatcher is stood in for: the button's part ends where the reader would start.
    static int dispatched = -1;
    const auto dispatcher = windowServices.dataSets.importFile;
    windowServices.dataSets.importFile = [](int code) {
        dispatched = code;
        return false;
    };
    struct ImportCase {
        int position;
        int code; // the import code offered at that position
    };
    for (const ImportCase& c : {ImportCase{9, 19}, {17, 16}, {21, 23}, {12, 11}, {19, 20}}) {
        SCOPED_TRACE(c.position);
        InitFrame* frame = Start();
        messages.log.clear();
        dispatched = -1;
        frame->panel->formatChoice->SetSelection(c.position);
        command(frame, wxEVT_BUTTON, kImportButtonId);
        EXPECT_EQ(AppState.importFormatIndex, c.position);
        EXPECT_EQ(dispatched, c.code);
        EndRun();
    }
    windowServices.dataSets.importFile = dispatcher;
}

TEST_F(ProgramRun, ImportFileMenuImportsWithTheChosenFormatAndCancelDoesNothing)
{
    InitFrame* frame = Start();
    wxTEST_DIALOG(command(frame, wxEVT_MENU, kImportFileMenuId),
                  wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
                      EXPECT_EQ(d.Dialog()->GetTitle(), "Import a File");
                      EXPECT_TRUE(d.Press(kCancelId));
                  }));
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();

    // OK hands the chosen format's code to the dispatcher (stood in for here).
    static int dispatched = -1;
    const auto dispatcher = windowServices.dataSets.importFile;
    windowServices.dataSets.importFile = [](int code) {
        dispatched = code;
        return false;
    };
    wxTEST_DIALOG(command(frame, wxEVT_MENU, kImportFileMenuId),
                  wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
                      auto* choice = wxDynamicCast(d.Find(18461), wxChoice);
                      ASSERT_NE(choice, nullptr);
                      d.Select(18461, choice->FindString("GAUSSIAN .log"));
                      EXPECT_TRUE(d.Press(kOkId));
                  }));
    windowServices.dataSets.importFile = dispatcher;
    EXPECT_EQ(AppState.importFormatIndex, 22);
    EXPECT_EQ(dispatched, 24);
}

// A dialog's Help button shows its page. Over a modal dialog the help window is modal too:
// it runs until it is closed, which the check below does once it has seen the page.
TEST_F(ProgramRun, DialogHelpButtonsShowTheirPages)
{
    InitFrame* frame = Start();
    auto pressHelp = [&](DialogDriver& d, const char* page) {
        wxString shown;
        wxTheApp->CallAfter([&] {
            wxHtmlHelpWindow* help = frame->helpController.GetHelpWindow();
            ASSERT_NE(help, nullptr);
            shown = help->GetHtmlWindow()->GetOpenedPage();
            help->GetParent()->Close();
        });
        d.Press(kHelpId);
        EXPECT_TRUE(shown.EndsWith(wxString("/html/") + page)) << shown;
        EXPECT_FALSE(d.Ended());
    };
    wxTEST_DIALOG(command(frame, wxEVT_MENU, kPageMarginsMenuId),
                  wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) {
                      EXPECT_EQ(d.Dialog()->GetTitle(), "Print Page Margins");
                      pressHelp(d, "hidd_macmarg.htm");
                      EXPECT_TRUE(d.Press(kCancelId));
                  }));
    wxTEST_DIALOG(command(frame, wxEVT_MENU, kImportFileMenuId),
                  wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) {
                      pressHelp(d, "implist.htm");
                      EXPECT_TRUE(d.Press(kCancelId));
                  }));
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// With neither saved settings nor settings files, the values the defaults end with, in the
// order start-up applies them (later steps win).
TEST_F(ProgramRun, DefaultsInTheirOrderWithNothingSaved)
{
    TempDir bare; // a program folder without settings files, element table or help
    Start(bare.path());
    EXPECT_EQ(AppState.startDirectory, bare.path());
    EXPECT_TRUE(messages.Saw("Failed adding book html/Kelnaro.hhp")) << messages.Texts();

    EXPECT_EQ(AppState.sizerBorder, 4);
    EXPECT_EQ(AppState.frameUnits, 2);
    EXPECT_EQ(AppState.rasterDotsPerUnit, 96.0);
    EXPECT_EQ(AppState.rasterFrameWidth, 3.0);
    EXPECT_EQ(AppState.maxRasterWidth, 65535);
    EXPECT_EQ(AppState.useInputOrientation, 1);
    EXPECT_EQ(AppState.scalingMode, 2);
    EXPECT_EQ(AppState.panelColour, 200 + 200 * 256 + 200 * 65536);
    EXPECT_EQ(AppState.dataState, 0);
    EXPECT_EQ(AppState.dataModified, 0);
    EXPECT_EQ(AppState.paperId, 1);
    // Page margins of 12.7 mm: inside the printable area of common printers.
    for (double margin :
         {AppState.marginLeft, AppState.marginRight, AppState.marginTop, AppState.marginBottom})
        EXPECT_EQ(margin, 12.7 / 25.4);
    EXPECT_EQ(AppState.buttonSize.x, 60);
    EXPECT_EQ(AppState.smallButtonSize.x, 40);
    EXPECT_EQ(AppState.wideButtonSize.x, -1);
    EXPECT_EQ(AppState.controlHeight, 20);
    for (const WindowRect* r : {&AppState.startupWindowRect, &AppState.mainWindowRect,
                                &AppState.textWindowRect, &ModelData.outputWindowRect}) {
        EXPECT_EQ(r->x, 30);
        EXPECT_EQ(r->width, 500);
        EXPECT_EQ(r->height, 400);
    }
    EXPECT_EQ(AppState.zmatrixWindowRect.x, 10);
    EXPECT_EQ(AppState.zmatrixWindowRect.y, 10);
    EXPECT_EQ(AppState.zmatrixWindowRect.width, 500);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(AppState.viewRotation[i][j], i == j ? 1.0 : 0.0);

    EXPECT_EQ(AppState.appName, "KELNARO");
    EXPECT_EQ(AppState.versionTitle, "KELNARO V2.3 ");
    EXPECT_EQ(AppState.helpProject, "Kelnaro.hhp");
    EXPECT_EQ(AppState.dataFileExtension, ".KNR");
    EXPECT_EQ(AppState.textFileExtension, ".KND");
    EXPECT_EQ(AppState.creatorCode, 0x4B454C4Eu); // "KELN"
    EXPECT_EQ(wxTheApp->GetVendorName(), "OrvaneTechnic");
    EXPECT_EQ(ProgramName(), "KELNARO");

    // The fonts follow the final settings: list size 9, text font 6 points.
    ASSERT_NE(AppState.listFont, nullptr);
    EXPECT_EQ(AppState.listFont->GetPointSize(), 9);
    EXPECT_TRUE(AppState.listFont->IsFixedWidth());
    ASSERT_NE(AppState.textPrintFont, nullptr);
    EXPECT_EQ(AppState.textPrintFont->GetPointSize(), 6);
    EXPECT_NE(AppState.customCursor1, nullptr);
}

TEST(ImportChoiceList, PositionsMapToTheirImportCodes)
{
    ASSERT_EQ(sizeof kFormatLabels / sizeof kFormatLabels[0], size_t(kImportChoiceCount));
    bool used[kImportCodeCount] = {};
    for (int i = 0; i < kImportChoiceCount; ++i) {
        EXPECT_STREQ(kImportChoiceList[i].label, kFormatLabels[i]);
        int code = kImportChoiceList[i].code;
        ASSERT_GE(code, 0);
        ASSERT_LT(code, kImportCodeCount);
        EXPECT_FALSE(used[code]) << "code " << code << " twice";
        used[code] = true;
    }
    EXPECT_EQ(kImportChoiceList[9].code, 19);
    EXPECT_EQ(kImportChoiceList[19].code, 20);
    for (int code : {17, 18, 25})
        EXPECT_FALSE(used[code]) << code;
}
