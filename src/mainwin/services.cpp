// The windows' entries of every service table, filled once when the program starts.
#include "mainwin/services.h"

#include "app/coreservices.h"
#include "base/coreservices.h"
#include "dialogs/windowservices.h"
#include "import/importservices.h"
#include "import/ui/catfile.h"
#include "import/ui/cciflst.h"
#include "mainwin/colourpicker.h"
#include "mainwin/commanddialogs.h"
#include "mainwin/coordwindow.h"
#include "mainwin/fontservices.h"
#include "mainwin/initframe.h"
#include "mainwin/lifecycle.h"
#include "mainwin/mainframe.h"
#include "mainwin/myapp.h"
#include "mainwin/savegraphics.h"
#include "mainwin/textframe.h"
#include "model/readobs.h"
#include "output/outputservices.h"
#include "output/pictwrite.h"
#include "params/cinterpolate.h"
#include "params/cisotope.h"
#include "platform/platformservices.h"
#include "plots/atframe.h"
#include "plots/atomsplot.h"
#include "plots/specframe.h"
#include "plots/spectraplot.h"

namespace {

void installwindowservices()
{
    WindowServices& w = windowServices;
    // The main window's colour picker, swatch and notice; the Input Atoms and Atom Types
    // editors' later dialogs.
    w.structureInput.pickColour = GetColor;
    w.structureInput.paintSwatch = ShowColourSwatch;
    w.structureInput.notAvailable = notavailable;
    w.structureInput.readAtomsFile = runcatfile;
    w.structureInput.coordination = runcoordination;
    w.structureInput.isotopes = runisotopes;
    // The text windows, the font dialog and the observed-spectrum reader of the dialogs.
    w.textWindow = showtextwindow;
    w.showCoordListing = showcoordwindow;
    w.spectraFont = RunFontDialog;
    w.atomPlotFont = RunFontDialog;
    w.readObserved = readobsspectrum;
    // The plot windows, their dialogs and clock; each tells the main window when it goes,
    // however it is closed.
    w.atomsSlots = atomswindowslots();
    w.spectraSlots = spectrawindowslots();
    w.atomsAnimationClock = wallclockseconds;
    w.atomsWindowMaker = makeatomswindow;
    w.spectraWindowMaker = makespectrawindow;
    w.atomsWindowGone = [] { atFrame = nullptr; };
    w.spectraWindowGone = [] { specFrame = nullptr; };
    // The New sequence, the main window's command dialogs and Save Graphics Window.
    w.dataSets = datasetdialogs();
    w.commands = programcommanddialogs();
    w.screenPict = savescreenpictfor;
}

} // namespace

void installservices()
{
    installcoreservices();
    coreServices.releaseGuiObjects = releaseguiobjects;

    // The toolkit's file dialogs and the NRVS grid prompt.
    platformServices.chooseFile = guichooser;
    platformServices.askInterpolation = runinterpolation;

    // The structure readers' options dialog and data-set chooser.
    importServices.askOptions = AskImportOptions;
    importServices.chooseDataSet = [] { return choosedatasetin(topFrame); };

    // The renderers' PostScript and drawing-port entries, and the plot windows' Save Screen.
    outputServices.plotEps = drawpsplot;
    outputServices.plotBands = drawqdplot;
    outputServices.saveScreen = SaveGraphicsWindow;

    installwindowservices();
}
