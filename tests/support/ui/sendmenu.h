// Sends a window the command of one of its menu items, as choosing the item would.
#pragma once

#include <wx/event.h>
#include <wx/window.h>

inline void sendmenu(wxWindow* window, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}
