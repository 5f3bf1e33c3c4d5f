// The message service switch and the stand-in service used before a GUI or test installs one.
#include "platform/msgservice.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

const char* const kCaptionError = "Error";
const char* const kCaptionWarning = "Warning";
const char* const kCaptionMessage = "Message";

namespace {

// Writes every message to standard error and takes the first button of every question.
class StderrService : public MessageService {
public:
    MsgAnswer Show(const std::string& text, const std::string& caption,
                   MsgButtons buttons) override
    {
        // The caption is followed by ": " only when it is not empty, giving "Error: text", or the
        // text alone, on its own line.
        std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ",
                     text.c_str());
        // Yes for the two yes/no sets and Ok for the rest, so an OkCancel question goes on as if
        // OK were pressed.
        return (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel)
                   ? MsgAnswer::Yes
                   : MsgAnswer::Ok;
    }
};

StderrService stderrService;
// Never null: InstallMessageService puts the stderr service back when given null, so Messages and
// showmessage dereference it without a check.
MessageService* current = &stderrService;

__attribute__((format(printf, 1, 0))) std::string vformat(const char* format, va_list args)
{
    // The measuring vsnprintf works on a copy because it uses up its va_list; the writing call
    // below takes the original args.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // On a formatting error the format text itself is shown, unformatted, rather than nothing.
    if (n < 0)
        return format;
    // One byte more for the NUL that vsnprintf writes; the string keeps only the n characters
    // before it.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

} // namespace

MessageService* InstallMessageService(MessageService* service)
{
    MessageService* old = current;
    current = service ? service : &stderrService;
    return old;
}

MessageService& Messages()
{
    return *current;
}

MsgAnswer showmessage(const std::string& text, const std::string& caption, MsgButtons buttons)
{
    return current->Show(text, caption, buttons);
}

// Expands inside a variadic function whose last named parameter must be called format; the answer
// Show returns is dropped.
#define KELNARO_MESSAGE_BODY(caption)                                                          \
    va_list args;                                                                              \
    va_start(args, format);                                                                    \
    std::string text = vformat(format, args);                                                  \
    va_end(args);                                                                              \
    current->Show(text, caption, MsgButtons::Ok)

void errormessage(const char* format, ...)
{
    KELNARO_MESSAGE_BODY(kCaptionError);
}

void warningmessage(const char* format, ...)
{
    KELNARO_MESSAGE_BODY(kCaptionWarning);
}

void infomessage(const char* format, ...)
{
    KELNARO_MESSAGE_BODY(kCaptionMessage);
}
