// The validating dialog base of every modal dialog of the program: creation with the help
// page, control binding by id, list headers, and the modal run with OK as default button,
// the focus on the first field and the dialog centred over its owner.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

#include <cstdint>

class wxSizer;
class wxStaticText;

// Control ids that every dialog shares.
constexpr int kOkId = 5100;     // the toolkit's OK
constexpr int kCancelId = 5101; // the toolkit's Cancel
constexpr int kHelpId = 18435;  // the Help button of every dialog

// A dialog's Run: copy the model into members, Create, build the layout, bind the members,
// RunModal, and on kOkId copy the members back and return true.
class Validialog : public wxDialog {
public:
    Validialog();
    ~Validialog() override;

    // Creates the window (at (30, 30); RunModal centres it over its owner) with title bar,
    // system menu and close box; the help page comes from the help key. False when the toolkit
    // cannot create the window.
    bool Create(wxWindow* parent, const wxString& title, const wxString& helpKey);
    // Makes the button kOkId the default one (when there is one), puts the focus on the
    // first field, centres the dialog over the window that opened it and runs modally;
    // returns kOkId, kCancelId or the code a handler ended the dialog with.
    int RunModal();
    void OnHelp(wxCommandEvent& event);

    virtual void SetIntValidator(int id, int32_t* variable, bool checkLimits, int32_t minValue,
                                 int32_t maxValue);
    virtual void SetDblValidator(int id, double* variable, bool checkLimits, double minValue,
                                 double maxValue);
    virtual void SetTextValidator(int id, wxString* variable);
    void SetRadioValidator(int id, int32_t* variable);
    void SetCheckValidator(int id, bool* variable);
    void SetChoiceValidator(int id, int32_t* variable);
    void SetSpinValidator(int id, int32_t* variable);
    void SetControlLabel(int id, const wxString& text);

    // The forms some dialogs call: a leading word and a trailing flag and length that have no
    // effect.
    void SetTextValidator(int id, wxString* variable, int flag, int length);
    void SetTextValidator(int ignored, int id, wxString* variable, int flag, int length);
    void SetIntValidator(int ignored, int id, int32_t* variable, bool checkLimits,
                         int32_t minValue, int32_t maxValue);
    void SetDblValidator(int ignored, int id, double* variable, bool checkLimits,
                         double minValue, double maxValue);
    void SetRadioValidator(int ignored, int id, int32_t* variable);
    void SetCheckValidator(int ignored, int id, bool* variable);
    void SetChoiceValidator(int ignored, int id, int32_t* variable);
    void SetSpinValidator(int ignored, int id, int32_t* variable);

    // A static text in the listing font labelled "  " + header; sets listWidth.
    wxStaticText* CreateListHeader(wxWindow* parent, int id, const wxString& header);
    // A header (labelled header itself) above a list box listWidth wide and height high.
    wxSizer* CreateHeadedListBox(wxWindow* parent, int headerId, int listId,
                                 const wxString& header, int height);

    // "STR_MACMARG" gives "hidd_macmarg.htm": the first "STR_" becomes "HIDD_", ".HTM" is
    // appended and the whole is lower-cased.
    static wxString HelpPageFromKey(const wxString& key);

    const wxString& HelpPage() const { return helpPage; }
    int ListWidth() const { return listWidth; }
    const wxString& ListHeader() const { return listHeader; }

protected:
    wxString helpPage;   // file name of the help page; empty until Create
    int listWidth = 0;   // pixels; from the last list header made
    wxString listHeader; // label of the last list header made
    int firstFieldId = 0; // the field the focus starts on; 0: the first editable one

private:
    wxDECLARE_EVENT_TABLE();
};
