// The colour picker on the toolkit's colour dialog, with 16-bit channels on both sides.
#include "mainwin/colourpicker.h"

#include <wx/colordlg.h>
#include <wx/colour.h>
#include <wx/cmndata.h>

namespace {
// 8-bit channel to 16-bit: 255 becomes 65535.
constexpr int kChannelWidening = 257;
} // namespace

bool GetColor(wxWindow* parent, const wxString& prompt, const wxPoint& where, uint16_t rgb[3])
{
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(wxColour(rgb[0] >> 8, rgb[1] >> 8, rgb[2] >> 8));
    wxColourDialog dialog(parent, &data);
    dialog.SetTitle(prompt);
    dialog.Move(where);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxColour picked = dialog.GetColourData().GetColour();
    if (!picked.IsOk())
        return false;
    rgb[0] = static_cast<uint16_t>(picked.Red() * kChannelWidening);
    rgb[1] = static_cast<uint16_t>(picked.Green() * kChannelWidening);
    rgb[2] = static_cast<uint16_t>(picked.Blue() * kChannelWidening);
    return true;
}
