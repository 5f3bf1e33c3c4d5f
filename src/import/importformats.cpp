// The code-to-reader table. A reader that needs more than the open flag (a mode, a layout)
// gets a row of its own that passes it.
#include "import/importformats.h"

#include "import/cif.h"
#include "import/freeform.h"
#include "import/holmatoms.h"
#include "import/iza.h"
#include "import/pdb.h"
#include "import/wien2k.h"

const ImportReaderRow kImportReaders[] = {
    {0, readfreeform},   {3, readcif},     {15, readpdb},
    {20, readholmatoms}, {21, readwien2k}, {22, readiza},
};
const int kImportReaderCount = static_cast<int>(sizeof kImportReaders / sizeof kImportReaders[0]);

ImportReaderFunction importreader(int code)
{
    for (const ImportReaderRow& row : kImportReaders)
        if (row.code == code)
            return row.read;
    return nullptr;
}
