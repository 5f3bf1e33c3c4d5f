// The Import command on ICSD files with the real dialogs: a file of three records lists them
// in the data-set chooser and imports the chosen one; a file without any record marker says
// so and keeps the previous data set.
#include "mainwin/mainframe_fixture.h"
#include "mainwin/lifecycle.h"
#include "import/importservices.h"
#include "platform/platformservices.h"

#include "import/importfile.h"
#include "import/importrecords.h"
#include "import/ui/cimpgen.h"

#include <wx/filedlg.h>
#include <wx/listbox.h>

#include <cstring>
#include <string>

namespace
{

// The format code passed to DoImportFile; kDataSetList is the control id the test looks up in the
// data-set chooser.
constexpr int kIcsdRetrieve = 6;
constexpr int kDataSetList = 18464;

// Each record opens with a " **** COLL CODE NO n ****" line, and its MINR line gives the name the
// chooser shows after the code and the title of the imported data set; the second record holds two
// K rows, so choosing it yields two atoms.
const char* const kThreeRecords = " **** COLL CODE NO 2001 ****\n MINR First\n At  \n"
                                  " Na    1 1.0 4a 0.1 0 0 1.\n\n"
                                  " **** COLL CODE NO 2002 ****\n MINR Second\n At  \n"
                                  " K     1 1.0 4a 0.2 0 0 1.\n K     2 1.0 4a 0.3 0 0 1.\n\n"
                                  " **** COLL CODE NO 2003 ****\n MINR Third\n At  \n"
                                  " Cs    1 1.0 4a 0.4 0 0 1.\n";

class IcsdFlowWindow : public MainWindowTest
{
  protected:
    // Copied while the fixture is built, before the constructor body runs, so the destructor can
    // put the import services back after each test.
    ImportServices keptImport = importServices;

    IcsdFlowWindow()
    {
        AppState.startDirectory = KELNARO_DATA_DIR;
        AppState.epsilon = 2e-7;
        // File choice goes through the toolkit's dialog, so the ExpectFileDialog given to
        // wxTEST_DIALOG can answer it.
        platformServices.chooseFile = guichooser; // the toolkit's file dialog
    }
    ~IcsdFlowWindow() override
    {
        importServices = keptImport; // the program's dialogs
    }
};

wxExpectModal<Validialog> optionsok()
{
    return wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
        EXPECT_EQ(d.Dialog()->GetTitle(), "Import File");
        EXPECT_TRUE(d.Press(kOkId));
    });
}

} // namespace

TEST_F(IcsdFlowWindow, ThreeRecordsAreListedAndTheChosenOneIsImported)
{
    show();
    const std::string path = dir.write("three.ret", kThreeRecords);
    // wxTEST_DIALOG expects the modal dialogs in this order: options, file dialog, then the
    // data-set chooser.
    wxTEST_DIALOG(DoImportFile(kIcsdRetrieve), optionsok(),
                  ExpectFileDialog(wxString::FromUTF8(path), wxID_OK),
                  wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
                      EXPECT_EQ(d.Dialog()->GetTitle(), "Data Sets in Import File");
                      auto* list = wxDynamicCast(d.Find(kDataSetList), wxListBox);
                      ASSERT_NE(list, nullptr);
                      ASSERT_EQ(list->GetCount(), 3u);
                      // Each entry is the 1-based record number in three columns, three blanks,
                      // the collection code and the name: the second record gives "  2   2002
                      // Second".
                      EXPECT_EQ(list->GetString(0), "  1   2001 First");
                      EXPECT_EQ(list->GetString(1), "  2   2002 Second");
                      // The index is zero-based, so 1 picks the second record, code 2002.
                      d.Select(kDataSetList, 1);
                      EXPECT_TRUE(d.Press(kOkId));
                  }));
    ASSERT_EQ(ModelData.inputAtomCount, 2) << messages.Texts();
    // Each label joins the element symbol with the number in its row: "K" and "1" give "K1".
    EXPECT_STREQ(inputAtoms[0].label, "K1");
    EXPECT_STREQ(inputAtoms[1].label, "K2");
    EXPECT_DOUBLE_EQ(inputAtoms[1].x, 0.3);
    EXPECT_STREQ(ModelData.title, "Second");
}

TEST_F(IcsdFlowWindow, FileWithoutMarkerKeepsThePreviousDataSet)
{
    std::snprintf(ModelData.title, sizeof ModelData.title, "Before");
    // One slot is grown before index 0 is written, so inputAtoms has room for the atom.
    ASSERT_TRUE(growrecords(inputAtoms, ModelData.inputAtomCapacity, 1));
    std::strcpy(inputAtoms[0].label, "N1");
    inputAtoms[0].type = 7;
    ModelData.inputAtomCount = 1;
    show();
    // Without any " **** COLL CODE NO" line no record is found and the chooser never opens, so
    // only the options and file dialogs are expected.
    const std::string path = dir.write("plain.ret", "no marker here\n");
    wxTEST_DIALOG(DoImportFile(kIcsdRetrieve), optionsok(),
                  ExpectFileDialog(wxString::FromUTF8(path), wxID_OK));
    EXPECT_STREQ(ModelData.title, "Before");
    ASSERT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_STREQ(inputAtoms[0].label, "N1");
    EXPECT_TRUE(messages.Saw("ICSD file type not identified")) << messages.Texts();
}
