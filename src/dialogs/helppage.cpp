// Help pages: the page's absolute path goes to the help controller of the start-up window.
#include "dialogs/helppage.h"

#include "base/appstate.h"
#include "base/strutil.h"
#include "platform/msgservice.h"

#include <wx/html/helpctrl.h>
#include <wx/sysopt.h>

namespace {
wxHtmlHelpController* helpController = nullptr;
} // namespace

void SetHelpController(wxHtmlHelpController* controller)
{
    // The pages are known as HTML by their ".htm" ending; the system's MIME table may give
    // that ending another type, under which the help window would show the page's source.
    wxSystemOptions::SetOption("filesys.no-mimetypesmanager", 1);
    helpController = controller;
}

wxHtmlHelpController* GetHelpController()
{
    return helpController;
}

wxString HelpPagePath(const wxString& page)
{
    return wxString::FromUTF8(startdirpath("html/" + std::string(page.utf8_str())));
}

bool ShowHelpPage(const wxString& page)
{
    if (!helpController) {
        showmessage("Help is not available: no help book is loaded (page " +
                        std::string(page.utf8_str()) + ")",
                    kCaptionMessage, MsgButtons::Ok);
        return false;
    }
    // An absolute path finds the page whatever the working directory is; a page the book
    // does not hold leaves the help window as it was.
    return helpController->Display(HelpPagePath(page));
}
