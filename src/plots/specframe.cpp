// The spectra window: construction, menus and event table, painting through the off-screen
// bitmap, sizing and closing, and the commands of its bar and menus.
#include "plots/specframe.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "cryst/activities.h"
#include "dialogs/helppage.h"
#include "dialogs/windowservices.h"
#include "model/nrvsobs.h"
#include "output/cpict.h"
#include "output/cpostsc.h"
#include "output/craster.h"
#include "output/pictwrite.h"
#include "output/printgraphics.h"
#include "params/cnrvsprint.h"
#include "params/cspecvars.h"
#include "platform/msgservice.h"
#include "platform/ui/proxyfile.h"
#include "plots/atomsplot.h"
#include "plots/drawqdpage.h"
#include "plots/spectraplot.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/layout.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>

int specRedraw = 0;
wxBitmap* specBitmap = nullptr;
const int specBarHeight = 64;
long specRenderCount = 0;

namespace {

constexpr double kScreenDpi = 72.0;  // dots per inch of the screen plot
constexpr double kLowestShown = 0.1; // cm-1; read-outs below it show 0
constexpr int kMinPlotHeight = 150;  // pixels of plot the window keeps below its bar

// Bar elements of ModelData.specChoices for the infrared and the Raman choice.
struct ChoiceElements {
    int selection, species, component;
};
constexpr ChoiceElements kInfraredElements = {4, 2, 0};
constexpr ChoiceElements kRamanElements = {5, 3, 1};
constexpr int kNrvsSelection = 8, kNrvsOrientation = 7;

// Stores selection index of the infrared or Raman choice with its species and component. An
// entry the data set cannot name (species beyond speciesCount, unknown code, no such entry)
// counts as None. Returns the selection stored.
int storecomponent(int index, bool raman)
{
    const ChoiceElements e = raman ? kRamanElements : kInfraredElements;
    int32_t* choices = ModelData.specChoices;
    Activity ir[3], ra[6];
    const bool named = activityentries(ir, ra);
    const int count = raman ? 6 : 3;
    int stored = index == 1 ? 1 : 0;
    choices[e.species] = 0;
    choices[e.component] = 0;
    if (named && index >= 2 && index - 2 < count) {
        const Activity a = (raman ? ra : ir)[index - 2];
        if (!speciesentrytext(a.species, a.component, raman).empty()) {
            stored = index;
            choices[e.species] = a.species;
            choices[e.component] = a.component;
        }
    }
    choices[e.selection] = stored;
    return stored;
}

// Stores the NRVS choice's selection and prepares the orientation factors.
void storenrvs(int index)
{
    ModelData.specChoices[kNrvsSelection] = index;
    ModelData.specChoices[kNrvsOrientation] = index - 1;
    prepnrvsorientations();
}

// Whether a mode of the current configuration has an intensity above zero in the array.
bool anyintensity(double* const* byConfig)
{
    const ModelDataBlock& m = ModelData;
    const int c = std::clamp<int>(m.currentIsoConfig, 0, kIsoConfigs - 1);
    const double* values = byConfig[c];
    if (values == nullptr)
        return false;
    for (int32_t k = 0; k < m.configModeCount[c]; ++k)
        if (values[k] > 0.0)
            return true;
    return false;
}

// A window whose infrared and Raman choices are both None shows no curve at all, though the
// calculation gave them (a data set that never had the choices set, as one built or imported
// from scratch): each of the two with intensities is shown as its average.
void showcalculatedspectra()
{
    int32_t* choices = ModelData.specChoices;
    const bool nrvsShown = ModelData.nrvsEnabled != 0 && choices[kNrvsSelection] != 0;
    if (choices[kInfraredElements.selection] != 0 || choices[kRamanElements.selection] != 0 ||
        nrvsShown)
        return;
    if (anyintensity(ModelData.modeIrIntensity))
        storecomponent(1, false);
    if (anyintensity(ModelData.modeRamanIntensity))
        storecomponent(1, true);
}

int selectionof(const wxChoice* choice)
{
    const int s = choice ? choice->GetSelection() : 0;
    return s == wxNOT_FOUND ? 0 : s;
}

} // namespace

SpectraWindowSlots spectrawindowslots()
{
    SpectraWindowSlots slots;
    slots.spectraParameters = [](wxWindow* parent) { return runspectraparams(parent, true); };
    slots.spectralDataFile = runspectraltextfile;
    return slots;
}

void spectrawindownotyet(const char* name)
{
    infomessage("%s: this function is not available yet.", name);
}

wxBEGIN_EVENT_TABLE(SpecFrame, wxFrame)
    EVT_SPINCTRL(kSpecIsoSpinId, SpecFrame::OnIsoConfig)
    EVT_LEFT_DOWN(SpecFrame::OnLeftDown)
    EVT_CHECKBOX(kSpecPedId, SpecFrame::OnPedCheck)
    EVT_CHOICE(kSpecInfraredId, SpecFrame::OnInfraredChoice)
    EVT_CHOICE(kSpecRamanId, SpecFrame::OnRamanChoice)
    EVT_CHOICE(kSpecNrvsId, SpecFrame::OnNrvsChoice)
    EVT_BUTTON(kSpecParametersId, SpecFrame::OnParameters)
    EVT_CHOICE(kSpecOutputId, SpecFrame::OnOutputChoice)
    EVT_BUTTON(kSpecHelpId, SpecFrame::OnDialogBarHelp)
    EVT_MENU(kSpecMenuClose, SpecFrame::OnClose)
    EVT_MENU(kSpecMenuRaster, SpecFrame::OnRasterFile)
    EVT_MENU(kSpecMenuPostScript, SpecFrame::OnPostScriptOutput)
    EVT_MENU(kSpecMenuPict, SpecFrame::OnPictClipboard)
    EVT_MENU(kSpecMenuTextFile, SpecFrame::OnSpectralDataTextFile)
    EVT_MENU(kSpecMenuPrint, SpecFrame::OnPrint)
    EVT_MENU(kSpecMenuPageSetup, SpecFrame::OnMainWindowCommand)
    EVT_MENU(kSpecMenuPageMargins, SpecFrame::OnMainWindowCommand)
    EVT_MENU(kSpecMenuSaveScreen, SpecFrame::OnSaveScreen)
    EVT_PAINT(SpecFrame::OnPaint)
    EVT_SIZE(SpecFrame::OnSize)
    EVT_CLOSE(SpecFrame::OnCloseWindow)
    EVT_MENU(kSpecMenuHelpTopics, SpecFrame::OnHelpTopics)
    EVT_MENU(kSpecMenuAbout, SpecFrame::OnMainWindowCommand)
wxEND_EVENT_TABLE()

SpecFrame::SpecFrame(wxWindow* parent, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style)
    : wxFrame(parent, wxID_ANY, title, pos, size, wxDEFAULT_FRAME_STYLE, "frame")
{
    (void)style; // the window always has the default frame style
    setproxyfile(this, AppState.dataFilePath.c_str());
    showcalculatedspectra();

    dialogBar = new UpperPanel(this, -1, wxPoint(0, 0), wxSize(-1, -1), wxSIMPLE_BORDER,
                               "DialogBar");
    auto* c = new wxLayoutConstraints;
    c->left.SameAs(this, wxLeft);
    c->top.SameAs(this, wxTop);
    c->right.SameAs(this, wxRight);
    c->height.Absolute(specBarHeight);
    dialogBar->SetConstraints(c);
    SetAutoLayout(true);

    BuildMenus();
    // Never narrower than the bar's controls, nor without room for a plot below them.
    SetMinClientSize(wxSize(dialogBar->GetBestSize().x, specBarHeight + kMinPlotHeight));
    specRedraw = 1;
}

SpecFrame::~SpecFrame()
{
    delete specBitmap;
    specBitmap = nullptr;
    const wxPoint p = GetPosition();
    const wxSize s = GetSize();
    WindowRect& r = ModelData.spectraWindowRect;
    r.x = p.x, r.y = p.y, r.width = s.x, r.height = s.y;
    if (windowServices.spectraWindowGone)
        windowServices.spectraWindowGone();
}

void SpecFrame::BuildMenus()
{
    fileMenu = new wxMenu;
    fileMenu->Append(kSpecMenuClose, "&Close\tCtrl+W");
    fileMenu->AppendSeparator();
    fileMenu->Append(kSpecMenuPrint, "&Print\tCtrl+P");
    fileMenu->Append(kSpecMenuPageSetup, "&Page Set&up...");
    fileMenu->AppendSeparator();
    fileMenu->Append(kSpecMenuRaster, "&Raster File...");
    fileMenu->Append(kSpecMenuPict, "PICT-Clipboard...");
    fileMenu->Append(kSpecMenuPostScript, "&PostScript Output...");
    fileMenu->Append(kSpecMenuSaveScreen, "&Save Screen...");
    fileMenu->Append(kSpecMenuTextFile, "&Spectral Data Text File...");

    settingsMenu = new wxMenu;
    settingsMenu->Append(kSpecMenuSpectraParams, "&Spectra Parameters...");
    settingsMenu->Append(kSpecMenuNrvsParams, "&NRVS Parameters...");
    settingsMenu->Append(kSpecMenuReadObserved, "Read &Observed Spectra...");

    windowMenu = new wxMenu;
    windowMenu->Append(kSpecMenuControlWindow, "&Control Window...");
    windowMenu->Append(kSpecMenuOutputWindow, "&Output Window...");
    windowMenu->Append(kSpecMenuAtomsWindow, "&Atoms Plot Window...");
    windowMenu->Append(kSpecMenuSpectraWindow, "&Spectra Plot Window...");
    windowMenu->Append(kSpecMenuBondsWindow, "&Bonds & Angles Window...");
    windowMenu->Append(kSpecMenuInteractionsWindow, "&Interactions Window...");

    helpMenu = new wxMenu;
    helpMenu->Append(kSpecMenuAbout, "&About KELNARO...\tCtrl+A", "Show about dialog");
    helpMenu->Append(kSpecMenuHelpTopics, "&KELNARO Help Topics...\tCtrl+H", "Show Help Topics");

    menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    menuBar->Append(settingsMenu, "&Settings");
    menuBar->Append(windowMenu, "&Window");
    menuBar->Append(helpMenu, "&Help");
    SetMenuBar(menuBar);
}

// ---- PAINTING ----

void SpecFrame::Redraw()
{
    specRedraw = 1;
    Refresh(true);
}

void SpecFrame::OnPaint(wxPaintEvent& event)
{
    wxPaintDC dc(this);
    DrawPlot(dc);
}

void SpecFrame::DrawPlot(wxDC& window)
{
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0)
        return;
    const bool sizeChanged = specBitmap != nullptr && specBitmap->IsOk() &&
                             (specBitmap->GetWidth() != client.x ||
                              specBitmap->GetHeight() != client.y);
    // A paint without a bitmap draws one.
    if (specRedraw || specBitmap == nullptr || !specBitmap->IsOk() || sizeChanged) {
        delete specBitmap;
        specBitmap = new wxBitmap(client.x, client.y);
        {
            wxMemoryDC memory(*specBitmap);
            memory.SetBackground(*wxWHITE_BRUSH);
            memory.Clear();
            void* const keptPort = AppState.drawPort;
            AppState.drawPort = &memory;
            AppState.outputDevice = 0;
            AppState.outputMonochrome = 0;
            AppState.drawOriginX = client.x / 2.0;
            AppState.drawOriginY = client.y / 2.0;
            AppState.outputDpi = kScreenDpi;
            plotWidth = client.x;
            plotHeight = client.y - specBarHeight;
            if (plotHeight > 0) {
                ++specRenderCount;
                drawspectraplot(0, plotWidth, plotHeight, 0, kScreenDpi, specBarHeight);
                axis = lastSpectraAxis;
            }
            AppState.drawPort = keptPort;
        }
        specRedraw = 0;
    }
    if (specBitmap->IsOk())
        window.DrawBitmap(*specBitmap, 0, 0, false);
    // The bar's controls repaint themselves when they change. A repaint asked for here would
    // bring the window's own paint back with it, one after another while the program idles.
    if (!exporting)
        dialogBar->ShowChoices();
}

void SpecFrame::OnSize(wxSizeEvent& event)
{
    if (dialogBar == nullptr)
        return;
    Layout();
    specRedraw = 1;
    Refresh(true);
    dialogBar->Refresh(true);
}

// ---- CLOSING ----

void SpecFrame::OnClose(wxCommandEvent& event)
{
    Close(true);
}

void SpecFrame::OnCloseWindow(wxCloseEvent& event)
{
    Hide();
    Destroy();
}

// ---- THE BAR ----

void SpecFrame::OnIsoConfig(wxSpinEvent& event)
{
    if (dialogBar->isoSpin == nullptr)
        return;
    dialogBar->isoConfigValue = dialogBar->isoSpin->GetValue();
    ModelData.currentIsoConfig = dialogBar->isoConfigValue - 1;
    Redraw();
}

void SpecFrame::OnInfraredChoice(wxCommandEvent& event)
{
    const int stored = storecomponent(selectionof(dialogBar->irChoice), false);
    dialogBar->irChoice->SetSelection(stored);
    Redraw();
}

void SpecFrame::OnRamanChoice(wxCommandEvent& event)
{
    const int stored = storecomponent(selectionof(dialogBar->ramanChoice), true);
    dialogBar->ramanChoice->SetSelection(stored);
    Redraw();
}

void SpecFrame::OnNrvsChoice(wxCommandEvent& event)
{
    if (ModelData.nrvsEnabled && dialogBar->nrvsChoice != nullptr)
        storenrvs(selectionof(dialogBar->nrvsChoice));
    Redraw();
}

void SpecFrame::OnPedCheck(wxCommandEvent& event)
{
    ModelData.pedCurvesOn = dialogBar->pedCheck->GetValue() ? 1 : 0;
    Redraw();
}

void SpecFrame::OnParameters(wxCommandEvent& event)
{
    if (windowServices.spectraSlots.spectraParameters)
        windowServices.spectraSlots.spectraParameters(this);
    else
        spectrawindownotyet("Spectra Parameters");
    Redraw(); // after OK and Cancel alike
}

void SpecFrame::OnOutputChoice(wxCommandEvent& event)
{
    switch (selectionof(dialogBar->outputChoice)) {
    case kSpecOutputRaster:
        OnRasterFile(event);
        break;
    case kSpecOutputPict:
        OnPictClipboard(event);
        break;
    case kSpecOutputPostScript:
        OnPostScriptOutput(event);
        break;
    case kSpecOutputPrintCurrent:
        OnPrintCurrent(event);
        break;
    case kSpecOutputPrintAll:
        OnPrintAll(event);
        break;
    case kSpecOutputTextFile:
        OnSpectralDataTextFile(event);
        break;
    default:
        return; // "Output" itself
    }
    // Back to "Output", so that the same item can be chosen again.
    dialogBar->outputChoice->SetSelection(dialogBar->outputSelection);
}

void SpecFrame::OnDialogBarHelp(wxCommandEvent& event)
{
    ShowHelpPage(kSpecBarHelpPage);
}

// ---- OUTPUT ----

void SpecFrame::OnPrint(wxCommandEvent& event)
{
    AppState.printSource = 3;
    printgraphics(drawqdpage);
}

void SpecFrame::OnPrintCurrent(wxCommandEvent& event)
{
    specPrintMode = kSpecPrintCurrent;
    OnPrint(event);
}

void SpecFrame::OnPrintAll(wxCommandEvent& event)
{
    specPrintMode = kSpecPrintAll; // stays in force for every later drawing
    OnPrint(event);
}

void SpecFrame::OnRasterFile(wxCommandEvent& event)
{
    Craster dialog;
    dialog.Run(1, this, "Spectra Window");
}

void SpecFrame::OnPictClipboard(wxCommandEvent& event)
{
    Cpict dialog;
    dialog.Run(1, this, "Spectra Window");
}

void SpecFrame::OnPostScriptOutput(wxCommandEvent& event)
{
    Cpostsc dialog;
    dialog.Run(1, this, "Spectra Window");
}

void SpecFrame::OnSaveScreen(wxCommandEvent& event)
{
    savescreen(this, specBitmap);
}

void SpecFrame::OnSpectralDataTextFile(wxCommandEvent& event)
{
    // The export takes the bar's components, None as Average; the bar's own selections of
    // the infrared and Raman choices are put back afterwards.
    int32_t* choices = ModelData.specChoices;
    const int32_t keptRaman = choices[kRamanElements.selection];
    const int32_t keptInfrared = choices[kInfraredElements.selection];
    storecomponent(std::max(selectionof(dialogBar->ramanChoice), 1), true);
    storecomponent(std::max(selectionof(dialogBar->irChoice), 1), false);
    if (ModelData.nrvsEnabled && dialogBar->nrvsChoice != nullptr)
        storenrvs(selectionof(dialogBar->nrvsChoice));
    exporting = true;
    if (windowServices.spectraSlots.spectralDataFile)
        windowServices.spectraSlots.spectralDataFile(this);
    else
        spectrawindownotyet("Spectral Data Text File");
    exporting = false;
    choices[kRamanElements.selection] = keptRaman;
    choices[kInfraredElements.selection] = keptInfrared;
}

// ---- MOUSE, HELP, MAIN-WINDOW COMMANDS ----

double SpecFrame::FrequencyAt(int x) const
{
    double f = axis.low;
    if (axis.hScale > 0.0)
        f += (x - axis.left) / axis.hScale;
    return f < kLowestShown ? 0.0 : f;
}

void SpecFrame::OnLeftDown(wxMouseEvent& event)
{
    char text[64];
    std::snprintf(text, sizeof text, "Frequency:%7.2f", FrequencyAt(event.GetX()));
    // The read-out blocks nothing: a window dragged over it leaves the program usable.
    showfrequencybox(this, text);
}

void SpecFrame::OnHelpTopics(wxCommandEvent& event)
{
    ShowHelpPage(kSpecHelpTopicsPage);
}

void SpecFrame::OnMainWindowCommand(wxCommandEvent& event)
{
    if (wxWindow* main = GetParent())
        main->GetEventHandler()->ProcessEvent(event);
}

wxFrame* makespectrawindow(wxWindow* parent, const wxString& title, const wxPoint& position,
                           const wxSize& size)
{
    return new SpecFrame(parent, title, position, size);
}

// ---- FREQUENCY READ-OUT BOX ----
// A modeless dialog owned by the spectra window (so it stays above it and goes with it), with
// the text and an OK button that closes it.

namespace {

// The window name by which the owner's box is found again.
const char* const kFrequencyBoxName = "frequencybox";
// Room around the text and the button (pixels).
constexpr int kBoxBorder = 12;

class FrequencyBox : public wxDialog {
public:
    explicit FrequencyBox(wxWindow* owner)
        : wxDialog(owner, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE, kFrequencyBoxName)
    {
        text_ = new wxStaticText(this, wxID_ANY, wxEmptyString);
        auto* ok = new wxButton(this, wxID_OK, "OK");
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(text_, 0, wxALL | wxEXPAND, kBoxBorder);
        column->Add(ok, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_RIGHT, kBoxBorder);
        SetSizer(column);
        SetEscapeId(wxID_OK);
        // Closed, by OK, Escape or the close box, the box is gone; the next press makes a new
        // one.
        Bind(wxEVT_BUTTON, &FrequencyBox::OnOk, this, wxID_OK);
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
        ok->SetDefault();
    }

    void SetText(const wxString& text)
    {
        text_->SetLabel(text);
        GetSizer()->SetSizeHints(this);
    }
    wxString Text() const { return text_->GetLabel(); }

private:
    void OnOk(wxCommandEvent&) { Destroy(); }

    wxStaticText* text_ = nullptr;
};

} // namespace

wxDialog* frequencybox(const wxWindow* owner)
{
    if (owner == nullptr)
        return nullptr;
    for (wxWindow* child : owner->GetChildren()) {
        auto* box = dynamic_cast<FrequencyBox*>(child);
        if (box != nullptr && !box->IsBeingDeleted())
            return box;
    }
    return nullptr;
}

wxDialog* showfrequencybox(wxWindow* owner, const wxString& text)
{
    auto* box = static_cast<FrequencyBox*>(frequencybox(owner));
    const bool made = box == nullptr;
    if (made)
        box = new FrequencyBox(owner);
    box->SetText(text);
    if (made)
        box->CentreOnParent();
    box->Show();
    box->Raise();
    return box;
}

wxString frequencyboxtext(const wxDialog* box)
{
    const auto* b = dynamic_cast<const FrequencyBox*>(box);
    return b != nullptr ? b->Text() : wxString();
}
