// The code-to-reader table. A reader that needs more than the open flag (a mode, a layout)
// gets a row of its own that passes it.
#include "import/importformats.h"

#include "import/ammineral.h"
#include "import/freeform.h"
#include "import/icsd.h"

const ImportReaderRow kImportReaders[] = {
    {0, readfreeform},
    {6, [](bool fileOpen) { return readicsd(fileOpen, 6); }},
    {7, [](bool fileOpen) { return readicsd(fileOpen, 7); }},
    {8, [](bool fileOpen) { return readicsd(fileOpen, 8); }},
    {13, readammineral},
    {19, [](bool fileOpen) { return readicsd(fileOpen, 19); }},
};
const int kImportReaderCount = static_cast<int>(sizeof kImportReaders / sizeof kImportReaders[0]);

ImportReaderFunction importreader(int code)
{
    for (const ImportReaderRow& row : kImportReaders)
        if (row.code == code)
            return row.read;
    return nullptr;
}
