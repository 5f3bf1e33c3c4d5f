// The validating panel base: the control window's twin of Validialog, with the same binders
// and list headers but no creation, modal run or help of its own.
#pragma once

#include <wx/panel.h>
#include <wx/string.h>

#include <cstdint>

class wxSizer;
class wxStaticText;

class Valipanel : public wxPanel {
public:
    Valipanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
              long style, const wxString& name);
    ~Valipanel() override;

    virtual void SetIntValidator(int id, int32_t* variable, bool checkLimits, int32_t minValue,
                                 int32_t maxValue);
    virtual void SetDblValidator(int id, double* variable, bool checkLimits, double minValue,
                                 double maxValue);
    virtual void SetTextValidator(int id, wxString* variable);
    void SetRadioValidator(int id, int32_t* variable);
    void SetCheckValidator(int id, bool* variable);
    // Binds without selecting: the choice shows its old selection until the panel transfers
    // its variables into its controls.
    void SetChoiceValidator(int id, int32_t* variable);
    void SetSpinValidator(int id, int32_t* variable);
    void SetControlLabel(int id, const wxString& text);

    wxStaticText* CreateListHeader(wxWindow* parent, int id, const wxString& header);
    wxSizer* CreateHeadedListBox(wxWindow* parent, int headerId, int listId,
                                 const wxString& header, int height);

    int ListWidth() const { return listWidth; }
    const wxString& ListHeader() const { return listHeader; }

protected:
    wxString helpPage; // never set for a panel
    int listWidth = 0;
    wxString listHeader;

private:
    wxDECLARE_EVENT_TABLE();
};
