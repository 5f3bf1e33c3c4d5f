// The panel of the start-up window: the buttons New, Open, Import (with its format choice),
// Quit and Help, their explanations, and the start-up picture.
#pragma once

#include <wx/panel.h>

class wxChoice;

class InitPanel : public wxPanel {
public:
    InitPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
              long style, const wxString& name);

    wxChoice* formatChoice = nullptr; // id 18472: the import-format labels
};
