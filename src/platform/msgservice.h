// The one message service: everything the core says to or asks of the user goes through it.
// The GUI installs message boxes; tests install a recorder that answers from a script.
#pragma once

#include <string>

// Button sets of a message box.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };

// The button the user pressed.
enum class MsgAnswer { Ok, Cancel, Yes, No };

// Standard captions.
extern const char* const kCaptionError;   // "Error"
extern const char* const kCaptionWarning; // "Warning"
extern const char* const kCaptionMessage; // "Message"

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows a modal message box and returns the button pressed.
    virtual MsgAnswer Show(const std::string& text, const std::string& caption,
                           MsgButtons buttons) = 0;
    // Takes one pending mouse-down or key-down event without waiting; true when it was Escape.
    virtual bool PollEscape() { return false; }
    // Sounds the system beep.
    virtual void Beep() {}
    // Long work starts (true) or ends (false).
    virtual void Busy(bool on) {}
};

// Installs a service and returns the one it replaces (never null: a service that writes
// to standard error stands in when nothing else is installed).
MessageService* InstallMessageService(MessageService* service);
MessageService& Messages();

// Message boxes with the standard captions and an OK button; printf-style texts.
void errormessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warningmessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void infomessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A message box with any caption (may be empty) and button set.
MsgAnswer showmessage(const std::string& text, const std::string& caption,
                      MsgButtons buttons = MsgButtons::Ok);
