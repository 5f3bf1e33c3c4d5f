// The one entry through which the program shows a page of its HTML help book.
#pragma once

#include <wx/string.h>

class wxHtmlHelpController;

// Makes the start directory current and shows the page through the program's help controller;
// false when the page could not be shown. Without a controller it says that help is not
// available.
bool ShowHelpPage(const wxString& page);

// The program-wide help controller (owned by the start-up window; null when there is none).
void SetHelpController(wxHtmlHelpController* controller);
wxHtmlHelpController* GetHelpController();
