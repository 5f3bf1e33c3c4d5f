// Message boxes with the program's captions and button sets, through the toolkit.
#include "platform/ui/wxmsgservice.h"

#include "platform/ui/dialogowner.h"
#include "platform/ui/pollevents.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/app.h>

#include <algorithm>

namespace {

// Characters of room a title bar needs beside its caption (its close button and margins).
constexpr size_t kTitleBarRoom = 12;

size_t longestline(const std::string& text)
{
    size_t longest = 0, start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        longest = std::max(longest, wxString::FromUTF8(text.substr(start, end - start)).length());
        start = end + 1;
    }
    return longest;
}

// The window named by the innermost ScopedMessageOwner, or null.
wxWindow* messageOwner = nullptr;

} // namespace

ScopedMessageOwner::ScopedMessageOwner(wxWindow* owner) : kept_(messageOwner)
{
    messageOwner = owner;
}

ScopedMessageOwner::~ScopedMessageOwner()
{
    messageOwner = kept_;
}

MessageLayout messagelayout(const std::string& text, const std::string& caption)
{
    const size_t captionLength = wxString::FromUTF8(caption).length();
    if (captionLength == 0 || longestline(text) >= captionLength + kTitleBarRoom)
        return {text, ""};
    return {caption, text};
}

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
    // The box belongs to the window that asked for it, else to the window the user works in
    // (the start-up window hides while the main window is up), centred over it.
    wxWindow* parent = shownowner(messageOwner ? messageOwner
                                  : wxTheApp   ? wxTheApp->GetTopWindow()
                                               : nullptr);
    const MessageLayout layout = messagelayout(text, caption);
    wxMessageDialog dlg(parent, wxString::FromUTF8(layout.message), wxString::FromUTF8(caption),
                        style | wxCENTRE);
    if (!layout.extended.empty())
        dlg.SetExtendedMessage(wxString::FromUTF8(layout.extended));
    switch (dlg.ShowModal()) {
    case wxID_YES: return MsgAnswer::Yes;
    case wxID_NO: return MsgAnswer::No;
    case wxID_CANCEL: return MsgAnswer::Cancel;
    default: return MsgAnswer::Ok;
    }
}

bool WxMessageService::PollEscape()
{
    // One pending press is taken whatever it is; only Escape counts.
    bool mouse = false;
    uint8_t charCode = 0, keyCode = 0;
    return PollMouseOrKeyDown(mouse, charCode, keyCode) && !mouse && keyCode == kEscapeKeyCode;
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
