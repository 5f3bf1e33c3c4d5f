// The fixture of the specification editor tests: the program state, the force section and the
// messages put back after each test, the control sizes of start-up, and an editor run as the
// user runs it.
#pragma once

#include "dialogs/validialog.h"
#include "manual/editor_fixture.h"

#include <functional>

// Editor: one row of a test's table of editors, with the editor's runner `run`, its `title`
// and its `help` page.
template <class Editor>
class EditorTest : public testing::Test {
protected:
    ScopedAppState keepState;
    ForceFieldGuard keepForces;
    ScopedRecorder messages;

    EditorTest() { standardsizes(); }

    // Opens the editor, checks its title and help page and lets the script drive it; true when
    // it ended with OK.
    bool run(const Editor& e, const std::function<void(DialogDriver&)>& script)
    {
        bool ok = false;
        wxTEST_DIALOG(ok = e.run(nullptr),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), e.title);
                          EXPECT_EQ(dlg.HelpPage(), e.help);
                          script(d);
                      }));
        return ok;
    }
};
