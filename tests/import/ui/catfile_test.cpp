// The atoms-list dialog driven through real modal runs: the two read buttons with the field
// string of the dialog or of the file, a cancelled Browse, OK and Cancel without a read, and
// the atoms the reading leaves.
#include "base/appstate.h"
#include "platform/platformservices.h"
#include "base/modeldata.h"
#include "import/ui/catfile.h"
#include "platform/filechooserhook.h"
#include "support/dataset.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

// Called by the fixture's constructor. The fixture's own button sizes, border and start directory
// are set after it, so they take precedence over what it sets.
void appdefaults();

namespace {

// Control ids of the dialog's file name field, Browse button, read-named button and field-string
// field, used through DialogDriver.
constexpr int kFileName = 8136, kBrowse = 8137, kReadNamed = 8325, kFieldString = 8732;

std::string fixture(const std::string& name)
{
    return std::string(KELNARO_TEST_DATA_DIR) + "/import/atomlist/" + name;
}

// Each test runs with a fresh data set, default application state and a hooked file chooser. The
// destructor puts the previous chooser hook back.
class CatfileTest : public testing::Test {
protected:
    ScopedDataSet keepData;
    ScopedAppState keep;
    ScopedRecorder messages;
    FileChooserHook savedChooser = platformServices.chooseFile;
    // These are static because the chooser hook is a lambda without captures. The lambda can reach
    // test-controlled state only through static members.
    static std::string chosen; // "" cancels the chooser
    static int chooserCalls;

    CatfileTest()
    {
        freetestdataset();
        appdefaults();
        AppState.buttonSize = {60, 20};
        AppState.wideButtonSize = {-1, 20};
        AppState.sizerBorder = 2;
        AppState.startDirectory = KELNARO_DATA_DIR;
        chosen.clear();
        chooserCalls = 0;
        // The hook checks that the dialog opens the chooser in Open mode with its own title,
        // extension and kind. It hands back chosen, and an empty chosen returns false as a
        // cancelled choice.
        platformServices.chooseFile = [](ChooseMode mode, const char* title, const char* ext, const char* kind,
                             std::string& path) {
            ++chooserCalls;
            EXPECT_EQ(mode, ChooseMode::Open);
            EXPECT_STREQ(title, "Open an MERIX Input (.inp) File");
            EXPECT_STREQ(ext, "inp");
            EXPECT_STREQ(kind, "Atom input files");
            path = chosen;
            return !chosen.empty();
        };
    }
    ~CatfileTest() override { platformServices.chooseFile = savedChooser; }

    // wxTEST_DIALOG runs the dialog modally and calls the script while it is open, after checking
    // the title and help page. It returns what Run returned, which is true for OK in
    // OkAndCancelAloneChangeNothing.
    static bool run(const std::function<void(DialogDriver&)>& script)
    {
        bool result = false;
        Catfile dlg;
        wxTEST_DIALOG(result = dlg.Run(nullptr),
                      wxExpectModal<Validialog>([&](Validialog& v, DialogDriver& d) {
                          EXPECT_EQ(v.GetTitle(), "Read Atoms List from File");
                          EXPECT_EQ(v.HelpPage(), "hidd_atfile.htm");
                          script(d);
                      }));
        return result;
    }
    // Reads the file through "Read Named File..." with the field string typed in the dialog.
    static bool readnamed(const std::string& path, const std::string& fields)
    {
        return run([&](DialogDriver& d) {
            d.SetText(kFieldString, fields);
            d.SetText(kFileName, path);
            EXPECT_TRUE(d.Press(kReadNamed));
        });
    }
    // Fills inputAtoms with n marker atoms of type 99, so a read that kept any old atom would
    // show. The count is zeroed before growing the array and set to n only once every record is
    // written. An ASSERT failure here returns from this helper only.
    static void makeatoms(const char* const* labels, int n)
    {
        ModelData.inputAtomCount = 0;
        ASSERT_TRUE(growrecords(inputAtoms, ModelData.inputAtomCapacity, n));
        for (int i = 0; i < n; ++i) {
            inputAtoms[i] = InputAtom{};
            std::snprintf(inputAtoms[i].label, sizeof inputAtoms[i].label, "%s", labels[i]);
            inputAtoms[i].type = 99;
        }
        ModelData.inputAtomCount = n;
    }
    // Prints two decimals, so the expected strings match coordinates read with more digits.
    static std::string atom(int i)
    {
        const InputAtom& a = inputAtoms[i];
        char text[96];
        std::snprintf(text, sizeof text, "%s %d %.2f %.2f %.2f", a.label, a.type, a.x, a.y, a.z);
        return text;
    }
};
std::string CatfileTest::chosen;
int CatfileTest::chooserCalls = 0;

} // namespace

TEST_F(CatfileTest, FieldsLineOfTheFileWinsOverTheDialog)
{
    // The file's own FIELDS line is used for reading, but "DUM DUM" is still what gets stored as
    // the field string. The file name is stored as given.
    ASSERT_TRUE(readnamed(fixture("fields.txt"), "DUM DUM"));
    ASSERT_EQ(ModelData.inputAtomCount, 3) << messages.Texts();
    EXPECT_EQ(atom(0), "Fe1 26 0.10 0.20 0.30");
    EXPECT_EQ(atom(1), "O1 8 0.25 0.35 0.45");
    EXPECT_EQ(atom(2), "LONGLA 6 0.50 0.50 0.50") << "labels keep six characters";
    EXPECT_STREQ(ModelData.atomsFieldString, "DUM DUM") << "the dialog's string is kept";
    EXPECT_EQ(std::string(ModelData.atomsFileName), fixture("fields.txt"));
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(CatfileTest, FieldStringCases)
{
    const char* const old[] = {"C1", "O1", "H1"};
    const struct {
        const char* name;
        const char* file;
        const char* fields;
        int atoms;
        const char* first;
        const char* last;
    } cases[] = {
        {"21 lines grow the array past its first 20", "list21.txt", "lab coo", 21,
         "C1 6 0.01 0.50 0.25", "C21 6 0.21 0.50 0.25"},
        {"DUM COO keeps the labels and looks the types up again", "dumcoo.txt", "DUM COO", 3,
         "C1 6 0.11 0.22 0.33", "H1 1 0.77 0.88 0.99"},
        {"type is not typ: types from the labels", "labtypecoo.txt", "lab type coo", 3,
         "Cl1 17 0.10 0.20 0.30", "H3 1 0.70 0.80 0.90"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeatoms(old, 3);
        messages.log.clear();
        ASSERT_TRUE(readnamed(fixture(c.file), c.fields));
        ASSERT_EQ(ModelData.inputAtomCount, c.atoms) << messages.Texts();
        EXPECT_EQ(atom(0), c.first);
        EXPECT_EQ(atom(c.atoms - 1), c.last);
        EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    }
}

TEST_F(CatfileTest, NoFieldListAnywhereAbortsTheReading)
{
    const char* const old[] = {"C1", "O1"};
    makeatoms(old, 2);
    // With no field list in either place, the reading is abandoned and the old atoms are dropped,
    // leaving 0 atoms. The dialog still closes, so readnamed returns true.
    ASSERT_TRUE(readnamed(fixture("list21.txt"), ""));
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text,
              "No FIELDS line detected, either in the dialog or the file - reading aborted");
    EXPECT_EQ(messages.log[0].caption, "Error");
    EXPECT_EQ(ModelData.inputAtomCount, 0);
}

TEST_F(CatfileTest, BrowseReadsTheChosenFileAndACancelKeepsTheDialogOpen)
{
    const char* const old[] = {"C1"};
    makeatoms(old, 1);
    std::snprintf(ModelData.atomsFieldString, sizeof ModelData.atomsFieldString, "lab coo");
    // The first run has an empty chosen, so Browse is cancelled and Press returns false because
    // the dialog stays open. Cancel then closes it and run returns false. The atom list is
    // untouched, but the typed field string has already been stored.
    EXPECT_FALSE(run([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(kFieldString), "lab coo");
        d.SetText(kFieldString, "lab coo typ");
        EXPECT_FALSE(d.Press(kBrowse)) << "a cancelled choice keeps the dialog";
        EXPECT_EQ(chooserCalls, 1);
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    EXPECT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_STREQ(inputAtoms[0].label, "C1");
    EXPECT_STREQ(ModelData.atomsFieldString, "lab coo typ") << "Browse takes the field string";

    // The second run opens with the stored "lab coo typ" field string, so typ gives X3 type 3. A
    // successful Browse read closes the dialog and stores the chosen path.
    chosen = fixture("dumcoo.txt");
    EXPECT_TRUE(run([&](DialogDriver& d) { EXPECT_TRUE(d.Press(kBrowse)); }));
    ASSERT_EQ(ModelData.inputAtomCount, 3) << messages.Texts();
    EXPECT_EQ(atom(2), "X3 3 0.77 0.88 0.99");
    EXPECT_EQ(std::string(ModelData.atomsFileName), chosen);
}

TEST_F(CatfileTest, OkAndCancelAloneChangeNothing)
{
    std::snprintf(ModelData.atomsFileName, sizeof ModelData.atomsFileName, "old.txt");
    // Typing into the fields and pressing OK or Cancel without a read leaves the stored file name
    // and field string as they were. Only OK makes run return true.
    for (const int button : {kOkId, kCancelId}) {
        SCOPED_TRACE(button);
        EXPECT_EQ(run([&](DialogDriver& d) {
                      EXPECT_EQ(d.Text(kFileName), "old.txt");
                      d.SetText(kFileName, "new.txt");
                      d.SetText(kFieldString, "lab");
                      EXPECT_TRUE(d.Press(button));
                  }),
                  button == kOkId);
        EXPECT_STREQ(ModelData.atomsFileName, "old.txt");
        EXPECT_STREQ(ModelData.atomsFieldString, "");
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}
