// The Save Graphics Window dialog: fixed positions, OK and Cancel, a two-item radio box.
#include "mainwin/savegraphics.h"

#include "dialogs/dialoglayout.h"
#include "dialogs/validialog.h"
#include "dialogs/windowservices.h"
#include "mainwin/mainframe.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/radiobox.h>

#include <algorithm>

namespace {

int lastDestination = kPictToFile;

// Layout in dialog pixels, as designed for 20-pixel buttons; taller platform buttons push
// the second button and the dialog's size down.
constexpr int kButtonX = 210;
constexpr int kFirstButtonY = 10;
constexpr int kButtonGap = 10;
const wxSize kButtonSize(60, 20);
const wxPoint kRadioPosition(20, 20);
const wxSize kDialogSize(280, 120);
const wxPoint kDialogPosition(20, 20);
constexpr int kMargin = 10;

} // namespace

int LastGraphicsDestination()
{
    return lastDestination;
}

void SaveGraphicsWindow(wxWindow* window, wxBitmap* bitmap)
{
    wxDialog dlg(window, wxID_ANY, "Save Graphics Window", kDialogPosition, kDialogSize,
                 wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog");
    wxButton* ok = makebutton(&dlg, kOkId, "OK", kButtonSize);
    wxButton* cancel = makebutton(&dlg, kCancelId, "Cancel", kButtonSize);
    ok->Move(kButtonX, kFirstButtonY);
    cancel->Move(kButtonX, kFirstButtonY + ok->GetSize().y + kButtonGap);
    const wxString items[] = {"PICT File", "Clipboard"};
    auto* radio = new wxRadioBox(&dlg, wxID_ANY, "Destination", kRadioPosition, wxDefaultSize,
                                 2, items, 1, wxRA_SPECIFY_COLS);
    radio->SetSelection(lastDestination);
    // The right and bottom edges of the controls decide how much room the dialog needs.
    const wxRect r = radio->GetRect(), c = cancel->GetRect(), o = ok->GetRect();
    const int width = std::max({kDialogSize.x, o.GetRight() + kMargin, c.GetRight() + kMargin,
                                r.GetRight() + kMargin});
    const int height = std::max({kDialogSize.y, c.GetBottom() + kMargin, r.GetBottom() + kMargin});
    dlg.SetClientSize(width, height);
    preparemodal(&dlg);
    if (dlg.ShowModal() != kOkId)
        return;
    lastDestination = radio->GetSelection();
    if (windowServices.screenPict)
        windowServices.screenPict(window, lastDestination, bitmap);
    else
        notavailable("Saving the graphics window");
}
