// The data-set flows: New through its fixed sequence of dialogs, Open, a recent file,
// loading a data file by path, the save question they share, and the main window that
// shows the result.
#include "mainwin/lifecycle.h"

#include "base/appstate.h"
#include "app/crystalsetting.h"
#include "app/datafile.h"
#include "app/startupdefaults.h"
#include "base/modeldata.h"
#include "base/snapshot.h"
#include "base/strutil.h"
#include "dialogs/windowservices.h"
#include "mainwin/initframe.h"
#include "mainwin/myapp.h"
#include "mainwin/windowrect.h"
#include "auto/cub.h"
#include "auto/xangles.h"
#include "auto/xbonds.h"
#include "auto/xinteraut.h"
#include "auto/xinterman.h"
#include "auto/xpsi.h"
#include "auto/xtau.h"
#include "cryst/ui/runsymmetrydialogs.h"
#include "import/importfile.h"
#include "import/ui/catfile.h"
#include "import/ui/cimpgen.h"
#include "dialogs/filechooser.h"
#include "mainwin/colourpicker.h"
#include "mainwin/coordwindow.h"
#include "mainwin/fontservices.h"
#include "mainwin/mainframe.h"
#include "mainwin/mainpanel.h"
#include "mainwin/savegraphics.h"
#include "mainwin/textframe.h"
#include "model/atomtypes.h"
#include "model/crystalsystem.h"
#include "model/fcontable.h"
#include "model/ui/ctitleaxes.h"
#include "model/ui/structurehooks.h"
#include "model/ui/xatoms.h"
#include "model/ui/xtypes.h"
#include "manual/ccoord.h"
#include "base/clearing.h"
#include "base/teardown.h"
#include "platform/filechooserhook.h"
#include "platform/msgservice.h"
#include "platform/ui/proxyfile.h"

#include <wx/event.h>
#include <wx/filehistory.h>
#include <wx/filename.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kNewDataSetName = "dummy.knr";
constexpr double kRightAngle = 90.0; // degrees

// Runs an installed dialog; an empty slot says so and counts as Cancel.
bool rundialog(DialogRunner runner, const char* what, wxWindow* parent)
{
    if (!runner) {
        notavailable(what);
        return false;
    }
    return runner(parent);
}

// The header of a new data set: unit cell with right angles, P1, no symmetry option chosen.
void resetdatasetheader()
{
    ModelDataBlock& m = ModelData;
    m.fconTotal = 0;
    m.fconCount = 0;
    for (int i = 0; i < 3; ++i) {
        m.cell[i] = 1.0;
        m.cell[i + 3] = kRightAngle * m.degToRad;
        m.useLattice[i] = 1;
        m.preRotation[i] = 0.0;
    }
    m.title[0] = '\0';
    for (int32_t& count : m.pedCurveCount)
        count = 0;
    m.pedCurvesOn = 0;
    m.pedCurvesStale = 1;
    m.cartForceMode = 0;
    AppState.cartesianForceFile.clear();
    copyfield(m.spaceGroupHM, "P1");
    copyfield(m.pointGroupHM, "1");
    copyfield(m.pointGroupSchoenflies, "C1");
    m.latticeIndex = 1;
    copyfield(m.centringLetter, "P");
    m.acentric = 1;
    m.symOpCount = 1;
    m.symMatricesSet = 0;
    copyfield(m.symOpText[0], "X,Y,Z;");
    m.pointGroupNumber = 1;
    m.symOption = 0;
    m.speciesCount = 0;
    m.refineMode = 0;

    for (SpeciesRecord& s : m.species) {
        s.modeCount = 0;
        for (int c = 0; c < kIsoConfigs; ++c) {
            std::free(s.fobs[c]);
            s.fobs[c] = nullptr;
            s.obsCapacity[c] = 0;
            s.obsCount[c] = 0;
        }
    }
}

// Force specifications the new structure cannot use: New asks before it frees them. Manual
// specifications name atoms of the old structure, so they count too.
bool forcesexist()
{
    const ModelDataBlock& m = ModelData;
    const int32_t counts[] = {m.autoBondCount,    m.autoAngleCount,      m.autoTauCount,
                              m.autoPsiCount,     m.manBondCount,        m.manAngleCount,
                              m.manTauCount,      m.manPsiCount,         m.ubBondCount,
                              m.ubPolyhedronCount, m.autoInteractionCount,
                              m.manInteractionCount};
    for (int32_t count : counts)
        if (count > 0)
            return true;
    return false;
}

// One step of the walk through the force dialogs.
struct ForceStep {
    const int32_t* count;
    const char* question;
    DialogRunner DataSetDialogs::*dialog;
    const char* name;
};

const ForceStep kForceSteps[] = {
    {&ModelData.autoBondCount, "There are no bonds present - do you want to add some? ",
     &DataSetDialogs::bonds, "Bonds"},
    {&ModelData.autoAngleCount, "There are no angles present - do you want to add some? ",
     &DataSetDialogs::angles, "Angles"},
    {&ModelData.autoTauCount, "There are no Tau angles present - do you want to add some? ",
     &DataSetDialogs::tau, "Tau Torsion Angles"},
    {&ModelData.autoPsiCount, "There are no Psi angles present - do you want to add some? ",
     &DataSetDialogs::psi, "Psi Bond-Plane Angles"},
    {&ModelData.ubForceCount,
     "There are no Urey-Bradley forces present - do you want to add some? ",
     &DataSetDialogs::ureyBradley, "Urey-Bradley"},
    {&ModelData.autoInteractionCount,
     "There are no automatic interactions present - do you want to add some? ",
     &DataSetDialogs::interAuto, "Interactions - Automatic"},
    {&ModelData.manInteractionCount,
     "There are no manual interactions present - do you want to add some? ",
     &DataSetDialogs::interManual, "Interactions - Manual"},
};
constexpr int kStepsBeforeCount = 5; // the force constants are counted after Urey-Bradley

void stepthroughforces(wxWindow* parent)
{
    for (int i = 0; i < static_cast<int>(sizeof kForceSteps / sizeof kForceSteps[0]); ++i) {
        if (i == kStepsBeforeCount)
            countfcons();
        const ForceStep& step = kForceSteps[i];
        if (*step.count < 1 &&
            showmessage(step.question, "", MsgButtons::YesNo) == MsgAnswer::Yes)
            rundialog(windowServices.dataSets.*step.dialog, step.name, parent);
    }
    ModelData.fconTotal =
        ModelData.fconCount + ModelData.autoInteractionCount + ModelData.manInteractionCount;
}

bool runsymmetry(wxWindow* parent)
{
    RunSymmetryDialogs(parent);
    return true;
}

} // namespace

DataSetDialogs datasetdialogs()
{
    DataSetDialogs d;
    d.titleAxes = runtitleaxes;
    d.symmetry = runsymmetry;
    d.inputAtoms = runinputatoms;
    d.atomTypes = runatomtypes;
    d.bonds = runautobonds;
    d.angles = runautoangles;
    d.tau = runautotau;
    d.psi = runautopsi;
    d.ureyBradley = runureybradley;
    d.interAuto = runautointeractions;
    d.interManual = runmanualinteractions;
    d.importOptions = runimportoptions;
    d.importFile = importfile;
    return d;
}

bool guichooser(ChooseMode mode, const char* title, const char* extension, const char* kind,
                std::string& path)
{
    if (mode == ChooseMode::Open) {
        // The kind may already carry its pattern ("KELNARO data files (*.knr)").
        std::string label = kind;
        if (label.find("(*.") == std::string::npos)
            label += std::string(" (*.") + extension + ")";
        return NavChooseOpenFile(title, extension, label, path);
    }
    return ChooseFile(ChooseMode::Save, title, extension, kind, path);
}

void rememberrecentfile(const std::string& path)
{
    const wxString name = wxString::FromUTF8(path);
    // Only a file that exists can be opened from the list (an import is not a data file until
    // it is saved).
    if (AppState.fileHistory && !path.empty() && wxFileName::FileExists(name))
        AppState.fileHistory->AddFileToHistory(name);
}

void prunerecentfiles()
{
    wxFileHistory* history = AppState.fileHistory;
    if (!history)
        return;
    for (size_t i = history->GetCount(); i-- > 0;)
        if (!wxFileName::FileExists(history->GetHistoryFile(i)))
            history->RemoveFileFromHistory(i);
}

void ReleaseClosedDataSet()
{
    ModelDataBlock& m = ModelData;
    cleardataset(); // also gives back the blocks kept for a recalculation
    resetatomtypes();
    startspeciesandisotopes();
    for (SpeciesRecord& s : m.species)
        s.excluded = 0;
    m.speciesCount = 0;
    m.isoConfigCount = 1;
    m.currentIsoConfig = 0;
    // The curves name force constants of the closed force field: each holds its own
    // constant again, as at start-up.
    startpedcurves();
    m.cartForceMode = 0;
    AppState.cartesianForceFile.clear();
    AppState.resultsPresent = 0;
    forgetfiledrawnfields();
}

bool SaveChangesQuestion()
{
    if (!mainFrame || !AppState.dataModified)
        return true;
    switch (showmessage(AppState.dataFileName, "Save changes to file:", MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
        return mainFrame->SaveDataFile();
    case MsgAnswer::No:
        return true;
    default:
        return false;
    }
}

bool loaddatafile(const char* path)
{
    // The reader keeps the previous data set until the file has been read whole and then
    // releases it as cleardataset would, so a failed read changes nothing.
    if (readdatafile(path) == 0)
        return false;
    ModelData.refineMode = kRefineNone;
    return true;
}

bool DoNewDataSet()
{
    if (!SaveChangesQuestion())
        return true;
    // Until the input atoms are accepted New can still be left: the previous data set, its
    // file name and its windows come back.
    DataSetSnapshot previous;
    if (!previous.Take())
        return false;
    wxWindow* parent = topFrame;
    resetdatasetheader();

    rundialog(windowServices.dataSets.titleAxes, "Title/Axes", parent);
    rundialog(windowServices.dataSets.symmetry, "Symmetry", parent);
    setcrystalsystem();
    proposerotations();
    for (SpeciesRecord& s : ModelData.species)
        s.excluded = 0;
    freestructure();

    // Cancel in the input-atoms dialog leaves New (the one step that does); Cancel in the
    // other steps goes on with the next. A program without the dialog says so and ends New
    // with the new data set as it stands (no atoms): nobody chose to leave.
    const bool atomsDialog = windowServices.dataSets.inputAtoms != nullptr;
    if (rundialog(windowServices.dataSets.inputAtoms, "Input Atoms", parent)) {
        previous.Discard();
        rundialog(windowServices.dataSets.atomTypes, "Atom Types", parent);
        if (forcesexist() && showmessage("Do you want to delete existing forces?", "",
                                         MsgButtons::OkCancel) == MsgAnswer::Ok)
            freefcons();
        if (showmessage("Do you want to step through the force dialogs?", "",
                        MsgButtons::YesNo) == MsgAnswer::Yes)
            stepthroughforces(parent);
    } else if (atomsDialog) {
        previous.Restore();
        return false;
    } else {
        previous.Discard();
    }

    freecalcarrays();
    forgetfiledrawnfields();
    AppState.dataFileName = kNewDataSetName;
    AppState.dataFilePath.clear(); // the first Save asks for a file
    // What was typed in exists nowhere else, and results of the old data set do not belong
    // to the new one.
    AppState.dataModified = 1;
    AppState.resultsPresent = 0;
    AppState.dataState = 1;
    ShowMainWindow();
    return true;
}

void DoOpenDataFile()
{
    if (!SaveChangesQuestion())
        return;
    if (opendatafile() <= 0)
        return;
    rememberrecentfile(AppState.dataFilePath);
    AppState.dataState = 1;
    ModelData.refineMode = kRefineNone;
    ShowMainWindow();
}

void DoOpenRecentFile(wxCommandEvent& event)
{
    if (!SaveChangesQuestion())
        return;
    const int entry = event.GetId() - kRecentFileFirstId;
    if (!AppState.fileHistory || entry < 0 ||
        entry >= static_cast<int>(AppState.fileHistory->GetCount()))
        return;
    const std::string path(AppState.fileHistory->GetHistoryFile(entry).utf8_str());
    if (path.empty())
        return;
    if (!loaddatafile(path.c_str())) {
        // A file that is gone does not stay on offer; one that could not be read does.
        prunerecentfiles();
        return;
    }
    // The entry just opened comes first.
    rememberrecentfile(path);
    AppState.dataFileName = nameof(path);
    AppState.dataFilePath = path;
    AppState.lastDirectory = folderof(path);
    AppState.dataDirectory = AppState.lastDirectory;
    AppState.dataModified = 1;
    AppState.resultsPresent = 0;
    AppState.dataState = 1;
    ShowMainWindow();
}

bool AskImportOptions()
{
    return rundialog(windowServices.dataSets.importOptions, "Import options", topFrame);
}

namespace {

// The listing of the previous data set goes with it, as its plots do. The window no longer
// answers to the main window: its place is not written into the new data set's record, and its
// late destruction does not clear the flag of an output window the new data set opens.
void closeoutputwindow(MainFrame& frame)
{
    TextFrame* window = frame.outputFrame;
    const bool open = frame.outputOpen;
    frame.outputFrame = nullptr;
    frame.outputOpen = false;
    if (!open || window == nullptr)
        return;
    window->geometry = nullptr;
    window->openFlag = nullptr;
    window->Close(true);
}

} // namespace

void ShowMainWindow()
{
    const wxString title = "KELNARO [" + wxString::FromUTF8(AppState.dataFileName) + "]";
    if (mainFrame) {
        ClosePlotWindows();
        closeoutputwindow(*mainFrame);
        mainFrame->SetTitle(title);
        mainFrame->ReplacePanel(wxSize(800, 1000));
    } else {
        const WindowRect r = clampwindowrect(AppState.mainWindowRect, kStartupFallbackWidth,
                                             kStartupFallbackHeight);
        mainFrame = new MainFrame(topFrame, title, wxPoint(r.x, r.y), wxSize(r.width, r.height));
        setproxyfile(mainFrame, AppState.dataFilePath.c_str());
    }
    mainFrame->panel->SetControlLabel(kPanelFileName, wxString::FromUTF8(AppState.dataFilePath));
    mainFrame->Show(true);
    mainFrame->FitPanel();
}
