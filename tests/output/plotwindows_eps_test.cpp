// "PostScript Output..." of the atoms and spectra windows and the spectra window's output choice
// "PostScript": the dialog named after the window, and on OK an EPS file of the plot drawn
// through the plot entry the main window installs.
#include "dialogs/windowservices.h"
#include "mainwin/mainframe.h"
#include "output/outputservices.h"
#include "platform/platformservices.h"
#include "model/plotmodel.h"
#include "output/cpostsc.h"
#include "output/epswriter.h"
#include "platform/filechooserhook.h"
#include "plots/atframe.h"
#include "plots/specframe.h"
#include "plots/spectraplot.h"
#include "pssettings.h"
#include "solve/spectrum_fixture.h"
#include "solve/spectralayout.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"
#include "support/ui/waitfor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Path the chooser hook hands back; each test sets it before the dialog opens so the EPS lands in
// that test's temporary folder.
std::string chosen;
// Takes the place of platformServices.chooseFile: ignores the mode and the three strings and
// always reports a pick, setting path to chosen.
bool choosechosen(ChooseMode, const char*, const char*, const char*, std::string& path)
{
    path = chosen;
    return true;
}

class AtomsWindowEps : public PlotModelTest {
protected:
    ScopedRecorder messages;
    // Member initializers run before the constructor body, so this copy holds the real chooser
    // before choosechosen replaces it.
    FileChooserHook keptChooser = platformServices.chooseFile;
    wxFrame* frame = nullptr;

    AtomsWindowEps()
    {
        types({{255, 0, 0, 3}, {0, 0, 255, 12}});
        atoms({{0, -1, 0, 1, "O1"}, {0, 1, 0, 2, "N 2"}});
        bond(1, 2);
        pssettingsdefaults();
        platformServices.chooseFile = choosechosen;
    }
    // The frame is destroyed and pending events settled before the chooser is put back, so events
    // still handled during teardown see the hook.
    ~AtomsWindowEps() override
    {
        if (frame)
            frame->Destroy();
        settleevents();
        platformServices.chooseFile = keptChooser;
    }
};

TEST_F(AtomsWindowEps, PostScriptOutputWritesTheStructure)
{
    // The main window's part of the program installs the renderers' PostScript entry.
    ASSERT_NE(windowServices.atomsWindowMaker, nullptr);
    EXPECT_EQ(outputServices.plotEps, &drawpsplot);

    // mkdtemp rewrites the XXXXXX in place, so name then holds the folder it made.
    char name[] = "/tmp/atomsepsXXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    chosen = std::string(name) + "/atoms.eps";
    frame = new AtFrame(nullptr, "Kelnaro Atoms Window", wxPoint(20, 20), wxSize(400, 400));
    frame->Show();
    settleevents();
    // The first block raises the menu command; the expectation answers the modal Validialog it
    // opens, checking the title and pressing OK.
    wxTEST_DIALOG(
        {
            wxCommandEvent e(wxEVT_MENU, kAtMenuPostScript);
            e.SetEventObject(frame);
            frame->ProcessWindowEvent(e);
        },
        wxExpectModal<Validialog>([](Validialog& dlg, DialogDriver& d) {
            EXPECT_EQ(dlg.GetTitle(), "EPS File Output - Atoms Window");
            EXPECT_TRUE(d.Press(kOkId));
        }));
    std::vector<std::string> lines = filelines(chosen);
    ASSERT_GT(lines.size(), 10u) << messages.Texts();
    EXPECT_EQ(lines[1], "%%BoundingBox: 18 468 306 756");
    // Counts lines ending in " a"; the size test keeps compare inside the string.
    int circles = 0;
    for (const std::string& l : lines)
        circles += l.size() > 2 && l.compare(l.size() - 2, 2, " a") == 0 ? 1 : 0;
    EXPECT_EQ(circles, 2); // the two atoms
    EXPECT_EQ(lines.back(), "end showpage");
    std::system(("rm -rf '" + std::string(name) + "'").c_str());
}

// Sets up one species with two modes and their IR values, print mode 1 and default PostScript
// settings; the destructor restores the chooser and print mode and removes the folder.
class SpectraWindowEps : public SpectrumDataSet {
protected:
    FileChooserHook keptChooser = platformServices.chooseFile;
    // Saved so the destructor can put the global print mode back for later tests.
    int32_t keptPrintMode = specPrintMode;
    SpecFrame* frame = nullptr;
    std::string folder;

    SpectraWindowEps()
    {
        pssettingsdefaults();
        platformServices.chooseFile = choosechosen;
        specPrintMode = 1;
        AppState.controlHeight = 20;
        ModelData.isoConfigDefined = 1;
        ModelData.isoConfigCount = 1;
        ModelData.pointGroupNumber = 1;
        ModelData.symOption = 2;
        ModelData.speciesCount = 1;
        std::strcpy(ModelData.species[0].name, "A");
        ModelData.specHighLimit = 1000.0;
        ModelData.specFont.size = 10;
        setmodes({{300.0, {1, 1, 0, 0}}, {620.0, {0.5, 0, 0.5, 0}}});
        ir = {1.0, 2.0};
        ModelData.specChoices[4] = 1;
        char name[] = "/tmp/spectraepsXXXXXX";
        // On failure folder stays empty: the test then stops at its first assertion and the
        // destructor skips the removal.
        if (mkdtemp(name) != nullptr)
            folder = name;
    }
    ~SpectraWindowEps() override
    {
        if (frame)
            frame->Destroy();
        settleevents();
        platformServices.chooseFile = keptChooser;
        specPrintMode = keptPrintMode;
        if (!folder.empty())
            std::system(("rm -rf '" + folder + "'").c_str());
    }
};

TEST_F(SpectraWindowEps, OutputChoiceAndMenuOpenTheDialogNamedAfterTheWindow)
{
    ASSERT_FALSE(folder.empty());
    frame = new SpecFrame(nullptr, "Kelnaro Spectra Window", wxPoint(30, 30), wxSize(760, 520));
    frame->Show();
    settleevents();
    // Makes a dialog expectation that checks the title and presses OK when ok is true, Cancel
    // otherwise.
    auto expectdialog = [](bool ok) {
        return wxExpectModal<Validialog>([ok](Validialog& dlg, DialogDriver& d) {
            EXPECT_EQ(dlg.GetTitle(), "EPS File Output - Spectra Window");
            EXPECT_TRUE(d.Press(ok ? kOkId : kCancelId));
        });
    };

    // The output choice's "PostScript" writes the plot, and the choice goes back to "Output".
    chosen = folder + "/choice.eps";
    wxChoice* output = frame->dialogBar->outputChoice;
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(output->GetString(3), "PostScript");
    // SetSelection alone raises no event, so a choice event carrying index 3 is built and
    // processed by hand.
    wxTEST_DIALOG(
        {
            output->SetSelection(3);
            wxCommandEvent e(wxEVT_CHOICE, output->GetId());
            e.SetEventObject(output);
            e.SetInt(3);
            output->ProcessWindowEvent(e);
        },
        expectdialog(true));
    // After the write the handler sets the choice back to index 0.
    EXPECT_EQ(output->GetSelection(), 0);
    const std::vector<std::string> lines = filelines(chosen);
    ASSERT_GT(lines.size(), 10u) << messages.Texts();
    EXPECT_EQ(lines[1], "%%BoundingBox: 18 468 306 756");
    EXPECT_EQ(lines.back(), "end showpage");
    // Counts lines ending in " lab"; the size test keeps compare in range.
    int labels = 0;
    for (const std::string& l : lines)
        labels += l.size() > 4 && l.compare(l.size() - 4, 4, " lab") == 0 ? 1 : 0;
    EXPECT_GT(labels, 3); // the wavenumber axis is labelled

    // File > PostScript Output... opens the same dialog; Cancel writes nothing.
    chosen = folder + "/menu.eps";
    wxTEST_DIALOG(
        {
            wxCommandEvent e(wxEVT_MENU, kSpecMenuPostScript);
            e.SetEventObject(frame);
            frame->ProcessWindowEvent(e);
        },
        expectdialog(false));
    // Cancel leaves no file at menu.eps, so there are no lines to read.
    EXPECT_TRUE(filelines(chosen).empty());
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

} // namespace
