// Releases the data set a test built, including the atom-type array that clearing keeps.
#include "support/dataset.h"

#include "base/clearing.h"
#include "base/modeldata.h"

#include <cstdlib>

void freetestdataset()
{
    cleardataset();
    std::free(atomTypes);
    atomTypes = nullptr;
    ModelData.atomTypeCount = 0;
    ModelData.atomTypeCapacity = 0;
}
