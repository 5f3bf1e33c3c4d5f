// The code-to-reader table. A reader that needs more than the open flag (a mode, a layout)
// gets a row of its own that passes it.
#include "import/importformats.h"

#include "import/ammineral.h"
#include "import/cif.h"
#include "import/dbws.h"
#include "import/fdat.h"
#include "import/freeform.h"
#include "import/fullprof.h"
#include "import/gaussian.h"
#include "import/gsas.h"
#include "import/holmatoms.h"
#include "import/icsd.h"
#include "import/iza.h"
#include "import/merix.h"
#include "import/ortep.h"
#include "import/pdb.h"
#include "import/rietan.h"
#include "import/shelx.h"
#include "import/wien2k.h"
#include "import/xtlview.h"

// Codes 6, 7, 8 and 19 share readicsd through lambdas without captures, which convert to the plain
// function pointer, passing their own code as the layout; codes 17, 18 and 25 have no row.
const ImportReaderRow kImportReaders[] = {
    {0, readfreeform},
    {1, readfdat},
    {2, readshelx},
    {3, readcif},
    {4, readdbws},
    {5, readlhpm},
    {6, [](bool fileOpen) { return readicsd(fileOpen, 6); }},
    {7, [](bool fileOpen) { return readicsd(fileOpen, 7); }},
    {8, [](bool fileOpen) { return readicsd(fileOpen, 8); }},
    {9, readortep},
    {10, readxtlview},
    {11, readrietan},
    {12, readgsas},
    {13, readammineral},
    {14, readfullprof},
    {15, readpdb},
    {16, readmerix},
    {19, [](bool fileOpen) { return readicsd(fileOpen, 19); }},
    {20, readholmatoms},
    {21, readwien2k},
    {22, readiza},
    {23, readgaussianfchk},
    {24, readgaussianlog},
};
// Counted from the array itself, so adding a row keeps it right: 23 rows as listed.
const int kImportReaderCount = static_cast<int>(sizeof kImportReaders / sizeof kImportReaders[0]);

ImportReaderFunction importreader(int code)
{
    // A linear scan where the first row with the code wins; it does not rely on the rows being in
    // code order.
    for (const ImportReaderRow& row : kImportReaders)
        if (row.code == code)
            return row.read;
    // importfile turns this null into its "not available yet" message.
    return nullptr;
}
