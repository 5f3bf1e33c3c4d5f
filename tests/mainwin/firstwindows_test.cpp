// The windows of a first run: the water example opened and calculated with every window record
// at its start-up default. The output, atoms and spectra windows open beside the control
// window, none over another's title bar, and each at least as large as its controls, whose
// places in the atoms window's bar do not overlap. With KELNARO_DOCS_DIR set the windows are
// saved there as the README's pictures (tools/make_docs_screenshots.sh).
#include "mainframe_fixture.h"

#include "app/datafile.h"
#include "dialogs/windowservices.h"
#include "mainwin/textframe.h"
#include "mainwin/windowrect.h"
#include "plots/atframe.h"
#include "plots/dblpanel.h"
#include "plots/specframe.h"
#include "support/ui/screenshot.h"

#include <cstdlib>
#include <filesystem>

namespace {

const PlotWindowMaker firstAtomsMaker = makeatomswindow;
const PlotWindowMaker firstSpectraMaker = makespectrawindow;

class FirstWindows : public MainWindowTest {
protected:
    FirstWindows()
    {
        const std::string data = dir.file("water.knr");
        std::filesystem::copy_file(std::string(KELNARO_DATA_DIR "/examples/water.knr"), data);
        AppState.dataFilePath = data;
        AppState.dataFileName = "water.knr";
        AppState.mainWindowRect = kUnplacedWindowRect;
        EXPECT_TRUE(loaddatafile(data.c_str())) << messages.Texts();
        ModelDataBlock& m = ModelData;
        for (WindowRect* r : {&m.outputWindowRect, &m.atomsWindowRect, &m.spectraWindowRect})
            *r = kUnplacedWindowRect;
        windowServices.atomsWindowMaker = firstAtomsMaker;
        windowServices.spectraWindowMaker = firstSpectraMaker;
    }
    static void save(wxWindow* window, const char* name)
    {
        if (const char* docs = std::getenv("KELNARO_DOCS_DIR")) {
            EXPECT_TRUE(savewindowscreenshot(window, std::string(docs) + "/" + name)) << name;
        }
    }
};

} // namespace

TEST_F(FirstWindows, OpenBesideTheControlWindowAndNeverSmallerThanTheirControls)
{
    show();
    pumpevents();
    click(kPanelCalculate);
    pumpevents();
    ASSERT_TRUE(mainFrame->outputOpen) << messages.Texts();
    ASSERT_NE(atFrame, nullptr);
    ASSERT_NE(specFrame, nullptr);
    pumpevents();

    const wxRect main = mainFrame->GetScreenRect();
    wxWindow* const windows[] = {mainFrame->outputFrame, atFrame, specFrame};
    for (wxWindow* w : windows) {
        SCOPED_TRACE(std::string(w->GetLabel().utf8_str()));
        EXPECT_FALSE(w->GetScreenRect().Intersects(main)) << "covers the control window";
        EXPECT_GE(w->GetSize().x, w->GetMinSize().x);
        EXPECT_GE(w->GetSize().y, w->GetMinSize().y);
    }
    // No two of them share a corner: each opens at its own place.
    for (size_t i = 0; i < 3; ++i) {
        for (size_t j = i + 1; j < 3; ++j) {
            EXPECT_NE(windows[i]->GetPosition(), windows[j]->GetPosition());
        }
    }

    // The atoms window's bar: its controls overlap nowhere and all lie within the window.
    auto* atoms = dynamic_cast<AtFrame*>(atFrame);
    ASSERT_NE(atoms, nullptr);
    const wxWindowList& controls = atoms->dialogBar->GetChildren();
    for (wxWindow* a : controls) {
        EXPECT_LE(a->GetRect().GetRight(), kDblBarWidth) << a->GetLabel();
        EXPECT_LE(a->GetRect().GetBottom(), atoms->GetClientSize().y) << a->GetLabel();
        for (wxWindow* b : controls) {
            if (a != b) {
                EXPECT_FALSE(a->GetRect().Intersects(b->GetRect()))
                    << a->GetLabel() << " and " << b->GetLabel();
            }
        }
    }

    save(mainFrame, "main-window.png");
    save(mainFrame->outputFrame, "output-window.png");
    save(specFrame, "spectra-window.png");
    save(atFrame, "atoms-window.png");
}
