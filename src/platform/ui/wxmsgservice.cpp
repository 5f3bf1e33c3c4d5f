// Message boxes with the program's captions and button sets, through the toolkit.
#include "platform/ui/wxmsgservice.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/app.h>

MsgAnswer WxMessageService::Show(const std::string& text, const std::string& caption,
                                 MsgButtons buttons)
{
    long style = 0;
    switch (buttons) {
    case MsgButtons::Ok: style = wxOK; break;
    case MsgButtons::OkCancel: style = wxOK | wxCANCEL; break;
    case MsgButtons::YesNo: style = wxYES_NO; break;
    case MsgButtons::YesNoCancel: style = wxYES_NO | wxCANCEL; break;
    }
    if (caption == kCaptionError)
        style |= wxICON_ERROR;
    else if (caption == kCaptionWarning)
        style |= wxICON_WARNING;
    else if (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel)
        style |= wxICON_QUESTION;
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    wxMessageDialog dlg(parent, wxString::FromUTF8(text), wxString::FromUTF8(caption), style);
    switch (dlg.ShowModal()) {
    case wxID_YES: return MsgAnswer::Yes;
    case wxID_NO: return MsgAnswer::No;
    case wxID_CANCEL: return MsgAnswer::Cancel;
    default: return MsgAnswer::Ok;
    }
}

bool WxMessageService::PollEscape()
{
    // Without waiting: the key state of Escape at this moment.
    return wxGetKeyState(WXK_ESCAPE);
}

void WxMessageService::Beep()
{
    wxBell();
}

void WxMessageService::Busy(bool on)
{
    if (on)
        wxBeginBusyCursor();
    else if (wxIsBusy())
        wxEndBusyCursor();
}
