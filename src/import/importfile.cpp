// The import flow's services: dispatch, current format, options, file choice, line skipping,
// data-set names and their chooser, the 3 x 3 inversion and the read-failure message.
#include "import/importfile.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/matrix.h"
#include "base/textio.h"
#include "import/importformats.h"
#include "import/importrecords.h"
#include "import/importservices.h"
#include "platform/filechooserhook.h"
#include "platform/msgservice.h"

#include <cstring>

FILE* importStream = nullptr;

namespace
{

constexpr int kCcdcFdat = 1; // keeps the "Import as" choice between imports

// Returned by openimportfile(false): a chosen file that was not opened.
FILE* const kChosenNotOpened = reinterpret_cast<FILE*>(1);

bool validcode(int code)
{
    return code >= 0 && code < kImportCodeCount;
}

// The line end or the end of the text.
bool lineend(char c)
{
    return c == '\0' || c == '\n' || c == '\r';
}

} // namespace

bool importfile(int code)
{
    const ImportReaderFunction reader = importreader(code);
    if (reader == nullptr) {
        infomessage("Import of %s files is not available yet.",
                    validcode(code) ? AppState.importFormatNames[code] : "unknown");
        return false;
    }
    // Every reader's structure passes the same checks: one that cannot be is refused (the
    // completion refuses what the header gives; the cell of a reader that sets it itself is
    // checked here), and the operator texts and symbols take the form a data file keeps.
    clearimportrefusal();
    if (!reader(false) || importrefused() || !modelcellpossible())
        return false;
    // A file without atoms is no structure, whichever reader read it: the data set on
    // screen stays.
    if (ModelData.inputAtomCount < 1) {
        refusenoatoms();
        return false;
    }
    keepfiletexts();
    return true;
}

void setimportformat(int code)
{
    AppState.importFormat = code;
    if (code != kCcdcFdat)
        AppState.importAsMolecule = 0;
    AppState.dataSetCount = 0;
    std::memset(AppState.dataSetNames, 0, sizeof AppState.dataSetNames);
}

bool askimportoptions()
{
    return importServices.askOptions != nullptr && importServices.askOptions();
}

FILE* openimportfile(bool open)
{
    const int code = validcode(AppState.importFormat) ? AppState.importFormat : 0;
    const std::string label = AppState.importFormatNames[code];
    const std::string title = "Import " + label + " File";
    const std::string kind = label + " files";
    std::string extension(
        AppState.importExtensions[code],
        strnlen(AppState.importExtensions[code], sizeof AppState.importExtensions[code]));
    if (!extension.empty() && extension[0] == '.')
        extension.erase(0, 1);
    std::string path;
    if (!choosefile(ChooseMode::Open, title.c_str(), extension.c_str(), kind.c_str(), path))
        return nullptr;
    AppState.importFilePath = path;
    if (!open)
        return kChosenNotOpened;
    FILE* f = std::fopen(AppState.importFilePath.c_str(), "r");
    if (f == nullptr)
        showmessage("File open failed", kCaptionMessage);
    return f;
}

bool readnoncomment(ImportLine& line)
{
    while (importStream != nullptr && readtextline(line, importStream)) {
        if (line[0] == '!')
            continue;
        for (int i = 0; i < kImportLineSize && !lineend(line[i]); ++i)
            if (line[i] != ' ')
                return true;
    }
    return false;
}

bool readnonblank(ImportLine& line)
{
    while (importStream != nullptr && readtextline(line, importStream))
        if (!lineend(line[0]))
            return true;
    return false;
}

bool adddatasetname(const char* name, int n)
{
    if (n < 1)
        return false;
    if (n > kDataSetNameLimit) {
        warningmessage("More than 100 data sets: remainder ignored");
        return false;
    }
    copyimporttext(AppState.dataSetNames[n - 1], name != nullptr ? name : "");
    AppState.dataSetCount = n;
    return true;
}

const char* datasetname(int n)
{
    if (n < 1 || n > AppState.dataSetCount || n > kDataSetNameLimit)
        return "";
    return AppState.dataSetNames[n - 1];
}

int choosedataset()
{
    if (importServices.chooseDataSet == nullptr)
        return 0;
    const int chosen = importServices.chooseDataSet();
    return chosen >= 1 && chosen <= AppState.dataSetCount ? chosen : 0;
}

double invertmatrix3(double m[9])
{
    double work[9];
    std::memcpy(work, m, sizeof work);
    const double det = invertmatrix(work, 3);
    if (det != 0.0)
        std::memcpy(m, work, sizeof work);
    return det;
}

std::string readfailuretext(double stage)
{
    char text[64];
    std::snprintf(text, sizeof text, "Error reading file - line: %f", stage);
    return text;
}

void readfailure(double stage)
{
    errormessage("%s", readfailuretext(stage).c_str());
}

void toomanyphases(int limit)
{
    errormessage(" Number of phases larger than %d - excess ignored", limit);
}
