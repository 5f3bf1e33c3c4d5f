// The driving modal hook, the dialog driver's actions and the real modal run of a script.
#include "support/ui/dialogdriver.h"

#include "support/ui/screenshot.h"
#include "support/ui/waitfor.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <cstdlib>

namespace {
// The dialog whose real modal run an expectation has started; the hook lets it through.
wxDialog* drivenDialog = nullptr;
} // namespace

DrivingModalHook::DrivingModalHook(const char* file, int line, const char* func)
    : wxTestingModalHook(file, line, func), file_(file ? file : ""), line_(line)
{
}

// wxID_NONE lets the dialog that drivemodal runs show its real modal loop; any other dialog goes
// to the base hook's expectations.
int DrivingModalHook::Enter(wxDialog* dlg)
{
    if (dlg == drivenDialog)
        return wxID_NONE;
    return wxTestingModalHook::Enter(dlg);
}

void DrivingModalHook::ReportFailure(const wxString& msg)
{
    // Failures point at the file and line stored when the hook was made, not at this function.
    ADD_FAILURE_AT(file_.c_str(), line_) << msg.utf8_str();
}

// The do-while yields at least once even for 0 ms, sleeping 5 ms between rounds until the time has
// passed.
void pumpevents(int milliseconds)
{
    wxStopWatch clock;
    do {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    } while (clock.Time() < milliseconds);
}

int drivemodal(wxDialog* dlg, const std::function<void(DialogDriver&)>& script)
{
    // Saving and restoring the outer dialog lets nested drivemodal calls each let their own dialog
    // through.
    wxDialog* outer = drivenDialog;
    drivenDialog = dlg;
    // CallAfter runs the script from inside the modal loop once it starts; capturing script by
    // reference holds because ShowModal returns only after the loop ends.
    dlg->CallAfter([dlg, &script] {
        DialogDriver driver(dlg);
        settleevents();
        script(driver);
        // A script that leaves the dialog modal fails the test, and EndModal then lets ShowModal
        // return instead of hanging.
        if (dlg->IsModal()) {
            ADD_FAILURE() << "the script left the dialog \"" << dlg->GetTitle().utf8_str()
                          << "\" open";
            dlg->EndModal(wxID_CANCEL);
        }
    });
    int code = dlg->ShowModal();
    drivenDialog = outer;
    return code;
}

wxWindow* DialogDriver::Find(int id) const
{
    wxWindow* w = dialog_->FindWindow(id);
    // A missing id fails the test and yields null, which every caller checks.
    if (!w)
        ADD_FAILURE() << "no control with id " << id;
    return w;
}

wxString DialogDriver::Text(int id) const
{
    auto* t = Control<wxTextCtrl>(id);
    return t ? t->GetValue() : wxString();
}

void DialogDriver::SetText(int id, const wxString& text) const
{
    if (auto* t = Control<wxTextCtrl>(id))
        t->SetValue(text);
}

void DialogDriver::Select(int id, int n) const
{
    wxWindow* w = Find(id);
    wxEventType type = wxEVT_NULL;
    if (auto* list = wxDynamicCast(w, wxListBox)) {
        list->SetSelection(n);
        type = wxEVT_LISTBOX;
    } else if (auto* choice = wxDynamicCast(w, wxChoice)) {
        choice->SetSelection(n);
        type = wxEVT_CHOICE;
    } else if (auto* radio = wxDynamicCast(w, wxRadioBox)) {
        radio->SetSelection(n);
        type = wxEVT_RADIOBOX;
    } else {
        ADD_FAILURE() << "control " << id << " has no items to select";
        return;
    }
    // Setting a selection in code sends no event, so a command event of the matching type is
    // processed to run the dialog's handlers as a user's choice would.
    wxCommandEvent event(type, id);
    event.SetEventObject(w);
    event.SetInt(n);
    w->GetEventHandler()->ProcessEvent(event);
}

int DialogDriver::Selection(int id) const
{
    wxWindow* w = Find(id);
    if (auto* items = dynamic_cast<wxItemContainerImmutable*>(w))
        return items->GetSelection();
    ADD_FAILURE() << "control " << id << " has no selection";
    return wxNOT_FOUND;
}

void DialogDriver::SetCheck(int id, bool on) const
{
    auto* box = Control<wxCheckBox>(id);
    if (!box)
        return;
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetEventObject(box);
    event.SetInt(on ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
}

bool DialogDriver::Checked(int id) const
{
    auto* box = Control<wxCheckBox>(id);
    return box && box->GetValue();
}

bool DialogDriver::Press(int id) const
{
    // Returning true after a failure lets a script's loop of presses stop.
    if (Ended()) {
        ADD_FAILURE() << "button " << id << " pressed after the dialog ended";
        return true;
    }
    wxWindow* button = Find(id);
    if (!button)
        return false;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
    // The result tells whether the handler ended the dialog.
    return Ended();
}

void DialogDriver::Screenshot(const std::string& name) const
{
    settleevents();
    // Screenshots are taken only when the variable is set and non-empty.
    const char* dir = std::getenv("KELNARO_SCREENSHOT_DIR");
    if (dir && *dir)
        savewindowscreenshot(dialog_, std::string(dir) + "/" + name + ".png");
}
