// The data-set flows under the test display: New through its dialogs and questions, the
// save question before a flow replaces a modified data set, Import with a reader that
// succeeds or fails, and the recent-file list with a file that cannot be read.
#include "dialogs/windowservices.h"
#include "mainwin/mainframe_fixture.h"

#include "app/datafile.h"
#include "mainwin/myapp.h"

#include <wx/frame.h>
#include <wx/stattext.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// What the fake dialogs were asked to do, in order.
std::vector<std::string> calls;
// Decides whether fakeatoms adds an atom and returns OK (true) or adds nothing and returns Cancel
// (false).
bool atomsAnswer = true; // the input-atoms dialog's OK (true) or Cancel

// Grows inputAtoms by one through growrecords and fills the new record with type 6, coordinate x
// and a label snprintf cuts to the label array; the ASSERT only leaves this helper, so the calling
// test goes on after a failed grow.
void addinputatom(const char* label, double x)
{
    ASSERT_TRUE(growrecords(inputAtoms, ModelData.inputAtomCapacity,
                            ModelData.inputAtomCount + 1));
    InputAtom& a = inputAtoms[ModelData.inputAtomCount++];
    a.x = x;
    a.type = 6;
    std::snprintf(a.label, sizeof a.label, "%s", label);
}

// Each fake records its name in calls; this one also writes the title "Typed in" that New is
// checked to keep.
bool faketitle(wxWindow*)
{
    calls.push_back("title");
    std::snprintf(ModelData.title, sizeof ModelData.title, "Typed in");
    return true;
}
// Sets symOption 5 so a test can tell whether this dialog's change survived.
bool fakesymmetry(wxWindow*)
{
    calls.push_back("symmetry");
    ModelData.symOption = 5;
    return true;
}
bool fakeatoms(wxWindow*)
{
    calls.push_back("atoms");
    if (atomsAnswer)
        addinputatom("C1", 0.25);
    return atomsAnswer;
}
bool faketypes(wxWindow*)
{
    calls.push_back("types");
    return true;
}
bool fakebonds(wxWindow*)
{
    calls.push_back("bonds");
    return true;
}

// The import reader: reads "imported" structures, or fails half way.
bool importSucceeds = true;
// Records the code and writes the import path, the title and two atoms before returning
// importSucceeds, so a failing import has already changed ModelData;
// FailedImportLeavesTheDataSetNameAndWindowAsTheyWere therefore checks that the old values come
// back.
bool fakeimport(int code)
{
    calls.push_back("import " + std::to_string(code));
    AppState.importFilePath = "/data/cif/quartz.cif";
    std::snprintf(ModelData.title, sizeof ModelData.title, "Quartz");
    addinputatom("Si1", 0.47);
    addinputatom("O1", 0.41);
    return importSucceeds;
}

class Lifecycle : public MainWindowTest {
protected:
    // Resets the shared fake state before each test, clears every data-set dialog and installs the
    // fakes; a test that wants a missing dialog overwrites its pointer afterwards.
    Lifecycle()
    {
        calls.clear();
        atomsAnswer = true;
        importSucceeds = true;
        windowServices.dataSets = DataSetDialogs{};
        windowServices.dataSets.titleAxes = faketitle;
        windowServices.dataSets.symmetry = fakesymmetry;
        windowServices.dataSets.inputAtoms = fakeatoms;
        windowServices.dataSets.atomTypes = faketypes;
        windowServices.dataSets.bonds = fakebonds;
        windowServices.dataSets.importFile = fakeimport;
    }
};

// Questions as questions() returns them, caption and text joined by "|"; these have no caption,
// and kNoBonds keeps its trailing space, since the match is exact.
constexpr const char* kStep = "|Do you want to step through the force dialogs?";
constexpr const char* kDelete = "|Do you want to delete existing forces?";
constexpr const char* kNoBonds = "|There are no bonds present - do you want to add some? ";

} // namespace

TEST_F(Lifecycle, NewStepsThroughItsDialogsAndShowsDummy)
{
    // An old data set that New replaces without a question: it is not modified.
    std::snprintf(ModelData.title, sizeof ModelData.title, "Old");
    AppState.dataFilePath = "/x/old.knr";
    ModelData.refineMode = 2;
    show();
    AppState.resultsPresent = 1;
    // Answers are taken in order: Yes to stepping through the force dialogs, Yes to adding bonds
    // (hence the "bonds" call), then No to the six other force questions.
    messages.answers = {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::No,
                        MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No};
    DoNewDataSet();

    const std::vector<std::string> dialogs = {"title", "symmetry", "atoms", "types", "bonds"};
    EXPECT_EQ(calls, dialogs);
    const std::vector<std::string> asked = {
        kStep,
        kNoBonds,
        "|There are no angles present - do you want to add some? ",
        "|There are no Tau angles present - do you want to add some? ",
        "|There are no Psi angles present - do you want to add some? ",
        "|There are no Urey-Bradley forces present - do you want to add some? ",
        "|There are no automatic interactions present - do you want to add some? ",
        "|There are no manual interactions present - do you want to add some? ",
    };
    EXPECT_EQ(questions(), asked) << messages.Texts();
    // New names the data set dummy.knr with no path, so the control window's file label is empty.
    EXPECT_EQ(title(), "KELNARO [dummy.knr]");
    EXPECT_EQ(AppState.dataFileName, "dummy.knr");
    EXPECT_EQ(AppState.dataFilePath, "");
    EXPECT_EQ(control<wxStaticText>(kPanelFileName)->GetLabel(), "");
    EXPECT_STREQ(ModelData.title, "Typed in");
    EXPECT_EQ(ModelData.inputAtomCount, 1);
    // New resets refine mode to 0, the symmetry to the single identity operator of P1 and the cell
    // angles to 90 degrees in radians, marks the data set modified and drops the results.
    EXPECT_EQ(ModelData.refineMode, 0);
    EXPECT_EQ(ModelData.symOpCount, 1);
    EXPECT_STREQ(ModelData.symOpText[0], "X,Y,Z;");
    EXPECT_STREQ(ModelData.spaceGroupHM, "P1");
    EXPECT_DOUBLE_EQ(ModelData.cell[3], 90 * ModelData.degToRad);
    EXPECT_EQ(ModelData.useLattice[2], 1);
    EXPECT_EQ(AppState.dataState, 1);
    EXPECT_EQ(AppState.dataModified, 1);
    EXPECT_EQ(AppState.resultsPresent, 0);
}

TEST_F(Lifecycle, NewAnsweredNoToEveryForceQuestionStillOpensTheWindow)
{
    // Step through, then No to each of the seven questions about the force field.
    messages.answers = {MsgAnswer::Yes};
    // Yes to stepping, then seven No answers, one for each force question.
    messages.answers.insert(messages.answers.end(), 7, MsgAnswer::No);
    DoNewDataSet();
    ASSERT_NE(mainFrame, nullptr);
    EXPECT_EQ(title(), "KELNARO [dummy.knr]");
    EXPECT_EQ(questions().size(), 8u);
    EXPECT_EQ(questions()[1], kNoBonds);
    // With every force question answered No, no force terms are made.
    EXPECT_EQ(ModelData.fconTotal, 0);
    EXPECT_EQ(ModelData.autoBondCount, 0);
}

TEST_F(Lifecycle, CancelInTheInputAtomsDialogBringsBackThePreviousDataSet)
{
    // The previous data set: a structure, a force field, observed data, a file, results and
    // an atoms window.
    std::snprintf(ModelData.title, sizeof ModelData.title, "Old");
    addinputatom("N1", 0.1);
    addinputatom("H1", 0.2);
    ASSERT_TRUE(growrecords(autoBonds, ModelData.autoBondCapacity, 1));
    ModelData.autoBondCount = 1;
    ASSERT_TRUE(growrecords(autoBonds[0].pairs, autoBonds[0].capacity, 1));
    autoBonds[0].pairs[0] = {{7, 1}};
    autoBonds[0].count = 1;
    autoBonds[0].force = 5.5;
    SpeciesRecord& species = ModelData.species[0];
    ASSERT_TRUE(growrecords(species.fobs[0], species.obsCapacity[0], 1));
    species.fobs[0][0].observed = 3300;
    species.obsCount[0] = 1;
    ModelData.symOption = 1;
    ModelData.symOpCount = 2;
    std::snprintf(ModelData.symOpText[1], kSymOpTextSize, "-X,-Y,-Z;");
    std::snprintf(ModelData.spaceGroupHM, sizeof ModelData.spaceGroupHM, "P-1");
    ModelData.cell[0] = 5.25;
    ModelData.cartForceMode = 2;
    AppState.cartesianForceFile = "f.car";
    AppState.dataFilePath = "/x/old.knr";
    AppState.dataFileName = "old.knr";
    show();
    AppState.resultsPresent = 1;
    AppState.dataState = 2;
    // An atoms window that must outlive a cancelled New and be closed by an accepted one.
    atFrame = new wxFrame(mainFrame, wxID_ANY, "atoms");
    // Kept to check that a cancelled New does not rebuild the control window.
    MainPanel* before = panel();

    // Cancel in the input-atoms dialog: fakeatoms adds no atom, New stops after three dialogs and
    // asks nothing.
    atomsAnswer = false;
    menu(kMenuNew);

    const std::vector<std::string> dialogs = {"title", "symmetry", "atoms"};
    EXPECT_EQ(calls, dialogs);
    EXPECT_TRUE(questions().empty()) << messages.Texts();
    EXPECT_STREQ(ModelData.title, "Old");
    ASSERT_EQ(ModelData.inputAtomCount, 2);
    EXPECT_STREQ(inputAtoms[0].label, "N1");
    EXPECT_STREQ(inputAtoms[1].label, "H1");
    ASSERT_EQ(ModelData.autoBondCount, 1); // the force field is the old one, whole
    ASSERT_EQ(autoBonds[0].count, 1);
    EXPECT_EQ(autoBonds[0].pairs[0].t[0], 7);
    EXPECT_EQ(autoBonds[0].force, 5.5);
    ASSERT_EQ(ModelData.species[0].obsCount[0], 1);
    EXPECT_EQ(ModelData.species[0].fobs[0][0].observed, 3300);
    EXPECT_EQ(ModelData.symOption, 1);
    EXPECT_EQ(ModelData.symOpCount, 2);
    EXPECT_STREQ(ModelData.symOpText[1], "-X,-Y,-Z;");
    EXPECT_STREQ(ModelData.spaceGroupHM, "P-1");
    EXPECT_EQ(ModelData.cell[0], 5.25);
    EXPECT_EQ(ModelData.cartForceMode, 2);
    EXPECT_EQ(AppState.cartesianForceFile, "f.car");
    EXPECT_EQ(AppState.dataFilePath, "/x/old.knr");
    EXPECT_EQ(AppState.dataFileName, "old.knr");
    // The restored data set is unmodified, with its results and data state as before.
    EXPECT_EQ(AppState.dataModified, 0);
    EXPECT_EQ(AppState.resultsPresent, 1);
    EXPECT_EQ(AppState.dataState, 2);
    // The windows: the same control window, title and file, and the atoms window stays.
    EXPECT_EQ(title(), "KELNARO [old.knr]");
    EXPECT_EQ(panel(), before);
    EXPECT_EQ(control<wxStaticText>(kPanelFileName)->GetLabel(), "/x/old.knr");
    EXPECT_NE(atFrame, nullptr);

    // Accepted input atoms make the new data set as before.
    calls.clear();
    atomsAnswer = true;
    // Cancel to the delete-forces question keeps the old forces; No declines stepping; calls are
    // then title, symmetry, atoms and types.
    messages.answers = {MsgAnswer::Cancel, MsgAnswer::No}; // keep the forces, no stepping
    menu(kMenuNew);
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(title(), "KELNARO [dummy.knr]");
    ASSERT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_STREQ(inputAtoms[0].label, "C1");
    // The old force field survives, while the observed frequencies are cleared and the atoms
    // window is closed.
    EXPECT_EQ(ModelData.autoBondCount, 1);
    EXPECT_EQ(ModelData.species[0].obsCount[0], 0);
    EXPECT_EQ(atFrame, nullptr);
}

TEST_F(Lifecycle, NewAsksBeforeDiscardingAnyForceSpecifications)
{
    // Each force count, reached through a member pointer, should make New ask kDelete before
    // anything else; an observed-frequency count alone should not.
    const struct {
        const char* name;
        int32_t ModelDataBlock::*count;
        bool asked;
    } cases[] = {
        {"automatic bonds", &ModelDataBlock::autoBondCount, true},
        {"manual angles", &ModelDataBlock::manAngleCount, true},
        {"manual psi", &ModelDataBlock::manPsiCount, true},
        {"Urey-Bradley bonds", &ModelDataBlock::ubBondCount, true},
        {"manual interactions", &ModelDataBlock::manInteractionCount, true},
        {"observed frequencies only", &ModelDataBlock::obsFreqCount, false},
    };
    for (const auto& c : cases) {
        for (MsgAnswer answer : {MsgAnswer::Ok, MsgAnswer::Cancel}) {
            SCOPED_TRACE(testing::Message() << c.name << " " << (answer == MsgAnswer::Ok));
            messages.log.clear();
            AppState.dataModified = 0; // no save question before New
            // Only the counts are set; their arrays stay empty.
            ModelData.*c.count = 2;    // counts only: the arrays stay empty
            // First answer for kDelete, then No to stepping; when no delete question comes, the
            // only question is stepping.
            messages.answers = {answer, MsgAnswer::No};
            if (!c.asked)
                messages.answers = {MsgAnswer::No};
            DoNewDataSet();
            const std::vector<std::string> q = questions();
            ASSERT_FALSE(q.empty());
            EXPECT_EQ(q[0] == kDelete, c.asked) << messages.Texts();
            // Forces are dropped only when the question came and was answered OK; Cancel keeps the
            // count at 2.
            const bool freed = c.asked && answer == MsgAnswer::Ok;
            // The observed-frequency count is not checked.
            if (c.count != &ModelDataBlock::obsFreqCount) {
                EXPECT_EQ(ModelData.*c.count, freed ? 0 : 2);
            }
            // Cleared so the next case starts with no forces.
            ModelData.*c.count = 0;
        }
    }
}

TEST_F(Lifecycle, ReplacingAModifiedDataSetAsksTheSaveQuestionFirst)
{
    const std::string path = dir.file("kept.knr");
    AppState.dataFilePath = path;
    AppState.dataFileName = "kept.knr";
    show();
    const struct {
        const char* flow;
        std::function<void()> run;
    } flows[] = {
        {"New", [] { DoNewDataSet(); }},
        {"Open", [] { DoOpenDataFile(); }},
        {"Import", [] { DoImportFile(3); }},
        {"Recent", [] {
             wxCommandEvent event(wxEVT_MENU, kRecentFileFirstId);
             DoOpenRecentFile(event);
         }},
    };
    // Gives the Recent flow an entry at kRecentFileFirstId.
    history.AddFileToHistory(wxString::FromUTF8(path));
    for (const auto& f : flows) {
        SCOPED_TRACE(f.flow);
        messages.log.clear();
        calls.clear();
        AppState.dataModified = 1;
        // Each flow meets a modified data set and Cancel: one message with caption "Save changes
        // to file:" and the file name as text, no dialog, no title change, still modified.
        messages.answers = {MsgAnswer::Cancel};
        f.run();
        ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
        EXPECT_EQ(messages.log[0].caption, "Save changes to file:");
        EXPECT_EQ(messages.log[0].text, "kept.knr");
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(title(), "KELNARO [kept.knr]");
        EXPECT_EQ(AppState.dataModified, 1);
    }
    // Cancel saves nothing, so the data file is never written.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(Lifecycle, SuccessfulImportNamesTheDataFileAfterTheImportFile)
{
    std::snprintf(ModelData.title, sizeof ModelData.title, "Before");
    addinputatom("N1", 0.1);
    show();
    ModelData.cartForceMode = 1;
    DoImportFile(3);
    EXPECT_EQ(calls, std::vector<std::string>{"import 3"});
    // The data file takes the import file's directory and base name with .knr, and that directory
    // becomes lastDirectory.
    EXPECT_EQ(AppState.dataFilePath, "/data/cif/quartz.knr");
    EXPECT_EQ(AppState.dataFileName, "quartz.knr");
    EXPECT_EQ(AppState.lastDirectory, "/data/cif");
    EXPECT_EQ(title(), "KELNARO [quartz.knr]");
    EXPECT_EQ(control<wxStaticText>(kPanelFileName)->GetLabel(), "/data/cif/quartz.knr");
    // Import replaces the input atoms wholesale and resets the Cartesian force mode to 0.
    ASSERT_EQ(ModelData.inputAtomCount, 2); // the old atom is gone
    EXPECT_STREQ(inputAtoms[0].label, "Si1");
    EXPECT_EQ(ModelData.cartForceMode, 0);
    EXPECT_EQ(AppState.dataModified, 1);
    EXPECT_EQ(AppState.dataState, 1);
    // No data file of that name exists until the data set is saved: the recent-file list
    // does not offer it.
    EXPECT_EQ(history.GetCount(), 0u);
}

TEST_F(Lifecycle, FailedImportLeavesTheDataSetNameAndWindowAsTheyWere)
{
    std::snprintf(ModelData.title, sizeof ModelData.title, "Before");
    addinputatom("N1", 0.1);
    addinputatom("H1", 0.2);
    ModelData.cartForceMode = 2;
    AppState.cartesianForceFile = "f.car";
    AppState.dataFilePath = "/x/before.knr";
    AppState.dataFileName = "before.knr";
    show();
    MainPanel* before = panel();
    importSucceeds = false;
    // fakeimport changes title and atoms before reporting failure; everything below must be back
    // to its earlier value.
    DoImportFile(2);
    EXPECT_EQ(calls, std::vector<std::string>{"import 2"});
    EXPECT_STREQ(ModelData.title, "Before");
    ASSERT_EQ(ModelData.inputAtomCount, 2);
    EXPECT_STREQ(inputAtoms[0].label, "N1");
    EXPECT_STREQ(inputAtoms[1].label, "H1");
    EXPECT_EQ(ModelData.cartForceMode, 2);
    EXPECT_EQ(AppState.cartesianForceFile, "f.car");
    EXPECT_EQ(AppState.dataFilePath, "/x/before.knr");
    EXPECT_EQ(title(), "KELNARO [before.knr]");
    EXPECT_EQ(panel(), before);
    EXPECT_EQ(history.GetCount(), 0u);
}

TEST_F(Lifecycle, ImportWithoutAReaderSaysSoAndChangesNothing)
{
    // With no import reader, a single message says so, the atom stays and no main window is made.
    windowServices.dataSets.importFile = nullptr;
    addinputatom("N1", 0.1);
    DoImportFile(0);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_NE(messages.log[0].text.find("not available yet"), std::string::npos);
    EXPECT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_EQ(mainFrame, nullptr);
}

TEST_F(Lifecycle, RecentFileThatCannotBeReadStaysInTheList)
{
    // Non-numeric coordinates make this file unreadable.
    const std::string bad = dir.write("bad.knr", "Title\nATOM 1 C1 1 x y z\n");
    std::snprintf(ModelData.title, sizeof ModelData.title, "Current");
    AppState.dataFileName = "current.knr";
    show();
    history.AddFileToHistory(wxString::FromUTF8(bad));
    wxCommandEvent event(wxEVT_MENU, kRecentFileFirstId);
    DoOpenRecentFile(event);
    // The failed open leaves a message, keeps the current data set and title and keeps the entry
    // in the list.
    EXPECT_FALSE(messages.log.empty());
    EXPECT_STREQ(ModelData.title, "Current");
    EXPECT_EQ(title(), "KELNARO [current.knr]");
    ASSERT_EQ(history.GetCount(), 1u);

    // An entry beyond the list does nothing.
    messages.log.clear();
    // The list holds one entry, so the id four past the first matches none and raises no message.
    wxCommandEvent beyond(wxEVT_MENU, kRecentFileFirstId + 4);
    DoOpenRecentFile(beyond);
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(Lifecycle, LoadingADataFileStartsInSingleCalculationMode)
{
    // Saved with refine mode 2 and loaded while it is 1, the data set still comes back at 0.
    ModelData.refineMode = 2;
    const std::string path = dir.file("m.knr");
    ASSERT_EQ(writedatafile(path.c_str()), 1) << messages.Texts();
    ModelData.refineMode = 1;
    ASSERT_TRUE(loaddatafile(path.c_str()));
    EXPECT_EQ(ModelData.refineMode, 0);
}

TEST_F(Lifecycle, HandedOverDataFileAsksTheSaveQuestionWhenModified)
{
    const std::string other = dir.file("other.knr");
    std::snprintf(ModelData.title, sizeof ModelData.title, "Other");
    ASSERT_EQ(writedatafile(other.c_str()), 1) << messages.Texts();
    std::snprintf(ModelData.title, sizeof ModelData.title, "Edited");
    AppState.dataFileName = "edited.knr";
    AppState.dataFileExtension = ".KNR";
    show();
    AppState.dataModified = 1;

    // Cancel to the save question keeps the edited data set.
    messages.answers = {MsgAnswer::Cancel};
    OpenFinderFile(wxString::FromUTF8(other));
    EXPECT_EQ(questions(), std::vector<std::string>{"Save changes to file:|edited.knr"});
    EXPECT_STREQ(ModelData.title, "Edited");
    EXPECT_EQ(title(), "KELNARO [edited.knr]");

    messages.log.clear();
    // No discards the edits and the handed-over file loads, asking the one question again.
    messages.answers = {MsgAnswer::No};
    OpenFinderFile(wxString::FromUTF8(other));
    EXPECT_EQ(questions().size(), 1u);
    EXPECT_STREQ(ModelData.title, "Other");
    EXPECT_EQ(title(), "KELNARO [other.knr]");
}

TEST_F(Lifecycle, NewWithoutItsLaterDialogsSaysSoAndStillShowsTheWindow)
{
    // With every data-set dialog missing, New still shows the dummy window, with one message each
    // for Title/Axes, Symmetry and Input Atoms; without atoms it ends before any force question.
    windowServices.dataSets = DataSetDialogs{};
    DoNewDataSet();
    ASSERT_NE(mainFrame, nullptr);
    EXPECT_EQ(title(), "KELNARO [dummy.knr]");
    // Title/Axes, Symmetry and Input Atoms say they are not there; without atoms New ends.
    ASSERT_EQ(messages.log.size(), 3u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, "Title/Axes: this function is not available yet.");
    EXPECT_EQ(messages.log[2].text, "Input Atoms: this function is not available yet.");
    EXPECT_TRUE(questions().empty());
}

TEST_F(Lifecycle, NewFromTheMainWindowRebuildsTheControlWindowEvenWhenCancelled)
{
    show();
    AppState.dataModified = 1;
    MainPanel* before = panel();
    // Cancel to the save question calls no dialog and beeps once, yet the control window is
    // rebuilt.
    messages.answers = {MsgAnswer::Cancel};
    menu(kMenuNew);
    EXPECT_EQ(questions(), std::vector<std::string>{"Save changes to file:|dummy.knr"});
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(panel(), before);
    EXPECT_EQ(messages.beeps, 1);

    messages.log.clear();
    AppState.dataModified = 0;
    // No declines stepping; title, symmetry, atoms and types are called and New makes one atom.
    messages.answers = {MsgAnswer::No};
    menu(kMenuNew);
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(title(), "KELNARO [dummy.knr]");
    EXPECT_EQ(ModelData.inputAtomCount, 1);
}
