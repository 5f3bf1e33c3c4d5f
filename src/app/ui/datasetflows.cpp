// Stand-ins for the data-set flows until the main window and the data-file reader exist:
// each says plainly that the function is not available yet and changes nothing.
#include "app/ui/datasetflows.h"

#include "app/appstate.h"
#include "platform/msgservice.h"

void DoNewDataSet()
{
    infomessage("New data sets cannot be entered yet: this function is not available yet.");
}

void DoOpenDataFile()
{
    infomessage("Data files cannot be opened yet: this function is not available yet.");
}

void DoOpenRecentFile(wxCommandEvent&)
{
    infomessage("Recent data files cannot be opened yet: this function is not available yet.");
}

void DoImportFile(int importCode)
{
    const char* format = importCode >= 0 && importCode < kImportCodeCount
                             ? AppState.importFormatNames[importCode]
                             : "unknown";
    infomessage("Import of %s files is not available yet.", format);
}

bool loaddatafile(const char*)
{
    infomessage("Data files cannot be read yet: this function is not available yet.");
    return false;
}

void ShowMainWindow()
{
    infomessage("The main window is not available yet.");
}
