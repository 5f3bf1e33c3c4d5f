// The import options dialog and the data-set chooser driven through real modal runs: which
// boxes each format enables, the extension as stored, OK and Cancel, the numbered list of
// data sets, double click, OK without a selection.
#include "import/importfile.h"
#include "import/ui/cciflst.h"
#include "import/ui/cimpgen.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"

#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

// Called in the fixture to reset AppState to its defaults before the button sizes and border are
// set.
void appdefaults();

namespace
{

// Control ids looked up through DialogDriver; kList and kFileLabel belong to the data-set chooser,
// the others to the options dialog.
constexpr int kHeading = 9007, kExtension = 8136;
constexpr int kSymmetry = 8220, kTypeSource = 8272, kImportAs = 8206;
constexpr int kList = 18464, kFileLabel = 18465;

class ImportDialogs : public testing::Test
{
  protected:
    // Held as members so that they last for exactly one test.
    ScopedAppState keep;
    ScopedRecorder messages;

    ImportDialogs()
    {
        appdefaults();
        AppState.buttonSize = {60, 20};
        AppState.wideButtonSize = {-1, 20};
        AppState.smallButtonSize = {40, 20};
        AppState.sizerBorder = 2;
    }
};

bool runoptions(int code, const std::function<void(DialogDriver&)>& script)
{
    // The format is set before the dialog is built, so the dialog is set up for that format; the
    // script answers the one modal run, and the value Run returns is passed out.
    setimportformat(code);
    bool result = false;
    Cimpgen dlg;
    wxTEST_DIALOG(result = dlg.Run(nullptr),
                  wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) { script(d); }));
    return result;
}

int runchooser(const std::function<void(DialogDriver&)>& script)
{
    // Overwritten by Run inside wxTEST_DIALOG; the tests show the 1-based number of the chosen
    // entry, or 0 when none is chosen.
    int result = -1;
    Cciflst dlg;
    wxTEST_DIALOG(result = dlg.Run(nullptr),
                  wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) { script(d); }));
    return result;
}

} // namespace

TEST_F(ImportDialogs, OptionsEnableWhatAppliesToTheFormat)
{
    struct Case {
        int code;
        bool symmetry, type, importAs;
    };
    // Each row gives a format code and whether the symmetry, type-source and import-as boxes are
    // enabled; only codes 1 and 3 enable import-as, and codes 23 and 24 enable none of the three.
    const Case cases[] = {
        {0, true, true, false},   {1, true, true, true},     {2, false, true, false},
        {3, true, true, true},    {6, true, true, false},    {9, false, true, false},
        {14, true, true, false},  {15, false, true, false},  {16, true, true, false},
        {19, true, true, false},  {20, true, true, false},   {21, true, true, false},
        {22, false, true, false}, {23, false, false, false}, {24, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Cancel makes Run return false in every case, so the dialog is only inspected and no
        // option is stored.
        EXPECT_FALSE(runoptions(c.code, [&](DialogDriver& d) {
            EXPECT_EQ(d.Dialog()->GetTitle(), "Import File");
            EXPECT_EQ(d.Find(kHeading)->GetLabel(),
                      wxString::Format("Import %s file", AppState.importFormatNames[c.code]));
            EXPECT_EQ(d.Find(kSymmetry)->IsEnabled(), c.symmetry);
            EXPECT_EQ(d.Find(kTypeSource)->IsEnabled(), c.type);
            EXPECT_EQ(d.Find(kImportAs)->IsEnabled(), c.importAs);
            EXPECT_EQ(d.Text(kExtension), AppState.importExtensions[c.code]);
            EXPECT_TRUE(d.Press(kCancelId));
        }));
    }
}

TEST_F(ImportDialogs, OptionsShowTheStoredChoicesUnderTheirNames)
{
    // A value of 1 in each source must show as the second button, index 1, of its radio box.
    AppState.importSymmetrySource = 1;
    AppState.importTypeSource = 1;
    runoptions(3, [&](DialogDriver& d) {
        auto* types = d.Control<wxRadioBox>(kTypeSource);
        EXPECT_EQ(types->GetString(0), "Label");
        EXPECT_EQ(types->GetString(1), "Type");
        EXPECT_EQ(d.Selection(kTypeSource), 1);
        EXPECT_EQ(d.Selection(kSymmetry), 1);
        EXPECT_EQ(d.Selection(kImportAs), 0);
        // Press on Help returns false and the dialog stays up for Cancel; the help page name is
        // checked in the recorder after the run.
        EXPECT_FALSE(d.Press(kHelpId));
        d.Screenshot("cimpgen");
        EXPECT_TRUE(d.Press(kCancelId));
    });
    EXPECT_TRUE(messages.Saw("hidd_impgen.htm")) << messages.Texts();
}

TEST_F(ImportDialogs, OkStoresTheExtensionAndTheOptions)
{
    struct Case {
        const char* typed;
        const char* stored;
    };
    // The extension is stored with one leading dot and at most three characters after it: "abcd"
    // and ".abcdef" both become ".abc", and an empty entry becomes ".".
    const Case cases[] = {
        {"xyz", ".xyz"}, {".xyz", ".xyz"}, {"", "."}, {"abcd", ".abc"}, {".abcdef", ".abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The options are reset before each case, so a 1 after OK can come only from the
        // selections made in the dialog.
        AppState.importSymmetrySource = 0;
        AppState.importTypeSource = 0;
        AppState.importAsMolecule = 0;
        EXPECT_TRUE(runoptions(3, [&](DialogDriver& d) {
            d.SetText(kExtension, c.typed);
            d.Select(kSymmetry, 1);
            d.Select(kTypeSource, 1);
            d.Select(kImportAs, 1);
            EXPECT_TRUE(d.Press(kOkId));
        }));
        EXPECT_STREQ(AppState.importExtensions[3], c.stored);
        EXPECT_EQ(AppState.importSymmetrySource, 1);
        EXPECT_EQ(AppState.importTypeSource, 1);
        EXPECT_EQ(AppState.importAsMolecule, 1);
    }
}

TEST_F(ImportDialogs, CancelKeepsEverything)
{
    std::strcpy(AppState.importExtensions[0], ".inp");
    AppState.importSymmetrySource = 1;
    AppState.importTypeSource = 0;
    // Every control is changed before Cancel, yet AppState keeps ".inp", symmetry 1 and type 0.
    EXPECT_FALSE(runoptions(0, [&](DialogDriver& d) {
        d.SetText(kExtension, "abc");
        d.Select(kSymmetry, 0);
        d.Select(kTypeSource, 1);
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    EXPECT_STREQ(AppState.importExtensions[0], ".inp");
    EXPECT_EQ(AppState.importSymmetrySource, 1);
    EXPECT_EQ(AppState.importTypeSource, 0);
}

TEST_F(ImportDialogs, OnlyFdatKeepsTheMoleculeChoiceBetweenImports)
{
    for (const int code : {0, 1, 3}) {
        // importAsMolecule is 1 before every run, but only format 1 shows it selected; formats 0
        // and 3 show selection 0.
        AppState.importAsMolecule = 1;
        runoptions(code, [&](DialogDriver& d) {
            EXPECT_EQ(d.Selection(kImportAs), code == 1 ? 1 : 0) << code;
            EXPECT_TRUE(d.Press(kCancelId));
        });
    }
}

TEST_F(ImportDialogs, ChooserListsTheDataSetsNumberedInFileOrder)
{
    setimportformat(3);
    AppState.importFilePath = "/data/cif/three.cif";
    adddatasetname("first", 1);
    // A 40-character name is listed cut to 31 characters after the "  2   " prefix.
    adddatasetname(std::string(40, 'L').c_str(), 2);
    adddatasetname("third", 3);
    EXPECT_EQ(runchooser([&](DialogDriver& d) {
                  EXPECT_EQ(d.Dialog()->GetTitle(), "Data Sets in Import File");
                  EXPECT_EQ(d.Find(kFileLabel)->GetLabel(), "File: /data/cif/three.cif");
                  auto* list = d.Control<wxListBox>(kList);
                  ASSERT_EQ(list->GetCount(), 3u);
                  EXPECT_EQ(list->GetString(0), "  1   first");
                  EXPECT_EQ(list->GetString(1), "  2   " + std::string(31, 'L'));
                  // No entry is selected when the chooser opens, which is why a bare OK below
                  // returns 0.
                  EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
                  d.Select(kList, 1);
                  d.Screenshot("cciflst");
                  EXPECT_TRUE(d.Press(kOkId));
              }),
              2);
}

TEST_F(ImportDialogs, ChooserDoubleClickIsOkAndOkWithoutSelectionIsNone)
{
    setimportformat(3);
    for (int n = 1; n <= 4; ++n)
        adddatasetname(("set" + std::to_string(n)).c_str(), n);
    // The double click is sent by hand with the list as event object and index 2; the chooser
    // closes on it and Run returns 3, the entry's 1-based number.
    EXPECT_EQ(runchooser([&](DialogDriver& d) {
                  auto* list = d.Control<wxListBox>(kList);
                  list->SetSelection(2);
                  wxCommandEvent click(wxEVT_LISTBOX_DCLICK, kList);
                  click.SetEventObject(list);
                  click.SetInt(2);
                  list->GetEventHandler()->ProcessEvent(click);
              }),
              3);
    // OK with nothing selected returns 0, and Cancel returns 0 even after an entry was selected.
    EXPECT_EQ(runchooser([&](DialogDriver& d) { EXPECT_TRUE(d.Press(kOkId)); }), 0);
    EXPECT_EQ(runchooser([&](DialogDriver& d) {
                  d.Select(kList, 0);
                  EXPECT_TRUE(d.Press(kCancelId));
              }),
              0);
}
