// The Import flow: a structure read from an outside file replaces the structure of the data
// set, which becomes a new data file named after the import file. A reader that fails or is
// cancelled leaves the previous structure, names and windows as they were.
#include "mainwin/lifecycle.h"

#include "base/appstate.h"
#include "app/crystalsetting.h"
#include "base/modeldata.h"
#include "base/strutil.h"
#include "cryst/sgsetup.h"
#include "model/crystalsystem.h"
#include "model/species.h"
#include "base/teardown.h"
#include "app/forcefile.h"
#include "import/importfile.h"
#include "import/ui/cciflst.h"
#include "mainwin/initframe.h"
#include "mainwin/myapp.h"
#include "platform/msgservice.h"

#include <wx/filehistory.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kSymCustom = 4; // ModelData.symOption: operators typed or read

// The structure part of the data set kept aside while a reader runs: the block as it was and
// the arrays freestructure would free, which the block meanwhile does not own.
class StructureSnapshot {
public:
    StructureSnapshot()
        : block_(std::make_unique<ModelDataBlock>(ModelData)), atoms_(inputAtoms),
          cartesianFile_(AppState.cartesianForceFile)
    {
        inputAtoms = nullptr;
        for (SpeciesRecord& s : ModelData.species)
            for (auto& list : s.fobs)
                list = nullptr;
        for (int c = 0; c < kIsoConfigs; ++c)
            for (int k = 0; k < kSpecKinds; ++k) {
                ModelData.obsSpecX[c][k] = nullptr;
                for (int j = 0; j < kSpecComponents; ++j)
                    ModelData.obsSpecY[c][k][j] = nullptr;
            }
        freestructure(); // now only resets the counts
    }
    StructureSnapshot(const StructureSnapshot&) = delete;
    StructureSnapshot& operator=(const StructureSnapshot&) = delete;

    // The reader failed: what it made goes, the kept structure comes back. A reader changes
    // no array of the block but the structure's.
    ~StructureSnapshot()
    {
        if (!block_)
            return;
        freestructure();
        ModelData = *block_;
        inputAtoms = atoms_;
        std::snprintf(AppState.cartesianForceFile, sizeof AppState.cartesianForceFile, "%s",
                      cartesianFile_.c_str());
    }

    // The reader succeeded: the kept arrays are freed through the block they belonged to.
    void discard()
    {
        auto imported = std::make_unique<ModelDataBlock>(ModelData);
        InputAtom* importedAtoms = inputAtoms;
        ModelData = *block_;
        inputAtoms = atoms_;
        freestructure();
        ModelData = *imported;
        inputAtoms = importedAtoms;
        block_.reset();
    }

private:
    std::unique_ptr<ModelDataBlock> block_;
    InputAtom* atoms_;
    std::string cartesianFile_;
};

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
    const size_t at = p.find_last_of('/');
    if (at == std::string::npos)
        return std::string();
    return at == 0 ? p.substr(0, 1) : p.substr(0, at);
}

} // namespace

void DoImportFile(int importCode)
{
    if (!SaveChangesQuestion())
        return;
    if (!dataSetDialogs.importFile) {
        const char* format = importCode >= 0 && importCode < kImportCodeCount
                                 ? AppState.importFormatNames[importCode]
                                 : "unknown";
        infomessage("Import of %s files is not available yet.", format);
        return;
    }

    // The readers reach the dialogs through the import hooks.
    installfilechooser();
    importFileChooserHook = fileChooserHook;
    importOptionsHook = AskImportOptions;
    dataSetChooserHook = [] { return choosedatasetin(topFrame); };

    KeptKeywords keywords; // outlives the snapshot, so a failed import keeps new keywords
    StructureSnapshot kept;
    ModelData.cartForceMode = 0;
    AppState.cartesianForceFile[0] = '\0';
    if (!dataSetDialogs.importFile(importCode)) {
        keywords.Keep();
        return;
    }

    const std::string path = setextension(std::string(AppState.importFilePath), ".knr");
    if (path.size() >= sizeof AppState.dataFilePath) {
        errormessage("File name too long: %s", path.c_str());
        return;
    }
    kept.discard();

    freecalcarrays();
    if (ModelData.symOption == kSymCustom && ModelData.spaceGroupHM[0] == '\0')
        spacegroupfromops();
    setpointgroupnames();
    setcrystalsystem();
    proposerotations();

    AppState.dataModified = 1;
    std::snprintf(AppState.dataFilePath, sizeof AppState.dataFilePath, "%s", path.c_str());
    const size_t at = path.find_last_of("/\\");
    std::snprintf(AppState.dataFileName, sizeof AppState.dataFileName, "%s",
                  (at == std::string::npos ? path : path.substr(at + 1)).c_str());
    AppState.lastDirectory = importfolder(path);

    if (AppState.fileHistory)
        AppState.fileHistory->AddFileToHistory(wxString::FromUTF8(path));
    AppState.resultsPresent = 0;
    AppState.dataState = 1;
    ShowMainWindow();
}
