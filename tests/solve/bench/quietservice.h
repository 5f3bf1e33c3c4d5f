// The message service of the benchmark programs: answers every question with No (Cancel where
// there is no No) and keeps the last error, which a benchmark shows when its run fails.
#pragma once

#include "platform/msgservice.h"

#include <string>

class QuietService : public MessageService {
public:
    std::string lastError;
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgButtons buttons) override
    {
        if (caption == kCaptionError)
            lastError = text;
        switch (buttons) {
        case MsgButtons::Ok:
            return MsgAnswer::Ok;
        case MsgButtons::OkCancel:
            return MsgAnswer::Cancel;
        default:
            return MsgAnswer::No;
        }
    }
};
