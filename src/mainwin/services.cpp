// The windows' entries of every service table, filled once when the program starts.
#include "mainwin/services.h"

#include "app/coreservices.h"
#include "base/coreservices.h"
#include "import/importservices.h"
#include "import/ui/cciflst.h"
#include "mainwin/initframe.h"
#include "mainwin/lifecycle.h"
#include "mainwin/myapp.h"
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
}
