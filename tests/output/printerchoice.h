// The print dialog of finished files answered as a user would: the printer picked by its name
// in the dialog's choice and OK pressed, or the dialog cancelled.
#pragma once

#include "dialogs/validialog.h"
#include "output/cprdest.h"
#include "support/ui/dialogdriver.h"

#include <wx/choice.h>

#include <functional>
#include <string>

// Picks the printer of that name (empty: keeps the one the dialog opened on) and presses OK;
// check sees the dialog first.
inline wxExpectModal<Validialog> chooseprinter(
    const std::string& name, std::function<void(Validialog&, DialogDriver&)> check = {})
{
    return wxExpectModal<Validialog>([name, check](Validialog& dlg, DialogDriver& d) {
        EXPECT_EQ(dlg.GetTitle(), "Print");
        if (check)
            check(dlg, d);
        if (!name.empty()) {
            auto* choice = d.Control<wxChoice>(kPrinterChoiceId);
            ASSERT_NE(choice, nullptr);
            const int at = choice->FindString(wxString::FromUTF8(name));
            ASSERT_NE(at, wxNOT_FOUND) << "no printer " << name << " to choose";
            d.Select(kPrinterChoiceId, at);
        }
        d.Press(kOkId);
    });
}

inline wxExpectModal<Validialog> cancelprinterchoice()
{
    return wxExpectModal<Validialog>([](Validialog& dlg, DialogDriver& d) {
        EXPECT_EQ(dlg.GetTitle(), "Print");
        d.Press(kCancelId);
    });
}
