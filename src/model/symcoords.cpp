// Symmetry coordinates of one species (placeholder until the construction lands).
#include "model/symcoords.h"

#include "base/modeldata.h"

int listColumn = 0;

void symmetrycoords()
{
    ModelData.cartCoordCount = 3 * ModelData.primaryAtomCount;
    ModelData.speciesCoordCount = 0;
}

void gramschmidt(double*, double*, int*, int* rowCount, int) { *rowCount = 0; }

void writecoldouble(FILE*, const char*, double, int, int, int, int) {}

void latticerotationflags(const int32_t*, int32_t*) {}

bool functionset(int, FunctionSet&) { return false; }

bool speciescolumns(int, int&, int&, int&) { return false; }
