// The message service's boxes on a real display: a caption that a short text would leave cut
// in the title bar is repeated as the box's main text; answers come back as the buttons
// pressed; the boxes as a user sees them (screenshots of the save question and a read error).
#include "platform/ui/wxmsgservice.h"
#include "support/ui/dialogdriver.h"
#include "support/ui/waitfor.h"

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace {

const char* const kSaveCaption = "Save changes to file:";
const char* const kNumberCaption = "Error retrieving number from input box";
const char* const kLongText =
    "Unable to read the file /home/user/data/benzene.knr at line 12: the atom count is missing";

// Takes the message boxes the service shows: records their texts and answers at once, or
// (answer wxID_NONE) lets them run for real.
class MessageBoxHook : public wxModalDialogHook {
public:
    explicit MessageBoxHook(int answer) : answer_(answer) { Register(); }
    ~MessageBoxHook() override { Unregister(); }
    wxMessageDialog* box = nullptr;
    std::string message, extended, caption;

protected:
    int Enter(wxDialog* dialog) override
    {
        box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box) {
            message = box->GetMessage().utf8_string();
            extended = box->GetExtendedMessage().utf8_string();
            caption = box->GetTitle().utf8_string();
        }
        return answer_;
    }
    void Exit(wxDialog*) override {}

private:
    int answer_;
};

struct LayoutCase {
    const char* name;
    std::string text, caption;
    std::string message, extended; // what the box shows
};

const LayoutCase kLayouts[] = {
    {"save question", "benzene.knr", kSaveCaption, kSaveCaption, "benzene.knr"},
    {"field error", "Length: 'x' is invalid", kNumberCaption, kNumberCaption,
     "Length: 'x' is invalid"},
    {"long text", kLongText, "Error", kLongText, ""},
    {"no caption", "Do you want to step through the force dialogs?", "",
     "Do you want to step through the force dialogs?", ""},
    {"short lines, one long", "Line one\n" + std::string(kLongText), kNumberCaption,
     "Line one\n" + std::string(kLongText), ""},
    {"short text, short caption", "Saved.", "Message", "Message", "Saved."},
};

} // namespace

TEST(MessageBoxes, ACaptionWiderThanTheTextIsRepeatedAboveIt)
{
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        const MessageLayout layout = messagelayout(c.text, c.caption);
        EXPECT_EQ(layout.message, c.message);
        EXPECT_EQ(layout.extended, c.extended);
        // The box the service shows carries that layout and the caption as its title.
        MessageBoxHook hook(wxID_OK);
        WxMessageService service;
        service.Show(c.text, c.caption, MsgButtons::Ok);
        ASSERT_NE(hook.box, nullptr);
        EXPECT_EQ(hook.message, c.message);
        EXPECT_EQ(hook.extended, c.extended);
        EXPECT_EQ(hook.caption, c.caption);
    }
}

TEST(MessageBoxes, AnswersAreTheButtonsPressed)
{
    struct AnswerCase {
        MsgButtons buttons;
        int pressed;
        MsgAnswer answer;
    } cases[] = {
        {MsgButtons::YesNoCancel, wxID_YES, MsgAnswer::Yes},
        {MsgButtons::YesNoCancel, wxID_NO, MsgAnswer::No},
        {MsgButtons::YesNoCancel, wxID_CANCEL, MsgAnswer::Cancel},
        {MsgButtons::OkCancel, wxID_OK, MsgAnswer::Ok},
        {MsgButtons::Ok, wxID_OK, MsgAnswer::Ok},
    };
    for (const AnswerCase& c : cases) {
        MessageBoxHook hook(c.pressed);
        WxMessageService service;
        EXPECT_EQ(service.Show("benzene.knr", kSaveCaption, c.buttons), c.answer);
    }
}

// The real boxes: the toolkit's dialog runs and is answered from inside its own loop; with
// KELNARO_SCREENSHOT_DIR set each is saved there for a person to look at.
TEST(MessageBoxes, RealBoxesAreAnsweredAndCanBeLookedAt)
{
    using Response = void (*)(void*, int);
    static const auto respond =
        reinterpret_cast<Response>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    ASSERT_NE(respond, nullptr);
    constexpr int kGtkResponseNo = -9;
    constexpr int kGtkResponseOk = -5;
    struct RealCase {
        const char* name;
        std::string text, caption;
        MsgButtons buttons;
        int response;
        MsgAnswer answer;
    } cases[] = {
        {"msg_save_question", "benzene.knr", kSaveCaption, MsgButtons::YesNoCancel,
         kGtkResponseNo, MsgAnswer::No},
        {"msg_read_error", kLongText, "Error", MsgButtons::Ok, kGtkResponseOk, MsgAnswer::Ok},
        {"msg_field_error", "Length: 'x' is invalid", kNumberCaption, MsgButtons::Ok,
         kGtkResponseOk, MsgAnswer::Ok},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxHook hook(wxID_NONE);
        wxTheApp->CallAfter([&] {
            waitfor([&] { return hook.box != nullptr; });
            settleevents();
            ASSERT_NE(hook.box, nullptr);
            const char* dir = std::getenv("KELNARO_SCREENSHOT_DIR");
            if (dir && *dir) {
                const std::string command = "import -window '" + c.caption + "' '" +
                                            std::string(dir) + "/" + c.name +
                                            ".png' 2>/dev/null";
                EXPECT_EQ(std::system(command.c_str()), 0);
            }
            respond(hook.box->GetHandle(), c.response);
        });
        WxMessageService service;
        EXPECT_EQ(service.Show(c.text, c.caption, c.buttons), c.answer);
    }
}
