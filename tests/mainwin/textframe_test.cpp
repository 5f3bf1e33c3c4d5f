// The text window: its place from the opener's record, its file, the save question, Save and
// Save As (bytes kept as they were), the text font, the edit commands, and the Window menu's
// commands that belong to the parent.
#include "support/ui/dialogdriver.h"
#include "output/outputservices.h"

#include "base/appstate.h"
#include "mainwin/initframe.h"
#include "mainwin/windowmenu.h"
#include "dialogs/validialog.h"
#include "mainwin/cmacfntdlg.h"
#include "dialogs/helppage.h"
#include "mainwin/textframe.h"
#include "output/printdialogs.h"
#include "support/scriptedprintsystem.h"
#include "support/ui/printexpect.h"
#include "support/recorder.h"
#include "support/ui/screenshot.h"
#include "support/ui/sendmenu.h"
#include "support/ui/waitfor.h"

#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

void settle()
{
    settleevents();
}

void menucommand(wxFrame* frame, int id)
{
    sendmenu(frame, id);
}

// A user's edit: the text changes and the control counts it as modified.
void typeinto(TextFrame* w, const wxString& text)
{
    w->text->SetInsertionPointEnd();
    w->text->WriteText(text);
    w->text->MarkDirty();
}

} // namespace

class TextWindow : public testing::Test {
protected:
    void SetUp() override
    {
        AppState.appName = "KELNARO";
        AppState.textFont = FontRecord{};
        AppState.textFont.size = 10;
        std::snprintf(AppState.textFont.faceName, sizeof AppState.textFont.faceName, "Courier");
        rect = {40, 60, 520, 360, 7};
    }

    void TearDown() override
    {
        for (wxWindow* w : wxTopLevelWindows)
            if (!w->IsBeingDeleted())
                w->Destroy();
        settle();
    }

    TextFrame* Open(const std::string& path, wxWindow* parent = nullptr,
                    const char* title = "Kelnaro Output")
    {
        auto* w = new TextFrame(&rect, &open, wxString::FromUTF8(path), parent, wxID_ANY, title);
        settle();
        return w;
    }

    void CloseWindow(TextFrame* w)
    {
        w->Close();
        settle();
    }

    ScopedAppState state;
    ScopedRecorder messages;
    TempDir dir;
    WindowRect rect{};
    bool open = false;
};

TEST_F(TextWindow, OpensTheFileWithTitleMenusAndFlag)
{
    const std::string path = dir.write("out.knd", "Frequencies\n  1  512.3\n");
    TextFrame* w = Open(path);
    EXPECT_TRUE(w->IsShown());
    EXPECT_TRUE(open);
    EXPECT_EQ(w->GetTitle(), "Kelnaro Output");
    EXPECT_EQ(w->text->GetValue(), "Frequencies\n  1  512.3\n");
    EXPECT_FALSE(w->text->IsModified());
    EXPECT_EQ(w->text->GetInsertionPoint(), 0);
    EXPECT_EQ(w->filePath, wxString::FromUTF8(path));
    EXPECT_EQ(lastTextFilePath, path);
    EXPECT_EQ(w->text->GetName(), "text");

    wxMenuBar* bar = w->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 4u);
    const char* const menus[] = {"&File", "&Edit", "&Window", "&Help"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(bar->GetMenuLabel(i), menus[i]);
    struct Item {
        int id;
        const char* label;
    };
    for (const Item& item : {Item{kTextCloseId, "&Close"}, {kTextSaveId, "&Save"},
                             {kTextSaveAsId, "&Save As"}, {kTextPrintId, "&Print..."},
                             {kPageSetupMenuId, "&Page Set&up"}, {kPageMarginsMenuId, "Page Margins"},
                             {kTextCutId, "Cu&t\tCtrl+X"}, {kTextSelectAllId, "Select A&ll\tCtrl+A"},
                             {kTextFontId, "&Font..."}, {kHelpTopicsMenuId, "&Help Topics...\tCtrl+H"},
                             {kAboutMenuId, "&About KELNARO..."}}) {
        wxMenuItem* found = bar->FindItem(item.id);
        ASSERT_NE(found, nullptr) << item.label;
        EXPECT_EQ(found->GetItemLabel(), item.label);
    }
    // Window menu: the font, a separator, then the shared window items.
    wxMenu* window = bar->GetMenu(2);
    ASSERT_EQ(window->GetMenuItemCount(), 8u);
    EXPECT_TRUE(window->FindItemByPosition(1)->IsSeparator());
    EXPECT_EQ(window->FindItemByPosition(2)->GetId(), kWindowControlId);
    EXPECT_EQ(window->FindItemByPosition(7)->GetId(), kWindowInteractionsId);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();

    if (const char* shots = std::getenv("KELNARO_SCREENSHOT_DIR")) {
        w->text->ChangeValue(
            "  KELNARO V2.3   normal-coordinate listing\n\n"
            "  Species A1      Frequency (cm-1)   Intensity IR   Raman\n"
            "     1              3657.1             0.082        0.612\n"
            "     2              1594.7             1.000        0.043\n");
        savewindowscreenshot(w, std::string(shots) + "/textwindow.png");
    }
}

struct TextGeometryCase {
    const char* name;
    WindowRect stored;
    int x, y, width, height;
};

TEST_F(TextWindow, StoredGeometryIsClampedAndTheRecordWrittenOnlyOnClose)
{
    const TextGeometryCase cases[] = {
        {"far out", {-5, 1200, 50, 5000, 7}, 0, 20, 500, 400},
        {"limits kept", {1000, 0, 200, 1000, 7}, 1000, 0, 200, 1000},
        {"width 99", {10, 1001, 99, 300, 7}, 10, 20, 500, 300},
    };
    const std::string path = dir.write("t.knd", "x\n");
    for (const TextGeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        rect = c.stored;
        TextFrame* w = Open(path);
        EXPECT_EQ(w->GetPosition(), wxPoint(c.x, c.y));
        EXPECT_EQ(w->GetSize(), wxSize(c.width, c.height));
        EXPECT_EQ(rect.x, c.stored.x); // untouched while the window is open
        EXPECT_EQ(rect.height, c.stored.height);
        w->SetSize(c.x + 5, c.y + 6, c.width + 20, c.height - 10);
        settle();
        CloseWindow(w);
        EXPECT_FALSE(open);
        EXPECT_EQ(rect.x, c.x + 5);
        EXPECT_EQ(rect.y, c.y + 6);
        EXPECT_EQ(rect.width, c.width + 20);
        EXPECT_EQ(rect.height, c.height - 10);
        EXPECT_EQ(rect.state, 7); // the state word is the opener's
    }
}

TEST_F(TextWindow, ClosingAsksOnlyAfterAnEdit)
{
    struct CloseCase {
        const char* name;
        bool edit;
        bool byMenu; // Close in the File menu, else the close box
        MsgAnswer answer;
        const char* fileAfter;
    };
    const CloseCase cases[] = {
        {"unchanged", false, true, MsgAnswer::Yes, "old\n"},
        {"edited, Yes", true, true, MsgAnswer::Yes, "old\nnew\n"},
        {"edited, No", true, false, MsgAnswer::No, "old\n"},
        {"edited, Yes, close box", true, false, MsgAnswer::Yes, "old\nnew\n"},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages.log.clear();
        const std::string path = dir.write("listing.knd", "old\n");
        TextFrame* w = Open(path);
        if (c.edit)
            typeinto(w, "new\n");
        messages.answers = {c.answer};
        if (c.byMenu)
            menucommand(w, kTextCloseId);
        else
            w->Close();
        settle();
        if (c.edit) {
            ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
            EXPECT_EQ(messages.log[0].caption, "Save changes to file:");
            EXPECT_EQ(messages.log[0].text, path);
            EXPECT_EQ(messages.log[0].buttons, MsgButtons::YesNo);
        } else {
            EXPECT_TRUE(messages.log.empty()) << messages.Texts();
        }
        EXPECT_EQ(readfile(path), c.fileAfter);
        EXPECT_FALSE(open);
    }
}

TEST_F(TextWindow, DestroyedWithItsParentItStillAsks)
{
    const std::string path = dir.write("child.knd", "a\n");
    auto* parent = new wxFrame(nullptr, wxID_ANY, "parent");
    TextFrame* w = Open(path, parent);
    typeinto(w, "b\n");
    messages.answers = {MsgAnswer::Yes};
    parent->Destroy();
    settle();
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(readfile(path), "a\nb\n");
    EXPECT_FALSE(open);
    EXPECT_EQ(rect.x, 40);
}

TEST_F(TextWindow, SaveWritesTheBytesBackAsTheyCame)
{
    struct SaveCase {
        const char* name;
        std::string bytes;
    };
    const SaveCase cases[] = {
        {"plain", "a b c\n1 2 3\n"},
        {"UTF-8", "Cell 5.431 \xC3\x85\n"},     // A-ring in UTF-8
        {"Latin-1", "Cell 5.431 \xC5 \xB0\n"}, // A-ring and degree sign, one byte each
        {"no final line end", "last"},
        {"empty", ""},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("bytes.knd", c.bytes);
        TextFrame* w = Open(path);
        menucommand(w, kTextSaveId);
        EXPECT_EQ(readfile(path), c.bytes);
        typeinto(w, "+");
        menucommand(w, kTextSaveId);
        EXPECT_EQ(readfile(path), c.bytes + "+");
        EXPECT_FALSE(w->text->IsModified());
        CloseWindow(w);
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    // Beside-and-rename leaves no stray files.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files += entry.path().filename() == "bytes.knd" ? 1 : 100;
    EXPECT_EQ(files, 1u);
}

TEST_F(TextWindow, FailedSaveSaysSoAndKeepsTheEdit)
{
    TempDir gone;
    const std::string path = gone.write("lost.knd", "text\n");
    TextFrame* w = Open(path);
    typeinto(w, "more\n");
    std::filesystem::remove_all(gone.path());
    menucommand(w, kTextSaveId);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].caption, "Error");
    EXPECT_EQ(messages.log[0].text, "File save failed\n" + path + ": " + std::strerror(ENOENT));
    EXPECT_TRUE(w->text->IsModified());
    messages.answers = {MsgAnswer::No};
    CloseWindow(w);
    EXPECT_EQ(messages.log.size(), 2u) << messages.Texts(); // the question comes again
}

TEST_F(TextWindow, SaveAsTakesTheNewNameOrChangesNothing)
{
    const std::string path = dir.write("run1.knd", "result\n");
    AppState.lastDirectory = dir.path();
    TextFrame* w = Open(path);
    typeinto(w, "edited\n");

    // Cancel: neither the path nor the title changes.
    wxTEST_DIALOG(menucommand(w, kTextSaveAsId),
                  ExpectFileDialog("", wxID_CANCEL, [&](wxFileDialog& d) {
                      EXPECT_EQ(d.GetMessage(), "Save a Text File");
                      EXPECT_EQ(d.GetDirectory(), wxString::FromUTF8(dir.path()));
                      EXPECT_EQ(d.GetFilename(), "run1");
                      EXPECT_EQ(d.GetWildcard(), "Text files (*.txt)|*.txt;*.TXT");
                      EXPECT_TRUE(d.HasFlag(wxFD_SAVE));
                      EXPECT_TRUE(d.HasFlag(wxFD_OVERWRITE_PROMPT));
                  }));
    EXPECT_EQ(w->filePath, wxString::FromUTF8(path));
    EXPECT_EQ(w->GetTitle(), "Kelnaro Output");
    EXPECT_TRUE(w->text->IsModified());

    // A name without an ending gets ".txt".
    const std::string chosen = dir.file("copy");
    wxTEST_DIALOG(menucommand(w, kTextSaveAsId), ExpectFileDialog(chosen));
    EXPECT_EQ(w->filePath, wxString::FromUTF8(chosen + ".txt"));
    EXPECT_EQ(w->GetTitle(), "Text file [copy.txt]");
    EXPECT_EQ(readfile(chosen + ".txt"), "result\nedited\n");
    EXPECT_EQ(readfile(path), "result\n");
    EXPECT_FALSE(w->text->IsModified());

    // A name with its own ending keeps it; Save then writes there.
    const std::string named = dir.file("final.lst");
    wxTEST_DIALOG(menucommand(w, kTextSaveAsId), ExpectFileDialog(named));
    EXPECT_EQ(w->GetTitle(), "Text file [final.lst]");
    typeinto(w, "again\n");
    menucommand(w, kTextSaveId);
    EXPECT_EQ(readfile(named), "result\nedited\nagain\n");
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// Save As starts in the folder of the window's file, beside the data file of a listing, not in
// the folder the program runs in (the last file dialog's folder when nothing else was chosen).
TEST_F(TextWindow, SaveAsStartsInTheListingsFolder)
{
    ScopedAppState keep;
    TempDir program;
    const std::string listing = dir.write("water.knd", "listing\n");
    AppState.dataFilePath = dir.file("water.knr");
    AppState.lastDirectory = program.path();
    const struct {
        const char* name;
        std::string opened; // the window's file
        std::string folder; // where Save As starts
    } cases[] = {
        {"a listing", listing, dir.path()},
        {"a window without a file of its own", "", dir.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextFrame* w = Open(c.opened);
        wxTEST_DIALOG(menucommand(w, kTextSaveAsId),
                      ExpectFileDialog("", wxID_CANCEL, [&](wxFileDialog& d) {
                          EXPECT_EQ(d.GetDirectory(), wxString::FromUTF8(c.folder));
                      }));
        CloseWindow(w);
    }
}

TEST_F(TextWindow, LoadFileReplacesTheTextWithoutAQuestion)
{
    const std::string first = dir.write("a.knd", "first\n");
    const std::string second = dir.write("b.knd", "second listing\n");
    TextFrame* w = Open(first);
    typeinto(w, "unsaved\n");
    w->LoadFile(wxString::FromUTF8(second));
    EXPECT_EQ(w->text->GetValue(), "second listing\n");
    EXPECT_FALSE(w->text->IsModified());
    EXPECT_EQ(w->filePath, wxString::FromUTF8(second));
    EXPECT_EQ(lastTextFilePath, second);
    CloseWindow(w);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    EXPECT_EQ(readfile(first), "first\n");

    // A file that cannot be read: an empty window, no message.
    TextFrame* empty = Open(dir.file("missing.knd"));
    EXPECT_TRUE(empty->IsShown());
    EXPECT_EQ(empty->text->GetValue(), "");
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(TextWindow, PrintTakesThisWindowsFile)
{
    const std::string a = dir.write("a.knd", "a\n");
    const std::string b = dir.write("b.knd", "b\n");
    TextFrame* first = Open(a);
    Open(b);
    EXPECT_EQ(lastTextFilePath, b);
    // With no page format stored the page setup comes first; its Cancel still leads to the
    // print dialog, whose Cancel prints nothing.
    clearpageformat();
    AppState.showPrintDialog = 0;
    wxTEST_DIALOG(menucommand(first, kTextPrintId), ExpectPageSetup(wxID_CANCEL),
                  ExpectPrintDialog(ExpectPrintDialog::Cancel, true));
    EXPECT_EQ(lastTextFilePath, a);
    EXPECT_EQ(AppState.showPrintDialog, 0);
}

TEST_F(TextWindow, TextFontSizeIsMadePositive)
{
    for (int size : {-10, 10, 14}) {
        SCOPED_TRACE(size);
        AppState.textFont.size = size;
        TextFrame* w = Open(dir.write("f.knd", "abc\n"));
        EXPECT_EQ(AppState.textFont.size, std::abs(size));
        EXPECT_EQ(w->text->GetFont().GetPointSize(), std::abs(size));
        EXPECT_TRUE(w->text->GetFont().IsFixedWidth());
        wxTextAttr style;
        ASSERT_TRUE(w->text->GetStyle(1, style));
        EXPECT_EQ(style.GetFont().GetPointSize(), std::abs(size));
        EXPECT_EQ(style.GetTextColour(), *wxBLACK);
        CloseWindow(w);
    }
}

TEST_F(TextWindow, FontCommandChangesTheRecordAndTheWholeText)
{
    constexpr int kSizeChoice = 18461; // of the font chooser
    TextFrame* w = Open(dir.write("font.knd", "first line\nsecond line\n"));
    wxTEST_DIALOG(menucommand(w, kTextFontId),
                  ExpectDriven<Cmacfntdlg>([](Cmacfntdlg& dlg, DialogDriver& d) {
                      EXPECT_EQ(dlg.GetTitle(), "Text Font");
                      d.Select(kSizeChoice, 7); // "48"
                      EXPECT_TRUE(d.Press(kOkId));
                  }));
    EXPECT_EQ(AppState.textFont.size, 48);
    wxTextAttr style;
    ASSERT_TRUE(w->text->GetStyle(15, style));
    EXPECT_EQ(style.GetFont().GetPointSize(), 48);
    EXPECT_FALSE(style.GetFont().GetWeight() == wxFONTWEIGHT_BOLD);

    // Cancel keeps the record and the text as they are.
    wxTEST_DIALOG(menucommand(w, kTextFontId),
                  ExpectDriven<Cmacfntdlg>([](Cmacfntdlg&, DialogDriver& d) {
                      d.Select(kSizeChoice, 0);
                      EXPECT_TRUE(d.Press(kCancelId));
                  }));
    EXPECT_EQ(AppState.textFont.size, 48);
    ASSERT_TRUE(w->text->GetStyle(15, style));
    EXPECT_EQ(style.GetFont().GetPointSize(), 48);
    EXPECT_FALSE(w->text->IsModified()); // a font is no edit: closing asks nothing

    // An edit stays an edit across a font change.
    typeinto(w, "third\n");
    wxTEST_DIALOG(menucommand(w, kTextFontId),
                  ExpectDriven<Cmacfntdlg>([](Cmacfntdlg&, DialogDriver& d) {
                      EXPECT_TRUE(d.Press(kCancelId));
                  }));
    EXPECT_TRUE(w->text->IsModified());
    // So closing asks to save the edit; No leaves the file as it was.
    messages.AnswerTo("font.knd", MsgAnswer::No);
    CloseWindow(w);
    EXPECT_EQ(readfile(dir.file("font.knd")), "first line\nsecond line\n");
}

TEST_F(TextWindow, CutAndCopyFollowTheSelection)
{
    TextFrame* w = Open(dir.write("sel.knd", "select me\n"));
    auto enabled = [&](int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(w);
        w->GetEventHandler()->ProcessEvent(event);
        return event.GetEnabled();
    };
    EXPECT_FALSE(enabled(kTextCutId));
    EXPECT_FALSE(enabled(kTextCopyId));
    menucommand(w, kTextSelectAllId);
    long from = 0, to = 0;
    w->text->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, w->text->GetLastPosition());
    EXPECT_TRUE(enabled(kTextCutId));
    EXPECT_TRUE(enabled(kTextCopyId));
}

TEST_F(TextWindow, WindowMenuCommandsGoToTheParent)
{
    auto* parent = new wxFrame(nullptr, wxID_ANY, "main");
    std::vector<int> received;
    parent->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { received.push_back(e.GetId()); },
                 kWindowOutputId, kWindowControlId);
    TextFrame* w = Open(dir.write("w.knd", "w\n"), parent);
    for (int id : {kWindowOutputId, kWindowAtomsPlotId, kWindowControlId})
        menucommand(w, id);
    EXPECT_EQ(received, (std::vector<int>{kWindowOutputId, kWindowAtomsPlotId, kWindowControlId}));
    // Without a parent that handles them they do nothing.
    TextFrame* alone = Open(dir.write("v.knd", "v\n"));
    menucommand(alone, kWindowOutputId);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// Items without a window to act on them are disabled: a text window opened from the command
// line has none; under the main window the main window decides.
TEST_F(TextWindow, WindowMenuItemsWithoutATargetAreDisabled)
{
    const int items[] = {kWindowControlId, kWindowOutputId, kWindowAtomsPlotId,
                         kWindowSpectrumPlotId, kWindowBondsId, kWindowInteractionsId};
    TextFrame* alone = Open(dir.write("v.knd", "v\n"));
    alone->windowMenu->UpdateUI();
    for (int id : items)
        EXPECT_FALSE(alone->windowMenu->IsEnabled(id)) << id;
    EXPECT_TRUE(alone->windowMenu->IsEnabled(kTextFontId));

    auto* parent = new wxFrame(nullptr, wxID_ANY, "main");
    parent->Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(e.GetId() == kWindowControlId); },
        kWindowOutputId, kWindowControlId);
    TextFrame* child = Open(dir.write("w.knd", "w\n"), parent);
    child->windowMenu->UpdateUI();
    for (int id : items)
        EXPECT_EQ(child->windowMenu->IsEnabled(id), id == kWindowControlId) << id;
}

// A listing's lines are never wrapped: a line far wider than the window stays one line.
TEST_F(TextWindow, LongLinesAreNotWrapped)
{
    const std::string row =
        "  1   C1    0.12345   0.23456   0.34567" + std::string(300, ' ') + "end";
    TextFrame* w = Open(dir.write("wide.knd", row + "\nsecond line\n"));
    settle();
    wxPoint first = w->text->PositionToCoords(0);
    wxPoint last = w->text->PositionToCoords(static_cast<long>(row.size()) - 1);
    ASSERT_NE(first, wxDefaultPosition);
    EXPECT_EQ(last.y, first.y) << "the first line was wrapped";
    EXPECT_GT(w->text->PositionToCoords(static_cast<long>(row.size()) + 1).y, first.y);
}

TEST_F(TextWindow, HelpTopicsAndAbout)
{
    wxHtmlHelpController controller(wxHF_DEFAULT_STYLE, nullptr);
    AppState.startDirectory = KELNARO_DATA_DIR;
    ASSERT_TRUE(controller.AddBook(wxFileName(HelpPagePath("Kelnaro.hhp")), false));
    SetHelpController(&controller);
    TextFrame* w = Open(dir.write("h.knd", "h\n"));
    menucommand(w, kHelpTopicsMenuId);
    ASSERT_NE(controller.GetHelpWindow(), nullptr);
    EXPECT_TRUE(controller.GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith(
        "/html/main_index.htm"));
    menucommand(w, kAboutMenuId);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].caption, "About KELNARO");
    SetHelpController(nullptr);
    controller.Quit();
    settle();
}

namespace {

std::string textPdfFolder;

void texttopdf(wxPrintData& data)
{
    printtopdf(data, textPdfFolder, "text");
}

// Print prints the text as this window shows it, unsaved edits included, not the file last
// loaded into some window.
TEST_F(TextWindow, PrintPrintsThisWindowsTextWithItsEdits)
{
    const std::string a = dir.write("a.knd", "first file on disk\n");
    TextFrame* first = Open(a);
    Open(dir.write("b.knd", "second file on disk\n"));
    typeinto(first, "an edit not saved\n");
    usefileprintbackendonly();
    ScriptedPrintSystem printers;
    textPdfFolder = dir.path();
    outputServices.printDefaults = texttopdf;
    clearpageformat();
    wxTEST_DIALOG(menucommand(first, kTextPrintId), ExpectPageSetup(),
                  ExpectPrintDialog(ExpectPrintDialog::Print, true));
    outputServices.printDefaults = nullptr;
    clearpageformat();
    const std::vector<std::string> pages = pdfpagetexts(dir.file("text.pdf"));
    ASSERT_EQ(pages.size(), 1u) << messages.Texts();
    EXPECT_NE(pages[0].find("an edit not saved"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("first file on disk"), std::string::npos) << pages[0];
    EXPECT_EQ(pages[0].find("second file"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("Page 1"), std::string::npos) << pages[0];
    // The window keeps its edit for the save question.
    EXPECT_TRUE(first->text->IsModified());
    messages.AnswerTo("", MsgAnswer::No);
    CloseWindow(first);
}

} // namespace

namespace {

// The size of the listing of an 800-atom crystal with every mode's data in full (bytes).
constexpr std::uintmax_t kBigListingBytes = 140u << 20;
// The window shows a big listing and the event loop has control again within this time
// (milliseconds): generous for a loaded machine; laying out the whole listing took 45 s.
constexpr int kBigListingAnswerMs = 10000;
// What the window may hold of a big listing (characters): a megabyte or so, not the file.
constexpr long kMostShownBytes = 2l << 20;

// A listing of numbered lines of a listing's width, its first and last lines to look for.
void writebiglisting(const std::string& path, std::uintmax_t bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "KELNARO V2.3  Boron nitride layers, 800 atoms, P1\n");
    std::uintmax_t written = 0;
    for (long line = 1; written < bytes; ++line)
        written += static_cast<std::uintmax_t>(
            std::fprintf(f, "   %8ld   B%-5ld  %12.6f %12.6f %12.6f   %10.4f  %8.2f\n", line,
                         line % 800 + 1, 0.001 * (line % 997), -0.002 * (line % 991),
                         0.003 * (line % 983), 1.0 / line, 1234.5 - line % 1000));
    std::fprintf(f, " *** Last line of the listing\n");
    ASSERT_EQ(std::fclose(f), 0);
}

} // namespace

TEST_F(TextWindow, ABigListingShowsItsEndsAndAnswersAtOnce)
{
    // KELNARO_BIG_LISTING names a listing of a real calculation to time instead; what is shown
    // of it is then not checked line by line.
    const char* given = std::getenv("KELNARO_BIG_LISTING");
    const std::string path = given != nullptr ? given : dir.file("crystal800.knd");
    if (given == nullptr)
        writebiglisting(path, kBigListingBytes);
    const std::uintmax_t size = std::filesystem::file_size(path);
    const auto start = std::chrono::steady_clock::now();
    auto* w = new TextFrame(&rect, &open, wxString::FromUTF8(path), nullptr, wxID_ANY,
                            "Kelnaro Output");
    // The toolkit has laid the text out and has nothing left to do.
    EXPECT_TRUE(settleevents(kBigListingAnswerMs));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    EXPECT_LT(ms, kBigListingAnswerMs) << "the window answered only after " << ms << " ms";
    RecordProperty("answer_ms", static_cast<int>(ms));

    EXPECT_LT(w->text->GetLastPosition(), kMostShownBytes);
    const std::string shown(w->text->GetValue().utf8_str());
    if (given != nullptr) {
        std::printf("%s (%ju bytes): the window answered after %lld ms\n", path.c_str(), size,
                    static_cast<long long>(ms));
        CloseWindow(w);
        return;
    }
    EXPECT_EQ(shown.rfind("KELNARO V2.3  Boron nitride layers, 800 atoms, P1\n", 0), 0u);
    const std::string last = " *** Last line of the listing\n";
    ASSERT_GE(shown.size(), last.size());
    EXPECT_EQ(shown.substr(shown.size() - last.size()), last);
    char sizeText[32];
    std::snprintf(sizeText, sizeof sizeText, "%.1f MB", static_cast<double>(size) / (1u << 20));
    EXPECT_NE(shown.find("*** The file is " + std::string(sizeText) + "; only its first"),
              std::string::npos);
    EXPECT_NE(shown.find("*** The whole listing is " + path + ": open it in a text editor."),
              std::string::npos)
        << shown.substr(2u << 20, 400);
    // The parts are whole lines: the head ends with a line end, the tail starts a line.
    EXPECT_NE(shown.find("\n\n*** The file is "), std::string::npos);
    const size_t tail = shown.find("open it in a text editor.\n\n");
    ASSERT_NE(tail, std::string::npos);
    EXPECT_EQ(shown.substr(tail + 27, 3), "   ");
    EXPECT_FALSE(w->text->IsEditable()) << "a Save would write the excerpt over the listing";
    EXPECT_FALSE(w->text->IsModified());
    if (const char* shots = std::getenv("KELNARO_SCREENSHOT_DIR")) {
        // The line that says where the rest is, in the middle of the window.
        const long notice = w->text->GetValue().Find("*** The file is");
        for (int pass = 0; pass < 12; ++pass) { // the text view lays out the lines as it scrolls
            w->text->ShowPosition(std::min(w->text->GetLastPosition(), notice + 800));
            settleevents();
        }
        savewindowscreenshot(w, std::string(shots) + "/textwindow_biglisting.png");
    }

    // Save As copies the whole listing, not what the window shows.
    AppState.lastDirectory = dir.path();
    const std::string copy = dir.file("kept.knd");
    wxTEST_DIALOG(menucommand(w, kTextSaveAsId), ExpectFileDialog(copy));
    EXPECT_EQ(std::filesystem::file_size(copy), size);
    EXPECT_EQ(w->filePath, wxString::FromUTF8(copy));

    // A small listing loaded afterwards is whole and editable again.
    w->LoadFile(wxString::FromUTF8(dir.write("small.knd", "small\n")));
    EXPECT_EQ(w->text->GetValue(), "small\n");
    EXPECT_TRUE(w->text->IsEditable());
    CloseWindow(w);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}
