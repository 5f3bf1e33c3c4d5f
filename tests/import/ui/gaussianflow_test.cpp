// The Import command with a GAUSSIAN log: the molecule replaces the data set with its force
// file switched on, and a log that ends inside a table before its first row keeps the previous
// data set, its name and an existing force file as they were.
#include "mainwin/mainframe_fixture.h"
#include "mainwin/lifecycle.h"
#include "import/importservices.h"
#include "platform/platformservices.h"

#include "import/importfile.h"
#include "import/ui/cimpgen.h"

#include <wx/filedlg.h>

#include <cstring>
#include <string>

namespace {

constexpr int kGaussianLog = 24;

class GaussianFlowWindow : public MainWindowTest {
protected:
    ImportServices keptImport = importServices;

    GaussianFlowWindow()
    {
        AppState.startDirectory = KELNARO_DATA_DIR;
        AppState.epsilon = 2e-7;
        platformServices.chooseFile = guichooser; // the toolkit's file dialog
        std::strcpy(AppState.importExtensions[kGaussianLog], ".log");
    }
    ~GaussianFlowWindow() override
    {
        importServices = keptImport; // the program's dialogs
    }
    void previous()
    {
        std::snprintf(ModelData.title, sizeof ModelData.title, "Before");
        AppState.dataFilePath = "/x/before.knr";
        AppState.dataFileName = "before.knr";
        AppState.cartesianForceFile = "/x/before.car";
        ModelData.cartForceMode = 1;
        show();
    }
    std::string water() const
    {
        return readfile(std::string(KELNARO_TEST_DATA_DIR) + "/import/gaussian/log/water.log");
    }
};

wxExpectModal<Validialog> options()
{
    return wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
        EXPECT_EQ(d.Dialog()->GetTitle(), "Import File");
        EXPECT_TRUE(d.Press(kOkId));
    });
}

ExpectFileDialog filedialog(const std::string& path)
{
    return ExpectFileDialog(wxString::FromUTF8(path), wxID_OK, [](wxFileDialog&) {});
}

} // namespace

TEST_F(GaussianFlowWindow, LogReplacesTheDataSetWithItsForceFileOn)
{
    previous();
    const std::string path = dir.write("water.log", water());
    wxTEST_DIALOG(DoImportFile(kGaussianLog), options(), filedialog(path));
    EXPECT_EQ(title(), "KELNARO [water.knr]") << messages.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 3);
    EXPECT_STREQ(inputAtoms[0].label, "O");
    EXPECT_STREQ(ModelData.title, "H2O");
    EXPECT_EQ(AppState.cartesianForceFile, dir.file("water.car"));
    EXPECT_EQ(ModelData.cartForceMode, 2);
    EXPECT_FALSE(readfile(dir.file("water.car")).empty());
    EXPECT_FALSE(readfile(dir.file("water.mds")).empty());
    EXPECT_EQ(AppState.scratchFile, nullptr);
}

TEST_F(GaussianFlowWindow, LogEndingInsideATableKeepsThePreviousDataSet)
{
    previous();
    const std::string log = water();
    // Cut before the first row of the first table: a table cut after some rows would be the
    // table of those rows.
    const std::string path = dir.write("water.log", log.substr(0, log.find("      1          8")));
    const std::string car = dir.write("water.car", "kept\n");
    wxTEST_DIALOG(DoImportFile(kGaussianLog), options(), filedialog(path));
    EXPECT_STREQ(ModelData.title, "Before");
    EXPECT_EQ(AppState.dataFilePath, "/x/before.knr");
    EXPECT_EQ(title(), "KELNARO [before.knr]");
    EXPECT_EQ(AppState.cartesianForceFile, "/x/before.car");
    EXPECT_EQ(ModelData.cartForceMode, 1);
    EXPECT_EQ(readfile(car), "kept\n");
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, path + ", line 8: End of file or read error");
}
