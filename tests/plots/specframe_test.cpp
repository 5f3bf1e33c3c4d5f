// The spectra window on a data set of calculated modes: its choice bar by NRVS, isotope
// configurations and point group, the selections it stores, the Output items and print modes,
// the spectral-data export, the frequency read-out, drawing only when asked, the commands it
// hands to the main window, and its geometry as the main window opens and closes it.
#include "dialogs/windowservices.h"
#include "plots/specframe.h"
#include "plots/specframe.h"
#include "output/outputservices.h"

#include "params/cnrvsprint.h"
#include "platform/filechooserhook.h"
#include "platform/platformservices.h"
#include "platform/ui/wxmsgservice.h"

#include "dialogs/validialog.h"
#include "output/pngread.h"

#include "app/datafile.h"
#include "cryst/activities.h"
#include "dialogs/helppage.h"
#include "dialogs/validialog.h"
#include "mainwin/mainframe_fixture.h"
#include "plots/spectraplot.h"
#include "platform/recordport.h"
#include "plots/plotprimitives.h"
#include "solve/spectrum_fixture.h"
#include "support/ui/dialogdriver.h"
#include "support/ui/sendmenu.h"
#include "support/ui/screenshot.h"
#include "output/printdialogs.h"
#include "support/scriptedprintsystem.h"
#include "support/ui/printexpect.h"
#include "support/ui/waitfor.h"
#include "output/cpict.h"
#include "output/pictwrite.h"
#include "output/rasterbands.h"
#include "plots/atomsplot.h"
#include "../output/pictdecoded.h"

#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/spinctrl.h>
#include <wx/timer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// What the stand-in dialogs saw.
struct SpectraSlotLog {
    int parameters = 0, exports = 0;
    std::vector<int32_t> choicesAtExport;
};
SpectraSlotLog spectraSlotLog;

class SpectraWindow : public SpectrumDataSet {
protected:
    wxFrame* parent = nullptr;
    SpecFrame* frame = nullptr;
    SpectraWindowSlots keptSlots = windowServices.spectraSlots;
    void (*keptGone)() = windowServices.spectraWindowGone;
    int32_t keptPrintMode = specPrintMode;
    std::vector<int> parentCommands;
    std::vector<int> parentUpdates;
    static inline bool gone = false;

    SpectraWindow()
    {
        spectraSlotLog = SpectraSlotLog{};
        gone = false;
        windowServices.spectraWindowGone = [] { gone = true; };
        windowServices.spectraSlots.spectraParameters = [](wxWindow*) {
            ++spectraSlotLog.parameters;
            return false; // Cancel
        };
        windowServices.spectraSlots.spectralDataFile = [](wxWindow*) {
            ++spectraSlotLog.exports;
            spectraSlotLog.choicesAtExport.assign(ModelData.specChoices, ModelData.specChoices + 9);
            return true;
        };
        specPrintMode = 1;
        AppState.controlHeight = 20;
        AppState.sizerBorder = 2;
        ModelData.nrvsEnabled = 0;
        ModelData.isoConfigDefined = 1;
        ModelData.isoConfigCount = 1;
        ModelData.pointGroupNumber = 1;
        ModelData.symOption = 2;
        ModelData.speciesCount = 1;
        std::strcpy(ModelData.species[0].name, "A");
        std::strcpy(ModelData.species[1].name, "B");
        ModelData.specHighLimit = 1000.0;
        ModelData.specFont.size = 10;
        setmodes({{300.0, {1, 1, 0, 0}}, {620.0, {0.5, 0, 0.5, 0}}});
        ir = {1.0, 2.0};
        raman = {2.0, 0.5};
        parent = new wxFrame(nullptr, wxID_ANY, "main");
        parent->Bind(wxEVT_MENU,
                     [this](wxCommandEvent& e) { parentCommands.push_back(e.GetId()); });
        parent->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
            parentUpdates.push_back(e.GetId());
            e.Enable(false);
        });
    }
    ~SpectraWindow() override
    {
        if (frame)
            frame->Destroy();
        parent->Destroy();
        settleevents();
        windowServices.spectraSlots = keptSlots;
        windowServices.spectraWindowGone = keptGone;
        specPrintMode = keptPrintMode;
    }

    void open(wxSize size = wxSize(760, 520))
    {
        frame = new SpecFrame(parent, "Kelnaro Spectra Window", wxPoint(30, 30), size);
        frame->Show();
        settle();
    }
    static void settle() { settleevents(); }
    // Pumps events until the window has stopped drawing: a loaded display may deliver the
    // window's first sizes late.
    static void settledrawing()
    {
        for (int k = 0; k < 20; ++k) {
            const long renders = specRenderCount;
            settleevents();
            if (specRenderCount == renders)
                return;
        }
    }
    UpperPanel* bar() const { return frame->dialogBar; }
    wxWindow* control(int id) const { return bar()->FindWindow(id); }

    // Selects item n of a bar choice and raises its event as the user would.
    void choose(wxChoice* c, int n)
    {
        ASSERT_NE(c, nullptr);
        c->SetSelection(n);
        wxCommandEvent e(wxEVT_CHOICE, c->GetId());
        e.SetEventObject(c);
        e.SetInt(n);
        c->ProcessWindowEvent(e);
    }
    void click(int id)
    {
        wxWindow* b = control(id);
        ASSERT_NE(b, nullptr) << id;
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(b);
        b->ProcessWindowEvent(e);
    }
    void menu(int id) { sendmenu(frame, id); }
    void press(int x, int y)
    {
        wxMouseEvent e(wxEVT_LEFT_DOWN);
        e.SetPosition(wxPoint(x, y));
        e.SetEventObject(frame);
        frame->ProcessWindowEvent(e);
    }
    static std::vector<std::string> items(const wxChoice* c)
    {
        std::vector<std::string> out;
        for (unsigned i = 0; i < c->GetCount(); ++i)
            out.push_back(c->GetString(i).ToStdString());
        return out;
    }
    std::vector<std::string> labels() const
    {
        std::vector<std::string> out;
        for (wxWindow* w : bar()->GetChildren())
            if (auto* t = wxDynamicCast(w, wxStaticText))
                out.push_back(t->GetLabel().ToStdString());
        return out;
    }
    // The text of the window's frequency read-out box.
    std::string readout() const
    {
        return std::string(frequencyboxtext(frequencybox(frame)).utf8_str());
    }
    // The window's screenshot saved in KELNARO_SCREENSHOT_DIR as name.png; its path, or ""
    // when no folder is set or the file was not written.
    std::string shot(const char* name)
    {
        const char* folder = std::getenv("KELNARO_SCREENSHOT_DIR");
        if (folder == nullptr)
            return "";
        const std::string path = std::string(folder) + "/" + name + ".png";
        return savewindowscreenshot(frame, path) ? path : "";
    }
};

TEST_F(SpectraWindow, BarColumnsFollowNrvs)
{
    const struct {
        int nrvs;
        int columns;
        std::vector<std::string> labels;
    } cases[] = {
        {0, 5, {"", "Infrared:", "Raman:", ""}},
        {1, 6, {"", "Infrared:", "Raman:", "NRVS:", ""}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.nrvs);
        ModelData.nrvsEnabled = k.nrvs;
        ModelData.specChoices[8] = 3;
        open();
        EXPECT_EQ(bar()->gridColumns, k.columns);
        EXPECT_EQ(labels(), k.labels);
        EXPECT_EQ(bar()->nrvsChoice != nullptr, k.nrvs == 1);
        EXPECT_EQ(control(kSpecNrvsId) != nullptr, k.nrvs == 1);
        if (k.nrvs) {
            EXPECT_EQ(items(bar()->nrvsChoice),
                      (std::vector<std::string>{"None", "Average", "x", "y", "z"}));
            EXPECT_EQ(bar()->nrvsChoice->GetSelection(), 3);
        }
        EXPECT_EQ(items(bar()->outputChoice),
                  (std::vector<std::string>{"Output", "Raster", "PICT", "PostScript",
                                            "Print Current", "Print All", "Text File"}));
        EXPECT_EQ(bar()->outputChoice->GetSelection(), 0);
        // The bar spans the client width, 64 pixels high, at the top.
        const wxSize client = frame->GetClientSize();
        EXPECT_EQ(bar()->GetRect(), wxRect(0, 0, client.x, specBarHeight));
        frame->Destroy();
        frame = nullptr;
        settleevents();
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(SpectraWindow, IsotopeConfigurationSpin)
{
    open();
    EXPECT_EQ(bar()->isoSpin, nullptr);
    EXPECT_EQ(control(kSpecIsoLabelId), nullptr);
    frame->Destroy();
    frame = nullptr;
    settleevents();

    ModelData.isoConfigDefined = 3;
    ModelData.isoConfigCount = 3;
    ModelData.currentIsoConfig = 1;
    open();
    wxSpinCtrl* spin = bar()->isoSpin;
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(labels().front(), "Isoconfig:");
    EXPECT_EQ(spin->GetMin(), 1);
    EXPECT_EQ(spin->GetMax(), 3);
    EXPECT_EQ(spin->GetValue(), 2);
    const long renders = specRenderCount;
    spin->SetValue(3);
    wxSpinEvent e(wxEVT_SPINCTRL, kSpecIsoSpinId);
    e.SetEventObject(spin);
    e.SetPosition(3);
    spin->ProcessWindowEvent(e);
    EXPECT_EQ(ModelData.currentIsoConfig, 2);
    EXPECT_EQ(bar()->isoConfigValue, 3);
    settle();
    EXPECT_EQ(specRenderCount, renders + 1);
    spin->SetValue(9); // beyond the range: the control keeps 3
    EXPECT_EQ(spin->GetValue(), 3);
}

TEST_F(SpectraWindow, PointGroupOneEntries)
{
    open();
    EXPECT_EQ(items(bar()->ramanChoice),
              (std::vector<std::string>{"None", "Average", "A     -  xx        ",
                                        "A     -  yy        ", "A     -  zz        ",
                                        "A     -  xy        ", "A     -  xz        ",
                                        "A     -  yz        "}));
    EXPECT_EQ(items(bar()->irChoice),
              (std::vector<std::string>{"None", "Average", "A     -  x         ",
                                        "A     -  y         ", "A     -  z         "}));
}

TEST_F(SpectraWindow, ChoicesStoreSpeciesAndComponent)
{
    ModelData.pointGroupNumber = 4; // C2: A and B
    ModelData.speciesCount = 2;
    ModelData.nrvsEnabled = 1;
    open();
    EXPECT_EQ(items(bar()->irChoice)[2], "A     -  z         ");
    EXPECT_EQ(items(bar()->ramanChoice)[6], "B     -  xz        ");
    const struct {
        int id, index;
        int element[9]; // -9: not checked
    } cases[] = {
        {kSpecInfraredId, 2, {3, -9, 1, -9, 2, -9, -9, -9, -9}},
        {kSpecInfraredId, 4, {2, -9, 2, -9, 4, -9, -9, -9, -9}},
        {kSpecInfraredId, 1, {0, -9, 0, -9, 1, -9, -9, -9, -9}},
        {kSpecRamanId, 7, {-9, 6, -9, 2, -9, 7, -9, -9, -9}},
        {kSpecRamanId, 0, {-9, 0, -9, 0, -9, 0, -9, -9, -9}},
        {kSpecNrvsId, 0, {-9, -9, -9, -9, -9, -9, -9, -1, 0}},
        {kSpecNrvsId, 4, {-9, -9, -9, -9, -9, -9, -9, 3, 4}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "control " << k.id << " item " << k.index);
        const long renders = specRenderCount;
        choose(wxDynamicCast(control(k.id), wxChoice), k.index);
        for (int i = 0; i < 9; ++i) {
            if (k.element[i] != -9) {
                EXPECT_EQ(ModelData.specChoices[i], k.element[i]) << "element " << i;
            }
        }
        settle();
        EXPECT_EQ(specRenderCount, renders + 1);
    }
}

TEST_F(SpectraWindow, EntriesTheDataSetCannotNameCountAsNone)
{
    // Group 4 names species B, but the data set has one species only.
    ModelData.pointGroupNumber = 4;
    ModelData.specChoices[4] = 99; // damaged selections
    ModelData.specChoices[5] = -4;
    open();
    EXPECT_EQ(bar()->irChoice->GetSelection(), 0);
    EXPECT_EQ(bar()->ramanChoice->GetSelection(), 0);
    EXPECT_EQ(items(bar()->irChoice)[3], "");
    choose(bar()->irChoice, 3);
    EXPECT_EQ(ModelData.specChoices[4], 0);
    EXPECT_EQ(ModelData.specChoices[2], 0);
    EXPECT_EQ(bar()->irChoice->GetSelection(), 0);
}

TEST_F(SpectraWindow, GroupsWithoutRowsOfferNoneAndAverage)
{
    ModelData.pointGroupNumber = 0;
    open();
    EXPECT_EQ(items(bar()->irChoice), (std::vector<std::string>{"None", "Average"}));
    EXPECT_EQ(items(bar()->ramanChoice), (std::vector<std::string>{"None", "Average"}));
    frame->Destroy();
    frame = nullptr;
    settleevents();

    // A Cartesian symmetry file brings its own tables.
    ModelData.symOption = 3;
    ModelData.speciesCount = 2;
    const int32_t irTable[3][2] = {{2, 1}, {2, 2}, {1, 3}};
    const int32_t ramanTable[6][2] = {{1, 7}, {1, 3}, {2, 8}, {2, 4}, {2, 5}, {2, 6}};
    std::memcpy(ModelData.irComponentTable, irTable, sizeof irTable);
    std::memcpy(ModelData.ramanComponentTable, ramanTable, sizeof ramanTable);
    open();
    EXPECT_EQ(items(bar()->irChoice)[2], "B     -  x         ");
    EXPECT_EQ(items(bar()->ramanChoice)[2], "A     -  xx+yy     ");
    choose(bar()->ramanChoice, 4);
    EXPECT_EQ(ModelData.specChoices[3], 2);
    EXPECT_EQ(ModelData.specChoices[1], 8);
}

TEST_F(SpectraWindow, OutputItemsAndPrintModes)
{
    open();
    // Print All and Print Current set their mode and open the print dialog.
    const struct {
        int index;
        int printMode;
    } cases[] = {
        {5, 6},
        {4, 1},
    };
    // The print-graphics dialog of the spectra window, cancelled.
    const auto cancelprint = [] {
        return wxExpectModal<Validialog>([](Validialog& d, DialogDriver& drive) {
            EXPECT_EQ(d.GetTitle(), "Print Vibrational Spectra");
            drive.Press(kCancelId);
        });
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.index);
        messages.log.clear();
        AppState.printSource = 0;
        wxTEST_DIALOG(choose(bar()->outputChoice, k.index), cancelprint());
        EXPECT_TRUE(messages.log.empty());
        EXPECT_EQ(specPrintMode, k.printMode);
        EXPECT_EQ(bar()->outputChoice->GetSelection(), 0);
        if (k.index >= 4) {
            EXPECT_EQ(AppState.printSource, 3);
        }
    }
    // "Output" itself does nothing; File > Print keeps the mode in force.
    messages.log.clear();
    specPrintMode = 6;
    choose(bar()->outputChoice, 0);
    EXPECT_TRUE(messages.log.empty());
    wxTEST_DIALOG(menu(kSpecMenuPrint), cancelprint());
    EXPECT_EQ(specPrintMode, 6);
    // Print All stays in force for the screen: a resize draws in mode 6.
    frame->SetSize(wxSize(700, 480));
    settle();
    EXPECT_EQ(specPrintMode, 6);
}

// The Output item "PICT" opens the PICT dialog for the spectra plot; its vector picture holds
// the drawing of the recording port. Save Screen hands the window's bitmap to the Save
// Graphics Window dialog, whose screen copy decodes to the same pixels.
TEST_F(SpectraWindow, PictAndSaveScreenWriteTheSpectraPlot)
{
    AppState.frameUnits = 2;
    AppState.pictFrameWidth = 4, AppState.pictFrameHeight = 3;
    AppState.pictDotsPerUnit = 72;
    AppState.cmPerInch = 2.54;
    AppState.pictDestination = 0;
    AppState.buttonSize = {60, 20};
    pictChoices = PictRunChoices{};
    const BandPlotDrawer keptDrawer = outputServices.plotBands;
    RecordingPort measure;
    SetPictTextMeasure(&measure);
    TempDir dir;
    open();
    const std::string path = dir.file("spectra.pict");
    wxTEST_DIALOG(choose(bar()->outputChoice, 2),
                  wxExpectModal<Validialog>([](Validialog& dlg, DialogDriver& d) {
                      EXPECT_EQ(dlg.GetTitle(), "PICT File/Clipboard - Spectra Window");
                      d.Press(kOkId);
                  }),
                  ExpectFileDialog(path));
    SetPictTextMeasure(nullptr);
    const DecodedPict d = decodepict(path);
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.lines[1], "frame 0 0 216 288");
    // The same plot on the recording port: its lines and texts, in order.
    RecordingPort port;
    DrawPort* old = SetCurrentDrawPort(&port);
    AppState.drawOriginX = 144, AppState.drawOriginY = 108;
    drawqdplot(1, {0, 0, 216, 288}, {0, 0, 216, 288}, 1);
    SetCurrentDrawPort(old);
    std::vector<std::string> want;
    int x = 0, y = 0;
    for (const std::string& op : port.ops) {
        if (std::sscanf(op.c_str(), "move %d %d", &x, &y) == 2)
            continue;
        int x1 = 0, y1 = 0;
        if (std::sscanf(op.c_str(), "line %d %d", &x1, &y1) == 2) {
            want.push_back(wxString::Format("line %d %d %d %d", x, y, x1, y1).utf8_string());
            x = x1, y = y1;
        } else if (op.rfind("text ", 0) == 0) {
            want.push_back(op); // texts compared without their places
        }
    }
    std::vector<std::string> got;
    for (const std::string& line : decodedof(d, {"line", "text"}))
        if (line.rfind("text ", 0) == 0) {
            const size_t at = line.find(' ', line.find(' ', 5) + 1);
            got.push_back("text " + line.substr(at + 1));
        } else {
            got.push_back(line);
        }
    EXPECT_GT(want.size(), 20u);
    EXPECT_EQ(got, want);
    outputServices.plotBands = keptDrawer;

    const std::string screenPath = dir.file("screen.pict");
    EXPECT_EQ(savescreeninto(screenPath, [this] { menu(kSpecMenuSaveScreen); }), frame);
    const DecodedPict screen = decodepict(screenPath);
    ASSERT_EQ(screen.status, 0);
    EXPECT_EQ(differentpixels(screen.canvas, specBitmap->ConvertToImage()), 0);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(SpectraWindow, RasterWritesThePlotAsAPngFile)
{
    open();
    TempDir folder;
    const std::string path = folder.file("spectra.png");
    startrastersettings(folder.path());
    wxTEST_DIALOG(menu(kSpecMenuRaster),
                  wxExpectModal<Validialog>([](Validialog& dlg, DialogDriver& d) {
                      EXPECT_EQ(dlg.GetTitle(), "PNG Raster (Bitmap) File - Spectra Window");
                      d.Press(kCancelId);
                  }));
    choose(bar()->irChoice, 1);
    choose(bar()->ramanChoice, 1);
    wxTEST_DIALOG(choose(bar()->outputChoice, kSpecOutputRaster),
                  wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
                      d.Press(kOkId);
                  }),
                  ExpectFileDialog(path));
    EXPECT_EQ(bar()->outputChoice->GetSelection(), 0);
    EXPECT_TRUE(pngcheckpasses(path));
    auto png = readpng(path);
    EXPECT_EQ(png["ihdr"], "288 288 8 2 0");
    EXPECT_EQ(png["phys"], "3780 3780 1");
    EXPECT_EQ(png["text Software"], "KELNARO V2.3 ");
    EXPECT_GT(std::stol(png["black"]), 1800); // axes, ticks and the two spectra
    EXPECT_GT(std::stol(png["white"]), 288 * 288 / 2);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(SpectraWindow, TextFileExportTakesNoneAsAverage)
{
    ModelData.nrvsEnabled = 1;
    ModelData.pointGroupNumber = 4;
    ModelData.speciesCount = 2;
    ModelData.specChoices[4] = 1; // a choice made: the Raman None stays
    open();
    choose(bar()->irChoice, 3); // B: x
    choose(bar()->nrvsChoice, 2);
    ASSERT_EQ(ModelData.specChoices[5], 0);
    choose(bar()->outputChoice, kSpecOutputTextFile);
    ASSERT_EQ(spectraSlotLog.exports, 1);
    const std::vector<int32_t>& seen = spectraSlotLog.choicesAtExport;
    EXPECT_EQ(seen[5], 1); // Raman None exported as Average
    EXPECT_EQ(seen[4], 3);
    EXPECT_EQ(seen[2], 2);
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[8], 2);
    EXPECT_EQ(seen[7], 1);
    // The bar's Raman selection is back; the component elements keep the export's values.
    EXPECT_EQ(ModelData.specChoices[5], 0);
    EXPECT_EQ(ModelData.specChoices[4], 3);
    EXPECT_EQ(bar()->outputChoice->GetSelection(), 0);
    menu(kSpecMenuTextFile);
    EXPECT_EQ(spectraSlotLog.exports, 2);
}

TEST_F(SpectraWindow, ParametersRedrawAfterCancel)
{
    open();
    const long renders = specRenderCount;
    click(kSpecParametersId);
    EXPECT_EQ(spectraSlotLog.parameters, 1);
    settle();
    EXPECT_EQ(specRenderCount, renders + 1);
    // PED redraws as well and stores the flag.
    bar()->pedCheck->SetValue(true);
    wxCommandEvent e(wxEVT_CHECKBOX, kSpecPedId);
    e.SetEventObject(bar()->pedCheck);
    e.SetInt(1);
    bar()->pedCheck->ProcessWindowEvent(e);
    EXPECT_EQ(ModelData.pedCurvesOn, 1);
    settle();
    EXPECT_EQ(specRenderCount, renders + 2);
}

TEST_F(SpectraWindow, BarRunsTheParameterAndExportDialogs)
{
    windowServices.spectraSlots = keptSlots; // the program's own dialogs
    ModelData.specChoices[4] = 1;            // a choice made: the Raman None stays
    open();
    const long renders = specRenderCount;
    wxTEST_DIALOG(click(kSpecParametersId),
                  wxExpectModal<Validialog>([this](Validialog& dlg, DialogDriver& d) {
                      EXPECT_EQ(dlg.GetTitle(), "Spectra Plotting Parameters");
                      EXPECT_EQ(dlg.GetParent(), frame);
                      EXPECT_TRUE(d.Press(kCancelId));
                  }));
    settle();
    EXPECT_EQ(specRenderCount, renders + 1); // redrawn after Cancel too
    wxTEST_DIALOG(choose(bar()->outputChoice, kSpecOutputTextFile),
                  wxExpectModal<Validialog>([](Validialog& dlg, DialogDriver& d) {
                      EXPECT_EQ(dlg.GetTitle(), "Text File with Spectral Data");
                      EXPECT_TRUE(d.Press(kCancelId));
                  }));
    EXPECT_EQ(bar()->outputChoice->GetSelection(), 0);
    EXPECT_EQ(ModelData.specChoices[5], 0);
}

// The export takes None as Average for its own run, but the bar shows the user's None while
// the export dialog is open and the window paints behind it, and after it closes. The export
// aimed at a folder that cannot exist (its parent is a file) names the file and the reason.
TEST_F(SpectraWindow, ExportDialogLeavesTheBarsNoneAndAFailedExportSaysWhy)
{
    windowServices.spectraSlots = keptSlots; // the program's own export dialog
    const FileChooserHook keptChooser = platformServices.chooseFile;
    static std::string target;
    platformServices.chooseFile = [](ChooseMode, const char*, const char*, const char*, std::string& path) {
        path = target;
        return true;
    };
    const TempDir dir;
    target = dir.write("afile", "") + "/spectrum.txt";
    open();
    choose(bar()->irChoice, 0);
    choose(bar()->ramanChoice, 0);
    ASSERT_EQ(ModelData.specChoices[4], 0);
    ASSERT_EQ(ModelData.specChoices[5], 0);
    messages.log.clear();
    wxTEST_DIALOG(choose(bar()->outputChoice, kSpecOutputTextFile),
                  wxExpectModal<Validialog>([this](Validialog& dlg, DialogDriver& d) {
                      EXPECT_EQ(dlg.GetTitle(), "Text File with Spectral Data");
                      const long renders = specRenderCount;
                      frame->Redraw();
                      settledrawing();
                      ASSERT_GT(specRenderCount, renders); // the window painted behind
                      EXPECT_EQ(bar()->irChoice->GetSelection(), 0);
                      EXPECT_EQ(bar()->ramanChoice->GetSelection(), 0);
                      d.SetText(kPrintIntervalId, "10");
                      d.SetText(kPrintLowId, "0");
                      d.SetText(kPrintHighId, "1000");
                      EXPECT_TRUE(d.Press(kOkId));
                  }));
    platformServices.chooseFile = keptChooser;
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].caption, "Error");
    EXPECT_NE(messages.log[0].text.find(target + ": " + std::strerror(ENOTDIR)),
              std::string::npos)
        << messages.log[0].text;
    frame->Redraw();
    settledrawing();
    EXPECT_EQ(bar()->irChoice->GetSelection(), 0);
    EXPECT_EQ(bar()->ramanChoice->GetSelection(), 0);
    EXPECT_EQ(ModelData.specChoices[4], 0);
    EXPECT_EQ(ModelData.specChoices[5], 0);
}

TEST_F(SpectraWindow, FrequencyReadOut)
{
    ModelData.specLowLimit = 100.0;
    open();
    const SpectraAxis a = frame->axis;
    ASSERT_GT(a.hScale, 0.0);
    EXPECT_DOUBLE_EQ(a.low, 100.0);
    press(a.left, 300);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    ASSERT_NE(frequencybox(frame), nullptr);
    EXPECT_EQ(readout(), "Frequency: 100.00");
    EXPECT_EQ(frequencybox(frame)->GetTitle(), "");
    // 50 dots to the right: 50 / hScale cm-1 more.
    press(a.left + 50, 200);
    char want[40];
    std::snprintf(want, sizeof want, "Frequency:%7.2f", 100.0 + 50.0 / a.hScale);
    EXPECT_EQ(readout(), want);

    ModelData.specLowLimit = 0.0;
    frame->Redraw();
    settle();
    press(frame->axis.left - 20, 300);
    EXPECT_EQ(readout(), "Frequency:   0.00");
    // A drawing elsewhere (a file output) leaves the window's read-out alone.
    {
        RecordingPort port;
        DrawPort* old = SetCurrentDrawPort(&port);
        ModelData.specLowLimit = 400.0;
        drawspectraplot(kDevicePort, 2000, 1500, 0, 300.0, 0);
        SetCurrentDrawPort(old);
    }
    ASSERT_NE(lastSpectraAxis.left, frame->axis.left);
    press(frame->axis.left, 300);
    EXPECT_EQ(readout(), "Frequency:   0.00");
}

// Infrared and Raman both at None show nothing, though the modes have intensities (a data
// set that never had its choices set): the window opens with the averages of the spectra that
// exist; a choice made, or no intensity to show, is left alone.
TEST_F(SpectraWindow, BothNoneOpensWithTheSpectraTheModesHave)
{
    const struct {
        const char* name;
        int32_t irChoice, ramanChoice;
        std::vector<double> ir, raman;
        int32_t irShown, ramanShown;
    } cases[] = {
        {"both None, both present", 0, 0, {1.0, 2.0}, {2.0, 0.5}, 1, 1},
        {"both None, Raman only", 0, 0, {0.0, 0.0}, {2.0, 0.5}, 0, 1},
        {"both None, neither", 0, 0, {0.0, 0.0}, {0.0, 0.0}, 0, 0},
        {"infrared chosen", 1, 0, {1.0, 2.0}, {2.0, 0.5}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelData.specChoices[4] = c.irChoice;
        ModelData.specChoices[5] = c.ramanChoice;
        ir = c.ir;
        raman = c.raman;
        ModelData.modeIrIntensity[0] = ir.data();
        ModelData.modeRamanIntensity[0] = raman.data();
        open();
        EXPECT_EQ(ModelData.specChoices[4], c.irShown);
        EXPECT_EQ(ModelData.specChoices[5], c.ramanShown);
        EXPECT_EQ(bar()->irChoice->GetSelection(), c.irShown);
        EXPECT_EQ(bar()->ramanChoice->GetSelection(), c.ramanShown);
        frame->Destroy();
        frame = nullptr;
        settleevents();
    }
}

// Columns holding ink (a dark pixel) in rows [top, bottom) of the image.
std::vector<bool> inkcolumns(const wxImage& image, int top, int bottom)
{
    std::vector<bool> ink(static_cast<size_t>(image.GetWidth()), false);
    for (int y = std::max(0, top); y < std::min(bottom, image.GetHeight()); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128)
                ink[static_cast<size_t>(x)] = true;
    return ink;
}

// Rows of the image whose dark pixels span at least `span` columns in one run: the axis lines.
std::vector<int> axisrows(const wxImage& image, int top, int span)
{
    std::vector<int> rows;
    for (int y = top; y < image.GetHeight(); ++y) {
        int run = 0, longest = 0;
        for (int x = 0; x < image.GetWidth(); ++x) {
            run = image.GetRed(x, y) < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest >= span)
            rows.push_back(y);
    }
    return rows;
}

// Every title and legend line ends inside the frame, with the axes' margin to spare, and the
// wavenumber labels under the axis stand apart, each centred on its tick: measured on the
// picture the window shows, at its start-up size and at smaller ones.
TEST_F(SpectraWindow, TextsFitTheFrameAndLabelsStayApartAtEverySize)
{
    std::snprintf(ModelData.title, sizeof ModelData.title, "%s",
                  "Water, H2O: valence force field in C2v, with a title as long as a title goes");
    ModelData.specPrintTitle = 1;
    ModelData.specPrintSpecies = 1;
    ModelData.specChoices[4] = 1;
    ModelData.specChoices[5] = 1;
    ModelData.specHighLimit = 4200.0;
    const struct {
        wxSize size;
        const char* face; // as the examples store it, or none
        int points;
    } cases[] = {
        {{500, 400}, "Times New Roman", 10},
        {{500, 400}, "", 10},
        {{760, 520}, "", 14},
        {{760, 520}, "Times New Roman", 12},
        {{420, 300}, "Times New Roman", 10},
        {{360, 260}, "", 12},
        {{360, 260}, "", 16},
        {{500, 400}, "Times New Roman", 16},
    };
    for (const auto& c : cases) {
        const wxSize size = c.size;
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y) + ", " + c.face + " " +
                     std::to_string(c.points));
        std::snprintf(ModelData.specFont.faceName, sizeof ModelData.specFont.faceName, "%s",
                      c.face);
        ModelData.specFont.size = c.points;
        if (frame) {
            frame->Destroy();
            frame = nullptr;
            settleevents();
        }
        open(size);
        settledrawing();
        ASSERT_NE(specBitmap, nullptr);
        const wxImage image = specBitmap->ConvertToImage();
        const int width = image.GetWidth();
        const SpectraAxis a = frame->axis;
        const std::vector<int> axes = axisrows(image, specBarHeight, (width - 2 * a.left) * 4 / 5);
        ASSERT_GE(axes.size(), 2u);
        const int topAxis = axes.front(), bottomAxis = axes.back();
        // Title and legend, above the top axis: no ink right of the axis' right end.
        const std::vector<bool> header = inkcolumns(image, specBarHeight, topAxis - 1);
        for (int x = width - a.left + 2; x < width; ++x)
            EXPECT_FALSE(header[static_cast<size_t>(x)]) << "header ink at x = " << x;
        // Labels, under the bottom axis: groups of ink (a gap narrower than 0.4 em, the em
        // being the font's size in points at the window's 72 dots per inch, lies inside one
        // label; labels stand half an em apart), each a label centred on a tick.
        const int inside = c.points * 2 / 5;
        const std::vector<bool> labels = inkcolumns(image, bottomAxis + 2, image.GetHeight());
        struct Group {
            int left, right;
        };
        std::vector<Group> groups;
        for (int x = 0; x < width; ++x) {
            if (!labels[static_cast<size_t>(x)])
                continue;
            if (!groups.empty() && x - groups.back().right <= inside)
                groups.back().right = x;
            else
                groups.push_back({x, x});
        }
        ASSERT_GE(groups.size(), 2u);
        const double tick = 100.0 * a.hScale; // dots between ticks
        for (const Group& g : groups) {
            const double centre = (g.left + g.right) / 2.0;
            const double ticks = (centre - a.left) / tick;
            EXPECT_NEAR(centre, a.left + std::round(ticks) * tick, 2.0)
                << "the labels from x = " << g.left << " to " << g.right << " run together";
        }
        shot(("specframe_texts_" + std::to_string(size.x) + "_" + std::to_string(c.points) +
              (*c.face ? "_times" : ""))
                 .c_str());
    }
}

// Answers every modal dialog with OK at once and keeps the parent of the message boxes.
class MessageParentHook : public wxModalDialogHook {
public:
    MessageParentHook() { Register(); }
    ~MessageParentHook() override { Unregister(); }
    std::vector<wxWindow*> parents;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<wxMessageDialog*>(dialog) != nullptr)
            parents.push_back(dialog->GetParent());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// The read-out box belongs to the spectra window even while another window (here the main
// window, the application's top window) is in front: it is not centred over that window, and
// it is no modal message box that would block the program from behind it.
TEST_F(SpectraWindow, FrequencyBoxBelongsToTheSpectraWindow)
{
    open();
    struct RealBoxes {
        WxMessageService boxes;
        MessageService* kept = InstallMessageService(&boxes);
        wxWindow* keptTop = wxTheApp->GetTopWindow();
        ~RealBoxes()
        {
            InstallMessageService(kept);
            wxTheApp->SetTopWindow(keptTop);
        }
    } real;
    parent->Show();
    wxTheApp->SetTopWindow(parent);
    parent->Raise();
    settle();
    MessageParentHook hook;
    press(frame->axis.left + 10, 300);
    EXPECT_TRUE(hook.parents.empty()) << "a modal message box";
    wxDialog* box = frequencybox(frame);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetParent(), frame);
    const wxRect r = box->GetScreenRect();
    EXPECT_TRUE(frame->GetScreenRect().Contains(r.GetPosition() + r.GetSize() / 2))
        << "not centred over the spectra window";
}

TEST_F(SpectraWindow, DrawsOnlyWhenAsked)
{
    open();
    settledrawing();
    EXPECT_EQ(specRedraw, 0);
    ASSERT_NE(specBitmap, nullptr);
    EXPECT_EQ(specBitmap->GetSize(), frame->GetClientSize());
    const long renders = specRenderCount;
    // Covering and uncovering: a repaint only copies the bitmap.
    frame->Refresh(true);
    settle();
    frame->Refresh(true);
    settle();
    EXPECT_EQ(specRenderCount, renders);
    // A resize draws again for the new size.
    frame->SetSize(wxSize(640, 460));
    settledrawing();
    EXPECT_GT(specRenderCount, renders);
    const wxSize client = frame->GetClientSize();
    EXPECT_EQ(frame->plotWidth, client.x);
    EXPECT_EQ(frame->plotHeight, client.y - specBarHeight);
    EXPECT_EQ(specBitmap->GetSize(), client);
    // A paint that finds no bitmap draws one rather than leaving the window blank.
    delete specBitmap;
    specBitmap = nullptr;
    const long before = specRenderCount;
    frame->Refresh(true);
    settle();
    EXPECT_EQ(specRenderCount, before + 1);
    ASSERT_NE(specBitmap, nullptr);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// The processor time the whole process has used, in seconds.
double processcpuseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Runs the toolkit's own event loop, as the program does while the user looks, for ms
// milliseconds.
void runeventloop(int ms)
{
    wxGUIEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(ms);
    loop.Run();
}

// A measurement that windows of other programs on the test display would disturb (each one
// shown over or beside this window makes it paint): it runs alone, as the real-input suites do.
class RealInputSpectraWindow : public SpectraWindow {};

// With the window open and nothing to do, the program sleeps: no paint follows a paint, no
// timer or idle handler keeps the processor busy.
TEST_F(RealInputSpectraWindow, IdleWindowUsesNoProcessorTime)
{
    constexpr int kIdleMs = 3000;
    // An idle program: well under 2 % of one core (a paint every frame took about 25 %).
    constexpr double kMostBusyFraction = 0.02;
    open();
    settledrawing();
    int paints = 0;
    frame->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& e) {
        ++paints;
        e.Skip();
    });
    runeventloop(200); // what the opening left to do
    paints = 0;
    const double before = processcpuseconds();
    runeventloop(kIdleMs);
    const double used = processcpuseconds() - before;
    EXPECT_LT(used, kMostBusyFraction * kIdleMs / 1000.0)
        << used << " s of processor time in " << kIdleMs << " ms, " << paints << " paints";
    EXPECT_LE(paints, 1);
}

TEST_F(SpectraWindow, MenusAndCommandsOfTheMainWindow)
{
    open();
    const char* titles[] = {"&File", "&Settings", "&Window", "&Help"};
    ASSERT_EQ(frame->menuBar->GetMenuCount(), 4u);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(frame->menuBar->GetMenuLabel(k), titles[k]);
    const struct {
        int id;
        const char* label;
    } entries[] = {
        {kSpecMenuClose, "&Close\tCtrl+W"},
        {kSpecMenuPrint, "&Print\tCtrl+P"},
        {kSpecMenuPageSetup, "&Page Set&up..."},
        {kSpecMenuRaster, "&Raster File..."},
        {kSpecMenuPict, "PICT-Clipboard..."},
        {kSpecMenuPostScript, "&PostScript Output..."},
        {kSpecMenuSaveScreen, "&Save Screen..."},
        {kSpecMenuTextFile, "&Spectral Data Text File..."},
        {kSpecMenuSpectraParams, "&Spectra Parameters..."},
        {kSpecMenuNrvsParams, "&NRVS Parameters..."},
        {kSpecMenuReadObserved, "Read &Observed Spectra..."},
        {kSpecMenuControlWindow, "&Control Window..."},
        {kSpecMenuOutputWindow, "&Output Window..."},
        {kSpecMenuAtomsWindow, "&Atoms Plot Window..."},
        {kSpecMenuSpectraWindow, "&Spectra Plot Window..."},
        {kSpecMenuBondsWindow, "&Bonds & Angles Window..."},
        {kSpecMenuInteractionsWindow, "&Interactions Window..."},
        {kSpecMenuAbout, "&About KELNARO...\tCtrl+A"},
        {kSpecMenuHelpTopics, "&KELNARO Help Topics...\tCtrl+H"},
    };
    for (const auto& e : entries) {
        wxMenuItem* item = frame->menuBar->FindItem(e.id);
        ASSERT_NE(item, nullptr) << e.id;
        EXPECT_EQ(item->GetItemLabel(), e.label);
    }
    // The Settings and Window commands, Page Setup and About are the main window's.
    const int forwarded[] = {kSpecMenuSpectraParams, kSpecMenuNrvsParams,  kSpecMenuReadObserved,
                             kSpecMenuControlWindow, kSpecMenuAtomsWindow, kSpecMenuPageSetup,
                             kSpecMenuAbout};
    for (int id : forwarded)
        menu(id);
    EXPECT_EQ(parentCommands, std::vector<int>(std::begin(forwarded), std::end(forwarded)));
    // The main window's update rules enable its Window items here too.
    frame->DoMenuUpdates();
    EXPECT_FALSE(frame->menuBar->IsEnabled(kSpecMenuSpectraWindow));
    EXPECT_NE(std::find(parentUpdates.begin(), parentUpdates.end(), kSpecMenuOutputWindow),
              parentUpdates.end());
}

TEST_F(SpectraWindow, HelpPagesOfTheWindowAndItsBar)
{
    wxHtmlHelpController controller(wxHF_DEFAULT_STYLE, nullptr);
    AppState.startDirectory = KELNARO_DATA_DIR;
    ASSERT_TRUE(controller.AddBook(wxFileName(HelpPagePath("Kelnaro.hhp")), false));
    SetHelpController(&controller);
    open();
    menu(kSpecMenuHelpTopics);
    ASSERT_NE(controller.GetHelpWindow(), nullptr);
    EXPECT_TRUE(
        controller.GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith("/hidd_formvw.htm"));
    click(kSpecHelpId);
    EXPECT_TRUE(
        controller.GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith("/hidd_dlgbar2.htm"));
    SetHelpController(nullptr);
    controller.Quit();
    settle();
}

TEST_F(SpectraWindow, CloseStoresTheGeometry)
{
    open(wxSize(600, 450));
    frame->SetPosition(wxPoint(70, 80));
    settle();
    const wxRect rect = frame->GetRect();
    ModelData.spectraWindowRect.state = 7;
    menu(kSpecMenuClose);
    frame = nullptr;
    settleevents();
    EXPECT_TRUE(gone);
    const WindowRect& r = ModelData.spectraWindowRect;
    EXPECT_EQ(wxRect(r.x, r.y, r.width, r.height), rect);
    EXPECT_EQ(r.state, 7);
}

TEST_F(SpectraWindow, ScreenshotsWithAndWithoutNrvs)
{
    if (std::getenv("KELNARO_SCREENSHOT_DIR") == nullptr)
        GTEST_SKIP() << "KELNARO_SCREENSHOT_DIR not set";
    ModelData.specChoices[4] = 1;
    ModelData.specChoices[5] = 1;
    open();
    const std::string off = shot("specframe_nrvs_off");
    frame->Destroy();
    frame = nullptr;
    settleevents();
    ModelData.nrvsEnabled = 1;
    ModelData.isoConfigDefined = 2;
    ModelData.specChoices[8] = 1;
    ModelData.specChoices[7] = 0;
    std::vector<double> x, y;
    for (int i = 0; i <= 800; ++i) {
        x.push_back(i);
        const double d1 = (i - 305.0) / 12.0, d2 = (i - 615.0) / 12.0;
        y.push_back(std::exp(-d1 * d1) + 0.5 * std::exp(-d2 * d2));
    }
    setobserved(x, {y});
    nrvsOrientations[0][0].scale = 1.0;
    open();
    const std::string on = shot("specframe_nrvs_on");
    // Both pictures were written, and the NRVS spectrum changed what the window shows.
    ASSERT_FALSE(off.empty());
    ASSERT_FALSE(on.empty());
    const wxImage offImage(off, wxBITMAP_TYPE_PNG), onImage(on, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(offImage.IsOk() && onImage.IsOk());
    EXPECT_TRUE(offImage.GetSize() != onImage.GetSize() ||
                std::memcmp(offImage.GetData(), onImage.GetData(),
                            3u * offImage.GetWidth() * offImage.GetHeight()) != 0);
}

// The point-group rows as the design tables list them, "species: component" per entry.
const char* const kRamanRows[32] = {
    "1: xx, 1: yy, 1: zz, 1: xy, 1: xz, 1: yz",
    "1: xx, 1: yy, 1: zz, 1: xy, 1: xz, 1: yz",
    "1: xx, 1: yy, 1: zz, 1: xy, 2: xz, 2: yz",
    "1: xx, 1: yy, 1: zz, 1: xy, 2: xz, 2: yz",
    "1: xx+yy, 1: zz, 2: xx-yy, 2: xy, 2: xz, 2: yz",
    "1: xx+yy, 1: zz, 2: xx-yy, 2: xy, 3: xz, 3: yz",
    "1: xx+yy, 1: zz, 3: xz, 3: yz, 4: xx-yy, 4: xy",
    "1: xx, 1: yy, 1: zz, 2: xy, 3: xz, 4: yz",
    "1: xx+yy, 1: zz, 3: xx-yy, 3: xy, 3: xz, 3: yz",
    "1: xx+yy, 1: zz, 3: xx-yy, 4: xy, 5: xz, 5: yz",
    "1: xx+yy, 1: zz, 5: xz, 5: yz, 6: xx-yy, 6: xy",
    "1: xx, 1: yy, 1: zz, 2: xy, 3: xz, 4: yz",
    "1: xx+yy, 1: zz, 3: xx-yy, 3: xy, 3: xz, 3: yz",
    "1: xx+yy, 1: zz, 3: xx-yy, 4: xy, 5: xz, 5: yz",
    "1: xx+yy, 1: zz, 5: xz, 5: yz, 6: xx-yy, 6: xy",
    "1: xx, 1: yy, 1: zz, 1: xy, 2: xz, 2: yz",
    "1: xx+yy, 1: zz, 2: xx-yy, 2: xy, 4: xz, 4: yz",
    "1: xx+yy, 1: zz, 2: xx-yy, 2: xy, 3: xz, 3: yz",
    "1: xx+yy, 1: zz, 3: xz, 3: yz, 4: xx-yy, 4: xy",
    "1: xx, 1: yy, 1: zz, 2: xy, 3: xz, 4: yz",
    "1: xx+yy, 1: zz, 3: xx-yy, 3: xy, 6: xz, 6: yz",
    "1: xx+yy, 1: zz, 3: xx-yy, 4: xy, 5: xz, 5: yz",
    "1: xx+yy, 1: zz, 5: xz, 5: yz, 6: xx-yy, 6: xy",
    "1: xx+yy, 1: zz, 3: xx-yy, 4: xy, 5: xz, 5: yz",
    "1: xx+yy, 1: zz, 3: xx-yy, 3: xy, 3: xz, 3: yz",
    "1: xx+yy, 1: zz, 2: xx-yy, 2: xy, 3: xz, 3: yz",
    "1: xx+yy, 1: zz, 2: xx-yy, 2: xy, 2: xz, 2: yz",
    "1: xx+yy+zz, 2: 2zz-xx-yy, 2: xx-yy, 3: xy, 3: xz, 3: yz",
    "1: xx+yy+zz, 2: 2zz-xx-yy, 2: xx-yy, 3: xy, 3: xz, 3: yz",
    "1: xx+yy+zz, 3: 2zz-xx-yy, 3: xx-yy, 5: xy, 5: xz, 5: yz",
    "1: xx+yy+zz, 3: 2zz-xx-yy, 3: xx-yy, 5: xy, 5: xz, 5: yz",
    "1: xx+yy+zz, 3: 2zz-xx-yy, 3: xx-yy, 5: xy, 5: xz, 5: yz",
};
const char* const kInfraredRows[32] = {
    "1: x, 1: y, 1: z", "2: x, 2: y, 2: z",   "1: x, 1: y, 2: z",   "1: z, 2: x, 2: y",
    "1: z, 2: x, 2: y", "1: z, 3: x, 3: y",   "1: z, 3: x, 3: y",   "2: z, 3: y, 4: x",
    "2: z, 3: x, 3: y", "2: z, 5: x, 5: y",   "2: z, 5: x, 5: y",   "1: z, 3: x, 4: y",
    "1: z, 3: x, 3: y", "1: z, 5: x, 5: y",   "1: z, 5: x, 5: y",   "3: z, 4: x, 4: y",
    "2: x, 2: y, 3: z", "4: z, 6: x, 6: y",   "5: z, 7: x, 7: y",   "6: z, 7: y, 8: x",
    "3: x, 3: y, 5: z", "7: z, 10: x, 10: y", "8: z, 11: x, 11: y", "4: z, 5: x, 5: y",
    "5: z, 6: x, 6: y", "2: z, 3: x, 3: y",   "3: z, 4: x, 4: y",   "3: x, 3: y, 3: z",
    "6: x, 6: y, 6: z", "5: x, 5: y, 5: z",   "4: x, 4: y, 4: z",   "9: x, 9: y, 9: z",
};

std::string rowtext(const Activity* entries, int count, const char* const* names)
{
    std::string text;
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            text += ", ";
        text += std::to_string(entries[k].species) + ": " + names[entries[k].component - 1];
    }
    return text;
}

TEST(SpeciesTables, EveryRowAsDesigned)
{
    for (int g = 1; g <= 32; ++g) {
        SCOPED_TRACE(g);
        ASSERT_NE(ramanSpeciesTable(g), nullptr);
        EXPECT_EQ(rowtext(ramanSpeciesTable(g), 6, ramanComponentNames), kRamanRows[g - 1]);
        EXPECT_EQ(rowtext(irSpeciesTable(g), 3, irComponentNames), kInfraredRows[g - 1]);
    }
    EXPECT_EQ(irSpeciesTable(0), nullptr);
    EXPECT_EQ(ramanSpeciesTable(33), nullptr);
}

// ---- As the main window opens it ----

class SpectraWindowFromMain : public MainWindowTest {};

TEST_F(SpectraWindowFromMain, OpensAtTheBoundedGeometryAndForgetsItselfWhenClosed)
{
    show();
    windowServices.spectraWindowMaker = makespectrawindow;
    ModelData.spectraPlotOn = 1;
    ModelData.atomsPlotOn = 0;
    AppState.resultsPresent = 1;
    ModelData.spectraWindowRect = {1200, 40, 520, 380, 0};
    mainFrame->RebuildWindows(true);
    ASSERT_NE(specFrame, nullptr);
    auto* frame = dynamic_cast<SpecFrame*>(specFrame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Kelnaro Spectra Window");
    EXPECT_EQ(frame->GetParent(), mainFrame);
    // The stored size, grown where the bar's controls need more: never smaller than them.
    const int width = std::max(520, frame->GetMinSize().x);
    EXPECT_EQ(frame->GetSize(), wxSize(width, 380));
    EXPECT_GE(frame->GetClientSize().x, frame->dialogBar->GetBestSize().x);
    EXPECT_EQ(frame->GetPosition().x, 20);
    settleevents();
    frame->Close(true);
    settleevents();
    EXPECT_EQ(specFrame, nullptr);
    EXPECT_EQ(ModelData.spectraWindowRect.x, 20);
    EXPECT_EQ(ModelData.spectraWindowRect.width, width);
}

TEST_F(SpectraWindowFromMain, SelectionsTravelThroughTheDataFile)
{
    ModelData.pointGroupNumber = 4;
    ModelData.speciesCount = 2;
    std::strcpy(ModelData.species[0].name, "A");
    std::strcpy(ModelData.species[1].name, "B");
    ModelData.nrvsEnabled = 1;
    ModelData.spectraPlotOn = 1;
    AppState.resultsPresent = 1;
    show();
    windowServices.spectraWindowMaker = makespectrawindow;
    mainFrame->RebuildWindows(true);
    auto* frame = dynamic_cast<SpecFrame*>(specFrame);
    ASSERT_NE(frame, nullptr);
    auto choose = [](wxChoice* c, int n) {
        c->SetSelection(n);
        wxCommandEvent e(wxEVT_CHOICE, c->GetId());
        e.SetEventObject(c);
        e.SetInt(n);
        c->ProcessWindowEvent(e);
    };
    choose(frame->dialogBar->irChoice, 2); // A: z
    choose(frame->dialogBar->nrvsChoice, 0);
    const std::string path = dir.file("choices.knr");
    ASSERT_EQ(writedatafile(path.c_str()), 1) << messages.Texts();
    std::string text = readfile(path);
    const size_t at = text.find("\nSPCV ");
    ASSERT_NE(at, std::string::npos);
    int32_t c[10] = {};
    ASSERT_EQ(std::sscanf(text.c_str() + at + 6, "%d %d %d %d %d %d %d %d %d %d", &c[0], &c[2],
                          &c[4], &c[1], &c[3], &c[5], &c[6], &c[7], &c[8], &c[9]),
              10);
    EXPECT_EQ(c[4], 2);
    EXPECT_EQ(c[2], 1);
    EXPECT_EQ(c[0], 3);
    EXPECT_EQ(c[8], 0);
    EXPECT_EQ(c[7], -1);

    // A damaged selection in the file opens as None.
    const size_t end = text.find('\n', at + 1);
    text.replace(at + 1, end - at - 1, "SPCV 3 1 77 0 0 -5 0 -1 12 1");
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
    ClosePlotWindows();
    ASSERT_EQ(readdatafile(path.c_str()), 1) << messages.Texts();
    ModelData.spectraPlotOn = 1;
    AppState.resultsPresent = 1;
    mainFrame->RebuildWindows(true);
    frame = dynamic_cast<SpecFrame*>(specFrame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->dialogBar->irChoice->GetSelection(), 0);
    EXPECT_EQ(frame->dialogBar->ramanChoice->GetSelection(), 0);
    ASSERT_NE(frame->dialogBar->nrvsChoice, nullptr);
    EXPECT_EQ(frame->dialogBar->nrvsChoice->GetSelection(), 0);
    settleevents();
}

} // namespace

namespace {

std::string spectraPdfFolder;

void spectratopdf(wxPrintData& data)
{
    printtopdf(data, spectraPdfFolder, "spectra");
}

// File > Print puts the spectra plot on one page, full page, and its lines reach the page.
TEST_F(SpectraWindow, PrintPutsThePlotOnOnePage)
{
    open();
    usefileprintbackendonly();
    ScriptedPrintSystem printers; // no resolutions: the page is drawn at 72 dpi
    TempDir out;
    spectraPdfFolder = out.path();
    outputServices.printDefaults = spectratopdf;
    clearpageformat();
    AppState.showPrintDialog = 1;
    AppState.printOutputType = 0;
    AppState.printColour = 1;
    AppState.frameUnits = 2;
    AppState.cmPerInch = 2.54;
    AppState.maxMemoryKB = 4000;
    wxTEST_DIALOG(menu(kSpecMenuPrint),
                  wxExpectModal<Validialog>([](Validialog& d, DialogDriver& drive) {
                      EXPECT_EQ(d.GetTitle(), "Print Vibrational Spectra");
                      EXPECT_TRUE(drive.Press(kOkId));
                  }),
                  ExpectPageSetup(), ExpectPrintDialog(ExpectPrintDialog::Print, true));
    outputServices.printDefaults = nullptr;
    clearpageformat();
    const std::string pdf = out.file("spectra.pdf");
    ASSERT_EQ(pdfpagecount(pdf), 1) << messages.Texts();
    EXPECT_EQ(AppState.deviceDpi, 72.0);
    EXPECT_EQ(AppState.printSource, 3);
    const GreyImage page = renderpdfpage(pdf, 36, out.file("spectra"));
    int dark = 0;
    for (size_t i = 0; i < page.pixels.size(); ++i)
        dark += page.pixels[i] < 128 ? 1 : 0;
    EXPECT_GT(dark, 100);
}

} // namespace
