// The GUI's message service: modal message boxes, the Escape poll and the system beep.
#pragma once

#include "platform/msgservice.h"

#include <string>

// What a message box shows: its main text and, under it, a second text (may be empty).
struct MessageLayout {
    std::string message;
    std::string extended;
};
// The GTK message box is as wide as its text, and a caption wider than a short text is cut in
// its title bar ("Save cha... to file:"). Such a caption is repeated as the main text, over
// the text itself; a text long enough to widen the box is shown alone.
MessageLayout messagelayout(const std::string& text, const std::string& caption);

class wxWindow;

// While it lives, the message boxes belong to the given window (while it is shown), centred
// over it, instead of to the application's top window: a box a window's own command opens
// stays above that window and cannot hide behind another one while it blocks all input.
class ScopedMessageOwner {
public:
    explicit ScopedMessageOwner(wxWindow* owner);
    ~ScopedMessageOwner();
    ScopedMessageOwner(const ScopedMessageOwner&) = delete;
    ScopedMessageOwner& operator=(const ScopedMessageOwner&) = delete;

private:
    wxWindow* kept_;
};

class WxMessageService : public MessageService {
public:
    MsgAnswer Show(const std::string& text, const std::string& caption,
                   MsgButtons buttons) override;
    bool PollEscape() override;
    void Beep() override;
    void Busy(bool on) override;
};
