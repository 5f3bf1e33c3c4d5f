// New from the start-up window in a whole program run, with the dialogs before the forces
// accepted unchanged: the force editors New walks through are met over the start-up window.
#pragma once

#include "dialogs/validialog.h"
#include "dialogs/windowservices.h"
#include "mainwin/lifecycle.h"
#include "mainwin/startupfixture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Stands in for a dialog the user closes with OK and nothing changed.
inline bool acceptdialog(wxWindow*)
{
    return true;
}

class NewDataSetWalk : public ProgramRun {
protected:
    void TearDown() override
    {
        if (saved_)
            windowServices.dataSets = *saved_;
        ProgramRun::TearDown();
    }

    // Starts the program; New will then have its title, symmetry and atom-type dialogs (and the
    // input-atom dialog, unless atomsDialog stands in for it) accepted, and the question of
    // stepping through the force dialogs answered with stepThrough. The dialogs of New come
    // back after the test.
    InitFrame* StartWithDataSetAccepted(bool stepThrough, DialogRunner atomsDialog = acceptdialog)
    {
        start_ = Start();
        saved_ = windowServices.dataSets;
        windowServices.dataSets.titleAxes = acceptdialog;
        windowServices.dataSets.symmetry = acceptdialog;
        windowServices.dataSets.inputAtoms = atomsDialog;
        windowServices.dataSets.atomTypes = acceptdialog;
        messages.AnswerTo("Do you want to step through the force dialogs?",
                          stepThrough ? MsgAnswer::Yes : MsgAnswer::No);
        return start_;
    }

    // The expectation of the next force editor of New: the one titled so, over the start-up
    // window; its title goes into shown, the user's typing (if any) is done, then the button is
    // pressed.
    wxExpectModal<Validialog> editor(const char* title, int button,
                                     std::function<void(DialogDriver&)> typing = {})
    {
        return wxExpectModal<Validialog>(
            [this, title, button, typing](Validialog& dlg, DialogDriver& d) {
                shown.push_back(std::string(dlg.GetTitle().utf8_str()));
                EXPECT_EQ(dlg.GetTitle(), title);
                EXPECT_EQ(dlg.GetParent(), start_);
                if (typing)
                    typing(d);
                d.Press(button);
            });
    }

    std::vector<std::string> shown; // the titles of the editors met, in order

private:
    InitFrame* start_ = nullptr;
    std::optional<DataSetDialogs> saved_;
};
