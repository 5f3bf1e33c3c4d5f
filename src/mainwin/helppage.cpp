// Help pages: the start directory becomes current and the page goes to the help controller.
#include "mainwin/helppage.h"

#include "app/appstate.h"
#include "platform/msgservice.h"

#include <wx/html/helpctrl.h>

#include <unistd.h>

namespace {
wxHtmlHelpController* helpController = nullptr;
}

void SetHelpController(wxHtmlHelpController* controller)
{
    helpController = controller;
}

wxHtmlHelpController* GetHelpController()
{
    return helpController;
}

bool ShowHelpPage(const wxString& page)
{
    // The help book's relative links resolve against the program folder; the result of the
    // change is not needed.
    if (AppState.startDirectory[0] != '\0' && chdir(AppState.startDirectory) != 0) {
    }
    if (!helpController) {
        showmessage("Help is not available: no help book is loaded (page " +
                        std::string(page.utf8_str()) + ")",
                    kCaptionMessage, MsgButtons::Ok);
        return false;
    }
    return helpController->Display(page);
}
