// The symmetry set-up loop: the dialog of the option set (space group, point group, custom
// operators), the question for "no symmetry", and the chooser when no option is set or the
// user asks for another.
#include "cryst/ui/runsymmetrydialogs.h"

#include "base/modeldata.h"
#include "cryst/pointgroups.h"
#include "cryst/ui/csymcu.h"
#include "cryst/ui/csymdlg.h"
#include "cryst/ui/csympt.h"
#include "cryst/ui/csymsp.h"
#include "platform/msgservice.h"

int jsymop = 0;

namespace {

// The option code of a chooser item: 1 and 2 stay, 3 and 4 become 4 and 5, 0 stays 0.
int optionofitem(int item)
{
    return item <= 2 ? item : item + 1;
}

// Step 2 of the loop: the dialog of option jsymop, run once.
void runoptiondialog(wxWindow* parent)
{
    switch (jsymop) {
    case 1:
    case 11: {
        Csymsp dlg;
        dlg.Run(parent);
        break;
    }
    case 2:
    case 3: {
        Csympt dlg;
        dlg.Run(parent);
        break;
    }
    case 4: {
        Csymcu dlg;
        dlg.Run(parent);
        break;
    }
    case 5:
        if (showmessage("Current option is to use no symmetry - do you want to change ?", "",
                        MsgButtons::YesNo) == MsgAnswer::Yes)
            jsymop = 0;
        break;
    default:
        break;
    }
}

} // namespace

void RunSymmetryDialogs(wxWindow* parent)
{
    jsymop = ModelData.symOption;
    int lastChoice = ModelData.symOption;
    for (;;) {
        runoptiondialog(parent);
        if (jsymop == 0) {
            Csymdlg chooser;
            lastChoice = chooser.Run(parent);
            const int code = optionofitem(lastChoice);
            if (code != ModelData.symOption) {
                jsymop = code;
                continue;
            }
        }
        if (lastChoice != 0)
            return;
        // The chooser was cancelled while no option is set.
        if (showmessage("A symmetry option must be selected - do you want to select 'Use no "
                        "symmetry' ?",
                        "", MsgButtons::YesNo) == MsgAnswer::Yes) {
            setnosymmetry();
            jsymop = 5;
            return;
        }
        jsymop = 0;
    }
}
