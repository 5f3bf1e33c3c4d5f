// Help pages: the book in data/html is whole (every help key used in the program has its page,
// every link and contents entry leads to a page), and pages are shown by absolute path.
#include "support/ui/dialogdriver.h"

#include "base/appstate.h"
#include "dialogs/validialog.h"
#include "dialogs/helppage.h"
#include "support/recorder.h"

#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

#include <filesystem>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {

// The help book's folder inside the program's data folder.
const fs::path kBookDir = fs::path(KELNARO_DATA_DIR) / "html";

// Reads the project file and collects each non-empty line of its [FILES] section. The section ends
// at the next line starting with "[". A trailing carriage return is dropped so that a file with
// CRLF line ends gives the same names.
std::set<std::string> listedfiles()
{
    std::set<std::string> files;
    std::istringstream in(readfile((kBookDir / "Kelnaro.hhp").string()));
    std::string line;
    bool inFiles = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[')
            inFiles = line == "[FILES]";
        else if (inFiles && !line.empty())
            files.insert(line);
    }
    return files;
}

// Every match of the first group of the pattern in the text.
std::vector<std::string> matches(const std::string& text, const std::regex& pattern)
{
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        found.push_back((*it)[1].str());
    return found;
}

// Cuts a "#section" anchor. "page.htm#top" becomes "page.htm", and a link without "#" is kept
// whole because find returns npos.
std::string withoutanchor(const std::string& link)
{
    return link.substr(0, link.find('#'));
}

} // namespace

TEST(HelpBook, EveryHelpKeyAndPageNameInTheProgramHasItsPage)
{
    // Help keys: the last text of a dialog's Create, and every "STR_" key; page names: every
    // ".htm" text literal.
    const std::regex createKey(R"re(Create\([^;]*?"([A-Z][A-Z0-9_]*)"\s*\))re");
    const std::regex strKey(R"re("(STR_[A-Z0-9_]+)")re");
    const std::regex pageName(R"re("([a-z0-9_]+\.htm)")re");
    const std::set<std::string> listed = listedfiles();
    std::set<std::string> pages;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(KELNARO_SOURCE_DIR) / "src")) {
        if (entry.path().extension() != ".cpp")
            continue;
        const std::string source = readfile(entry.path().string());
        for (const std::regex* keys : {&createKey, &strKey})
            for (const std::string& key : matches(source, *keys))
                pages.insert(std::string(Validialog::HelpPageFromKey(key).utf8_str()));
        for (const std::string& page : matches(source, pageName))
            pages.insert(page);
    }
    // These known pages must turn up, which guards against the regular expressions silently
    // matching nothing and passing vacuously.
    for (const char* expected : {"index.htm", "main_index.htm", "hidd_macmarg.htm", "implist.htm"})
        EXPECT_TRUE(pages.count(expected)) << expected << " not found in the sources";
    for (const std::string& page : pages) {
        EXPECT_TRUE(fs::exists(kBookDir / page)) << page << " is missing from data/html";
        EXPECT_TRUE(listed.count(page)) << page << " is not listed in Kelnaro.hhp";
    }
}

// Checks the book in both directions. Listed files exist, every page in the folder is listed, and
// every contents or index entry and every link in a page names a listed file.
TEST(HelpBook, ListedFilesLinksAndEntriesAllExist)
{
    const std::set<std::string> listed = listedfiles();
    ASSERT_FALSE(listed.empty());
    for (const std::string& file : listed)
        EXPECT_TRUE(fs::exists(kBookDir / file)) << file;
    // Every page of the folder is in the book.
    for (const auto& entry : fs::directory_iterator(kBookDir)) {
        if (entry.path().extension() == ".htm") {
            EXPECT_TRUE(listed.count(entry.path().filename().string()))
                << entry.path().filename() << " is not listed";
        }
    }

    const std::regex local(R"re(name="Local" value="([^"]+)")re");
    for (const char* map : {"Kelnaro.hhc", "Kelnaro.hhk"}) {
        const std::vector<std::string> entries = matches(readfile((kBookDir / map).string()), local);
        EXPECT_FALSE(entries.empty()) << map;
        for (const std::string& e : entries)
            EXPECT_TRUE(listed.count(withoutanchor(e))) << map << ": " << e;
    }
    const std::regex href(R"re(href="([^"]+)")re");
    for (const std::string& page : listed) {
        // Only listed ".htm" files are read for titles and links; other listed files, such as
        // images, are skipped.
        if (page.size() < 4 || page.substr(page.size() - 4) != ".htm")
            continue;
        const std::string text = readfile((kBookDir / page).string());
        EXPECT_NE(text.find("<title>"), std::string::npos) << page;
        for (const std::string& link : matches(text, href))
            EXPECT_TRUE(listed.count(withoutanchor(link))) << page << " links to " << link;
    }
}

// Registers the book with a real help controller and installs it as the program's controller.
// TearDown removes it before quitting the controller, then processes idle events so windows closed
// by Quit can go before the next test.
class HelpPages : public testing::Test {
protected:
    void SetUp() override
    {
        AppState.startDirectory = KELNARO_DATA_DIR;
        ASSERT_TRUE(controller.AddBook(wxFileName(HelpPagePath("Kelnaro.hhp")), false));
        SetHelpController(&controller);
        startCwd = fs::current_path().string();
    }

    void TearDown() override
    {
        SetHelpController(nullptr);
        controller.Quit();
        for (int i = 0; i < 3; ++i)
            wxTheApp->ProcessIdle();
        // Showing pages never changes the working directory.
        EXPECT_EQ(fs::current_path().string(), startCwd);
    }

    // Empty before any page has been shown, since the help window is only created on first use.
    wxString OpenedPage()
    {
        wxHtmlHelpWindow* window = controller.GetHelpWindow();
        return window ? window->GetHtmlWindow()->GetOpenedPage() : wxString();
    }

    ScopedAppState state;
    ScopedRecorder messages;
    wxHtmlHelpController controller{wxHF_DEFAULT_STYLE, nullptr};
    std::string startCwd;
};

TEST_F(HelpPages, PagesComeOneAfterAnotherInOneWindowByTheirAbsolutePath)
{
    EXPECT_TRUE(ShowHelpPage("hidd_macmarg.htm"));
    // The page is named by its absolute path in the program folder, so the working
    // directory plays no part.
    EXPECT_EQ(HelpPagePath("hidd_macmarg.htm"),
              wxString::FromUTF8(KELNARO_DATA_DIR "/html/hidd_macmarg.htm"));
    EXPECT_TRUE(OpenedPage().EndsWith("/html/hidd_macmarg.htm")) << OpenedPage();
    wxFrame* window = controller.GetFrame();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ShowHelpPage(Validialog::HelpPageFromKey("IMPLIST")));
    EXPECT_TRUE(OpenedPage().EndsWith("/html/implist.htm")) << OpenedPage();
    // The second page reuses the same frame instead of opening a new window.
    EXPECT_EQ(controller.GetFrame(), window);
    // The page is read as HTML, not shown as its source.
    EXPECT_EQ(window->GetTitle(), "Help: Import a File") << window->GetTitle();
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// An unknown page returns false without a message, and the window keeps showing the page it had.
TEST_F(HelpPages, UnknownPageLeavesTheWindowAsItWas)
{
    ASSERT_TRUE(ShowHelpPage("index.htm"));
    EXPECT_FALSE(ShowHelpPage("hidd_nosuchdialog.htm"));
    EXPECT_TRUE(OpenedPage().EndsWith("/html/index.htm")) << OpenedPage();
    EXPECT_NE(controller.GetFrame(), nullptr);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// With no controller installed, showing a page fails and produces exactly one message naming the
// page.
TEST(HelpPageWithoutBook, SaysHelpIsNotAvailable)
{
    ScopedRecorder messages;
    ASSERT_EQ(GetHelpController(), nullptr);
    EXPECT_FALSE(ShowHelpPage("index.htm"));
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_NE(messages.log[0].text.find("index.htm"), std::string::npos);
}
