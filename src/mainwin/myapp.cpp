// Start-up and shutdown of the program: the order in which settings are applied, the
// start-up window, documents named on the command line, and what is written at the end.
#include "mainwin/myapp.h"

#include "base/appstate.h"
#include "base/fontrecord.h"
#include "app/prefs.h"
#include "app/scrptr.h"
#include "base/strutil.h"
#include "mainwin/lifecycle.h"
#include "mainwin/initframe.h"
#include "mainwin/initpanel.h"
#include "mainwin/programdefaults.h"
#include "mainwin/services.h"
#include "mainwin/windowrect.h"
#include "dialogs/appimages.h"
#include "mainwin/textframe.h"
#include "base/teardown.h"
#include "plots/fillpatterns.h"
#include "platform/msgservice.h"
#include "platform/ui/wxmsgservice.h"

#include <wx/filehistory.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

InitFrame* topFrame = nullptr;
bool finderTextOpen = false;
TextFrame* lastTextFrame = nullptr;

namespace {

WxMessageService messageService;

// Standard control sizes (pixels); -1 takes the width from the label.
constexpr ControlSize kButtonSize = {60, 20};
constexpr ControlSize kWideButtonSize = {-1, 20};
constexpr ControlSize kSmallButtonSize = {40, 20};
constexpr int32_t kFirstSizerBorder = 2; // startupdefaults makes it 4
constexpr int32_t kControlHeight = 20;
// Text printing on letter paper (the toolkit's paper code) with no margins.
constexpr int32_t kLetterPaper = 1;
// The start-up window's panel (pixels); the frame's only child fills the frame.
constexpr int kPanelWidth = 800;
constexpr int kPanelHeight = 600;

const char* const kVendorName = "OrvaneTechnic";
const char* const kListFace = "Monaco";

// A font of the toolkit's normal font with the family, face and size given; a size that is
// not positive keeps the normal size.
wxFont* makefont(wxFontFamily family, const std::string& face, int points)
{
    wxFont font(*wxNORMAL_FONT);
    font.SetFamily(family);
    font.SetStyle(wxFONTSTYLE_NORMAL);
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    font.SetFaceName(wxString::FromUTF8(platformfacename(face)));
    if (points > 0)
        font.SetPointSize(points);
    return new wxFont(font);
}

void loadrecentfiles()
{
    if (!AppState.fileHistory)
        AppState.fileHistory = new wxFileHistory(kRecentFileCount, kRecentFileFirstId);
    appConfig->SetPath("/");
    AppState.fileHistory->Load(*appConfig);
    prunerecentfiles();
}

void openfinderdatafile(const wxString& path)
{
    if (AppState.dataState > 1) {
        wxString question = wxString::Format("Replace the current data set with the file %s?",
                                             path);
        if (showmessage(std::string(question.utf8_str()), "", MsgButtons::OkCancel) !=
            MsgAnswer::Ok)
            return;
    }
    if (!SaveChangesQuestion())
        return;
    const std::string utf8(path.utf8_str());
    if (!loaddatafile(utf8.c_str()))
        return;
    AppState.dataFileName = nameof(utf8);
    AppState.dataFilePath = utf8;
    if (AppState.fileHistory)
        AppState.fileHistory->AddFileToHistory(path);
    ShowMainWindow();
}

void openfindertextfile(const wxString& path)
{
    const wxString title = wxString::FromUTF8(AppState.appName) + " Text File: " +
                           wxString::FromUTF8(nameof(std::string(path.utf8_str())));
    lastTextFrame = new TextFrame(&AppState.textWindowRect, &finderTextOpen, path, topFrame,
                                  wxID_ANY, title, wxDEFAULT_FRAME_STYLE);
    lastTextFrame->Show();
}

} // namespace

void releaseguiobjects()
{
    DeleteAppCursors();
    delete AppState.fileHistory;
    AppState.fileHistory = nullptr;
    delete AppState.listFont;
    AppState.listFont = nullptr;
    delete AppState.textPrintFont;
    AppState.textPrintFont = nullptr;
}

wxString ProgramName()
{
    return "KELNARO";
}

InitFrame* StartProgram(const std::string& programFolder)
{
    appConfig = createpreferences();
    AppState.buttonSize = kButtonSize;
    AppState.wideButtonSize = kWideButtonSize;
    AppState.smallButtonSize = kSmallButtonSize;
    AppState.sizerBorder = kFirstSizerBorder;
    AppState.controlHeight = kControlHeight;
    if (programFolder.empty())
        initstartdirectory();
    else
        AppState.startDirectory = programFolder;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    AppState.paperId = kLetterPaper;
    AppState.marginRight = AppState.marginLeft = 0.0;
    AppState.marginTop = AppState.marginBottom = 0.0;
    appdefaults();
    InitProgramDefaults();
    AppState.dataState = 0;
    wxTheApp->SetVendorName(kVendorName);
    wxTheApp->SetAppName(wxString::FromUTF8(AppState.appName));
    loadrecentfiles();
    AppState.dataModified = 0;
    delete AppState.listFont;
    AppState.listFont = makefont(wxFONTFAMILY_MODERN, kListFace, AppState.listFontSize);
    delete AppState.textPrintFont;
    AppState.textPrintFont = makefont(wxFONTFAMILY_DEFAULT, AppState.textFont.faceName,
                                      std::abs(AppState.textFont.size));

    const WindowRect r = clampwindowrect(AppState.startupWindowRect, kStartupFallbackWidth,
                                         kStartupFallbackHeight);
    topFrame = new InitFrame(nullptr, wxString::FromUTF8(AppState.appName) + " Startup Window",
                             wxPoint(r.x, r.y), wxSize(r.width, r.height));
    topFrame->panel = new InitPanel(topFrame, wxID_ANY, wxPoint(0, 0),
                                    wxSize(kPanelWidth, kPanelHeight), 0, "StartUp");
    // A stored size smaller than the panel's controls would squeeze them below their
    // minimum sizes: the window grows to hold them, and cannot be made smaller.
    const wxSize need = topFrame->panel->GetSizer()->GetMinSize();
    const wxSize have = topFrame->GetClientSize();
    topFrame->SetMinClientSize(need);
    if (have.x < need.x || have.y < need.y)
        topFrame->SetClientSize(wxSize(std::max(have.x, need.x), std::max(have.y, need.y)));
    topFrame->Show();
    return topFrame;
}

int ShutdownProgram()
{
    savescrptrconfig();
    if (AppState.fileHistory && appConfig) {
        appConfig->SetPath("/");
        AppState.fileHistory->Save(*appConfig);
    }
    closepreferences();
    return 0;
}

bool HandOverDocument(const wxString& path)
{
    if (!topFrame)
        return false;
    OpenFinderFile(path);
    return true;
}

void OpenFinderFile(const wxString& path)
{
    const wxString ending = path.Right(4).Upper();
    if (path.length() < 4)
        return;
    if (ending == wxString::FromUTF8(AppState.dataFileExtension))
        openfinderdatafile(path);
    else if (ending == wxString::FromUTF8(AppState.textFileExtension))
        openfindertextfile(path);
}

MyApp::~MyApp()
{
    freeall();
}

bool MyApp::OnInit()
{
    InstallMessageService(&messageService);
    installservices();
    SetTopWindow(StartProgram());
    // Documents named on the command line are handed over as the Finder hands them to a
    // running program; relative names are taken from the folder the program started in.
    for (int i = 1; i < argc; ++i) {
        wxFileName name(argv[i]);
        name.MakeAbsolute();
        MacOpenFile(name.GetFullPath());
    }
    return true;
}

int MyApp::OnExit()
{
    int result = ShutdownProgram();
    freefillpatterns();
    InstallMessageService(nullptr);
    return result;
}

void MyApp::MacOpenFile(const wxString& fileName)
{
    fileToOpen = fileName;
    HandOverDocument(fileToOpen);
}
