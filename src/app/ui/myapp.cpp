// Start-up and shutdown of the program.
#include "app/ui/myapp.h"

#include "app/appstate.h"
#include "app/strutil.h"
#include "platform/ui/wxmsgservice.h"

#include <wx/frame.h>

namespace {
// Kept at namespace scope so the service handed to InstallMessageService stays alive from OnInit
// until OnExit.
WxMessageService messageService;
}

bool MyApp::OnInit()
{
    InstallMessageService(&messageService);
    initstartdirectory();
    appdefaults();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "KELNARO Startup Window", wxPoint(30, 30),
                              wxSize(500, 400));
    frame->Show();
    SetTopWindow(frame);
    return true;
}

int MyApp::OnExit()
{
    // The message service is removed again on exit, so no message goes through it after shutdown
    // starts.
    InstallMessageService(nullptr);
    return 0;
}
