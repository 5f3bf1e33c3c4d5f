// Opening the import file in the line reader, for the readers that read whole lines.
#include "import/importfile.h"

#include "base/appstate.h"
#include "platform/linereader.h"
#include "platform/msgservice.h"

bool openimportlines(bool fileOpen, LineReader& in)
{
    if (!fileOpen) {
        if (!askimportoptions() || openimportfile(false) == nullptr)
            return false;
    } else if (importStream != nullptr) {
        // The line reader opens the chosen file itself.
        std::fclose(importStream);
        importStream = nullptr;
    }
    if (!in.open(AppState.importFilePath)) {
        errormessage("%s", in.openError().c_str());
        return false;
    }
    return true;
}
