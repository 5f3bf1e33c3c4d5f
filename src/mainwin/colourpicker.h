// The system colour picker: a starting colour and the result as three 16-bit channels.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>

class wxWindow;

// Shows the colour dialog with the prompt as its title near the screen point, starting from
// the colour; true with the picked colour when the user confirms, false (colour unchanged)
// on Cancel. The dialog works in 8-bit channels: a 16-bit channel shows as its high byte and
// a picked 8-bit channel c comes back as c x 257.
bool GetColor(wxWindow* parent, const wxString& prompt, const wxPoint& where, uint16_t rgb[3]);
