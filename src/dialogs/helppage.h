// The one entry through which the program shows a page of its HTML help book.
#pragma once

#include <wx/string.h>

class wxHtmlHelpController;

// Shows the page (a file name of the help book, such as "index.htm") through the program's
// help controller, by its absolute path in the program folder's html folder; the working
// directory is left as it is. False when the book holds no such page (the help window still
// comes up, nothing is reported). Without a controller it says that help is not available.
bool ShowHelpPage(const wxString& page);

// The program-wide help controller (owned by the start-up window; null when there is none).
void SetHelpController(wxHtmlHelpController* controller);
wxHtmlHelpController* GetHelpController();

// The absolute path of a help page: the program folder, "/html/", the page.
wxString HelpPagePath(const wxString& page);
