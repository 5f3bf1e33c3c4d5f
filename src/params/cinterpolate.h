// The prompt "Values Must Be Interpolated": how a newly read NRVS spectrum joins the frequency
// grid that its configuration already holds (keep the old grid, take the new one, or abort).
#pragma once

#include "dialogs/validialog.h"

#include <string>

constexpr int kInterpolateUseNewId = 9072;
constexpr int kInterpolateUseOldId = 9073;
constexpr int kInterpolateAbortId = 9074;
constexpr int kInterpolateMessageId = 8710;

// The answers, as the observed-spectrum reader takes them.
enum InterpolateAnswer { kInterpolateAbort = 0, kInterpolateUseNew = 1, kInterpolateUseOld = 2 };

class Cinterpolate : public Validialog {
public:
    ~Cinterpolate() override;

    // Shows the message (line breaks kept) and returns the answer; the close box, Escape and
    // a window that cannot be made all abort (0).
    int Run(wxWindow* parent, const wxString& message);
    void BuildLayout(wxWindow* parent, bool fit);

    void OnUseNew(wxCommandEvent& event);
    void OnUseOld(wxCommandEvent& event);
    void OnAbort(wxCommandEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};

// The prompt over no parent window: the form the observed-spectrum reader's question hook
// takes.
int runinterpolation(const std::string& message);
