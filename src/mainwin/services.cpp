// The windows' entries of every service table, filled once when the program starts.
#include "mainwin/services.h"

#include "app/coreservices.h"
#include "base/coreservices.h"
#include "import/importservices.h"
#include "import/ui/cciflst.h"
#include "mainwin/initframe.h"
#include "mainwin/lifecycle.h"
#include "mainwin/myapp.h"
#include "mainwin/savegraphics.h"
#include "output/outputservices.h"
#include "plots/atomsplot.h"
#include "plots/spectraplot.h"
#include "params/cinterpolate.h"
#include "platform/platformservices.h"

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
}
