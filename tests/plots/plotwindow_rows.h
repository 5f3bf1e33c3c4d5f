// Helpers of the plot windows' table tests: the output commands of a plot window run either
// their dialog or, while their part is not in the program, a "not available yet" message;
// either shows that the command reached its handler.
#pragma once

#include "support/recorder.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <string>
#include <vector>

// Takes every modal dialog that comes up while it exists and cancels it.
class CancelDialogs : public wxModalDialogHook {
public:
    CancelDialogs() { Register(); }
    ~CancelDialogs() override { Unregister(); }
    std::vector<std::string> titles;

protected:
    int Enter(wxDialog* dialog) override
    {
        titles.push_back(std::string(dialog->GetTitle().utf8_str()));
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// The output command `name` ran: a dialog came up or it said it is not available yet.
inline testing::AssertionResult outputcommandran(const RecordingService& messages,
                                                 const CancelDialogs& dialogs,
                                                 const std::string& name)
{
    if (!dialogs.titles.empty() || messages.Saw(name + ": this function is not available yet."))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << name << " showed no dialog and said: " << messages.Texts();
}
