// The continuous rotation's guard and its abort question.
#include "plots/myevthandler.h"

#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

bool atomsAnimating = false;
bool atomsAnimationAbort = false;

const char* const kAnimationCommandQuestion =
    "Rotation/animation halted by mouse button/keypress -  Abort now? - YES to abort, NO to "
    "continue, ";
const char* const kAnimationMouseQuestion =
    "Rotation halted by mouse button -  Abort now? - YES to abort, NO to continue, ";

// Every menu, button, checkbox, choice, radio box, radio button, text and text-enter event of any
// id is routed to OnAnyCommand.
wxBEGIN_EVENT_TABLE(MyEvtHandler, wxEvtHandler)
    EVT_MENU(wxID_ANY, MyEvtHandler::OnAnyCommand)
    EVT_BUTTON(wxID_ANY, MyEvtHandler::OnAnyCommand)
    EVT_CHECKBOX(wxID_ANY, MyEvtHandler::OnAnyCommand)
    EVT_CHOICE(wxID_ANY, MyEvtHandler::OnAnyCommand)
    EVT_RADIOBOX(wxID_ANY, MyEvtHandler::OnAnyCommand)
    EVT_RADIOBUTTON(wxID_ANY, MyEvtHandler::OnAnyCommand)
    EVT_TEXT(wxID_ANY, MyEvtHandler::OnAnyCommand)
    EVT_TEXT_ENTER(wxID_ANY, MyEvtHandler::OnAnyCommand)
wxEND_EVENT_TABLE()

void askanimationabort(const char* question, wxTimer* frameTimer)
{
    // The timer is stopped only if it was running, and only then restarted afterwards.
    const bool held = frameTimer != nullptr && frameTimer->IsRunning();
    if (held)
        frameTimer->Stop();
    if (showmessage(question, "", MsgButtons::YesNo) == MsgAnswer::Yes)
        atomsAnimationAbort = true;
    // The restart is one-shot after 1 ms, and only while atomsAnimating is still set; a Yes answer
    // does not stop the timer here, it only raises atomsAnimationAbort.
    if (held && atomsAnimating)
        frameTimer->StartOnce(1);
}

// Neither pointer is owned: the default destructor deletes neither.
MyEvtHandler::MyEvtHandler(wxWindow* ownerWindow, wxTimer* frameTimer)
    : owner(ownerWindow), timer(frameTimer)
{
}

MyEvtHandler::~MyEvtHandler() = default;

// Outside the rotation the event is skipped, so it travels on to the next handler as if the guard
// were absent.
void MyEvtHandler::OnAnyCommand(wxCommandEvent& event)
{
    // The command is dropped whatever the answer: not skipped, so it goes no further.
    if (atomsAnimating)
        askanimationabort(kAnimationCommandQuestion, timer);
    else
        event.Skip();
}
