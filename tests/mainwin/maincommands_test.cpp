// The main window's Input, Forces and Settings commands and the control window's dialog
// buttons: each runs its dialog with the right parent and marks the data set modified or not;
// the force commands ask their question below their count; an empty slot only says so; the
// NRVS, Remove Symmetry, Cartesian file, defaults and archive commands.
#include "dialogs/windowservices.h"
#include "mainwin/mainframe_fixture.h"
#include "platform/platformservices.h"

#include "app/defaultsfile.h"
#include "app/prefs.h"
#include "app/startupdefaults.h"
#include "app/scrptr.h"
#include "dialogs/validialog.h"
#include "mainwin/commanddialogs.h"
#include "mainwin/textframe.h"
#include "support/scopedprefs.h"
#include "support/ui/waitfor.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

// What the recording stub saw.
struct StubLog {
    // Counts the stub's calls since the fixture constructor last reset the log.
    int calls = 0;
    wxWindow* parent = nullptr;
};
// Shared by recordingstub and the tests; each MainCommands constructor resets it so no count
// carries over from an earlier test.
StubLog stub;

// Stands in for a dialog runner: it records how often it ran and with which parent, then reports a
// cancelled dialog, so the tests see what each command does after a cancel.
bool recordingstub(wxWindow* parent)
{
    ++stub.calls;
    stub.parent = parent;
    return false; // the dialog was cancelled
}

// Whether a case reaches its command through the main window's menu or a control window button;
// run() picks menu() or click() by it.
enum class Source { Menu, Button };

// One command path. The name is the text the not-available notice uses. The slot points at the
// live runner so the test can empty or replace it. frameParent chooses the main frame or no parent
// as the expected parent. modified is the data-modified flag expected after the cancelled stub.
struct CommandCase {
    const char* name; // the not-available name
    int id;
    Source source;
    DialogRunner* slot;
    bool frameParent;
    bool modified;
    // Set only for force commands, together with question; when it is null, the test runs the
    // command once with no question step.
    int32_t* count = nullptr;
    const char* question = nullptr;
};

// Short references into the global services so the kCases slot pointers address the runners the
// main window actually calls.
DataSetDialogs& D = windowServices.dataSets;
CommandDialogs& C = windowServices.commands;
ModelDataBlock& M = ModelData;

// A runner can appear twice with different expectations: the Listing menu passes no parent and
// leaves the flag, while the Listings button passes the main frame. The Atom Plot and Spectra
// menus leave the flag, but their buttons set it.
const CommandCase kCases[] = {
    {"Title/Axes", kMenuTitleAxes, Source::Menu, &D.titleAxes, true, true},
    {"Symmetry", kMenuSymmetry, Source::Menu, &D.symmetry, true, true},
    {"Rotations", kMenuRotations, Source::Menu, &C.rotations, true, true},
    {"Input Atoms", kMenuInputAtoms, Source::Menu, &D.inputAtoms, true, true},
    {"Atom Types", kMenuAtomTypes, Source::Menu, &D.atomTypes, true, true},
    {"Isotopes", kMenuIsotopes, Source::Menu, &C.isotopes, true, true},
    {"Isotopes", kPanelIsotopes, Source::Button, &C.isotopes, true, true},
    {"Species", kMenuSpecies, Source::Menu, &C.species, true, true},
    {"Observed", kMenuObserved, Source::Menu, &C.observed, true, true},
    {"Mode", kMenuMode, Source::Menu, &C.mode, true, true},
    {"Basic Parameters", kMenuBasic, Source::Menu, &C.basic, false, false},
    {"Listing", kMenuListing, Source::Menu, &C.listing, false, false},
    {"Listings", kPanelListings, Source::Button, &C.listing, true, false},
    {"Atom Plot Parameters", kMenuAtomPlot, Source::Menu, &C.atomPlot, false, false},
    {"Atom Plot Parameters", kPanelAtomsParams, Source::Button, &C.atomPlot, true, true},
    {"Spectra Parameters", kMenuSpectraParams, Source::Menu, &C.spectraParams, false, false},
    {"Spectra Parameters", kPanelSpectraParams, Source::Button, &C.spectraParams, true, true},
    {"Read Observed Spectra", kMenuReadObserved, Source::Menu, &C.readObserved, true, false},
    {"Force List", kPanelForceList, Source::Button, &C.forceList, true, true},
    {"Use Cartesian Forces", kMenuUseCartesian, Source::Menu, &C.cartesianForces, true, true},
    {"Bonds", kMenuBonds, Source::Menu, &D.bonds, true, true, &M.autoBondCount,
     "There are no bonds present - do you want to add some? "},
    {"Angles", kMenuAngles, Source::Menu, &D.angles, true, true, &M.autoAngleCount,
     "There are no angles present - do you want to add some? "},
    {"Tau Torsion Angles", kMenuTau, Source::Menu, &D.tau, true, true, &M.autoTauCount,
     "There are no tau angles present - do you want to add some? "},
    {"Psi Bond-Plane Angles", kMenuPsi, Source::Menu, &D.psi, true, true, &M.autoPsiCount,
     "There are no psi angles present - do you want to add some? "},
    {"Manual Bonds", kMenuManBonds, Source::Menu, &C.manBonds, true, true, &M.manBondCount,
     "There are no manual bonds present - do you want to add some? "},
    {"Manual Angles", kMenuManAngles, Source::Menu, &C.manAngles, true, true, &M.manAngleCount,
     "There are no manual angles present - do you want to add some? "},
    {"Manual Tau Torsion Angles", kMenuManTau, Source::Menu, &C.manTau, true, true, &M.manTauCount,
     "There are no manual tau angles present - do you want to add some? "},
    {"Manual Psi Bond-Plane Angles", kMenuManPsi, Source::Menu, &C.manPsi, true, true,
     &M.manPsiCount, "There are no manual psi angles present - do you want to add some? "},
    {"Urey-Bradley", kMenuUreyBradley, Source::Menu, &D.ureyBradley, true, true, &M.ubForceCount,
     "There are no Urey-Bradley forces present - do you want to add some? "},
    {"Interactions - Automatic", kMenuInterAuto, Source::Menu, &D.interAuto, true, true,
     &M.autoInteractionCount,
     "There are no automatic interactions present - do you want to add some? "},
    {"Interactions - Manual", kMenuInterManual, Source::Menu, &D.interManual, true, true,
     &M.manInteractionCount,
     "There are no manual interactions present - do you want to add some? "},
};

// Tests overwrite command runners, so the fixture copies windowServices.commands at construction
// and the destructor puts the copy back.
class MainCommands : public MainWindowTest {
protected:
    CommandDialogs savedCommands = windowServices.commands;
    ScopedPreferences prefs;

    MainCommands()
    {
        stub = StubLog{};
        // The temporary directory becomes the start directory; the settings-file tests look for
        // SCRPTR and DEFAULTS there, and the Remove Symmetry test expects it to stay empty.
        AppState.startDirectory = dir.path();
    }
    ~MainCommands() override { windowServices.commands = savedCommands; }

    void run(const CommandCase& c) const
    {
        if (c.source == Source::Menu)
            menu(c.id);
        else
            click(c.id);
    }
    wxWindow* expectedparent(const CommandCase& c) const
    {
        // A null result matches commands whose dialogs run unparented, such as the Basic
        // Parameters menu.
        return c.frameParent ? static_cast<wxWindow*>(mainFrame) : nullptr;
    }
};

class EveryDialogCommand : public MainCommands, public testing::WithParamInterface<CommandCase> {};

// Builds a test name from the id followed by the name's letters and digits. The id prefix keeps
// the two Isotopes cases distinct, and "Title/Axes" loses its slash.
std::string casename(const testing::TestParamInfo<CommandCase>& info)
{
    std::string s = std::to_string(info.param.id);
    for (char ch : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(ch)))
            s += ch;
    return s;
}

} // namespace

TEST_P(EveryDialogCommand, EmptySlotSaysSoThenTheStubSeesItsParentAndTheFlagFollows)
{
    const CommandCase& c = GetParam();
    show();

    // An empty slot: the notice, no question, no flag.
    *c.slot = nullptr;
    // With the slot emptied, the command may only post the notice; it must neither ask a question
    // nor set the flag.
    run(c);
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, std::string(c.name) + ": this function is not available yet.");
    EXPECT_EQ(AppState.dataModified, 0);
    messages.log.clear();

    *c.slot = recordingstub;
    if (c.count) {
        // Below the count: No opens nothing and leaves the flag.
        M.fconTotal = 99;
        messages.AnswerTo(c.question, MsgAnswer::No);
        run(c);
        // Exactly one question is expected, the case's text after a '|' separator.
        EXPECT_EQ(questions(), std::vector<std::string>{std::string("|") + c.question});
        EXPECT_EQ(stub.calls, 0);
        EXPECT_EQ(AppState.dataModified, 0);
        EXPECT_EQ(M.fconTotal, 99);
        messages.log.clear();
        // From here Yes is the answer, so the next run gets past the question to the stub.
        messages.AnswerTo(c.question, MsgAnswer::Yes);
    }
    // For a force case this run is the second, so the stub runs once in total; the No answer
    // earlier opened nothing.
    run(c);
    EXPECT_EQ(stub.calls, 1);
    EXPECT_EQ(stub.parent, expectedparent(c));
    EXPECT_EQ(AppState.dataModified, c.modified ? 1 : 0);
    if (c.count) {
        EXPECT_EQ(M.fconTotal, 0) << "the table is rebuilt after the cancelled dialog";
    }
}

// One test per kCases row, named by casename.
INSTANTIATE_TEST_SUITE_P(Table, EveryDialogCommand, testing::ValuesIn(kCases), casename);

// maincommandids must list each id once. Its set must equal the kCases ids together with the ids
// that the dedicated tests below exercise, so a new command without a test fails here.
TEST_F(MainCommands, TheTableCoversEveryCommandOnce)
{
    int n = 0;
    const int* ids = maincommandids(&n);
    std::set<int> table(ids, ids + n);
    EXPECT_EQ(table.size(), static_cast<size_t>(n)) << "an id twice";
    std::set<int> tested;
    for (const CommandCase& c : kCases)
        tested.insert(c.id);
    // Commands that the TEST_F cases in this file cover one by one.
    for (int id : {kMenuRemoveSymmetry, kMenuWriteForceFile, kMenuReadForceFile,
                   kMenuWriteCartesian, kMenuConvertCartesian, kMenuNrvsParams, kMenuReadDefaults,
                   kMenuSaveDefaults, kMenuReadArchive, kMenuSaveArchive})
        tested.insert(id);
    EXPECT_EQ(table, tested);
}

TEST_F(MainCommands, AForceCommandAtItsCountAsksNothing)
{
    show();
    windowServices.dataSets.ureyBradley = recordingstub;
    // With a count of 1 the command is not below its count, so it goes straight to the runner and
    // still sets the modified flag.
    M.ubForceCount = 1;
    menu(kMenuUreyBradley);
    EXPECT_TRUE(questions().empty());
    EXPECT_EQ(stub.calls, 1);
    EXPECT_EQ(AppState.dataModified, 1);
}

// A coordination window that counts how often it is raised.
class CountingTextFrame : public TextFrame {
public:
    using TextFrame::TextFrame;
    // Counts the call, then lets the frame raise itself as usual.
    void Raise() override
    {
        ++raised;
        TextFrame::Raise();
    }
    int raised = 0;
};

TEST_F(MainCommands, InputAtomsRaisesAnOpenCoordinationWindow)
{
    show();
    windowServices.dataSets.inputAtoms = recordingstub;
    WindowRect rect = {10, 10, 300, 200, 0};
    const std::string file = dir.write("coord.txt", "listing\n");
    // The frame gets mainFrame->coordOpen and mainFrame as its parent; the main frame is also
    // pointed at it, so Input Atoms finds it open.
    auto* coord = new CountingTextFrame(&rect, &mainFrame->coordOpen, file, mainFrame, wxID_ANY,
                                        "Bonds & Angles");
    mainFrame->coordFrame = coord;
    menu(kMenuInputAtoms);
    EXPECT_EQ(coord->raised, 1);
    // The main frame's pointer is cleared before Destroy, so it never refers to a frame that is
    // gone. wxWidgets deletes top-level windows later, so settleevents lets that deletion run
    // inside the test.
    mainFrame->coordFrame = nullptr;
    coord->Destroy();
    settleevents();
}

TEST_F(MainCommands, UseCartesianForcesRefreshesTheControlWindowLabel)
{
    show();
    // This runner switches the model to Cartesian forces and reports OK, so the command must
    // refresh the label from the new mode.
    windowServices.commands.cartesianForces = [](wxWindow*) {
        ModelData.cartForceMode = 1;
        return true;
    };
    ModelData.cartForceMode = 0;
    wxWindow* label = find(kPanelCartLabel);
    ASSERT_NE(label, nullptr);
    // A label the control window would never show proves that the command rewrote it.
    label->SetLabel("stale");
    menu(kMenuUseCartesian);
    EXPECT_EQ(label->GetLabel(), cartesianforcelabel(1));
}

// These three commands run real dialogs with the main frame as parent. Cancel still leaves the
// data set marked modified, as kCases expects of their stubs.
TEST_F(MainCommands, TheRealStructureDialogsOpenFromTheInputMenu)
{
    show();
    const struct {
        int id;
        const char* title;
    } dialogs[] = {{kMenuTitleAxes, "Title/Axes"},
                   {kMenuRotations, "Pre-Calculation Rotations"},
                   {kMenuAtomTypes, "Atom Types"}};
    for (const auto& d : dialogs) {
        AppState.dataModified = 0;
        // Each dialog is answered with Cancel; the flag was cleared before each command so that
        // every title is checked on its own.
        wxTEST_DIALOG(menu(d.id), wxExpectModal<Validialog>([&](Validialog&, DialogDriver& drv) {
                          EXPECT_EQ(drv.Dialog()->GetTitle(), d.title);
                          EXPECT_EQ(drv.Dialog()->GetParent(), mainFrame);
                          EXPECT_TRUE(drv.Press(kCancelId));
                      }));
        EXPECT_EQ(AppState.dataModified, 1) << d.title;
    }
}

TEST_F(MainCommands, NrvsParametersWantTheNrvsBox)
{
    show();
    windowServices.commands.nrvsParams = recordingstub;
    // With NRVS off, the command must only warn and must not reach the runner.
    ModelData.nrvsEnabled = 0;
    menu(kMenuNrvsParams);
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text,
              "To change NRVS parameters, check the NRVS box in the Control Window");
    EXPECT_EQ(messages.log[0].caption, "Warning");
    EXPECT_EQ(stub.calls, 0);

    ModelData.nrvsEnabled = 1;
    // The windows are rebuilt after enabling NRVS so that the control window matches the new
    // setting before the second try.
    mainFrame->RebuildWindows(false);
    messages.log.clear();
    menu(kMenuNrvsParams);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    EXPECT_EQ(stub.calls, 1);
    // When it does run, the NRVS dialog has no parent and leaves the flag clear.
    EXPECT_EQ(stub.parent, nullptr);
    EXPECT_EQ(AppState.dataModified, 0);
}

TEST_F(MainCommands, RemoveSymmetryAndWriteCartesianNeedACalculation)
{
    show();
    // Without generated atoms neither command may get as far as the file chooser; this replacement
    // fails the test if it is called.
    platformServices.chooseFile = [](ChooseMode, const char*, const char*, const char*, std::string&) {
        ADD_FAILURE() << "no file is asked for";
        return false;
    };
    menu(kMenuRemoveSymmetry);
    menu(kMenuWriteCartesian);
    ASSERT_EQ(messages.log.size(), 2u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, "No generated atoms - must Calculate");
    EXPECT_EQ(messages.log[0].caption, "Message");
    EXPECT_EQ(messages.log[1].caption, "Message");
    EXPECT_EQ(AppState.dataModified, 0);
    // Nothing may be written to the start directory either.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The file commands: what the chooser is asked, and the modified rule whatever the answer.
struct ChooserLog {
    std::vector<std::string> titles;
    // An empty answer makes the chooser report a cancel, so a test can exercise a command without
    // giving it a file.
    std::string answer; // "" cancels
};
ChooserLog chooser;

bool recordingchooser(ChooseMode mode, const char* title, const char* extension, const char* kind,
                      std::string& path)
{
    // Records one entry per call, for example "save|Write a Cartesian Force File|car|Cartesian
    // Force Files".
    chooser.titles.push_back(std::string(mode == ChooseMode::Save ? "save|" : "open|") + title +
                             "|" + extension + "|" + kind);
    if (chooser.answer.empty())
        return false;
    path = chooser.answer;
    return true;
}

// Both choosers are cancelled because the answer is empty. Writing leaves the flag clear; reading
// sets it anyway.
TEST_F(MainCommands, ForceFileCommandsMarkTheDataSetByTheirRule)
{
    show();
    chooser = ChooserLog{};
    platformServices.chooseFile = recordingchooser;
    menu(kMenuWriteForceFile);
    EXPECT_EQ(AppState.dataModified, 0);
    menu(kMenuReadForceFile);
    EXPECT_EQ(AppState.dataModified, 1) << "whatever the reader returned";
    EXPECT_EQ(chooser.titles.size(), 2u);
}

TEST_F(MainCommands, WriteCartesianFileAsksForTheFileAndWritesTheMatrix)
{
    show();
    chooser = ChooserLog{};
    platformServices.chooseFile = recordingchooser;
    ModelData.cartCoordCount = 3;
    ModelData.cartFMatrixSize = 6;
    // The model owns this buffer and releases it with free, so it is allocated with calloc and
    // freed at the end of the test. It holds 0.5 through 3.0, that is 0.5*(i+1) for i from 0 to 5.
    ModelData.cartFMatrix = static_cast<double*>(std::calloc(6, sizeof(double)));
    for (int i = 0; i < 6; ++i)
        ModelData.cartFMatrix[i] = 0.5 * (i + 1);
    // The cancelled first call must write nothing; the second call writes all six values, each in
    // six-digit exponent form with a leading space.
    menu(kMenuWriteCartesian); // cancelled
    chooser.answer = dir.file("forces.car");
    menu(kMenuWriteCartesian);
    EXPECT_EQ(
        chooser.titles,
        std::vector<std::string>(2, "save|Write a Cartesian Force File|car|Cartesian Force Files"));
    EXPECT_EQ(readfile(chooser.answer), " 5.000000e-01 1.000000e+00 1.500000e+00 2.000000e+00"
                                        " 2.500000e+00 3.000000e+00");
    // Writing the matrix does not mark the data set modified.
    EXPECT_EQ(AppState.dataModified, 0);
    std::free(ModelData.cartFMatrix);
    ModelData.cartFMatrix = nullptr;
    ModelData.cartFMatrixSize = 0;
}

// The four settings-file commands: their question through the help dialog, Cancel and OK.
struct SettingsCase {
    int id;
    const char* question;
};

// Each settings command asks its question in a help dialog that has no parent; these tests check
// the help page and the question text before pressing the given button.
class SettingsCommands : public MainCommands {
protected:
    // Runs the command and answers its question with the button.
    void answer(const SettingsCase& c, int button)
    {
        wxTEST_DIALOG(menu(c.id), wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.HelpPage(), "hidd_settingsfiles.htm");
                          EXPECT_EQ(d.Find(18462)->GetLabel(), c.question);
                          EXPECT_EQ(d.Dialog()->GetParent(), nullptr);
                          EXPECT_TRUE(d.Press(button));
                      }));
    }
    bool exists(const char* name) const { return std::filesystem::exists(dir.file(name)); }
};

TEST_F(SettingsCommands, SaveArchiveWritesBothFilesOnlyOnOk)
{
    show();
    const SettingsCase c = {kMenuSaveArchive, "Write archive values to SCRPTR and DEFAULTS files?"};
    answer(c, kCancelId);
    EXPECT_FALSE(exists("SCRPTR"));
    EXPECT_FALSE(exists("DEFAULTS"));
    // Only OK writes the two files, and even then the data set stays unmodified.
    answer(c, kOkId);
    EXPECT_TRUE(exists("SCRPTR"));
    EXPECT_TRUE(exists("DEFAULTS"));
    EXPECT_EQ(AppState.dataModified, 0);
}

TEST_F(SettingsCommands, SaveDefaultsWritesThePreferenceGroupOnlyOnOk)
{
    show();
    startupdefaults(); // every value a saved group needs
    messages.log.clear();
    const int32_t before = ModelData.labelMaxChars;
    const SettingsCase c = {kMenuSaveDefaults, "Save current display parameters as defaults?"};
    // Trace: the value is raised by 3 and the dialog is cancelled, so the stored group still gives
    // the old value. It is raised again and confirmed with OK; after a reset to the old value,
    // loading gives the raised one.
    ModelData.labelMaxChars = before + 3;
    answer(c, kCancelId);
    ASSERT_TRUE(loaddefaultsconfig());
    EXPECT_EQ(ModelData.labelMaxChars, before);
    ModelData.labelMaxChars = before + 3;
    answer(c, kOkId);
    ModelData.labelMaxChars = before;
    ASSERT_TRUE(loaddefaultsconfig());
    EXPECT_EQ(ModelData.labelMaxChars, before + 3);
    // The defaults go to the preference group, not to a DEFAULTS file in the start directory.
    EXPECT_FALSE(exists("DEFAULTS")) << messages.Texts();
}

TEST_F(SettingsCommands, ReadDefaultsFallsBackToTheFileAndKeepsItInThePreferences)
{
    show();
    const int32_t before = ModelData.labelMaxChars;
    ModelData.labelMaxChars = before + 3;
    // The DEFAULTS file holds the raised value while the model goes back to the old one, so only a
    // read can bring the raised value back.
    writedefaults();
    ModelData.labelMaxChars = before;
    const SettingsCase c = {kMenuReadDefaults, "Read default display parameters?"};
    answer(c, kCancelId);
    EXPECT_EQ(ModelData.labelMaxChars, before);
    answer(c, kOkId);
    EXPECT_EQ(ModelData.labelMaxChars, before + 3);
    ModelData.labelMaxChars = before;
    // After the read, the preference group holds the file's values, so loading it alone restores
    // the raised value.
    EXPECT_TRUE(loaddefaultsconfig()) << "the file's values went into the preferences";
    EXPECT_EQ(ModelData.labelMaxChars, before + 3);
}

TEST_F(SettingsCommands, ReadArchiveReadsBothFilesAndFixesTheFonts)
{
    show();
    // Written with negative sizes and empty face names. On OK the read gives textFont 12 and
    // Times, and defaultFont 6 and Monaco.
    AppState.textFont.size = -12;
    AppState.textFont.faceName[0] = '\0';
    AppState.defaultFont.size = -3;
    AppState.defaultFont.faceName[0] = '\0';
    writedefaults();
    writescrptr();
    AppState.textFont.size = 20;
    AppState.defaultFont.size = 20;
    // psFont is never written to the files, yet after the read it ends with defaultFont's size 6
    // and Monaco.
    AppState.psFont.size = -3;
    AppState.psFont.faceName[0] = '\0';
    const SettingsCase c = {kMenuReadArchive,
                            "Read archive values from SCRPTR and DEFAULTS files?"};
    answer(c, kCancelId);
    // Cancel leaves the sizes changed after writing in place.
    EXPECT_EQ(AppState.textFont.size, 20);
    answer(c, kOkId);
    EXPECT_EQ(AppState.textFont.size, 12);
    EXPECT_STREQ(AppState.textFont.faceName, "Times");
    EXPECT_EQ(AppState.defaultFont.size, 6);
    EXPECT_STREQ(AppState.defaultFont.faceName, "Monaco");
    EXPECT_EQ(AppState.psFont.size, 6);
    EXPECT_STREQ(AppState.psFont.faceName, "Monaco");
}
