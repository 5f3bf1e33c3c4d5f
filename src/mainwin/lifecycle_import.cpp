// The Import flow: a structure read from an outside file replaces the structure of the data
// set, which becomes a new data file named after the import file. A reader that fails or is
// cancelled leaves the previous structure, names and windows as they were.
#include "mainwin/lifecycle.h"

#include "base/appstate.h"
#include "app/datafile.h"
#include "app/crystalsetting.h"
#include "base/modeldata.h"
#include "base/snapshot.h"
#include "base/strutil.h"
#include "cryst/sgsetup.h"
#include "dialogs/windowservices.h"
#include "model/crystalsystem.h"
#include "model/species.h"
#include "base/teardown.h"
#include "import/importfile.h"
#include "import/ui/cciflst.h"
#include "mainwin/initframe.h"
#include "mainwin/myapp.h"
#include "platform/msgservice.h"

#include <wx/filehistory.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kSymCustom = 4; // ModelData.symOption: operators typed or read

// The SHELX keyword list is a setting, not part of the data set: words a failed import added
// stay when the snapshot puts the data set back.
class KeptKeywords {
public:
    void Keep()
    {
        std::memcpy(words_, ModelData.shelxKeywords, sizeof words_);
        count_ = ModelData.shelxKeywordCount;
        kept_ = true;
    }
    ~KeptKeywords()
    {
        if (!kept_)
            return;
        std::memcpy(ModelData.shelxKeywords, words_, sizeof words_);
        ModelData.shelxKeywordCount = count_;
    }

private:
    char words_[kShelxKeywordSlots][sizeof ModelData.shelxKeywords[0]] = {};
    int32_t count_ = 0;
    bool kept_ = false;
};

// The folder the file dialogs start in after an import. A path of the classic form
// "Disk:folder:file" becomes "/Disk/folder"; a POSIX path keeps its own folder.
std::string importfolder(const std::string& path)
{
    std::string p = path;
    if (p.find('/') == std::string::npos && p.find(':') != std::string::npos) {
        std::replace(p.begin(), p.end(), ':', '/');
        p = "/" + p;
    }
    return folderof(p);
}

} // namespace

void DoImportFile(int importCode)
{
    if (!SaveChangesQuestion())
        return;
    if (!windowServices.dataSets.importFile) {
        const char* format = importCode >= 0 && importCode < kImportCodeCount
                                 ? AppState.importFormatNames[importCode]
                                 : "unknown";
        infomessage("Import of %s files is not available yet.", format);
        return;
    }

    KeptKeywords keywords; // outlives the snapshot, so a failed import keeps new keywords
    // A reader that fails or is cancelled leaves the data set as the snapshot kept it.
    DataSetSnapshot kept;
    if (!kept.Take())
        return;
    freestructure();
    ModelData.cartForceMode = 0;
    AppState.cartesianForceFile.clear();
    if (!windowServices.dataSets.importFile(importCode)) {
        keywords.Keep();
        return;
    }

    const std::string path = setextension(AppState.importFilePath, ".knr");
    kept.Discard();

    freecalcarrays();
    forgetfiledrawnfields();
    if (ModelData.symOption == kSymCustom && ModelData.spaceGroupHM[0] == '\0')
        spacegroupfromops();
    setpointgroupnames();
    setcrystalsystem();
    proposerotations();

    AppState.dataModified = 1;
    AppState.dataFilePath = path;
    AppState.dataFileName = nameof(path);
    AppState.lastDirectory = importfolder(path);

    // The list offers the data file once it exists (a save creates it).
    rememberrecentfile(path);
    AppState.resultsPresent = 0;
    AppState.dataState = 1;
    ShowMainWindow();
}
