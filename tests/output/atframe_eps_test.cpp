// The atoms window's "PostScript Output...": the dialog named after the window, and on OK an EPS
// file of the structure drawn through the plot entry the main window installs.
#include "mainwin/mainframe.h"
#include "model/plotmodel.h"
#include "output/cpostsc.h"
#include "output/epswriter.h"
#include "platform/filechooserhook.h"
#include "plots/atframe.h"
#include "plots/spectraplot.h"
#include "pssettings.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The chooser hook below hands back this path. The test sets it to a file in a fresh temporary
// directory before the dialog opens.
std::string chosen;
// It ignores the mode and the three strings, writes chosen into path, and returns true as though a
// file had been picked.
bool choosechosen(ChooseMode, const char*, const char*, const char*, std::string& path)
{
    path = chosen;
    return true;
}

class AtomsWindowEps : public PlotModelTest {
protected:
    ScopedRecorder messages;
    // This is the hook in force when the fixture was built. The destructor puts it back so that
    // later tests do not keep choosechosen.
    FileChooserHook keptChooser = fileChooserHook;
    wxFrame* frame = nullptr;

    AtomsWindowEps()
    {
        types({{255, 0, 0, 3}, {0, 0, 255, 12}});
        atoms({{0, -1, 0, 1, "O1"}, {0, 1, 0, 2, "N 2"}});
        // Joins the two atoms above, which sit at y -1 and +1.
        bond(1, 2);
        pssettingsdefaults();
        fileChooserHook = choosechosen;
    }
    ~AtomsWindowEps() override
    {
        // Destroy on a top-level wxWidgets window only schedules deletion. The event pumping
        // afterwards lets that deletion run before the hook is restored.
        if (frame)
            frame->Destroy();
        pumpevents(10);
        fileChooserHook = keptChooser;
    }
};

TEST_F(AtomsWindowEps, PostScriptOutputWritesTheStructure)
{
    // The main window's part of the program installs the renderers' PostScript entry.
    ASSERT_NE(atomsWindowMaker, nullptr);
    EXPECT_EQ(epsPlotDrawer, &drawpsplot);

    char name[] = "/tmp/atomsepsXXXXXX";
    // mkdtemp rewrites the XXXXXX in name in place. That same path is later removed with rm -rf.
    ASSERT_NE(mkdtemp(name), nullptr);
    chosen = std::string(name) + "/atoms.eps";
    frame = new AtFrame(nullptr, "Kelnaro Atoms Window", wxPoint(20, 20), wxSize(400, 400));
    frame->Show();
    // Lets the window show and lay out before the menu event is sent.
    pumpevents(30);
    // Runs the block, which sends the PostScript menu command. It expects a modal Validialog to
    // appear, and the lambda handles that dialog.
    wxTEST_DIALOG(
        {
            wxCommandEvent e(wxEVT_MENU, kAtMenuPostScript);
            e.SetEventObject(frame);
            frame->ProcessWindowEvent(e);
        },
        wxExpectModal<Validialog>([](Validialog& dlg, DialogDriver& d) {
            EXPECT_EQ(dlg.GetTitle(), "EPS File Output - Atoms Window");
            // Pressing OK writes the file to the path that choosechosen returns.
            EXPECT_TRUE(d.Press(kOkId));
        }));
    std::ifstream in(chosen);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // If the file is missing or short, the recorded messages are printed to explain why.
    ASSERT_GT(lines.size(), 10u) << messages.Texts();
    EXPECT_EQ(lines[1], "%%BoundingBox: 18 468 306 756");
    int circles = 0;
    for (const std::string& l : lines)
        circles += l.size() > 2 && l.compare(l.size() - 2, 2, " a") == 0 ? 1 : 0;
    EXPECT_EQ(circles, 2); // the two atoms
    EXPECT_EQ(lines.back(), "end showpage");
    std::system(("rm -rf '" + std::string(name) + "'").c_str());
}

} // namespace
