// What the NRVS dialog tests share: the parameter-dialog data set with NRVS switched on, the
// scripted reader installed, and a run of the dialog that checks its title and help page.
#pragma once

#include "base/modeldata.h"
#include "obsreader_fixture.h"
#include "params/cnrvs.h"
#include "params_fixture.h"
#include "support/ui/dialogdriver.h"

#include <wx/stattext.h>

#include <functional>
#include <string>

class NrvsDialogTest : public ParamsDataFileTest {
protected:
    ScopedScriptedReader reader;

    void SetUp() override
    {
        ParamsDataFileTest::SetUp();
        ModelData.nrvsEnabled = 1;
        AppState.dashLength = 0.06; // the start-up values
        AppState.dashRatio = 0.5;
        ModelData.obsColumn = 2;
        AppState.dataModified = 0;
    }
    static bool run(const std::function<void(DialogDriver&)>& script)
    {
        bool ok = false;
        wxTEST_DIALOG(ok = runnrvsparams(nullptr),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), "NRVS Parameters");
                          EXPECT_EQ(dlg.HelpPage(), "nrvs.htm");
                          script(d);
                      }));
        return ok;
    }
    static std::string label(DialogDriver& d, int id)
    {
        return d.Control<wxStaticText>(id)->GetLabel().utf8_string();
    }
};
