// Modal dialogs in tests: wxTEST_DIALOG with expectations that run the expected dialog for
// real (its own modal loop, its own transfers and validation) while a script sets its
// controls and presses its buttons. Include this header instead of <wx/testing.h>.
#pragma once

#ifdef _WX_TESTING_H_
#error "include support/ui/dialogdriver.h before (instead of) wx/testing.h"
#endif

#include <gtest/gtest.h>
#include <wx/colordlg.h>
#include <wx/wx.h>

class DrivingModalHook;
#define wxTEST_DIALOG_HOOK_CLASS DrivingModalHook
#include <wx/testing.h>

#include <functional>
#include <string>

// Reports unmet or unexpected dialogs as test failures, and lets the dialog that an
// expectation is driving run its real modal loop.
class DrivingModalHook : public wxTestingModalHook {
public:
    DrivingModalHook(const char* file, int line, const char* func);

protected:
    int Enter(wxDialog* dlg) override;
    void ReportFailure(const wxString& msg) override;

private:
    std::string file_;
    int line_;
};

// What a script may do to the dialog it drives. Every look-up of a missing id fails the test.
class DialogDriver {
public:
    explicit DialogDriver(wxDialog* dialog) : dialog_(dialog) {}

    wxDialog* Dialog() const { return dialog_; }
    wxWindow* Find(int id) const;
    template <class C>
    C* Control(int id) const
    {
        C* c = wxDynamicCast(Find(id), C);
        if (!c)
            ADD_FAILURE() << "control " << id << " is missing or of another kind";
        return c;
    }

    wxString Text(int id) const;
    // Types the text into the field (raising its text-changed event).
    void SetText(int id, const wxString& text) const;
    // Selects item n of a choice, list box or radio box and raises its selection event.
    void Select(int id, int n) const;
    int Selection(int id) const;
    void SetCheck(int id, bool on) const;
    bool Checked(int id) const;
    // Clicks the button; true when this ended the dialog.
    bool Press(int id) const;
    // Lets the dialog paint; then, when KELNARO_SCREENSHOT_DIR is set, saves the dialog's
    // screen area there as name.png.
    void Screenshot(const std::string& name) const;
    bool Ended() const { return !dialog_->IsModal(); }

private:
    wxDialog* dialog_;
};

// Runs dlg modally for real; the script runs from inside the modal loop. A script that leaves
// the dialog open fails the test, and the dialog is then cancelled.
int drivemodal(wxDialog* dlg, const std::function<void(DialogDriver&)>& script);

// The expectation of a dialog of class T (or derived from it), driven by a script.
template <class T>
class ExpectDriven : public wxExpectModalBase<T, ExpectDriven<T>> {
public:
    using Script = std::function<void(T&, DialogDriver&)>;
    explicit ExpectDriven(Script script) : script_(std::move(script)) {}

protected:
    int OnInvoked(T* dlg) const override
    {
        return drivemodal(dlg, [&](DialogDriver& d) { script_(*dlg, d); });
    }

private:
    Script script_;
};

// Every program dialog but two derives from Validialog; its expectation is driven by a
// script. The font chooser is a dialog of its own. (Include the dialog's header where the
// expectation is used.)
class Validialog;
template <>
class wxExpectModal<Validialog> : public ExpectDriven<Validialog> {
public:
    using ExpectDriven<Validialog>::ExpectDriven;
};
class Cmacfntdlg;
template <>
class wxExpectModal<Cmacfntdlg> : public ExpectDriven<Cmacfntdlg> {
public:
    using ExpectDriven<Cmacfntdlg>::ExpectDriven;
};

// The colour dialog: the check sees the starting colour, then the user picks the colour
// (answer wxID_OK) or cancels.
class ExpectColourDialog : public wxExpectModalBase<wxColourDialog, ExpectColourDialog> {
public:
    using Check = std::function<void(wxColourDialog&)>;
    ExpectColourDialog(const wxColour& pick, int answer = wxID_OK, Check check = {})
        : pick_(pick), answer_(answer), check_(std::move(check))
    {
    }

protected:
    int OnInvoked(wxColourDialog* dlg) const override
    {
        if (check_)
            check_(*dlg);
        if (answer_ == wxID_OK) {
            dlg->GetColourData().SetColour(pick_);
            // The GTK dialog reads its result back from its widget after the modal run: the
            // pick goes into the widget as the user's choice would.
            struct Access : wxColourDialog {
                using wxColourDialog::ColourDataToDialog;
            };
            void (wxColourDialog::*toWidget)() = &Access::ColourDataToDialog;
            (dlg->*toWidget)();
        }
        return answer_;
    }

private:
    wxColour pick_;
    int answer_;
    Check check_;
};

// A file dialog: the check looks at its settings (message, folder, name, filters), then the
// user picks the filter (when pickFilter is 0 or more) and answers with the path or cancels.
class ExpectFileDialog : public wxExpectModalBase<wxFileDialog, ExpectFileDialog> {
public:
    using Check = std::function<void(wxFileDialog&)>;
    ExpectFileDialog(const wxString& path, int answer = wxID_OK, Check check = {},
                     int pickFilter = -1)
        : path_(path), answer_(answer), check_(std::move(check)), pickFilter_(pickFilter)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dlg) const override
    {
        if (check_)
            check_(*dlg);
        if (pickFilter_ >= 0)
            dlg->SetFilterIndex(pickFilter_);
        if (answer_ == wxID_OK)
            dlg->SetPath(path_);
        return answer_;
    }

private:
    wxString path_;
    int answer_;
    Check check_;
    int pickFilter_;
};

// Lets the toolkit process pending events and paint for about the given time. A wait for
// something in particular is waitfor() or settleevents() (support/ui/waitfor.h): they end as
// soon as it holds.
void pumpevents(int milliseconds = 50);
