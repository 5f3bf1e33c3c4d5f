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

class WxMessageService : public MessageService {
public:
    MsgAnswer Show(const std::string& text, const std::string& caption,
                   MsgButtons buttons) override;
    bool PollEscape() override;
    void Beep() override;
    void Busy(bool on) override;
};
