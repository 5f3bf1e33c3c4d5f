// The file chooser: filters and their file-name rule, the sticky show choice, default names
// and folders, the samples fallback and the output state kept across the dialog.
#include "base/appstate.h"
#include "dialogs/filechooser.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"

#include <fnmatch.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

namespace {

// The show-choice-0 rule as the filter routine states it, written independently of the code:
// hide names of three characters or fewer; otherwise compare the last four characters of the
// name, upper-cased, with the last four of the key (a shorter key is compared whole).
bool rulemakesvisible(const std::string& name, const std::string& key)
{
    // Names of three characters or fewer are hidden whatever the key, so "frc" and ".ps" never
    // show even though their last characters match the key.
    if (name.size() <= 3)
        return false;
    // The compared tail is at most four characters. For key ".PS", n is 3 and "a.ps" ends in
    // ".PS", so it shows. For key ".PICT", n is 4 and the tail is "PICT", so "xpict" shows while
    // "a.pic" would not.
    const size_t n = std::min<size_t>(4, key.size());
    if (name.size() < n)
        return false;
    // Only the name is upper-cased. The key is already upper-case as filterkey returns it, so
    // "x.Frc" becomes ".FRC" and matches key ".FRC".
    std::string end = name.substr(name.size() - n);
    for (char& c : end)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return end == key.substr(key.size() - n);
}

// True when one of the ";"-separated glob patterns matches the name, as the platform's file
// dialog matches them.
bool patternsmatch(const std::string& patterns, const std::string& name)
{
    // Each segment between semicolons is tried in turn. Because the loop runs while start equals
    // the size, a trailing ";" also tries an empty pattern, which matches only the empty name.
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos)
            end = patterns.size();
        // With flags 0 the match is case-sensitive and "*" may match a leading dot, so "*.frc"
        // matches ".frc" but not ".FRC".
        if (fnmatch(patterns.substr(start, end - start).c_str(), name.c_str(), 0) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Splits a wildcard at every "|" into alternating description and pattern texts. For example,
// "Force Files (*.frc)|*.frc;*.FRC" gives two parts, so a wildcard with three filters gives six.
std::vector<std::string> splitfilters(const wxString& wildcard)
{
    std::vector<std::string> parts;
    wxString rest = wildcard;
    while (true) {
        int bar = rest.Find('|');
        if (bar == wxNOT_FOUND) {
            parts.push_back(std::string(rest.utf8_str()));
            return parts;
        }
        parts.push_back(std::string(rest.Left(bar).utf8_str()));
        rest = rest.Mid(bar + 1);
    }
}

// Points the data, start and last folders at a fresh temporary folder. It sets the sticky show
// choice back to kShowWanted before and after each test, so a choice made in one test cannot carry
// into the next.
class FileChooser : public testing::Test {
protected:
    ScopedAppState keepState;
    ScopedRecorder messages;
    TempDir dir;
    // No dialog changes the working directory.
    std::string startCwd = std::filesystem::current_path().string();

    FileChooser()
    {
        SetFileShowChoice(kShowWanted);
        AppState.dataDirectory = dir.path();
        AppState.startDirectory = dir.path();
        AppState.lastDirectory = dir.path();
        appdefaults();
    }
    ~FileChooser() override
    {
        SetFileShowChoice(kShowWanted);
        EXPECT_EQ(std::filesystem::current_path().string(), startCwd);
    }
};

} // namespace

// The key is the extension upper-cased with a leading dot. Its length, 3 for ".PS" and 5 for
// ".PICT", decides how many characters the rule compares.
TEST(FileChooserFilter, KeyIsTheUpperCaseExtensionWithItsDot)
{
    EXPECT_EQ(filterkey("frc"), ".FRC");
    EXPECT_EQ(filterkey("zmt"), ".ZMT");
    EXPECT_EQ(filterkey("pict"), ".PICT");
    EXPECT_EQ(filterkey("ps"), ".PS");
}

TEST(FileChooserFilter, PatternsFollowTheFileNameRule)
{
    // Every extension is crossed with every name, including "", ".x" and "a.INP.bak". This checks
    // that the glob patterns from wantedpatterns agree with the independent rule in every case.
    const char* const extensions[] = {"frc", "knr", "pict", "ps", "x", "inp", "fdt", "cif"};
    const char* const names[] = {
        "a.frc", "B.FRC", "x.Frc", "frc", "a.fr", ".frc", "a.frcx", "afrc", "a.pict",
        "A.PICT", "xpict", "pict", "a.ps", ".ps", "a.PS", "ab.x", "a.x", ".x", "x",
        "data.knr", "DATA.KNR", "knr", "a.inp", "a.INP.bak", "a.cif", "a.fdt", "",
    };
    for (const char* ext : extensions) {
        const std::string key = filterkey(ext);
        const std::string patterns = wantedpatterns(key);
        for (const char* name : names) {
            SCOPED_TRACE(std::string(ext) + " " + name + " " + patterns);
            EXPECT_EQ(patternsmatch(patterns, name), rulemakesvisible(name, key));
        }
    }
    // The cases named for the force-file kind.
    const std::string frc = wantedpatterns(".FRC");
    for (const char* shown : {"a.frc", "B.FRC", "x.Frc"})
        EXPECT_TRUE(patternsmatch(frc, shown)) << shown;
    for (const char* hidden : {"frc", "a.fr"})
        EXPECT_FALSE(patternsmatch(frc, hidden)) << hidden;
}

// The text filter is one pattern list covering the program's text file kinds. It is case-sensitive
// per pattern, and a compressed "a.knr.gz" or a bare "knr" does not match.
TEST(FileChooserFilter, TextFilesAreThoseOfTheProgramsTextKinds)
{
    ScopedAppState keep;
    appdefaults();
    const std::string patterns = textpatterns();
    for (const char* name : {"a.knr", "A.KNR", "a.frc", "x.cif", "x.INS", "a.fch", "a.log",
                             "b.txt", "ELEMENTS.DAT", "w.stw"})
        EXPECT_TRUE(patternsmatch(patterns, name)) << name;
    for (const char* name : {"a.png", "a.pdf", "knr", "a.knr.gz"})
        EXPECT_FALSE(patternsmatch(patterns, name)) << name;
}

TEST_F(FileChooser, OpenDialogOffersTheThreeFiltersAndReturnsThePath)
{
    const std::string file = dir.write("water.frc", "");
    std::string path = "unchanged";
    bool chosen = false;
    // wxTEST_DIALOG runs ChooseFile while ExpectFileDialog answers the file dialog with the given
    // file and button. The lambda inspects the dialog before it is answered.
    wxTEST_DIALOG(chosen = ChooseFile(ChooseMode::Open, "Read a Force File", "frc", "Force Files", path),
                  ExpectFileDialog(file, wxID_OK, [&](wxFileDialog& d) {
                      EXPECT_EQ(d.GetMessage(), "Read a Force File");
                      EXPECT_EQ(d.GetDirectory(), dir.path());
                      EXPECT_EQ(d.GetFilterIndex(), kShowWanted);
                      EXPECT_FALSE(d.HasFlag(wxFD_MULTIPLE));
                      auto parts = splitfilters(d.GetWildcard());
                      // Six parts means three description/pattern pairs: the wanted kind, all text
                      // files and all files, in that order. This order matches the filter indices
                      // kShowWanted, kShowText and kShowAll used elsewhere.
                      ASSERT_EQ(parts.size(), 6u);
                      EXPECT_EQ(parts[0], "Force Files (*.frc)");
                      EXPECT_EQ(parts[1], wantedpatterns(".FRC"));
                      EXPECT_EQ(parts[2], "All TEXT files");
                      EXPECT_EQ(parts[3], textpatterns());
                      EXPECT_EQ(parts[4], "All files");
                      EXPECT_EQ(parts[5], "*");
                  }));
    EXPECT_TRUE(chosen);
    EXPECT_EQ(path, file);
}

// A cancelled dialog returns false and leaves the caller's path text as it was.
TEST_F(FileChooser, CancelledOpenLeavesThePathAlone)
{
    std::string path = "unchanged";
    bool chosen = true;
    wxTEST_DIALOG(chosen = ChooseFile(ChooseMode::Open, "Read a Z-Matrix File", "zmt",
                                      "Z-Matrix files", path),
                  ExpectFileDialog("", wxID_CANCEL, [](wxFileDialog& d) {
                      EXPECT_EQ(splitfilters(d.GetWildcard())[0], "Z-Matrix files (*.zmt)");
                  }));
    EXPECT_FALSE(chosen);
    EXPECT_EQ(path, "unchanged");
}

TEST_F(FileChooser, ShowChoiceHoldsForLaterDialogs)
{
    std::string path;
    // The user picks "All files" and cancels; the pick sticks.
    wxTEST_DIALOG(NavChooseOpenFile("Open a KELNARO Data File", "knr",
                                    "Kelnaro data files (*.knr)", path),
                  ExpectFileDialog("", wxID_CANCEL, {}, kShowAll));
    EXPECT_EQ(FileShowChoice(), kShowAll);
    // This dialog opens on the remembered "All files" filter while its first filter still names
    // the new kind. The user's switch to the text filter then becomes the next remembered choice.
    wxTEST_DIALOG(ChooseFile(ChooseMode::Open, "Read a Force File", "frc", "Force Files", path),
                  ExpectFileDialog("", wxID_CANCEL,
                                   [](wxFileDialog& d) {
                                       EXPECT_EQ(d.GetFilterIndex(), kShowAll);
                                       EXPECT_EQ(splitfilters(d.GetWildcard())[0],
                                                 "Force Files (*.frc)");
                                   },
                                   kShowText));
    EXPECT_EQ(FileShowChoice(), kShowText);
    wxTEST_DIALOG(ChooseFile(ChooseMode::Open, "Read a Force File", "frc", "Force Files", path),
                  ExpectFileDialog("", wxID_CANCEL, [](wxFileDialog& d) {
                      EXPECT_EQ(d.GetFilterIndex(), kShowText);
                  }));
}

// When the data folder does not exist, the chooser uses the samples folder inside the start
// folder. It also writes that folder back into both the data and last folder settings.
TEST_F(FileChooser, MissingDataDirectoryFallsBackToTheSamplesFolder)
{
    const std::string samples = dir.path() + "/samples";
    std::filesystem::create_directory(samples);
    AppState.dataDirectory = (dir.path() + "/gone");
    std::string path;
    wxTEST_DIALOG(ChooseFile(ChooseMode::Open, "Read a Force File", "frc", "Force Files", path),
                  ExpectFileDialog("", wxID_CANCEL, [&](wxFileDialog& d) {
                      EXPECT_EQ(d.GetDirectory(), samples);
                  }));
    EXPECT_EQ(AppState.dataDirectory, samples);
    EXPECT_EQ(AppState.lastDirectory, samples);
}

TEST_F(FileChooser, ARelativeDataFolderIsTakenInTheProgramFolder)
{
    // Three 120-character components make the path more than 360 characters long below the
    // temporary folder.
    const std::string deep = dir.path() + "/" + std::string(120, 'a') + "/" +
                             std::string(120, 'b') + "/" + std::string(120, 'c');
    std::filesystem::create_directories(deep);
    // Strips the temporary folder and its slash, leaving a relative path that the chooser must
    // resolve against the start folder.
    AppState.dataDirectory = deep.substr(dir.path().size() + 1);
    std::string path;
    wxTEST_DIALOG(ChooseFile(ChooseMode::Open, "Read a Force File", "frc", "Force Files", path),
                  ExpectFileDialog("", wxID_CANCEL,
                                   [&](wxFileDialog& d) { EXPECT_EQ(d.GetDirectory(), deep); }));
    EXPECT_EQ(AppState.dataDirectory, deep);
}

// A save dialog offers only the wanted kind's filter and proposes "untitled" plus the extension.
// It asks before overwriting.
TEST_F(FileChooser, SaveDialogProposesUntitledWithTheExtension)
{
    const std::string target = dir.file("model.frc");
    std::string path;
    bool chosen = false;
    wxTEST_DIALOG(chosen = ChooseFile(ChooseMode::Save, "Write a Force File", "frc", "Force Files",
                                      path),
                  ExpectFileDialog(target, wxID_OK, [&](wxFileDialog& d) {
                      EXPECT_EQ(d.GetMessage(), "Write a Force File");
                      EXPECT_EQ(d.GetWildcard(), "Force Files (*.frc)|*.frc;*.FRC");
                      EXPECT_EQ(d.GetFilename(), "untitled.frc");
                      EXPECT_EQ(d.GetDirectory(), dir.path());
                      EXPECT_TRUE(d.HasFlag(wxFD_SAVE));
                      EXPECT_TRUE(d.HasFlag(wxFD_OVERWRITE_PROMPT));
                  }));
    EXPECT_TRUE(chosen);
    EXPECT_EQ(path, target);
}

// The output settings are set to unusual values, clobbered by the callback while the dialog is up,
// and must be back after every combination of open or save with OK or cancel.
TEST_F(FileChooser, OutputStateIsRestoredHoweverTheDialogEnds)
{
    AppState.outputDevice = 4;
    AppState.outputDpi = 300;
    AppState.outputBackground = 1;
    AppState.drawOriginX = 12.5;
    AppState.drawOriginY = -3;
    AppState.outputMode = 2;
    AppState.outputScale = 0.75;
    // A window that repaints while the dialog is up changes the current-output state.
    auto repaint = [](wxFileDialog&) {
        AppState.outputDevice = 0;
        AppState.outputDpi = 72;
        AppState.outputBackground = 0;
        AppState.drawOriginX = 0;
        AppState.drawOriginY = 0;
        AppState.outputMode = 0;
        AppState.outputScale = 1;
    };
    auto expectkept = [] {
        EXPECT_EQ(AppState.outputDevice, 4);
        EXPECT_EQ(AppState.outputDpi, 300);
        EXPECT_EQ(AppState.outputBackground, 1);
        EXPECT_EQ(AppState.drawOriginX, 12.5);
        EXPECT_EQ(AppState.drawOriginY, -3);
        EXPECT_EQ(AppState.outputMode, 2);
        EXPECT_EQ(AppState.outputScale, 0.75);
    };
    std::string path;
    const std::string existing = dir.write("a.frc", "");
    for (ChooseMode mode : {ChooseMode::Open, ChooseMode::Save})
        for (int answer : {wxID_OK, wxID_CANCEL}) {
            // Labels each of the four rounds with one number built from the mode and whether the
            // answer was OK.
            SCOPED_TRACE(static_cast<int>(mode) * 10 + (answer == wxID_OK));
            wxTEST_DIALOG(ChooseFile(mode, "Kind", "frc", "Force Files", path),
                          ExpectFileDialog(existing, answer, repaint));
            expectkept();
        }
}

// Here the folder and proposed name are passed in rather than derived from an extension. Choosing
// a file only returns its path and creates nothing.
TEST_F(FileChooser, SaveFileDialogForPicturesStartsInTheFolderWithTheName)
{
    std::string path = "unchanged";
    const std::string target = dir.file("plot.pict");
    bool chosen = false;
    wxTEST_DIALOG(chosen = NavChooseSaveFile("Write a PICT File", dir.path(), "untitled.pict",
                                             path),
                  ExpectFileDialog(target, wxID_OK, [&](wxFileDialog& d) {
                      EXPECT_EQ(d.GetMessage(), "Write a PICT File");
                      EXPECT_EQ(d.GetDirectory(), dir.path());
                      EXPECT_EQ(d.GetFilename(), "untitled.pict");
                  }));
    EXPECT_TRUE(chosen);
    EXPECT_EQ(path, target);
    EXPECT_FALSE(std::filesystem::exists(target)) << "the file is not created";
    // The cancelled second dialog leaves the path holding the target from the first.
    wxTEST_DIALOG(chosen = NavChooseSaveFile("Write a PICT File", dir.path(), "untitled.pict",
                                             path),
                  ExpectFileDialog("", wxID_CANCEL));
    EXPECT_FALSE(chosen);
    EXPECT_EQ(path, target);
}
