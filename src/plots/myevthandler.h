// The guard of the continuous rotation: pushed in front of the atoms window while the view
// turns, it swallows every command that reaches the window and offers to stop the rotation.
#pragma once

#include <wx/event.h>

class wxTimer;

// Set while the continuous rotation runs; cleared again by the window that ran it.
extern bool atomsAnimating;
// The user answered Yes to stop the continuous rotation.
extern bool atomsAnimationAbort;

// Asks whether to stop the running rotation; Yes sets atomsAnimationAbort. The frame timer is
// held while the question is open, so no frame runs under it.
void askanimationabort(const char* question, wxTimer* frameTimer);

extern const char* const kAnimationCommandQuestion; // a command arrived during the rotation
extern const char* const kAnimationMouseQuestion;   // a press in the plot during the rotation

class MyEvtHandler : public wxEvtHandler {
public:
    // owner: the window the guard is pushed on; frameTimer: held during the question.
    MyEvtHandler(wxWindow* owner, wxTimer* frameTimer);
    ~MyEvtHandler() override;

    void OnAnyCommand(wxCommandEvent& event);

    wxWindow* owner;

private:
    wxTimer* timer;
    wxDECLARE_EVENT_TABLE();
};
