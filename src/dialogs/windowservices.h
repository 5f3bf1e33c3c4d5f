// The windows' service table: what the dialogs and plot windows of one part of the program ask
// of another part above or beside it (the main window's colour picker, text window and font
// dialog, the plot windows' dialogs, the main window's makers of the plot windows, the dialogs
// the main window's commands run). One table, filled once at start-up by installservices
// (src/mainwin/services.cpp) in the program and in the window test programs; tests swap an
// entry for one test through ScopedService (tests/support/services.h). An entry left empty is
// a part this build does not have: the caller says "<name>: this function is not available
// yet." or does nothing, as each entry says.
#pragma once

#include "base/appstate.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <string>

class wxBitmap;
class wxDC;
class wxFrame;
class wxWindow;

// A dialog or routine run with a parent window; true on OK.
using DialogRunner = bool (*)(wxWindow* parent);

// The window services and later dialogs the structure-input dialogs (Input Atoms, Atom Types)
// and the plot-parameter dialogs reach.
struct StructureInputHooks {
    // The system colour picker: starting colour and result as 16-bit channels; true on OK.
    bool (*pickColour)(wxWindow* parent, const wxString& prompt, const wxPoint& where,
                       uint16_t rgb[3]) = nullptr;
    // Paints the rectangle of the dialog's control id in the colour (0-255 components).
    void (*paintSwatch)(wxDC& dc, wxWindow* dialog, int red, int green, int blue, int id) = nullptr;
    // "<name>: this function is not available yet."
    void (*notAvailable)(const char* name) = nullptr;
    // "Read File..." of the input atoms: the atoms-list file reader; true when it read.
    bool (*readAtomsFile)(wxWindow* parent) = nullptr;
    // "Coordination..." of input atom atomNumber (1-based); true when its listing was shown.
    bool (*coordination)(int32_t atomNumber, wxWindow* parent) = nullptr;
    // "Isotopes..." of the atom types.
    DialogRunner isotopes = nullptr;
};

// Shows the text file at path: when *openFlag is set, reloads *window from it; otherwise opens
// a text window (placed from *geometry, its open flag openFlag, child of parent, with the
// title) and stores it in *window.
using TextWindowHook = void (*)(wxFrame** window, bool* openFlag, WindowRect* geometry,
                                const wxString& path, wxWindow* parent, const wxString& title);

// The program's font dialog on a font record; the record changes only on its OK.
using FontChooserHook = void (*)(const wxString& title, FontRecord& record, wxWindow* parent);

// Reads one observed spectrum file of a kind (0 infrared, 1 Raman, 2 NRVS) into the current
// isotope configuration, with the reading options of ModelData; mode 1 reads the NRVS
// component NrvsParams.readOrientation, mode 0 component 0. It asks for the file and reports
// its own failures.
using ObservedSpectrumReader = void (*)(int kind, int mode);

// Whole seconds of the atoms window's continuous rotation frame timing.
using SecondsClock = long (*)();

// Dialogs and writers of other parts of the program that the atoms window opens. An empty
// slot says "<name>: this function is not available yet.".
struct AtomsWindowSlots {
    void (*generatedAtom)(int32_t index, wxWindow* parent) = nullptr; // "Generated Atom Data"
    void (*atomsAtCursor)(int32_t count, const int32_t* indices, wxWindow* parent) = nullptr;
    void (*modeSelection)(wxWindow* parent) = nullptr;      // "Select Mode for Atoms Display"
    void (*atomPlotParameters)(wxWindow* parent) = nullptr; // "Atom Plot Parameters"
    void (*molekelFile)(wxWindow* parent) = nullptr;        // writes the Molekel file
};

// Dialogs of other parts of the program that the spectra window runs. An empty slot says
// "<name>: this function is not available yet.".
struct SpectraWindowSlots {
    DialogRunner spectraParameters = nullptr; // "Spectra Plotting Parameters"
    DialogRunner spectralDataFile = nullptr;  // "Text File with Spectral Data"
};

// Builds a plot window (not shown) at the geometry given; the caller keeps it and shows it.
using PlotWindowMaker = wxFrame* (*)(wxWindow* parent, const wxString& title,
                                     const wxPoint& position, const wxSize& size);

// The dialogs the New sequence steps through, and the Import dispatcher. A slot left empty
// is reported as not available and counts as Cancel.
struct DataSetDialogs {
    DialogRunner titleAxes = nullptr; // title and cell
    DialogRunner symmetry = nullptr;  // the symmetry set-up loop
    DialogRunner inputAtoms = nullptr;
    DialogRunner atomTypes = nullptr;
    DialogRunner bonds = nullptr; // the automatic force-field dialogs New steps through
    DialogRunner angles = nullptr;
    DialogRunner tau = nullptr;
    DialogRunner psi = nullptr;
    DialogRunner ureyBradley = nullptr;
    DialogRunner interAuto = nullptr;
    DialogRunner interManual = nullptr;
    DialogRunner importOptions = nullptr; // the "Import File" options dialog
    // The import dispatcher: true when a structure came in.
    bool (*importFile)(int importCode) = nullptr;
};

// The dialogs of the main window's Input, Forces and Settings commands that are not part of
// the New sequence. A slot left empty is reported as not available and the command changes
// nothing.
struct CommandDialogs {
    DialogRunner rotations = nullptr;
    DialogRunner isotopes = nullptr;
    DialogRunner species = nullptr;
    DialogRunner observed = nullptr; // the observed frequencies from species index 0
    DialogRunner manBonds = nullptr;
    DialogRunner manAngles = nullptr;
    DialogRunner manTau = nullptr;
    DialogRunner manPsi = nullptr;
    DialogRunner cartesianForces = nullptr; // "Use Cartesian Forces"
    DialogRunner mode = nullptr;
    DialogRunner basic = nullptr;
    DialogRunner listing = nullptr;
    DialogRunner atomPlot = nullptr;
    DialogRunner spectraParams = nullptr;
    DialogRunner nrvsParams = nullptr;
    DialogRunner readObserved = nullptr; // observed spectra
    DialogRunner forceList = nullptr;    // the Overall Forces List
};

// The picture writer of "Save Graphics Window": the window's off-screen bitmap to a PICT
// file or the clipboard (destination kPictToFile or kPictToClipboard of savegraphics.h).
using ScreenPictWriter = void (*)(wxWindow* window, int destination, wxBitmap* bitmap);

struct WindowServices {
    // Colour picker, swatch and not-available notice of the main window; the atoms-file
    // reader, coordination and isotope dialogs of the Input Atoms and Atom Types editors.
    StructureInputHooks structureInput;
    // The text window the dialogs of the core subsystems open (the Z-matrix listing); null:
    // the listing is only written.
    TextWindowHook textWindow = nullptr;
    // The "Font" buttons of the spectra and atom-plot parameter dialogs; null: "Font" is
    // not available.
    FontChooserHook spectraFont = nullptr;
    FontChooserHook atomPlotFont = nullptr;
    // Every read button and the OK of the observed-spectra dialogs read through this; null:
    // "Read Observed Spectra: this function is not available yet.".
    ObservedSpectrumReader readObserved = nullptr;
    // Shows the coordination list file at path in its text window (made, or reloaded when it
    // is open); null: the file is only written.
    void (*showCoordListing)(const std::string& path) = nullptr;
    // The plot windows' dialogs and writers.
    AtomsWindowSlots atomsSlots;
    SpectraWindowSlots spectraSlots;
    // Called by each plot window's destructor, after it stored its geometry: the main window
    // forgets it. Null: nobody keeps the window.
    void (*atomsWindowGone)() = nullptr;
    void (*spectraWindowGone)() = nullptr;
    // The clock of the continuous rotation (wall-clock seconds); tests put in their own.
    SecondsClock atomsAnimationClock = nullptr;
    // The main window's makers of the two plot windows; null: no plot window is made.
    PlotWindowMaker atomsWindowMaker = nullptr;
    PlotWindowMaker spectraWindowMaker = nullptr;
    // The New sequence's dialogs and the main window's command dialogs.
    DataSetDialogs dataSets;
    CommandDialogs commands;
    // The picture writer of "Save Graphics Window"; null: saving is not available.
    ScreenPictWriter screenPict = nullptr;
};
extern WindowServices windowServices;
