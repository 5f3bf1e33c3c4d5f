// Text measuring for list headers and for the text of the graphics output.
#include "platform/ui/textmetrics.h"

#include "base/appstate.h"

#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/font.h>
#include <wx/settings.h>
#include <wx/window.h>

namespace {
// The port SetCurrentPort last installed. It is null at start, and while it stays null qdtextsize
// falls back to a screen context.
wxDC* currentPort = nullptr;
}

int listingtextwidth(wxWindow* window, const char* text)
{
    // A null window or text measures as 0 without opening a device context.
    if (!window || !text)
        return 0;
    wxClientDC dc(window);
    dc.SetFont(AppState.listFont && AppState.listFont->IsOk() ? *AppState.listFont
                                                               : window->GetFont());
    wxCoord width = 0, height = 0;
    dc.GetTextExtent(wxString::FromUTF8(text), &width, &height);
    return width;
}

wxDC* SetCurrentPort(wxDC* port)
{
    // Hands back the replaced port so a caller can restore it by passing it back, which lets
    // installs nest.
    wxDC* old = currentPort;
    currentPort = port;
    return old;
}

wxDC* CurrentPort()
{
    return currentPort;
}

namespace {

void measure(wxDC& dc, const char* text, int* width, int* height)
{
    // The height is the font's line (ascent + descent + external leading), whatever the text.
    wxFontMetrics font = dc.GetFontMetrics();
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(wxString::FromUTF8(text ? text : ""), &w, &h);
    if (width)
        *width = w;
    if (height)
        *height = font.ascent + font.descent + font.externalLeading;
}

} // namespace

void qdtextsize(const char* text, int* width, int* height)
{
    if (currentPort) {
        measure(*currentPort, text, width, height);
        return;
    }
    // With no port, a screen context with the default GUI font stands in, so the result does not
    // depend on any window.
    wxScreenDC screen;
    screen.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    measure(screen, text, width, height);
}
