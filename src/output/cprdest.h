// The print dialog of finished files (PostScript to the printer): the printers of the printing
// system in a choice, the default one first chosen, with the description of the one chosen.
#pragma once

#include "dialogs/validialog.h"
#include "platform/printsystem.h"

#include <string>
#include <vector>

class wxChoice;
class wxStaticText;

// The printer choice and the description line below it.
constexpr int kPrinterChoiceId = 18601;
constexpr int kPrinterInfoId = 18602;

class Cprdest : public Validialog {
public:
    // Offers the printers; the one named `printer` (else the default one, else the first)
    // is chosen when the dialog opens. On OK `printer` takes the chosen name and the result
    // is true.
    bool Run(wxWindow* parent, const std::vector<PrintDestination>& printers,
             std::string& printer);
    void BuildLayout(wxWindow* parent, bool fit);
    void OnPrinter(wxCommandEvent& event);

private:
    void ShowInfo();

    std::vector<PrintDestination> printers_;
    int32_t chosen_ = 0;
    wxChoice* choice_ = nullptr;
    wxStaticText* info_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
