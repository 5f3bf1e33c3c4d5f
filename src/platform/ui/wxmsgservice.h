// The GUI's message service: modal message boxes, the Escape poll and the system beep.
#pragma once

#include "platform/msgservice.h"

class WxMessageService : public MessageService {
public:
    MsgAnswer Show(const std::string& text, const std::string& caption,
                   MsgButtons buttons) override;
    bool PollEscape() override;
    void Beep() override;
    void Busy(bool on) override;
};
