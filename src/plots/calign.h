// "Align Face or Vector": turns the model so that a face (hkl) is seen flat or a vector [uvw]
// end-on, with a second direction in it (given, or the default one) pointing up.
#pragma once

#include "dialogs/validialog.h"

#include <cstdint>

constexpr int kAlignReplotId = 8184;
constexpr int kAlignBlankId = 9007; // the first row's text, left empty
constexpr int kAlignOnId = 8206;
constexpr int kAlignFirstHeadId = 9008;
constexpr int kAlignFirstIds[3] = {8248, 8249, 8250};
constexpr int kAlignGivenId = 8089;
constexpr int kAlignDefaultId = 8090;
constexpr int kAlignSecondHeadId = 9011;
constexpr int kAlignSecondIds[3] = {8245, 8246, 8247};
constexpr int kAlignNoteId = 8710;

class wxRadioBox;

class Calign : public Validialog {
public:
    ~Calign() override;
    // Aligns on OK and returns the Replot box; false on Cancel (nothing turned).
    bool Run(wxWindow* parent);
    void BuildLayout();
    void OnOk(wxCommandEvent& event);
    void OnRadioButton(wxCommandEvent& event);
    void OnAlignOn(wxCommandEvent& event);
    // The heading, radio-button and second-heading texts of ModelData.alignOn.
    void UpdateLabels();

    bool replot = true;
    int32_t first[3] = {};
    int32_t second[3] = {};
    int32_t alignOn = 0;    // 0 face, 1 vector
    int32_t useDefault = 0; // 0 the given second triple, 1 the default one

private:
    wxDECLARE_EVENT_TABLE();
};
