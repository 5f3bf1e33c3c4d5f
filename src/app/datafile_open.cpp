// The Open command's core: the file chosen through the chooser hook is read and, when it was
// read, becomes the current data file. The toolkit's open dialog is installed by the GUI.
#include "app/datafile.h"

#include "base/appstate.h"
#include "platform/filechooserhook.h"
#include "base/strutil.h"

int opendatafileat(const std::string& path)
{
    if (readdatafile(path.c_str()) == 0)
        return 0;
    AppState.dataModified = 0;
    AppState.lastDirectory = folderof(path);
    AppState.dataDirectory = AppState.lastDirectory;
    AppState.dataFileName = nameof(path);
    AppState.dataFilePath = path;
    AppState.resultsPresent = 0;
    return 1;
}

int opendatafile()
{
    std::string path;
    if (!choosefile(ChooseMode::Open, "Open a KELNARO Data File", "knr",
                    "KELNARO data files (*.knr)", path))
        return 0;
    return opendatafileat(path);
}
